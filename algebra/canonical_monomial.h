// Products and powers already in the form Simplify gives them, which Simplify hands back as they
// are instead of taking them apart and building them again. Such a product is an optional
// coefficient (an integer of 2 or more, or a fraction p/q of whole numbers in lowest terms with
// p >= 1 and q >= 2) followed by factors that are each a name of a constant or a
// scalar (no built-in but pi and e), or a scalar name to a whole power of 2 or more, the names in
// the canonical factor order with no name twice; such a power is a scalar name to a whole power
// of 2 or more. Only while no Simplify rule is in scope: the full path applies the rules to every
// factor. The records kept get the headers the full path would give them (records it builds
// anew start with a fresh header, names it keeps are marked for the collapse check).
#pragma once

#include <vector>

#include "algebra/sum_term_keys.h"
#include "core/objects.h"

namespace zv {

// Whether e is such a coefficient: an integer of 2 or more, or p/q as above.
bool IsCanonicalCoefficient(ObjHandle e);

// e itself when it is a product ('*') as above, its headers as the full path leaves them;
// otherwise null, e untouched. A leading fraction typed out of lowest terms (4/6, 6/3, 2/2) is
// brought to them in place where the rest of the product is as above and one factor is not
// left alone.
ObjHandle KeepCanonicalProduct(ObjHandle e);
// The same for a power ('^').
ObjHandle KeepCanonicalPower(ObjHandle e);

// Whether e is such a product or power, or a name such a product may hold, whatever rules are
// in scope: one pass of Simplify without rules gives it back unchanged.
bool IsCanonicalMonomial(ObjHandle e);

// Commute of such a monomial (IsCanonicalMonomial), from its names alone: the largest class of
// its names, the coefficient and the exponents being constants.
int CanonicalMonomialClass(ObjHandle e);

// A term of a sum as one walk over it finds it (ReadTypedMonomial): a name, power or product
// KeepCanonicalPower and KeepCanonicalProduct keep, or a simple name; the coefficient a product
// starts with, in lowest terms; its class (CanonicalMonomialClass); and the sum's keys
// (MakeSumTermKey) of its factors after the coefficient, each a name or a power of one.
struct TypedMonomial {
  enum class Kind : uint8_t { kNone, kName, kPower, kProduct };
  Kind kind = Kind::kNone;
  bool reduced = false;  // the product's fraction is typed out of lowest terms
  int32_t p = 0, q = 1;  // the coefficient p/q (q 1 for a whole number); p 0 for none
  int negations = 0;     // around the product's factors, read through
  int commuteClass = 0;
  int nameFactors = 0;               // the factors after the coefficient; 1 for a name or power
  FactorKey keys[kMaxKeyFactors]{};  // of the first of them
};

// e read while a CanonicalNamesScope lives and no Simplify rule is in scope (the caller checks
// once): the name memo answers as it does for IsCanonicalProduct(e, true), IsCanonicalPower(e)
// and a simple name, from one walk. Kind::kNone where e is no such term, where its fraction in
// lowest terms has a side of kTermFractionLimit or more (a sum leaves such a fraction on its
// term), or where the shortcut is off; e is only read. A product's factors (its coefficient too)
// are read through the negations around them, as Expand, a derivative or a substitution leave a
// negated number or name inside a product: read.negations counts them, and the product is such
// a term once they are taken off (the sum's term list does that).
TypedMonomial ReadTypedMonomial(ObjHandle e);
// For a product or power ReadTypedMonomial accepted: what KeepCanonicalProduct or
// KeepCanonicalPower does to its records (a name is kept as it is). The records of a fraction
// that reduces to a whole number or to 1 are pushed on spare, for the caller to free with others;
// spare has room for one more (the push does not allocate).
void KeepTypedMonomial(ObjHandle e, const TypedMonomial& read, std::vector<ObjHandle>& spare);

// A fraction a term list takes as a multiplier (a sum term's coefficient, a product factor's
// exponent) has sides below this; a larger one stays in its term.
constexpr int32_t kTermFractionLimit = 50000000;

// While one lives, what the functions above ask of a name (its class, whether it is a built-in,
// its declared order, the order of two names as factors) is found once per declaration: for a
// sum of monomials as people type them, whose simplification declares nothing.
class CanonicalNamesScope {
 public:
  CanonicalNamesScope();
  ~CanonicalNamesScope();
  CanonicalNamesScope(const CanonicalNamesScope&) = delete;
  CanonicalNamesScope& operator=(const CanonicalNamesScope&) = delete;
};

// The shortcut is on by default; tests switch it off to compare with the full path.
void SetCanonicalMonomialShortcut(bool on);

}  // namespace zv
