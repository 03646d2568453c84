// Sorting and merging term lists, and the term builders.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "algebra/commute.h"
#include "algebra/equiv.h"
#include "algebra/power_identities.h"
#include "algebra/recursion_guard.h"
#include "algebra/simp_entry.h"
#include "algebra/sum_term_codes.h"
#include "algebra/sum_term_keys.h"
#include "algebra/sums_products.h"
#include "algebra/term_list.h"
#include "base/interrupt_poll.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/builtin_ids.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

double AsDouble(int32_t num, int32_t den) { return static_cast<double>(num) / den; }

bool AddMultipliers(const TermEntry& a, const TermEntry& b, Rational& out) {
  return AddRationals(a.num, a.den, b.num, b.den, out) && out.num != kInt32Min;
}

ObjHandle IntOrNegated(int32_t n) { return NewInt(n); }

// The exponent num/den as an expression of integer atoms.
ObjHandle RationalExpr(int32_t num, int32_t den) {
  if (den == 1) return IntOrNegated(num);
  if (num < 0) return NewNegation(NewQuotient(NewInt(-num), NewInt(den)));
  return NewQuotient(NewInt(num), NewInt(den));
}

bool StartsWithReal(ObjHandle e) {
  return IsType(e, '*') && ChildCount(e) > 0 && IsType(ChildAt(e, 0), 'r');
}

// Factors from..end of a equal to factors of b from bFrom, same counts.
bool SameFactors(ObjHandle a, int from, ObjHandle b, int bFrom) {
  int na = ChildCount(a) - from, nb = ChildCount(b) - bFrom;
  if (na != nb) return false;
  for (int i = 0; i < na; ++i)
    if (!ExprEqual(ChildAt(a, from + i), ChildAt(b, bFrom + i))) return false;
  return true;
}

void SetRealFactor(ObjHandle product, double value) {
  SetChild(product, 0, NewReal(value));
}

void Absorbed(TermEntry& previous, TermEntry& current) {
  previous.num = 0;
  previous.den = 1;
  current.num = 1;
  current.den = 1;
}

// Terms that differ only in a leading real factor: the reals add up in the later term.
void MergeScaledTerms(TermEntry& P, TermEntry& Q) {
  double p = AsDouble(P.num, P.den), q = AsDouble(Q.num, Q.den);
  ObjHandle a = P.term, b = Q.term;
  bool ra = StartsWithReal(a), rb = StartsWithReal(b);
  if (ra && rb && ChildCount(a) == ChildCount(b) && SameFactors(a, 1, b, 1)) {
    SetRealFactor(b, q * RealPayload(ChildAt(b, 0)) + p * RealPayload(ChildAt(a, 0)));
  } else if (ra && IsType(b, '*') && SameFactors(a, 1, b, 0)) {
    InsertChild(b, 0, NewReal(q + p * RealPayload(ChildAt(a, 0))));
  } else if (rb && IsType(a, '*') && SameFactors(b, 1, a, 0)) {
    SetRealFactor(b, q * RealPayload(ChildAt(b, 0)) + p);
  } else if (ra && ChildCount(a) == 2 && ExprEqual(ChildAt(a, 1), b)) {
    Q.term = NewProduct(NewReal(q + p * RealPayload(ChildAt(a, 0))), b);
  } else if (rb && ChildCount(b) == 2 && ExprEqual(ChildAt(b, 1), a)) {
    SetRealFactor(b, q * RealPayload(ChildAt(b, 0)) + p);
  } else {
    return;
  }
  Absorbed(P, Q);
}

// A factor split into base and exponent.
struct PowerParts {
  ObjType kind = 0;  // '$', '%', '^' or 0 for a plain factor
  OwnedObj base;
  OwnedObj exponent;
};

ObjHandle Times(ObjHandle a, ObjHandle b) { return SimpOne(NewProduct(a, b)); }

