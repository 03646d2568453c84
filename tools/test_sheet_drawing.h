// The drawing ports' test sheet, drawn on any port (an offscreen image, a PostScript file).
#pragma once

#include "ports/port.h"

namespace zv {

constexpr int kTestSheetWidth = 820;
constexpr int kTestSheetHeight = 620;

// Draws the sheet in the zone (0, 0, kTestSheetWidth, kTestSheetHeight).
void DrawTestSheet(oGr& port);

}  // namespace zv
