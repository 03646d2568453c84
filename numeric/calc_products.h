// Evaluation of products (with the operator factors that act on the rest of a product:
// summations, partial derivatives and the differential), iterated products, evaluate-at,
// conditionals and relations, which evaluate to 1 (true) or 0 (false).
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kErrBadConditional = 693;
constexpr int kErrBadEvaluateAt = 694;
constexpr int kErrIndexNotVariable = 704;
constexpr int kErrSeriesHasNoSum = 1493;

// Pushes the value of factors first .. n - 1 of a product, in their written order.
void CalcFactorsFrom(ObjHandle product, int first);
// Pushes body's value with `name` bound to the value of `value`; the binding is cleared after.
void CalcWithNameBound(ObjHandle name, ObjHandle value, ObjHandle body);
// Equal in the engine's sense: 0 only equals 0; otherwise a relative difference below 1e-15.
bool NearlyEqual(double a, double b);

}  // namespace zv
