#include "numeric/builtin_calls.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/owned_obj.h"
#include "numeric/bessel.h"
#include "numeric/builtin_groups.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_values.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"
#include "numeric/math_errors.h"
#include "numeric/name_bindings.h"
#include "numeric/name_definitions.h"
#include "numeric/pi_multiple_angles.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The built-in calls' state for the process: the calls in progress that change how the next
// ones evaluate.
struct BuiltinCallState {
  // A trial evaluation for an expression's dimensions is running.
  bool dimensionProbe = false;
  // Newton's method is running: an evaluation inside it does not start it again.
  bool newtonInProgress = false;
  // How deeply ValueDimensions is nested.
  int dimensionDepth = 0;
};
BuiltinCallState gBuiltinCalls;

// Sets a flag for the length of a scope and puts its old value back after, also when a failure
// unwinds.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag = true; }
  ~FlagScope() { flag_ = old_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// Counts the nesting of ValueDimensions, which follows definitions: a circular one stops with
// 655 rather than recursing without bound.
class DimensionDepth {
 public:
  explicit DimensionDepth(ObjHandle expr) {
    if (gBuiltinCalls.dimensionDepth >= kMaxCalcDepth) FailWithObj(kErrCircularDefinition, expr);
    ++gBuiltinCalls.dimensionDepth;
  }
  ~DimensionDepth() { --gBuiltinCalls.dimensionDepth; }
  DimensionDepth(const DimensionDepth&) = delete;
  DimensionDepth& operator=(const DimensionDepth&) = delete;
};

// A variable's binding as it was when the scope began, put back when it ends.
class BindingKeeper {
 public:
  explicit BindingKeeper(ObjHandle name) : name_(name) {
    if (const KnowledgeEntry* entry = FindKnowledgeEntry(name)) saved_ = *entry;
  }
  ~BindingKeeper() {
    if (KnowledgeEntry* entry = FindKnowledgeEntry(name_)) {
      entry->flags = static_cast<uint8_t>((entry->flags & ~kKnowValueBound) |
                                          (saved_.flags & kKnowValueBound));
      entry->bindType = saved_.bindType;
      std::copy(std::begin(saved_.value), std::end(saved_.value), entry->value);
    }
  }
  BindingKeeper(const BindingKeeper&) = delete;
  BindingKeeper& operator=(const BindingKeeper&) = delete;

 private:
  ObjHandle name_;
  KnowledgeEntry saved_;
};

// The rows and columns of a value-stack entry (1 x 1 for a scalar; one dimension byte n is a
// row of n).
void EntryDimensions(const uint8_t* entry, int& rows, int& cols) {
  if (entry == nullptr || entry[1] == 0) rows = cols = 1;
  else if (entry[2] == 0) rows = 1, cols = entry[1];
  else rows = entry[1], cols = entry[2];
}

// The dimensions of expr's value by evaluating it on trial; unknown when that fails.
void TrialDimensions(ObjHandle expr, int& rows, int& cols) {
  size_t saved = SaveStackPointer();
  FlagScope probe(gBuiltinCalls.dimensionProbe);
  ErrorFrame frame;
  try {
    Calc(expr);
    EntryDimensions(StackEntryAt(0), rows, cols);
    PopBytes();
  } catch (const Failure&) {
    RestoreStackPointer(saved);
    rows = cols = -1;
  }
}

void NameDimensions(ObjHandle name, int& rows, int& cols) {
  rows = cols = 1;
  if (DeclaredClass(name) < kClassMatrix || GetBuiltinId(name) != 0) return;
  rows = cols = -1;
  if (CalcMode() != kCalcWithDefinitions) return;
  NameValue value = GetNameValue(name);
  if (value.bindType != 0) rows = cols = 1;
  else if (value.source) ValueDimensions(value.source, rows, cols);
}

// Newton's method works on copies of its function; when a failure unwinds from them the alert
// shows the application instead, before the copies are freed.
class AlertOutsideCopies {
 public:
  AlertOutsideCopies(const OwnedObj& a, const OwnedObj& b, ObjHandle app) : a_(a), b_(b), app_(app) {}
  ~AlertOutsideCopies() {
    for (ObjHandle obj = AlertObj(); obj; obj = ParentOf(obj))
      if (obj == a_.get() || obj == b_.get()) {
        SetAlertObj(app_);
        return;
      }
  }
  AlertOutsideCopies(const AlertOutsideCopies&) = delete;
  AlertOutsideCopies& operator=(const AlertOutsideCopies&) = delete;

 private:
  const OwnedObj& a_;
  const OwnedObj& b_;
  ObjHandle app_;
};

double NestedReal(ObjHandle expr) {
  Calc(expr);
  return PopReal();
}

// The unknown of f and f with its exact parts calculated (both in a calculation of their own,
// which leaves the one in progress as it was).
ObjHandle NewtonUnknown(ObjHandle f, OwnedObj& trappedCopy, OwnedObj& function) {
  CalcStateSaver saver;
  trappedCopy.reset(DupObj(f));
  ObjHandle unknown = CalcTrapped(trappedCopy.get());
  function.reset(CalculateObj(DupObj(f)));
  if (!unknown) unknown = CalcTrapped(function.get());
  return unknown;
}

}  // namespace

