// Pattern matching with wildcard variables. A wildcard (a backquote record, one lowercase letter)
// in a pattern binds to the part of the expression it stands against, within its letter's class:
//   a-h  expressions free of every variable       i-n  integers
//   o-r  anything                                 s-z  constant expressions or scalars
// A successful match leaves the bindings here; InstantiatePattern builds the other side of a
// rule from them. Sums and products match whatever the order of their terms, and at the top
// level terms the pattern does not need are kept as a leading and a trailing rest.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "core/wildcard_slots.h"

namespace zv {

constexpr int kLeadingRestSlot = 26;
constexpr int kTrailingRestSlot = 27;
constexpr int kPatternSlots = 28;

// Whether expr matches pattern; on success the bindings stay for InstantiatePattern. An
// expression equal to the pattern matches at once with no bindings.
bool MatchPattern(ObjHandle expr, ObjHandle pattern);
// MatchPattern where every letter stands for a constant of variable: o-r bind only expressions
// free of it (a-h already bind only expressions free of every variable). The letters of
// negatable (bit k for 'a' + k) may also bind negated values: an integer letter a negated
// integer, and a coefficient c of c·u the negated coefficient of -u or -(k·u).
bool MatchPatternWithConstantsOf(ObjHandle expr, ObjHandle pattern, ObjHandle variable,
                                 uint32_t negatable = 0);
// A factor a rule writes that the expression leaves out (matching for a table rule): the
// pattern c·u against u binds the constant letter c to 1, and u^n against u binds the
// exponent's constant or integer letter to 1. Against -u or -(k·u), c binds -1 or -k when
// the rule lets it be negated.
bool MatchImplicitOne(ObjHandle expr, ObjHandle pattern);
// Frees every binding and both rests.
void ResetPatternBindings();
// The binding of a slot (not owned), or null.
ObjHandle PatternBinding(int slot);

// Binds (or, when the slot is bound, compares) expr to a wildcard; in test-only mode only checks
// the letter's class of an unbound slot.
bool BindWildcard(ObjHandle expr, ObjHandle wildcard);
bool BindRestSlot(ObjHandle expr, int slot, char op);
// Whether the letter's class accepts expr.
bool WildcardAccepts(ObjHandle expr, char letter);

// Consumes template: every bound wildcard replaced by a copy of its binding.
ObjHandle SubstitutePattern(ObjHandle templ);
// SubstitutePattern, then the rests put back around the result (copied: the bindings stay).
ObjHandle InstantiatePattern(ObjHandle templ);

// The undo log of bindings, for searches that try and back out.
int BindingMark();
void UndoBindingsTo(int mark);

}  // namespace zv
