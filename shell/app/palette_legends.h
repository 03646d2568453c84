// The palette legends of the Help menu: chains of pages that picture the palette's buttons with
// their names, what they do and the keys that do the same. Each page only informs.
#pragma once

#include "resources/palette_legends.h"

namespace zv {

// Shows one page modally: 1 for "Next ..." or OK, 0 for Cancel (or Escape, on a page with a
// Cancel button; elsewhere Escape does nothing), -1 when the page could not be shown.
int RunPaletteLegendPage(const LegendPage& page);
// Shows the legend's pages in turn while each page closes with anything but 0.
void ShowPaletteLegend(const PaletteLegend& legend);
// The Help menu's legend items: the legend of the item chosen.
void ShowPaletteLegendCommand(int code);

}  // namespace zv
