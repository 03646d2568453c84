#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "algebra/commute.h"
#include "algebra/order.h"
#include "algebra/simp_entry.h"
#include "algebra/sums_products.h"
#include "algebra/typed_monomial_terms.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/rationals.h"
#include "core/record_prefetch.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

bool HasConstant(const TermList& list) {
  if (!list.exact) return list.real != 0 && !std::isnan(list.real);
  return list.coefficient.num != 0;
}

ObjHandle ConstantOf(const TermList& list) {
  if (!list.exact) return NewReal(list.real);
  int32_t n = list.coefficient.num, d = list.coefficient.den;
  ObjHandle magnitude = NewInt(n < 0 ? -n : n);
  if (d != 1) magnitude = NewQuotient(magnitude, NewInt(d));
  return n < 0 ? NewNegation(magnitude) : magnitude;
}

bool IsImaginaryTerm(ObjHandle t) {
  ObjHandle u = WithoutNegation(t);
  if (IsImaginaryUnit(u)) return true;
  return IsType(u, '*') && ChildCount(u) > 0 && IsImaginaryUnit(ChildAt(u, ChildCount(u) - 1));
}

// The coefficient record a sum term kept (TermEntry::shell): the shell itself, or the first
// factor of the product it kept.
ObjHandle ShellCoefficient(ObjHandle shell) {
  return IsType(shell, '*') ? ChildAt(shell, 0) : shell;
}

// Whether what a sum term kept of its product (TermEntry::shell), with magnitude for its
// coefficient, gives what TermWithCoefficient(term, magnitude, den) would build: the product with
// the term back in its second slot, or the coefficient back before the term's factors. An
// integer takes a whole coefficient other than 1, a fraction one that is no whole number.
bool ShellFits(const TermEntry& entry, int32_t magnitude) {
  bool whole = IsType(ShellCoefficient(entry.shell), 'i');
  if (whole ? entry.den != 1 || magnitude == 1 : entry.den == 1) return false;
  return IsType(entry.shell, '*') != IsType(entry.term, '*');
}

// Writes the coefficient magnitude/den (den 1 for an integer) into the record the shell kept.
void WriteShellCoefficient(const TermEntry& entry, ObjHandle shell, int32_t magnitude) {
  ObjHandle c = ShellCoefficient(shell);
  if (IsType(c, '/')) {
    IntPayload(ChildAt(c, 0)) = magnitude;
    IntPayload(ChildAt(c, 1)) = entry.den;
  } else if (entry.shellCoefficient != magnitude) {
    IntPayload(c) = magnitude;
  }
}

// Entries ahead of the one being rebuilt whose records are loaded in steps, furthest first: the
// master pointers of the term and its shell, then their blocks, then the master pointers of a
// product term's first factors, then the factors' headers (putting the coefficient before them
// renumbers them).
constexpr size_t kMasterPointersAhead = 24;
constexpr size_t kRecordsAhead = 16;
constexpr size_t kFactorMasterPointersAhead = 8;
constexpr size_t kFactorsAhead = 4;
constexpr int kFactorsLoaded = 4;

// The order in which a sum's entries are rebuilt: entries[At(step)] at each step.
struct RebuildOrder {
  const std::vector<TermEntry>& entries;
  const std::vector<int32_t>* places;  // null: the entries' own order
  size_t At(size_t step) const {
    return places ? static_cast<size_t>((*places)[step]) : step;
  }
};

