#include "algebra/sparse_poly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "algebra/commute.h"
#include "algebra/order.h"
#include "algebra/packed_key_map.h"
#include "algebra/term_list.h"
#include "base/interrupt_poll.h"
#include "core/bare_records.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/filled_nodes.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

constexpr int kExponentBits = 8;
constexpr int kMaxExponent = 255;
constexpr int kPollEvery = 4096;
// The result's terms are made with a poll every few, so that an interrupt is seen among them.
constexpr size_t kPollTermsEvery = 8;
using Packed = uint64_t;
__extension__ typedef __int128 Exact;
__extension__ typedef unsigned __int128 SortKey;
__extension__ typedef unsigned __int128 Magnitude;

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
  Exact exact;
  if (!sum.isReal && !c.isReal && !__builtin_add_overflow(sum.exact, c.exact, &exact)) {
    sum.exact = exact;
    return;
  }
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
    case 'i':
      c = Times(c, Coefficient{IntPayload(f), 0, false});
      return true;
    case 'r':
      c = Times(c, Coefficient{0, RealPayload(f), true});
      return true;
    case '^': {
      ObjHandle e = ChildAt(f, 1);
      if (TypeOf(e) != 'i' || IntPayload(e) > kMaxExponent) return false;
      exponent = IntPayload(e);
      base = ChildAt(f, 0);
      break;
    }
    default:
      break;
  }
  if (!IsPolyName(base)) return false;
  int index = names.IndexOf(base);
  if (index < 0) return false;
  int shift = index * kExponentBits;
  int total = static_cast<int>((key >> shift) & kMaxExponent) + exponent;
  if (total > kMaxExponent) return false;
  key += static_cast<Packed>(exponent) << shift;
  poly.degrees[static_cast<size_t>(index)] =
      std::max(poly.degrees[static_cast<size_t>(index)], total);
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

// A sum term by term, anything else as one term.
bool ReadPoly(ObjHandle e, Names& names, Poly& poly) {
  if (TypeOf(e) != '+') return ReadTerm(e, names, poly);
  for (int i = 0; i < ChildCount(e); ++i)
    if (!ReadTerm(ChildAt(e, i), names, poly)) return false;
  return true;
}

bool IsZeroCoefficient(const Coefficient& c) { return c.isReal ? c.real == 0 : c.exact == 0; }

// The names in the order a simplified product gives its factors.
std::vector<int> FactorOrderOfNames(const Names& names) {
  TermList list(static_cast<int>(names.records.size()), '*');
  // The records are borrowed: the list must not free them, also when the sort is interrupted.
  struct Unborrow {
    TermList& list;
    ~Unborrow() {
      for (TermEntry& entry : list.entries) entry.term = kNoObj;
    }
  } unborrow{list};
  for (size_t i = 0; i < names.records.size(); ++i)
    AppTermRaw(list, static_cast<int32_t>(i), 1, names.records[i]);
  SortTermList(list, 0, list.Count(), FactorOrderOfClasses);
  std::vector<int> order;
  for (const TermEntry& entry : list.entries) order.push_back(entry.num);
  return order;
}

// A term as the simplifier writes it, linked as the last child of parent: the coefficient (when
// there is one) and the names' powers in factor order, each record made at its final size and
// written once. Consumes coefficient.
void AppendTerm(ObjHandle parent, ObjHandle coefficient, Packed key, const Names& names,
                const std::vector<int>& order) {
  OwnedObj c(coefficient);
  int count = coefficient ? 1 : 0;
  for (int index : order) count += ((key >> (index * kExponentBits)) & kMaxExponent) != 0;
  ObjHandle product = parent;
  if (count > 1) {
    product = NewNodeToFill('*', count);
    AppendNewChild(parent, product);
  }
  if (coefficient) AppendNewChild(product, c.release());
  for (int index : order) {
    int32_t exponent = static_cast<int32_t>((key >> (index * kExponentBits)) & kMaxExponent);
    if (exponent == 0) continue;
    ObjHandle name = names.records[static_cast<size_t>(index)];
    if (exponent == 1) {
      AppendNewChild(product, CopyLeafRecord(name));
      continue;
    }
    ObjHandle power = NewNodeToFill('^', 2);
    AppendNewChild(product, power);
    AppendNewChild(power, CopyLeafRecord(name));
    AppendNewChild(power, NewIntAtom(exponent));
  }
}