void SplitPower(const TermEntry& entry, PowerParts& parts) {
  OwnedObj term(DupObj(entry.term));
  parts.kind = TypeOf(term.get());
  switch (parts.kind) {
    case '$':
      parts.exponent.reset(SimpOne(NewReciprocal(DupObj(ChildAt(term.get(), 1)))));
      break;
    case '^':
      parts.exponent.reset(DupObj(ChildAt(term.get(), 1)));
      break;
    case '%':
      parts.exponent.reset(NewQuotient(NewOne(), NewTwo()));
      break;
    default:
      parts.kind = 0;
      break;
  }
  OwnedObj multiplier(RationalExpr(entry.num, entry.den));
  // The entry's power of a power is unwrapped only where the identity holds.
  if (parts.kind != 0 &&
      !PowerOfPowerHolds(ChildAt(term.get(), 0), parts.exponent.get(), multiplier.get()))
    parts.kind = 0;
  if (parts.kind == 0) {
    parts.base.reset(term.release());
    parts.exponent.reset(multiplier.release());
    return;
  }
  parts.base.reset(TakeChild0(term.get()));
  term.reset();
  parts.exponent.reset(Times(multiplier.release(), parts.exponent.release()));
  // Powers of powers are unwrapped only where the identity holds.
  for (;;) {
    ObjHandle b = parts.base.get();
    OwnedObj inner;
    if (IsType(b, '^')) inner.reset(DupObj(ChildAt(b, 1)));
    else if (IsType(b, '$')) inner.reset(SimpOne(NewReciprocal(DupObj(ChildAt(b, 1)))));
    else if (IsType(b, '%')) inner.reset(NewQuotient(NewOne(), NewTwo()));
    else break;
    if (!PowerOfPowerHolds(ChildAt(b, 0), inner.get(), parts.exponent.get())) break;
    parts.base.reset(TakeChild0(b));
    parts.exponent.reset(Times(inner.release(), parts.exponent.release()));
  }
}

// a^p * a^q = a^(p+q) keeps the value (symbolic exponents are taken as principal powers).
bool SameBaseMerges(const PowerParts& a, const PowerParts& b) {
  double p, q;
  if (!NumericValue(a.exponent.get(), p) || !NumericValue(b.exponent.get(), q)) return true;
  return SameBaseMergeHolds(a.base.get(), p, q);
}

bool IsUnitExponent(ObjHandle e) { return IsOne(e) || IsMinusOne(e); }

bool IsExpCall(ObjHandle e) {
  return IsType(e, ';') && ChildCount(e) == 2 && GetBuiltinId(ChildAt(e, 0)) == kBuiltinExp;
}

// exp(u)^m * exp(v)^n = exp(m·u + n·v) for whole m and n, as e^u * e^v merges: true when merged.
bool MergeExpCalls(TermEntry& P, TermEntry& Q) {
  if (!IsExpCall(P.term) || !IsExpCall(Q.term) || P.den != 1 || Q.den != 1) return false;
  // Each part is owned until what takes it: a poll on the way may stop the merge.
  OwnedObj u(DupObj(ChildAt(P.term, 1)));
  OwnedObj mu(Times(NewInt(P.num), u.release()));
  OwnedObj v(DupObj(ChildAt(Q.term, 1)));
  OwnedObj nv(Times(NewInt(Q.num), v.release()));
  OwnedObj argument(SimpOne(NewSum(mu.release(), nv.release())));
  OwnedObj function(DupObj(ChildAt(Q.term, 0)));
  ObjHandle call = NewCall(function.release(), argument.release());
  ObjHandle merged = SimpOne(call);
  ObjHandle old = std::exchange(Q.term, merged);
  P.num = 0;
  P.den = 0;
  Q.num = 1;
  Q.den = 1;
  DisposeObj(old);
  return true;
}

