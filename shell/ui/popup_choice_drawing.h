// A pop-up choice inside a plot sentence of the notebook: laid out and drawn as a small
// drop-down box showing the chosen item's text.
#pragma once

#include "base/popup_choice.h"
#include "ports/port.h"

namespace zv {

// Sets the choice's zone (its left and top kept) from its item's text in font on the port.
void MeasurePopupChoice(PopupChoice& choice, oGr& port, int font);
// Draws the choice at its zone moved by (dx, dy).
void DrawPopupChoice(const PopupChoice& choice, oGr& port, int font, int dx, int dy);

}  // namespace zv
