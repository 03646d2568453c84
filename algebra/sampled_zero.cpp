#include "algebra/sampled_zero.h"

#include <array>
#include <cmath>
#include <vector>

#include "algebra/numeric_guard.h"
#include "algebra/valueless_names.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"

namespace zv {
namespace {

// The points: irrational-looking values of mixed sign and size, so that no identity of the
// trigonometric or exponential functions makes a non-zero expression vanish at all of them. A
// variable after the fourth takes its point's value moved by a step of its own.
constexpr std::array<std::array<double, 4>, 4> kSamples{{
    {0.6180339887, -1.3247179572, 0.4142135624, 2.2360679775},
    {-0.8660254038, 1.7320508076, -2.7182818285, 0.3010299957},
    {1.4142135624, 0.5772156649, 1.2020569032, -0.6931471806},
    {-2.1544346900, -0.3678794412, 0.9189385332, 1.6487212707},
}};
constexpr double kLaterVariableStep = 0.2914;
constexpr size_t kMaxSampledVariables = 16;

// The value of the ith sampled name at a point.
double SampleValue(size_t point, size_t i) {
  return kSamples[point][i % 4] + kLaterVariableStep * double(i / 4);
}

// How far from zero rounding can leave a sum of terms that cancel, relative to the largest term.
constexpr double kRelativeRounding = 1e-11;

// The names of e without a value other than the variables `bound` (a notebook's names that were
// never declared, which have no knowledge entry to bind): numbers are put in their place.
std::vector<ObjHandle> UnbindableNames(ObjHandle e, const std::vector<ObjHandle>& bound) {
  std::vector<ObjHandle> names;
  for (ObjHandle name : ValuelessNames(e)) {
    bool isBound = false;
    for (ObjHandle variable : bound)
      isBound = isBound || BaseDeclaration(variable) == BaseDeclaration(name);
    if (!isBound) names.push_back(name);
  }
  return names;
}

// The plain variables of e that carry no value of their own, each once (their declaration tells
// two uses of one variable apart from two variables); empty when there are too many to sample.
std::vector<ObjHandle> UnboundVariables(ObjHandle e) {
  std::vector<ObjHandle> names, declarations;
  WalkTree(
      e,
      [&](ObjHandle node) {
        if (ChildCount(node) != 0 || !IsVariable(node)) return;
        ObjHandle declaration = BaseDeclaration(node);
        for (ObjHandle seen : declarations)
          if (seen == declaration) return;
        bool free = false;
        TryNumeric([&] {
          NameValue value = GetNameValue(node);
          free = value.bindType == 0 && value.source == kNoObj;
        });
        if (!free) return;
        declarations.push_back(declaration);
        names.push_back(node);
      },
      [](ObjHandle) {});
  if (names.size() > kMaxSampledVariables) names.clear();
  return names;
}

// Clears the bindings the sampling made, also when a failure unwinds; never raises.
class SampleBindings {
 public:
  explicit SampleBindings(const std::vector<ObjHandle>& names) : names_(names) {}
  ~SampleBindings() {
    for (ObjHandle name : names_) ClearNameValue(name);
  }
  SampleBindings(const SampleBindings&) = delete;
  SampleBindings& operator=(const SampleBindings&) = delete;
  void BindPoint(size_t point) {
    for (size_t i = 0; i < names_.size(); ++i) SetNameReal(names_[i], SampleValue(point, i));
  }

 private:
  const std::vector<ObjHandle>& names_;
};

double Magnitude(Complex z) { return std::hypot(z.re, z.im); }

enum class Verdict { kZero, kNonZero, kUnknown };

// Whether e is zero at the point bound now: a sum whose value is rounding beside its largest
// term, a product with such a factor, a quotient with such a numerator over a finite non-zero
// denominator, or a value that is exactly zero.
Verdict ZeroAtPoint(ObjHandle e) {
  Complex value{};
  if (!TryCalcComplex(e, value) || !std::isfinite(value.re) || !std::isfinite(value.im))
    return Verdict::kUnknown;
  switch (TypeOf(e)) {
    case '-':
      if (ChildCount(e) == 1) return ZeroAtPoint(ChildAt(e, 0));
      break;
    case '+': {
      double largest = 0;
      for (int i = 0; i < ChildCount(e); ++i) {
        Complex term{};
        if (!TryCalcComplex(ChildAt(e, i), term)) return Verdict::kUnknown;
        largest = std::fmax(largest, Magnitude(term));
      }
      return Magnitude(value) <= kRelativeRounding * largest ? Verdict::kZero : Verdict::kNonZero;
    }
    case '*': {
      Verdict verdict = Verdict::kNonZero;
      for (int i = 0; i < ChildCount(e); ++i) {
        Verdict factor = ZeroAtPoint(ChildAt(e, i));
        if (factor == Verdict::kZero) return Verdict::kZero;
        if (factor == Verdict::kUnknown) verdict = Verdict::kUnknown;
      }
      return verdict;
    }
    case '/':
      if (Magnitude(value) == 0 || ZeroAtPoint(ChildAt(e, 0)) == Verdict::kZero)
        return Verdict::kZero;
      break;
    default:
      break;
  }
  return Magnitude(value) == 0 ? Verdict::kZero : Verdict::kNonZero;
}

}  // namespace

bool VanishesAtSamplePoints(ObjHandle e) {
  if (IsNumber(e)) return IsZero(e);
  std::vector<ObjHandle> names = UnboundVariables(e);
  std::vector<ObjHandle> unbindable = UnbindableNames(e, names);
  if (names.size() + unbindable.size() > kMaxSampledVariables) return false;
  SampleBindings bindings(names);
  size_t points = names.empty() && unbindable.empty() ? 1 : kSamples.size();
  for (size_t point = 0; point < points; ++point) {
    bindings.BindPoint(point);
    std::vector<double> values;
    for (size_t k = 0; k < unbindable.size(); ++k)
      values.push_back(SampleValue(point, names.size() + k));
    OwnedObj at(unbindable.empty() ? kNoObj : WithNumbersFor(e, unbindable, values));
    if (ZeroAtPoint(at.get() ? at.get() : e) != Verdict::kZero) return false;
  }
  return true;
}

}  // namespace zv