void MergePowers(TermEntry& P, TermEntry& Q) {
  if (IsType(P.term, 'V') || IsType(Q.term, 'V')) return;
  if (MergeExpCalls(P, Q)) return;
  PowerParts a, b;
  SplitPower(P, a);
  SplitPower(Q, b);
  OwnedObj merged;
  bool sums = IsType(P.term, '+') || IsType(Q.term, '+');
  if (!sums && ExprEqual(a.exponent.get(), b.exponent.get()) &&
      ProductOfPowersHolds(a.base.get(), b.base.get(), a.exponent.get())) {
    OwnedObj e(SimpOne(DupObj(a.exponent.get())));
    if (a.kind == '%' && b.kind == '%') {
      merged.reset(NewSqrt(NewProduct(a.base.release(), b.base.release())));
    } else if (a.kind == '$' && b.kind == '$') {
      ObjHandle index = SimpOne(NewReciprocal(e.release()));
      merged.reset(NewRoot(NewProduct(a.base.release(), b.base.release()), index));
    } else if (!IsUnitExponent(e.get()) && !IsType(a.base.get(), 'v') &&
               !IsType(b.base.get(), 'v')) {
      merged.reset(NewPower(NewProduct(a.base.release(), b.base.release()), e.release()));
    }
  }
  if (!merged && ExprEqual(a.base.get(), b.base.get()) && SameBaseMerges(a, b)) {
    if (a.kind == '%' && b.kind == '%') {
      ObjHandle copy = DupObj(b.base.get());
      merged.reset(NewSqrt(NewProduct(a.base.release(), copy)));
    } else {
      ObjHandle sum = SimpOne(NewSum(a.exponent.release(), b.exponent.release()));
      if (a.kind == '$' && b.kind == '$') sum = SimpOne(NewReciprocal(sum));
      merged.reset(a.kind == '$' && b.kind == '$' ? NewRoot(a.base.release(), sum)
                                                   : NewPower(a.base.release(), sum));
    }
  }
  if (!merged) return;
  ObjHandle old = std::exchange(Q.term, merged.release());
  P.num = 0;
  P.den = 0;
  Q.num = 1;
  Q.den = 1;
  DisposeObj(old);
}

// The sum or product of the list has no value: its constant (a product's coefficient) becomes
// NaN, which the builders turn into the undefined value.
void MakeUndefined(TermList& list) {
  list.MakeInexact();
  list.real = std::numeric_limits<double>::quiet_NaN();
}

void MergeEqualTerms(TermList& list, TermEntry& P, TermEntry& Q, bool negatedSums) {
  if (negatedSums && P.den != 1) return;  // (-1)^p * (-a)^p = a^p needs an integer p
  if (!list.IsSum() && !negatedSums &&
      !SameBaseMergeHolds(P.term, AsDouble(P.num, P.den), AsDouble(Q.num, Q.den)))
    return;
  Rational sum;
  if (AddMultipliers(P, Q, sum)) {
    // Infinite and undefined terms never cancel: inf·x - inf·x has no value, nor has
    // tan(pi/2)/tan(pi/2).
    if (sum.num == 0 && HasUndefinedConstantFactor(Q.term)) MakeUndefined(list);
    Q.num = sum.num;
    Q.den = sum.den;
  } else {
    TakeOffCoefficientsInPlace(list);
    ObjHandle x = NewReal(AsDouble(P.num, P.den) + AsDouble(Q.num, Q.den));
    Q.term = list.IsSum() ? NewProduct(Q.term, x) : NewPower(Q.term, x);
    Q.num = Q.den = 1;
    // The term now holds a real factor, which the next pass puts first.
    list.termsSimplified = false;
  }
  if (negatedSums) {
    DisposeObj(std::exchange(P.term, NewMinusOne()));
  } else {
    P.num = 0;
    P.den = 1;
  }
}

// Scratch room for n items of a trivially copyable type, left uninitialised: every slot is
// written before it is read.
template <class Item>
class SortScratch {
  static_assert(std::is_trivially_copyable_v<Item> && std::is_trivially_destructible_v<Item>);

 public:
  explicit SortScratch(size_t n) : n_(n), items_(std::allocator<Item>().allocate(n)) {}
  ~SortScratch() { std::allocator<Item>().deallocate(items_, n_); }
  SortScratch(const SortScratch&) = delete;
  SortScratch& operator=(const SortScratch&) = delete;
  void Put(size_t k, const Item& item) { std::construct_at(items_ + k, item); }
  const Item* begin() const { return items_; }

 private:
  size_t n_;
  Item* items_;
};

