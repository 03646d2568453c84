// Term lists: a sum or product flattened into entries, each a term with an exact rational
// multiplier (a sum term's coefficient, a product factor's exponent), and one numeric constant
// collecting every number met on the way (the constant summand, or the coefficient). Filled by
// BuildTermList, sorted, merged, and turned back into an expression by the builders of sums and
// products.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "algebra/order.h"
#include "algebra/sum_term_keys.h"
#include "core/objects.h"
#include "core/rationals.h"

namespace zv {

struct TermEntry {
  int32_t num;
  int32_t den;
  ObjHandle term;  // owned by the list until taken
  // A sum term met as c*term (c an integer record or a fraction p/q of two, term no product)
  // keeps that product here, with c and an empty second slot, so that the sum can be rebuilt from
  // the same records while the coefficient keeps its kind (an integer other than 1 and -1, whose
  // magnitude c then takes, or a fraction, whose numerator and denominator p and q take); one
  // met as c*f1*...*fn (n >= 2), whose term is the product of the factors, keeps c alone, to
  // stand before them again. Owned by the list like the term; its records look as new ones would
  // (no layout, flags or colours).
  ObjHandle shell = kNoObj;
  int32_t shellCoefficient = 0;  // an integer c; 0 for a fraction
  // A term of a typed sum met as c*f1*...*fn (n >= 2) whose c stays its first factor while the
  // list sorts and merges by keys alone (TakeOffCoefficientsInPlace takes it off before any
  // comparison of the records); the rebuilt sum writes the merged coefficient into it.
  bool coefficientInPlace = false;
};

// The list kind is its operator: '+' for a sum list, '*' for a product list.
struct TermList {
  TermList(int capacity, char listOp);
  ~TermList();  // disposes the terms still owned
  TermList(const TermList&) = delete;
  TermList& operator=(const TermList&) = delete;

  bool IsSum() const { return op == '+'; }
  int Count() const { return static_cast<int>(entries.size()); }
  // The constant as a double, whether exact or not.
  double ConstantValue() const;
  // Leaves the exact form: the real coefficient takes over.
  void MakeInexact();

  char op;
  Rational coefficient;  // while exact; den 0 marks an infinite product coefficient
  double real = 0;       // once inexact
  bool exact = true;
  std::vector<TermEntry> entries;
  // A sum list's sort keys, one per entry in order, taken as AppTermRaw appends the entry, while
  // its records are fresh in the cache. The first sort uses them and stops their keeping: the
  // entries it merges and moves would no longer match them.
  std::vector<SumTermKey> sumKeys;
  bool keepingSumKeys;
  // A sum list: every term appended while its keys were kept is a monomial one pass of Simplify
  // leaves as it is (see canonical_monomial.h), checked while the term is fresh in the cache.
  bool termsSimplified = true;
  // Set by SortAndMergeSumTerms: the keys put every term strictly before the next or show the
  // two alike, so the terms the merge leaves stand in strict order and no sort moves them again.
  bool mergedTermsInStrictOrder = false;
  // Set by SortAndMergeSumTerms: for each entry in the order the list was built, where the sort
  // put it. The sum is rebuilt in that order, the order its records were made in; any
  // permutation of the entries' places would give the same sum.
  std::vector<int32_t> sortedPlaces;
  // Negations a sum list met, emptied and owned by the list: TermListToSum writes negative
  // terms into them instead of new ones.
  std::vector<ObjHandle> spareNegations;
  // Records the terms gave up as they were collected (the fraction of a coefficient that reduced
  // to a whole number or to 1), owned by the list and freed with its other records.
  std::vector<ObjHandle> spareRecords;
  // Some entry's coefficient is in its term (TermEntry::coefficientInPlace).
  bool coefficientsInPlace = false;
};

using TermListPtr = std::unique_ptr<TermList>;

// The entries a list of expr gets room for: 2 x (leaves through nested op, inverse and '-') + 16.
int CountTermLeaves(ObjHandle expr, char op, char inverse);
// Consumes expr: ('+', '-', '*') for a sum or difference, ('*', '/', '^') for a product or quotient.
TermListPtr BuildTermList(ObjHandle expr, char op, char inverse, char power);
// What the caller knows of a term it adds: nothing, or that it is a monomial one pass of
// Simplify leaves as it is (see canonical_monomial.h), which the list need not check again.
enum class TermShape : uint8_t { kUnknown, kMonomial };

// Adds e (consumed) with the integer multiplier m.
void CollectTerm(TermList& list, ObjHandle e, int32_t m);
void CollectPowerTerm(TermList& list, ObjHandle e, int32_t m,
                      TermShape shape = TermShape::kUnknown);
void AppTermRaw(TermList& list, int32_t num, int32_t den, ObjHandle term,
                TermShape shape = TermShape::kUnknown);
// AppTermRaw of a monomial one pass of Simplify leaves as it is, with no coefficient of its own,
// whose sort key (MakeSumTermKey with its class) the caller found already.
void AppKeyedMonomial(TermList& list, int32_t num, int32_t den, ObjHandle term,
                      const SumTermKey& key);
// A sum list's negation emptied of its term (consumed): it waits, its presentation cleared, for a
// negative term of the rebuilt sum.
void KeepSpareNegation(TermList& list, ObjHandle negation);
// Takes each coefficient kept in its term off as the term's shell, as a sum list keeps it where
// the records of the terms are compared.
void TakeOffCoefficientsInPlace(TermList& list);
// Frees the entry's term and shell quietly and leaves it empty.
void DisposeEntry(TermEntry& entry);
// Folds a number (an integer, a real, either negated, or the infinity name) into the constant.
void AppConstant(TermList& list, ObjHandle number, int32_t m);

// The square factors 4 and 9 taken out of the radicand v of a square root, as often as they
// divide it: returns their root (2 for each 4, 3 for each 9) and leaves the rest in v. 0 stays.
int32_t TakeSquareFactors(int32_t& v);

// Sorts entries [start, end) by their terms. A merge sort: safe with any comparator, stable,
// O(n log n) comparisons; polls for an interrupt.
void SortTermList(TermList& list, int start, int end, OrderComparator comparator);
// The same sort with a comparator that starts from the terms' commutativity classes: each
// term's class is found once, not at every comparison.
void SortTermList(TermList& list, int start, int end, ClassOrderComparator comparator);
// The sort of sum terms: SortTermList with SumTermOrderOfClasses, most comparisons answered
// from keys taken from each term once (sum_term_keys.h).
void SortSumTerms(TermList& list, int start, int end);
// Merges adjacent entries of a sorted list: equal terms add their multipliers into the later one.
void MergeTermList(TermList& list);
// SortSumTerms of the whole list and MergeTermList, the merge taking from the sort's keys
// whether neighbouring terms are equal wherever the keys show it.
void SortAndMergeSumTerms(TermList& list);

// Builders: base^(num/den) written as base, base^n, sqrt(base) or base^(n/d); and the term with
// its coefficient num/den as a leading factor.
ObjHandle PowerFromRational(ObjHandle base, int32_t num, int32_t den);
ObjHandle TermWithCoefficient(ObjHandle term, int32_t num, int32_t den);
// Terms that are sums negated term by term.
bool IsNegatedSum(ObjHandle a, ObjHandle b);

}  // namespace zv
