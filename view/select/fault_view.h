// Drawing the fault expression inside a failure view, and hatching a rectangle.
#pragma once

#include "base/zone.h"

namespace zv {

class oGr;

// Draws the fault expression's copy centred in rect on port; nothing when there is none.
void DrawAlertObj(oGr& port, const Zone& rect);
// Fills rect, inset by a double line, with grey 45-degree strokes one layout unit apart, on the
// layout's draw port.
void HatchRect(const Zone& rect);

}  // namespace zv