// Sorts items [start, end) bottom up, polling after each pass; before(b, a) is true when b goes
// strictly before a, and only then does a later item move ahead: the sort is stable. With
// ordered runs set, the comparator must be a strict weak order: two runs already in order (the
// first of the right one not before the last of the left one) are left as they are, so a
// sorted input costs one comparison per item.
template <class Item, class Before>
void MergeSort(std::vector<Item>& items, int start, int end, Before&& before,
               bool orderedRuns = false) {
  std::optional<SortScratch<Item>> buffer;
  auto at = [&items](int k) -> Item& { return items[static_cast<size_t>(k)]; };
  for (int width = 1; width < end - start; width *= 2) {
    for (int left = start; left < end; left += 2 * width) {
      int mid = std::min(left + width, end), right = std::min(left + 2 * width, end);
      if (mid == right || (orderedRuns && !before(at(mid), at(mid - 1)))) continue;
      if (!buffer) buffer.emplace(static_cast<size_t>(end - start));
      int i = left, j = mid;
      size_t k = 0;
      while (i < mid && j < right) buffer->Put(k++, before(at(j), at(i)) ? at(j++) : at(i++));
      while (i < mid) buffer->Put(k++, at(i++));
      // What is left of the right run is in place already.
      std::copy(buffer->begin(), buffer->begin() + k, items.begin() + left);
    }
    PollInterrupt();
  }
}

}  // namespace

bool IsNegatedSum(ObjHandle a, ObjHandle b) {
  if (!IsType(a, '+') || !IsType(b, '+') || ChildCount(a) != ChildCount(b)) return false;
  for (int i = 0; i < ChildCount(a); ++i) {
    ObjHandle x = ChildAt(a, i), y = ChildAt(b, i);
    bool nx = IsType(x, '-'), ny = IsType(y, '-');
    if (nx == ny) return false;
    if (nx ? !ExprEqual(ChildAt(x, 0), y) : !ExprEqual(x, ChildAt(y, 0))) return false;
  }
  return true;
}

void SortTermList(TermList& list, int start, int end, OrderComparator comparator) {
  PollInterrupt();
  if (end - start < 2) return;
  MergeSort(list.entries, start, end, [comparator](const TermEntry& a, const TermEntry& b) {
    return comparator(a.term, b.term) == kOrderFirst;
  });
}

void SortTermList(TermList& list, int start, int end, ClassOrderComparator comparator) {
  PollInterrupt();
  if (end - start < 2) return;
  struct Classed {
    TermEntry entry;
    int commuteClass;
  };
  std::vector<Classed> items;
  items.reserve(static_cast<size_t>(end - start));
  {
    RecursionGuard guard;
    for (int k = start; k < end; ++k) {
      const TermEntry& entry = list.entries[static_cast<size_t>(k)];
      items.push_back({entry, Commute(entry.term)});
    }
  }
  MergeSort(items, 0, end - start, [comparator](const Classed& a, const Classed& b) {
    return comparator(a.entry.term, a.commuteClass, b.entry.term, b.commuteClass) == kOrderFirst;
  });
  for (int k = start; k < end; ++k)
    list.entries[static_cast<size_t>(k)] = items[static_cast<size_t>(k - start)].entry;
}

namespace {

// Whether the keys kept with a sum list are those of entries [start, end): the whole list, each
// key taken from the term its entry holds.
bool HasAllSumKeys(const TermList& list, int start, int end) {
  if (start != 0 || end != list.Count() || list.sumKeys.size() != list.entries.size()) return false;
  for (size_t k = 0; k < list.entries.size(); ++k)
    if (list.sumKeys[k].term != list.entries[k].term) return false;
  return true;
}

// A sum term's key and the place of its entry among those sorted.
struct PlacedSumTermKey {
  SumTermKey key;
  int32_t place;
};

// The room a sum's sort and merge keep from one sum to the next, so that a long sum's sort does
// not allocate and clear its vectors anew each time.
struct SumSortRoom {
  SumTermCoder coder;
  std::vector<int32_t> places;  // for each sorted place, the place its entry came from
  std::vector<TermEntry> sorted;
  std::vector<KeyEquality> equality;
};

// One room per thread, lent to one sort and merge at a time; one that starts while the room is
// lent (a merge may simplify a term, whose sums sort in turn) works in a room of its own. A
// room grown past a long sum's needs is given back when it returns.
class LentSumSortRoom {
 public:
  LentSumSortRoom() : shared_(Shared()) {
    if (shared_.lent)
      own_.emplace();
    else
      shared_.lent = true;
  }
  ~LentSumSortRoom() {
    if (own_) return;
    SumSortRoom& room = shared_.room;
    if (room.sorted.capacity() > kMaxKeptTerms) {
      std::vector<int32_t>().swap(room.places);
      std::vector<TermEntry>().swap(room.sorted);
      std::vector<KeyEquality>().swap(room.equality);
      room.coder.GiveBackRoom();
    }
    shared_.lent = false;
  }
  LentSumSortRoom(const LentSumSortRoom&) = delete;
  LentSumSortRoom& operator=(const LentSumSortRoom&) = delete;
  SumSortRoom& operator*() { return own_ ? *own_ : shared_.room; }

