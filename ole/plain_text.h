// Expressions as a person would type them in a plain text: the text/plain that other programs get
// from a copy. Signs and names in Unicode (UTF-8), limits, integrals, sums and products with
// their scripts, lim_(t→∞) t*exp(-t), ∫_0^1 x^2 dx, ∑_(k=1)^n k^2, d/dx(x^2), matrices in
// brackets [1,2;3,4], roots as √2 and root(x, n). The notebook text form, which the program reads
// back, travels under the program's own type.
#pragma once

#include <string>

#include "core/objects.h"

namespace zv {

// The text of obj ("?" for null), reals rounded as the notebook shows them when `rounded`.
std::string PlainExprText(ObjHandle obj, bool rounded);

}  // namespace zv
