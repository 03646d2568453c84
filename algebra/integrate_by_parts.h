// Integration by parts: ∫ u dv rewritten as u·v - ∫ v du, dv being the parts the user selected
// inside the integrand, its differential included. With limits the boundary term is u·v
// evaluated between them: [u·v] from a to b - ∫ from a to b of v du.
#pragma once

#include "core/objects.h"
#include "core/selection.h"

namespace zv {

constexpr int kComputationIntegrateByParts = 15;
constexpr int kErrIntegrateByParts = 736;

// The integral 'j' whose integrand holds every selected part, each reached from the integrand
// through products, quotients and negations only; 736 otherwise (also for parts of two
// integrals).
ObjHandle FindPartsIntegral(const Selection& parts);

// The rewrite of the integral holding the selected parts (entries ended by a null object): the
// result takes the integral's place in its parent and is returned (a detached integral is freed
// and the result is the caller's). When the parts hold no
// differential, alert 736 is shown and the integral is put back unchanged.
ObjHandle IntegrateByPartsAt(const Selection& parts);

}  // namespace zv