bool FitsInt32(Exact v) {
  return v > std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The coefficient as the number records make it: an integer where it fits the 32-bit integers,
// or where it is a real that NewReal takes for one (0.5 times 2 is 1, written as no coefficient);
// a real otherwise.
bool AsInteger(const Coefficient& c, int32_t& integer) {
  if (c.isReal) return SnapsToInt(c.real, integer);
  if (!FitsInt32(c.exact)) return false;
  integer = static_cast<int32_t>(c.exact);
  return true;
}

// A term of the result by the key it sorts by: its place among the product's terms.
struct SortedTerm {
  SortKey sortKey;
  size_t term;
};

// The canonical order of sum terms, computed from the exponents. Every power a term can hold
// gets its rank among the others in the order of powers; a term's key holds the ranks of its
// factors from the last one back, one lane each, the first lane highest. Of two terms with
// the same factors from the last back until one runs out, the one with fewer factors goes
// first, except that a single power with a plain coefficient goes after every product ending
// in it: its second lane holds the highest value. This is the order of sum terms when the names
// compare as distinct.
class MonomialRanks {
 public:
  MonomialRanks(const Names& names, const std::vector<int>& order)
      : names_(names), order_(order), ranks_(order.size() * kCodesPerName, 0) {}

  // Ranks the powers of the keys.
  void RankPowersOf(const Poly& poly) {
    std::vector<bool> met(ranks_.size(), false);
    for (Packed key : poly.keys) {
      for (size_t k = 0; k < order_.size(); ++k) {
        int e = ExponentAt(key, k);
        if (e != 0) met[k * kCodesPerName + static_cast<size_t>(e)] = true;
      }
    }
    PowerRecords atoms;
    for (size_t code = 0; code < met.size(); ++code) {
      if (!met[code]) continue;
      atoms.codes.push_back(code);
      atoms.records.push_back(kNoObj);
      ObjHandle name = DupObj(names_.records[static_cast<size_t>(order_[code / kCodesPerName])]);
      atoms.records.back() = PowerFromRational(name, static_cast<int32_t>(code % kCodesPerName), 1);
    }
    std::vector<size_t> byOrder(atoms.codes.size());
    for (size_t i = 0; i < byOrder.size(); ++i) byOrder[i] = i;
    std::sort(byOrder.begin(), byOrder.end(), [&](size_t a, size_t b) {
      return PowerOrder(atoms.records[a], atoms.records[b]) == kOrderFirst;
    });
    for (size_t rank = 0; rank < byOrder.size(); ++rank)
      ranks_[atoms.codes[byOrder[rank]]] = static_cast<uint16_t>(rank + 1);
  }

  SortKey KeyOf(Packed key, bool real) const {
    SortKey sortKey = 0;
    int lane = 0;
    for (size_t k = order_.size(); k-- > 0;) {
      int e = ExponentAt(key, k);
      if (e == 0) continue;
      ++lane;
      sortKey |= static_cast<SortKey>(ranks_[k * kCodesPerName + static_cast<size_t>(e)])
                 << (kSortKeyBits - kLaneBits * lane);
    }
    if (!real && lane == 1)
      sortKey |= static_cast<SortKey>(kAfterItsProducts) << (kSortKeyBits - 2 * kLaneBits);
    return sortKey;
  }

 private:
  static constexpr size_t kCodesPerName = kMaxExponent + 1;
  static constexpr uint16_t kAfterItsProducts = UINT16_MAX;
  static constexpr int kLaneBits = 16;
  static constexpr int kSortKeyBits = kLaneBits * kMaxSparseNames;

  // The powers being ranked, owned until the ranks are known.
  struct PowerRecords {
    std::vector<ObjHandle> records;
    std::vector<size_t> codes;
    ~PowerRecords() {
      for (ObjHandle atom : records) DisposeObjQuietly(atom);
    }
  };

  int ExponentAt(Packed key, size_t k) const {
    return static_cast<int>((key >> (order_[k] * kExponentBits)) & kMaxExponent);
  }

  const Names& names_;
  const std::vector<int>& order_;
  std::vector<uint16_t> ranks_;  // by the name's place in the order and the exponent, from 1
};

// The sum of the terms of poly in canonical order, the constant last, as the simplifier writes
// it: the terms are ordered by their keys before any record is made, then each is made in its
// place in the sum, which owns it from then on.
ObjHandle BuildSum(const Poly& poly, const Names& names) {
  std::vector<int> order = FactorOrderOfNames(names);
  MonomialRanks ranks(names, order);
  ranks.RankPowersOf(poly);
  std::vector<SortedTerm> sorted;
  sorted.reserve(poly.keys.size());
  const Coefficient* constant = nullptr;
  for (size_t i = 0; i < poly.keys.size(); ++i) {
    if (poly.keys[i] == 0) {
      constant = &poly.coefficients[i];
      continue;
    }
    int32_t integer;
    sorted.push_back({ranks.KeyOf(poly.keys[i], !AsInteger(poly.coefficients[i], integer)), i});
  }
  PollInterrupt();
  std::sort(sorted.begin(), sorted.end(),
            [](const SortedTerm& a, const SortedTerm& b) { return a.sortKey < b.sortKey; });
  int32_t constantInteger = 0;
  const bool exactConstant = constant && AsInteger(*constant, constantInteger);
  const double constantValue = constant && !exactConstant ? constant->Value() : 0.0;
  OwnedObj sum(NewNodeToFill('+', static_cast<int>(sorted.size()) + (constant ? 1 : 0)));
  // A constant that is no number (an undefined real) stands first, as a term.
  const bool undefinedConstant = constant && !exactConstant && std::isnan(constantValue);
  if (undefinedConstant) AppendNewChild(sum.get(), NewReal(constantValue));
  for (size_t k = 0; k < sorted.size(); ++k) {
    if ((k + 1) % kPollTermsEvery == 0) PollInterrupt();
    size_t i = sorted[k].term;
    const Coefficient& c = poly.coefficients[i];
    int32_t integer = 0;
    bool exact = AsInteger(c, integer);
    double value = exact ? 0.0 : c.Value();
    // The sign goes on a negation over the term, the magnitude into the term.
    bool negative = (exact ? integer : value) < 0;
    ObjHandle parent = sum.get();
    if (negative) {
      parent = NewNodeToFill('-', 1);
      AppendNewChild(sum.get(), parent);
    }
    ObjHandle magnitude = kNoObj;
    if (!exact)
      magnitude = NewReal(std::fabs(value));
    else if (integer != (negative ? -1 : 1))
      magnitude = NewInt(negative ? -integer : integer);
    AppendTerm(parent, magnitude, poly.keys[i], names, order);
  }
  if (constant && !undefinedConstant)
    AppendNewChild(sum.get(), exactConstant ? NewInt(constantInteger) : NewReal(constantValue));
  return UnwrapQuietly(sum.release());
}

// The bits of the largest magnitude among the coefficients; -1 when one is real (or is the one
// 128-bit integer without a positive counterpart).
int MagnitudeBits(const Poly& p) {
  Magnitude all = 0;
  for (const Coefficient& c : p.coefficients) {
    if (c.isReal || c.exact == std::numeric_limits<Exact>::min()) return -1;
    all |= static_cast<Magnitude>(c.exact < 0 ? -c.exact : c.exact);
  }
  int bits = 0;
  for (; all != 0; all >>= 1) ++bits;
  return bits;
}

// Whether a·b can be formed in 128-bit integers without checking each step: every coefficient
// is exact, and no sum can pass 2^126 (a coefficient of the product sums at most as many
// products as the shorter factor has terms).
bool FitsWithoutChecks(const Poly& a, const Poly& b) {
  int bitsA = MagnitudeBits(a), bitsB = MagnitudeBits(b);
  if (bitsA < 0 || bitsB < 0) return false;
  int countBits = 0;
  for (size_t count = std::min(a.keys.size(), b.keys.size()); count != 0; count >>= 1) ++countBits;
  return bitsA + bitsB + countBits <= 126;
}

// a·b in exact integers that cannot overflow (FitsWithoutChecks), the keys in the order they
// were first met, as Multiply gives them.
void MultiplyUnchecked(const Poly& a, const Poly& b, Poly& out) {
  std::vector<Exact> right(b.coefficients.size());
  for (size_t j = 0; j < right.size(); ++j) right[j] = b.coefficients[j].exact;
  PackedKeyMap<Exact> map(4 * (a.keys.size() + b.keys.size()));
  size_t formed = 0;
  for (size_t i = 0; i < a.keys.size(); ++i) {
    formed += right.size();
    if (formed >= kPollEvery) {
      formed = 0;
      PollInterrupt();
    }
    const Packed left = a.keys[i];
    const Exact c = a.coefficients[i].exact;
    for (size_t j = 0; j < right.size(); ++j) map[left + b.keys[j]] += c * right[j];
  }
  out.keys.clear();
  out.coefficients.clear();
  out.keys.reserve(map.Entries().size());
  out.coefficients.reserve(map.Entries().size());
  for (const auto& [key, c] : map.Entries()) {
    if (c == 0) continue;
    out.keys.push_back(key);
    out.coefficients.push_back(Coefficient{c, 0, false});
  }
}

void Multiply(const Poly& a, const Poly& b, Poly& out) {
  if (FitsWithoutChecks(a, b)) return MultiplyUnchecked(a, b, out);
  PackedKeyMap<Coefficient> map(4 * (a.keys.size() + b.keys.size()));
  long formed = 0;
  for (size_t i = 0; i < a.keys.size(); ++i) {
    for (size_t j = 0; j < b.keys.size(); ++j) {
      if (++formed % kPollEvery == 0) PollInterrupt();
      AddTo(map[a.keys[i] + b.keys[j]], Times(a.coefficients[i], b.coefficients[j]));
    }
  }
  out.keys.clear();
  out.coefficients.clear();
  out.keys.reserve(map.Entries().size());
  out.coefficients.reserve(map.Entries().size());
  for (const auto& [key, c] : map.Entries()) {
    if (IsZeroCoefficient(c)) continue;
    out.keys.push_back(key);
    out.coefficients.push_back(c);
  }
}

// Whether every two of the names keep their own place in the order of powers.
bool NamesCompareDistinct(const Names& names) {
  for (size_t i = 0; i < names.records.size(); ++i)
    for (size_t j = i + 1; j < names.records.size(); ++j)
      if (PowerOrder(names.records[i], names.records[j]) == kOrderSame) return false;
  return true;
}

}  // namespace

ObjHandle SparseProduct(const ObjHandle* factors, int count) {
  if (count < 2) return kNoObj;
  Names names;
  std::vector<Poly> polys(static_cast<size_t>(count));
  std::vector<int> degrees(kMaxSparseNames, 0);
  for (int k = 0; k < count; ++k) {
    Poly& p = polys[static_cast<size_t>(k)];
    if (!ReadPoly(factors[k], names, p)) return kNoObj;
    for (int i = 0; i < kMaxSparseNames; ++i) {
      degrees[static_cast<size_t>(i)] += p.degrees[static_cast<size_t>(i)];
      if (degrees[static_cast<size_t>(i)] > kMaxExponent) return kNoObj;
    }
  }
  if (!NamesCompareDistinct(names)) return kNoObj;
  // From the right, as the product is multiplied out term by term.
  Poly acc = polys.back();
  for (int k = count - 2; k >= 0; --k) {
    Poly next;
    Multiply(polys[static_cast<size_t>(k)], acc, next);
    acc = std::move(next);
  }
  return BuildSum(acc, names);
}

}  // namespace zv
