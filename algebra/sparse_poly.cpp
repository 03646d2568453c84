#include "algebra/sparse_poly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "algebra/commute.h"
#include "algebra/order.h"
#include "algebra/owned.h"
#include "algebra/sums_products.h"
#include "algebra/term_list.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "base/interrupt_poll.h"

namespace zv {
namespace {

constexpr int kExponentBits = 8;
constexpr int kMaxExponent = 255;
constexpr int kPollEvery = 4096;
using Packed = uint64_t;
__extension__ typedef __int128 Exact;

// A coefficient: exact while every input was an integer and nothing overflowed, else real.
struct Coefficient {
  Exact exact = 0;
  double real = 0;
  bool isReal = false;

  double Value() const { return isReal ? real : static_cast<double>(exact); }
};

Coefficient Times(const Coefficient& a, const Coefficient& b) {
  Coefficient c;
  if (!a.isReal && !b.isReal && !__builtin_mul_overflow(a.exact, b.exact, &c.exact)) return c;
  c.isReal = true;
  c.real = a.Value() * b.Value();
  return c;
}

void AddTo(Coefficient& sum, const Coefficient& c) {
  if (!sum.isReal && !c.isReal && !__builtin_add_overflow(sum.exact, c.exact, &sum.exact)) return;
  double value = sum.Value() + c.Value();
  sum.isReal = true;
  sum.real = value;
}

struct Poly {
  std::vector<Packed> keys;
  std::vector<Coefficient> coefficients;
  std::vector<int> degrees = std::vector<int>(kMaxSparseNames, 0);
};

// The names of both polynomials, by their declarations, with one record of each.
struct Names {
  std::vector<ObjHandle> decls;
  std::vector<ObjHandle> records;