// Loads for the rebuild of the entry at `step` are started ahead of it in steps, so that it
// finds the records of the terms it reaches ready wherever they lie.
void PrefetchRebuildRecords(const RebuildOrder& order, size_t step) {
  auto ahead = [&order, step](size_t distance) -> const TermEntry* {
    size_t k = step + distance;
    if (k >= order.entries.size()) return nullptr;
    const TermEntry& entry = order.entries[order.At(k)];
    return entry.num != 0 ? &entry : nullptr;
  };
  if (const TermEntry* entry = ahead(kMasterPointersAhead)) {
    PrefetchMasterPointer(entry->term);
    PrefetchMasterPointer(entry->shell);
  }
  if (const TermEntry* entry = ahead(kRecordsAhead)) {
    PrefetchRecord(entry->term);
    PrefetchRecord(entry->shell);
  }
  for (size_t distance : {kFactorMasterPointersAhead, kFactorsAhead}) {
    const TermEntry* entry = ahead(distance);
    if (!entry || !IsType(entry->term, '*')) continue;
    int count = std::min(ChildCount(entry->term), kFactorsLoaded);
    for (int i = 0; i < count; ++i) {
      ObjHandle factor = ChildAt(entry->term, i);
      if (distance == kFactorsAhead) PrefetchRecord(factor);
      else PrefetchMasterPointer(factor);
    }
  }
}

// The entry's term with its coefficient's magnitude, from the records the list kept; the entry
// is left empty.
ObjHandle RebuiltTerm(TermEntry& entry) {
  int32_t magnitude = entry.num > 0 ? entry.num : -entry.num;
  if (std::exchange(entry.coefficientInPlace, false)) {
    // The coefficient written into its own record where it keeps its kind, else taken off.
    ObjHandle c = ChildAt(entry.term, 0);
    bool whole = IsType(c, 'i');
    if (whole ? entry.den == 1 && magnitude != 1 : entry.den != 1) {
      if (whole) {
        IntPayload(c) = magnitude;
      } else {
        IntPayload(ChildAt(c, 0)) = magnitude;
        IntPayload(ChildAt(c, 1)) = entry.den;
      }
      return std::exchange(entry.term, kNoObj);
    }
    entry.shell = RemoveChild(entry.term, 0);
  }
  bool fits = entry.shell && ShellFits(entry, magnitude);
  OwnedObj term(std::exchange(entry.term, kNoObj)), shell(std::exchange(entry.shell, kNoObj));
  if (fits) WriteShellCoefficient(entry, shell.get(), magnitude);
  if (fits && !IsType(shell.get(), '*')) {
    InsertChild(term.get(), 0, shell.release());
  } else if (fits) {
    SetChild(shell.get(), 1, term.release());
    term.reset(shell.release());
  } else {
    shell.reset();
    term.reset(TermWithCoefficient(term.release(), magnitude, entry.den));
  }
  return term.release();
}

// -term, in one of the list's spare negations while it has any.
ObjHandle NegationOf(TermList& list, ObjHandle term) {
  if (list.spareNegations.empty()) return NewNegation(term);
  ObjHandle negation = list.spareNegations.back();
  list.spareNegations.pop_back();
  SetChild(negation, 0, term);
  return negation;
}

// Writes the terms of the list's remaining entries into sum, in order. Where the sort left the
// entries' places, they are rebuilt in the order the list was built: a long sum's records then
// come in the order they were made, not scattered as the sorted order would visit them; the
// negations the list met are reused in that order too, each near the term it held.
void RebuildTerms(TermList& list, ObjHandle sum) {
  size_t n = list.entries.size();
  bool placed = list.sortedPlaces.size() == n;
  // Where each entry's term goes in the sum: the entries merged away take no slot.
  std::vector<int32_t> slots;
  if (placed) {
    slots.resize(n);
    int32_t k = 0;
    for (size_t at = 0; at < n; ++at) slots[at] = list.entries[at].num != 0 ? k++ : -1;
    std::reverse(list.spareNegations.begin(), list.spareNegations.end());
  }
  RebuildOrder order{list.entries, placed ? &list.sortedPlaces : nullptr};
  int k = 0;
  for (size_t step = 0; step < n; ++step) {
    PrefetchRebuildRecords(order, step);
    size_t at = order.At(step);
    TermEntry& entry = list.entries[at];
    if (entry.num == 0) continue;
    bool negative = entry.num < 0;
    OwnedObj term(RebuiltTerm(entry));
    if (negative) term.reset(NegationOf(list, term.release()));
    SetChild(sum, placed ? slots[at] : k++, term.release());
  }
}