 private:
  static constexpr size_t kMaxKeptTerms = size_t{1} << 16;
  struct SharedRoom {
    SumSortRoom room;
    bool lent = false;
  };
  static SharedRoom& Shared() {
    thread_local SharedRoom shared;
    return shared;
  }

  SharedRoom& shared_;
  std::optional<SumSortRoom> own_;
};

void StopKeepingSumKeys(TermList& list) {
  list.keepingSumKeys = false;
  std::vector<SumTermKey>().swap(list.sumKeys);
}

// Puts entries [start, end) in the order of room.places, and with `equality`, notes for each
// entry where the sort put it.
void PlaceSortedEntries(TermList& list, int start, SumSortRoom& room, bool equality) {
  room.sorted.clear();
  for (int32_t place : room.places)
    room.sorted.push_back(list.entries[static_cast<size_t>(start + place)]);
  std::copy(room.sorted.begin(), room.sorted.end(), list.entries.begin() + start);
  if (!equality) return;
  list.sortedPlaces.resize(room.places.size());
  for (size_t k = 0; k < room.places.size(); ++k)
    list.sortedPlaces[static_cast<size_t>(room.places[k])] = static_cast<int32_t>(k);
}

// The keyed sort of entries [start, end); with `equality`, room.equality[k] tells afterwards
// what the keys show of the terms of sorted entries start + k - 1 and start + k.
void SortSumTermsKeyed(TermList& list, int start, int end, SumSortRoom& room, bool equality) {
  PollInterrupt();
  room.equality.clear();
  if (end - start < 2) {
    StopKeepingSumKeys(list);
    return;
  }
  // The entries follow the sorted keys at the end, so an interrupt leaves them as they were.
  std::vector<SumTermKey> keys;
  if (HasAllSumKeys(list, start, end)) {
    keys = std::move(list.sumKeys);
  } else {
    TakeOffCoefficientsInPlace(list);
    keys.reserve(static_cast<size_t>(end - start));
    RecursionGuard guard;
    for (int k = start; k < end; ++k) {
      ObjHandle term = list.entries[static_cast<size_t>(k)].term;
      keys.push_back(MakeSumTermKey(term, Commute(term)));
    }
  }
  StopKeepingSumKeys(list);
  SumTermCoder& coder = room.coder;
  if (coder.Make(keys)) {
    // Terms whose keys describe them whole sort by their codes, equal ones in the order they
    // came; the codes put each term strictly before the next or show the two alike.
    coder.SortedPlaces(room.places);
    PollInterrupt();
    PlaceSortedEntries(list, start, room, equality);
    if (!equality) return;
    const std::vector<uint64_t>& codes = coder.Codes();
    room.equality.resize(room.places.size());
    room.equality[0] = KeyEquality::kUnknown;
    for (size_t k = 1; k < room.places.size(); ++k) {
      uint64_t previous = codes[static_cast<size_t>(room.places[k - 1])];
      uint64_t current = codes[static_cast<size_t>(room.places[k])];
      room.equality[k] =
          coder.SameFactors(previous, current) ? KeyEquality::kEqual : KeyEquality::kUnequal;
    }
    list.mergedTermsInStrictOrder = true;
    return;
  }
  // Where the codes fail the records may settle an order: they must hold no coefficient.
  TakeOffCoefficientsInPlace(list);
  // The keys themselves are sorted, each with the place of its entry: the merge passes then
  // read and write them in address order, where sorting places would look each key up
  // wherever the place points (a cache miss per comparison on a long sum).
  std::vector<PlacedSumTermKey> placed(keys.size());
  for (size_t k = 0; k < placed.size(); ++k) placed[k] = {keys[k], static_cast<int32_t>(k)};
  std::vector<SumTermKey>().swap(keys);
  MergeSort(
      placed, 0, end - start,
      [](const PlacedSumTermKey& a, const PlacedSumTermKey& b) {
        return SumTermKeyOrder(a.key, b.key) == kOrderFirst;
      },
      true);
  room.places.resize(placed.size());
  for (size_t k = 0; k < placed.size(); ++k) room.places[k] = placed[k].place;
  PlaceSortedEntries(list, start, room, equality);
  if (!equality) return;
  room.equality.assign(placed.size(), KeyEquality::kUnknown);
  list.mergedTermsInStrictOrder = true;
  for (size_t k = 1; k < placed.size(); ++k) {
    const SumTermKey& previous = placed[k - 1].key;
    const SumTermKey& current = placed[k].key;
    KeyEquality equal = SumTermKeysEquality(previous, current);
    room.equality[k] = equal;
    // Where the keys cannot settle the order (x*y*z after y*z), the records do, as in the sort.
    int order = SumTermKeyOrderOrZero(previous, current);
    if (order == 0) order = SumTermKeyOrder(previous, current);
    if (order != kOrderFirst && !(order == kOrderSame && equal == KeyEquality::kEqual))
      list.mergedTermsInStrictOrder = false;
  }
}

// MergeTermList; with `equality` (from the sort of the whole list), the keys answer for a pair
// of terms where they can, as long as the earlier term is still the one its key was taken from.
void MergeTerms(TermList& list, const std::vector<KeyEquality>* equality) {
  bool changed = false;  // the term of entry i - 1 since its key was taken
  for (int i = 1; i < list.Count(); ++i) {
    PollInterrupt();
    TermEntry& P = list.entries[static_cast<size_t>(i - 1)];
    TermEntry& Q = list.entries[static_cast<size_t>(i)];
    KeyEquality known =
        equality && !changed ? (*equality)[static_cast<size_t>(i)] : KeyEquality::kUnknown;
    changed = false;
    if (P.num == 0) continue;
    // Terms a key describes whole hold no real factor: no scaled merge either.
    if (known == KeyEquality::kUnequal) continue;
    if (known == KeyEquality::kUnknown) TakeOffCoefficientsInPlace(list);
    ObjHandle before = Q.term;
    if (known == KeyEquality::kEqual || ExprEqual(P.term, Q.term)) {
      MergeEqualTerms(list, P, Q, false);
    } else if (!list.IsSum() && IsNegatedSum(P.term, Q.term)) {
      MergeEqualTerms(list, P, Q, true);
    } else if (list.IsSum()) {
      MergeScaledTerms(P, Q);
      changed = P.num == 0;  // the merge may change Q's term in place
    } else {
      MergePowers(P, Q);
    }
    changed = changed || Q.term != before;
  }
}

}  // namespace

