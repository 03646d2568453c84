// Sums, products and quotients: their Simp handlers and the builders that turn a merged term
// list back into an expression. A sum becomes its terms in canonical order with rational
// coefficients and one constant at the end; a product a signed coefficient followed by its
// factors, those of negative exponent in a denominator. Non-commuting factors keep their order.
#pragma once

#include "algebra/simplified_expr.h"
#include "algebra/term_list.h"
#include "core/objects.h"

namespace zv {

ObjHandle SimpSum(ObjHandle e);
// SimpSum's result, and whether the sum handler knows from its sorted term list, without reading
// the rebuilt terms again, that one more pass gives that result back unchanged: a sum whose terms
// are monomials with whole coefficients in strict order, like terms merged.
SimplifiedExpr SimpSumKnowingFinal(ObjHandle e);
// The same for a sum of monomials as people type them, collected term by term from one walk
// (BuildTypedMonomialTermList, with what it asks of the caller).
SimplifiedExpr SimpTypedMonomialSumKnowingFinal(ObjHandle e);
ObjHandle SimpProduct(ObjHandle e);
// SimpProduct's result, known final when it is the product itself, kept as Simplify writes it
// (KeepCanonicalProduct): a monomial one more pass gives back unchanged.
SimplifiedExpr SimpProductKnowingFinal(ObjHandle e);
ObjHandle SimpQuotient(ObjHandle e);

ObjHandle TermListToSum(TermListPtr list);
ObjHandle TermListToProduct(TermListPtr list);
// The expression as a product, its factors simplified and its numbers folded, without sorting
// or merging.
ObjHandle RebuildProduct(ObjHandle expr);
// Constants first; the runs of scalars between matrices and operators sorted.
void OrderFactors(TermList& list);
// A sum with one range term a:b adds its terms of no higher class to both ends.
ObjHandle FoldIntoRange(ObjHandle sum);
// Whether some factor of product (a product, a quotient or a single factor, negated or not) is
// infinity, the undefined value, a constant whose value is undefined or infinite, such as
// ln(0) or a name so defined, or anything holding a call at a pole, such as sin(x + tan(pi/2)).
// A constant without a known value (a declared constant) is not undefined.
bool HasUndefinedConstantFactor(ObjHandle product);
// A summation, or a product with a summation factor.
bool HasSummationFactor(ObjHandle expr);

// b with a as its first factor; either may be null.
ObjHandle PrependFactor(ObjHandle a, ObjHandle b);
// a/b, a without b, 1/b without a; null without both.
ObjHandle QuotientOrSelf(ObjHandle a, ObjHandle b);

}  // namespace zv