bool DimensionProbeActive() { return gBuiltinCalls.dimensionProbe; }

void CalcBuiltinCall(int id, ObjHandle app) {
  if (IsBuiltinGroupId(id)) return BuiltinGroupCall(app, id);
  ObjHandle argument = ChildAt(app, 1);
  Calc(argument);
  // At an exact multiple of pi, written so or through the names' definitions, a zero or a pole
  // is decided from the multiple: computed, sin(pi) would be rounding noise and tan(pi/2) a huge
  // number where it has no value at all. Other values keep the computed one.
  double exact;
  if (TrigValueAtPiMultiple(id, argument, exact, DefiningExpression) &&
      (exact == 0 || std::isnan(exact))) {
    PopBytes();
    return PushReal(std::isnan(exact) ? exact : 0.0);  // never -0, as tan(pi) would give
  }
  BuiltinOfStackTop(id);
}

bool CalcSubscriptedBuiltin(ObjHandle head, ObjHandle app) {
  ObjHandle base = ChildAt(head, 0);
  if (TypeOf(base) == '\'') base = BindUndeclaredName(base);
  int id = GetBuiltinId(base);
  ObjHandle subscript = ChildAt(head, 1);
  if (id == kBuiltinLog || id == kBuiltinLn) {
    Calc(ChildAt(app, 1));
    if (StackTopType() == kComplexElement) {
      Complex z = PopComplex();
      Calc(subscript);
      Complex b = PopComplex();
      PushComplex(ComplexDiv(ComplexLog(z), ComplexLog(b)));
      return true;
    }
    double x = PopReal();
    if (x == 0) PushReal(MinusInfinity);
    else if (!(x > 0)) PushReal(NotANumber);
    else PushReal(std::log(x) / std::log(NestedReal(subscript)));
    return true;
  }
  if (id >= kBuiltinBesselJ && id <= kBuiltinBesselK) {
    Calc(ChildAt(app, 1));
    if (StackTopType() == kComplexElement) {
      PopBytes();
      PushReal(NotANumber);
      return true;
    }
    double x = PopReal();
    double nu = NestedReal(subscript);
    switch (id) {
      case kBuiltinBesselJ: PushReal(BesselJValue(nu, x)); break;
      case kBuiltinBesselY: PushReal(BesselYValue(nu, x)); break;
      case kBuiltinBesselI: PushReal(BesselIValue(nu, x)); break;
      default: PushReal(BesselKValue(nu, x));
    }
    return true;
  }
  return false;
}

void BuiltinGroupCall(ObjHandle app, int id) {
  ObjHandle argument = ChildAt(app, 1);
  switch (id & 0xFF0) {
    case 0x80:
      Calc(argument);
      return CoordinateConversionOfStackTop(id);
    case 0x90: {
      int rows, cols;
      ValueDimensions(argument, rows, cols);
      return PushMatrixSize(id, rows, cols);
    }
    case 0xA0:
      switch (id) {
        case kBuiltinMod:
          Calc(argument);
          return ModOfStackTop();
        case kBuiltinMin:
        case kBuiltinMax: return PushReal(MinMaxOfArgs(argument, id, MinMaxStart(id)));
        case kBuiltinBeta:
          Calc(argument);
          return BetaOfStackTop();
        case kBuiltinSolveNewton: return SolveNewton(app);
        default: break;
      }
      break;
    default: break;
  }
  Fail(kErrBuiltinMisused);
}