void SortSumTerms(TermList& list, int start, int end) {
  LentSumSortRoom room;
  SortSumTermsKeyed(list, start, end, *room, false);
}

void MergeTermList(TermList& list) { MergeTerms(list, nullptr); }

void SortAndMergeSumTerms(TermList& list) {
  LentSumSortRoom lent;
  SumSortRoom& room = *lent;
  SortSumTermsKeyed(list, 0, list.Count(), room, true);
  MergeTerms(list, room.equality.empty() ? nullptr : &room.equality);
}

ObjHandle PowerFromRational(ObjHandle base, int32_t num, int32_t den) {
  if (den == 1) return num == 1 ? base : NewPower(base, NewInt(num));
  if (num == 1 && den == 2) return NewSqrt(base);
  return NewPower(base, RationalExpr(num, den));
}

ObjHandle TermWithCoefficient(ObjHandle term, int32_t num, int32_t den) {
  ObjHandle coefficient;
  if (den != 1) {
    coefficient = NewQuotient(NewInt(num), NewInt(den));
  } else if (num == 1) {
    return IsType(term, '*') && ChildCount(term) == 1 ? UnwrapTrivial(term) : term;
  } else {
    coefficient = NewInt(num);
  }
  if (IsType(term, '*')) {
    InsertChild(term, 0, coefficient);
    return term;
  }
  return NewProduct(coefficient, term);
}

}  // namespace zv
