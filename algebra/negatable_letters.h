// Which constant letters of a built-in integral rule may stand for a negated value. The rules are
// written with positive-looking coefficients (c·u, x^n); an integrand holds a negative one as a
// negation (-u, -(2·u), x^-(2)). A letter may take such a value only where the rule's answer
// holds for every sign of it: never under a square root, a root, a power with an exponent that
// may not be whole, an absolute value or a function other than the trigonometric and hyperbolic
// ones (whose identities hold for any argument), and an integer letter never inside the
// integral the answer leaves (a reduction formula recurses on it and would not end).
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// One bit per letter (bit k for the letter 'a' + k) of the constant letters a-h and the integer
// letters i-n that may bind a negated value in the rule whose antiderivative template is templ.
// The template is the table's, its built-in names still written as upper-case letters.
uint32_t NegatableLetters(ObjHandle templ);

}  // namespace zv