void ValueDimensions(ObjHandle expr, int& rows, int& cols) {
  DimensionDepth depth(expr);
  constexpr std::string_view kScalarTypes = "!<=>[\\]dinr|";
  constexpr std::string_view kFirstChildTypes = "$%()-^j";
  ObjType type = TypeOf(expr);
  rows = cols = 1;
  if (kScalarTypes.find(type) != std::string_view::npos) return;
  if (kFirstChildTypes.find(type) != std::string_view::npos)
    return ValueDimensions(ChildAt(expr, 0), rows, cols);
  int r, c;
  switch (type) {
    case '*': {
      bool rowsFound = false;
      for (int i = 0; i < ChildCount(expr); ++i) {
        ValueDimensions(ChildAt(expr, i), r, c);
        if (!rowsFound && r != 1) rows = r, rowsFound = true;
        if (c != 1) cols = c;
      }
      return;
    }
    case '+':
      rows = cols = -1;
      for (int i = 0; i < ChildCount(expr); ++i) {
        ValueDimensions(ChildAt(expr, i), r, c);
        rows = std::max(rows, r);
        cols = std::max(cols, c);
      }
      return;
    case 'a':
      ValueDimensions(ChildAt(expr, 0), cols, rows);
      return;
    case 'm': return GetDimensions(expr, rows, cols);
    case '`': {
      int slot = WildcardSlotIndex(expr);
      return EntryDimensions(slot < 0 ? nullptr : CalcWildcardSlots()[static_cast<size_t>(slot)],
                             rows, cols);
    }
    case 'v': return NameDimensions(expr, rows, cols);
    default: return TrialDimensions(expr, rows, cols);
  }
}

double MinMaxOfArgs(ObjHandle list, int id, double current) {
  ObjHandle node = WithoutParentheses(list);
  if (TypeOf(node) != 'm') return MinMaxUpdate(id, current, NestedReal(node));
  for (int k = 0; k < ChildCount(node); ++k) current = MinMaxOfArgs(ChildAt(node, k), id, current);
  return current;
}

void SolveNewton(ObjHandle app) {
  if (gBuiltinCalls.newtonInProgress) return PushReal(1);
  FlagScope running(gBuiltinCalls.newtonInProgress);
  ClearMathError();
  ObjHandle args = WithoutParentheses(ChildAt(app, 1));
  if (TypeOf(args) != 'm' || ChildCount(args) != 3) FailWithObj(kErrBuiltinMisused, app);
  OwnedObj trappedCopy, function;
  AlertOutsideCopies alertGuard(trappedCopy, function, app);
  ObjHandle unknown = NewtonUnknown(ChildAt(args, 0), trappedCopy, function);
  if (!unknown) FailWithObj(kErrCannotEvaluateFunction, app);
  double x = NestedReal(ChildAt(args, 1));
  Calc(ChildAt(args, 2));
  int32_t steps = PopInt();
  if (MathErrorSince()) return PushReal(NotANumber);
  // The unknown is bound to each trial value; the slope is the value of the derivative that the
  // algebra takes, or a central difference when it cannot take one.
  OwnedObj derivative(Engine().Derivative(function.get(), unknown));
  BindingKeeper keeper(unknown);
  auto at = [&](ObjHandle g, double t) {
    SetNameReal(unknown, t);
    return NestedReal(g);
  };
  constexpr double kRelativeStep = 6e-6;  // about the cube root of the double precision
  double lastStep = 0;
  for (int32_t k = 0; k < steps; ++k) {
    double slope;
    if (derivative.get()) {
      slope = at(derivative.get(), x);
    } else {
      double h = kRelativeStep * std::fmax(1.0, std::fabs(x));
      slope = (at(function.get(), x + h) - at(function.get(), x - h)) / (2 * h);
    }
    lastStep = at(function.get(), x) / slope;
    x -= lastStep;
    PollInterrupt();
  }
  // Steps that still move the trial value far at the end found no root (x^2+1 has none, and
  // e^(-x) only runs off): the result is undefined, not the last trial value.
  constexpr double kSettledStep = 1e-6;
  if (steps > 0 && !(std::fabs(lastStep) <= kSettledStep * std::fmax(1.0, std::fabs(x))))
    return PushReal(NotANumber);
  PushReal(x);
}

}  // namespace zv