  int IndexOf(ObjHandle v) {
    ObjHandle decl = getvardef(v);
    for (size_t i = 0; i < decls.size(); ++i)
      if (decls[i] == decl) return static_cast<int>(i);
    if (decls.size() >= static_cast<size_t>(kMaxSparseNames)) return -1;
    decls.push_back(decl);
    records.push_back(v);
    return static_cast<int>(decls.size()) - 1;
  }
};

bool IsPolyName(ObjHandle v) {
  return TypeOf(v) == 'v' && GetBuiltinId(v) == 0 && Commute(v) == kClassScalar;
}

// One factor of a term: a number into the coefficient, a name or a name's power into the key.
bool ReadFactor(ObjHandle f, Names& names, Coefficient& c, Packed& key, Poly& poly) {
  int exponent = 1;
  ObjHandle base = f;
  switch (TypeOf(f)) {
    case 'i': c = Times(c, Coefficient{IntPayload(f), 0, false}); return true;
    case 'r': c = Times(c, Coefficient{0, RealPayload(f), true}); return true;
    case '^': {
      ObjHandle e = ChildAt(f, 1);
      if (TypeOf(e) != 'i' || IntPayload(e) > kMaxExponent) return false;
      exponent = IntPayload(e);
      base = ChildAt(f, 0);
      break;
    }
    default: break;
  }
  if (!IsPolyName(base)) return false;
  int index = names.IndexOf(base);
  if (index < 0) return false;
  int shift = index * kExponentBits;
  int total = static_cast<int>((key >> shift) & kMaxExponent) + exponent;
  if (total > kMaxExponent) return false;
  key += static_cast<Packed>(exponent) << shift;
  poly.degrees[static_cast<size_t>(index)] = std::max(poly.degrees[static_cast<size_t>(index)], total);
  return true;
}

bool ReadTerm(ObjHandle t, Names& names, Poly& poly) {
  Coefficient c{1, 0, false};
  if (TypeOf(t) == '-') {
    c.exact = -1;
    t = ChildAt(t, 0);
  }
  Packed key = 0;
  if (TypeOf(t) == '*') {
    for (int i = 0; i < ChildCount(t); ++i)
      if (!ReadFactor(ChildAt(t, i), names, c, key, poly)) return false;
  } else if (!ReadFactor(t, names, c, key, poly)) {
    return false;
  }
  poly.keys.push_back(key);
  poly.coefficients.push_back(c);
  return true;
}

bool ReadPoly(ObjHandle sum, Names& names, Poly& poly) {
  for (int i = 0; i < ChildCount(sum); ++i)
    if (!ReadTerm(ChildAt(sum, i), names, poly)) return false;
  return true;
}

bool IsZeroCoefficient(const Coefficient& c) { return c.isReal ? c.real == 0 : c.exact == 0; }

// The names in the order a simplified product gives its factors.
std::vector<int> FactorOrderOfNames(const Names& names) {
  TermList list(static_cast<int>(names.records.size()), '*');
  for (size_t i = 0; i < names.records.size(); ++i)
    AppTermRaw(list, static_cast<int32_t>(i), 1, names.records[i]);
  SortTermList(list, 0, list.Count(), FactorOrder);
  std::vector<int> order;
  for (TermEntry& entry : list.entries) {
    order.push_back(entry.num);
    entry.term = kNoObj;  // borrowed records
  }
  return order;
}

// The monomial of a key as the simplifier writes it: the names' powers in factor order.
ObjHandle Monomial(Packed key, const Names& names, const std::vector<int>& order) {
  int count = 0;
  for (int index : order) count += ((key >> (index * kExponentBits)) & kMaxExponent) != 0;
  Owned product(NewNary('*', count));
  int k = 0;
  for (int index : order) {
    int32_t exponent = static_cast<int32_t>((key >> (index * kExponentBits)) & kMaxExponent);
    if (exponent == 0) continue;
    ObjHandle name = DupObj(names.records[static_cast<size_t>(index)]);
    SetChild(product.get(), k++, PowerFromRational(name, exponent, 1));
  }
  return UnwrapTrivial(product.release());
}

bool FitsInt32(Exact v) {
  return v > std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

ObjHandle BuildSum(const std::unordered_map<Packed, Coefficient>& terms, const Names& names) {
  std::vector<int> order = FactorOrderOfNames(names);
  auto list = std::make_unique<TermList>(static_cast<int>(terms.size()) + 16, '+');
  int built = 0;
  for (const auto& [key, c] : terms) {
    if (++built % kPollEvery == 0) PollInterrupt();
    if (IsZeroCoefficient(c)) continue;
    if (!c.isReal && FitsInt32(c.exact)) {
      int32_t value = static_cast<int32_t>(c.exact);
      if (key == 0) {
        AppConstant(*list, NewInt(value), 1);
        continue;
      }
      ObjHandle monomial = Monomial(key, names, order);
      list->entries.reserve(list->entries.size() + 1);
      AppTermRaw(*list, value, 1, monomial);
      continue;
    }
    // Beyond the 32-bit integers the coefficient is a real, as the term lists make it.
    ObjHandle coefficient = NewReal(c.Value());
    ObjHandle term = key == 0 ? coefficient : NewProduct(coefficient, Monomial(key, names, order));
    CollectTerm(*list, term, 1);
  }
  SortTermList(*list, 0, list->Count(), SumTermOrder);
  MergeTermList(*list);
  return FoldIntoRange(TermListToSum(std::move(list)));
}

}  // namespace

ObjHandle SparseMultiply(ObjHandle a, ObjHandle b) {
  Names names;
  Poly pa, pb;
  if (!ReadPoly(a, names, pa) || !ReadPoly(b, names, pb)) return kNoObj;
  for (int i = 0; i < kMaxSparseNames; ++i)
    if (pa.degrees[static_cast<size_t>(i)] + pb.degrees[static_cast<size_t>(i)] > kMaxExponent)
      return kNoObj;
  std::unordered_map<Packed, Coefficient> terms;
  terms.reserve(pa.keys.size() * 4 + pb.keys.size() * 4);
  long formed = 0;
  for (size_t i = 0; i < pa.keys.size(); ++i) {
    for (size_t j = 0; j < pb.keys.size(); ++j) {
      if (++formed % kPollEvery == 0) PollInterrupt();
      AddTo(terms[pa.keys[i] + pb.keys[j]], Times(pa.coefficients[i], pb.coefficients[j]));
    }
  }
  return BuildSum(terms, names);
}

}  // namespace zv
