// The term list of a sum of monomials as people type them (±c*x^a*y^b, c a whole number or a
// fraction), collected with one walk over each term instead of a pass of Simplify on it.
#pragma once

#include "algebra/term_list.h"
#include "core/objects.h"

namespace zv {

// BuildTermList(sum, '+', '-', '*') for a sum of such monomials, each maybe negated (the caller
// checks the shape, keeps a CanonicalNamesScope and has found no Simplify rule in scope). A term
// ReadTypedMonomial accepts is collected from that one walk, its records and headers as its own
// pass would leave them; any other goes the full route (CollectTerm). Consumes sum.
TermListPtr BuildTypedMonomialTermList(ObjHandle sum);

}  // namespace zv
