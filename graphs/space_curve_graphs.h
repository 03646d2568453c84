// Space curves of one vector variable: with F = (f(t), g(t), h(t)) selected, a 3D graph with axes
// x, y and z and the curve F over t, its range from t's declared bounds, fitted to the curve. The
// curve's point is the variable itself; its value comes from its definition while it is drawn.
#pragma once

#include "core/objects.h"

namespace zv {

// The Space Curve command: a space curve graph after the selected equation whose left side is a
// matrix variable and whose right side names the parameter. 841 (with the equation) when the
// equation gives no vector variable, 840 when it names no parameter.
void NewSpaceCurveGraph();

}  // namespace zv