// Whether the sum rebuilt from a sorted and merged list is known to come out of one more pass
// unchanged: simplified monomials in strict order once merged, with exact rational coefficients
// and constant (a fraction stands before its term as the product handler keeps it).
bool IsFinalSumList(const TermList& list) {
  if (!list.termsSimplified || !list.mergedTermsInStrictOrder || !list.exact ||
      list.coefficient.den < 1)
    return false;
  for (const TermEntry& entry : list.entries)
    if (entry.num != 0 && entry.den != 1 && (entry.den < 1 || Gcd(entry.num, entry.den) != 1))
      return false;
  return true;
}

// The sum of a list of its terms, sorted and merged, and whether it is known final.
SimplifiedExpr SumOfTermList(TermListPtr list) {
  SortAndMergeSumTerms(*list);
  bool final = IsFinalSumList(*list);
  ObjHandle result = FoldIntoRange(TermListToSum(std::move(list)));
  return {result, final && IsType(result, '+')};
}

}  // namespace

ObjHandle TermListToSum(TermListPtr list) {
  // inf - inf and the like: the sum has no value, as Calc finds.
  if (!list->exact && std::isnan(list->real)) return NewQuestion();
  int count = 0;
  for (const TermEntry& entry : list->entries) count += entry.num != 0;
  bool constant = HasConstant(*list);
  OwnedObj owner(NewNary('+', count + constant));
  ObjHandle sum = owner.get();
  RebuildTerms(*list, sum);
  if (constant) {
    SetChild(sum, count, ConstantOf(*list));
    // The constant stands before an imaginary term: x + 2 + 3i.
    if (count > 0 && IsImaginaryTerm(ChildAt(sum, count - 1))) {
      ObjHandle c = TakeChild(sum, count), t = TakeChild(sum, count - 1);
      SetChild(sum, count - 1, c);
      SetChild(sum, count, t);
    }
  }
  list.reset();
  return UnwrapTrivial(owner.release());
}

ObjHandle FoldIntoRange(ObjHandle expr) {
  OwnedObj owner(expr);
  ObjHandle e = expr;
  if (!IsType(e, '+')) return owner.release();
  int range = -1;
  for (int i = 0; i < ChildCount(e); ++i) {
    if (!IsType(ChildAt(e, i), ':')) continue;
    if (range >= 0) return owner.release();
    range = i;
  }
  if (range < 0) return owner.release();
  OwnedObj r(TakeChild(e, range));
  OwnedObj a(TakeChild0(r.get())), b(TakeChild1(r.get()));
  int c = std::max(Commute(a.get()), Commute(b.get()));
  std::vector<OwnedObj> rest;
  for (int i = 0; i < ChildCount(e); ++i) {
    if (i == range) continue;
    OwnedObj t(TakeChild(e, i));
    if (Commute(t.get()) > c) {
      rest.push_back(std::move(t));
    } else {
      ObjHandle copy = DupObj(t.get());
      a.reset(NewSum(a.release(), copy));
      b.reset(NewSum(b.release(), t.release()));
    }
  }
  owner.reset();
  SetChild0(r.get(), AutoSimplify(a.release()));
  SetChild1(r.get(), AutoSimplify(b.release()));
  OwnedObj sum(NewNary('+', static_cast<int>(rest.size()) + 1));
  SetChild0(sum.get(), r.release());
  for (size_t i = 0; i < rest.size(); ++i)
    SetChild(sum.get(), static_cast<int>(i) + 1, rest[i].release());
  return UnwrapTrivial(sum.release());
}

SimplifiedExpr SimpSumKnowingFinal(ObjHandle e) {
  return SumOfTermList(BuildTermList(e, '+', '-', '*'));
}

SimplifiedExpr SimpTypedMonomialSumKnowingFinal(ObjHandle e) {
  return SumOfTermList(BuildTypedMonomialTermList(e));
}

ObjHandle SimpSum(ObjHandle e) { return SimpSumKnowingFinal(e).result; }

}  // namespace zv
