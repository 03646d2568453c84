/*
 * Starts and ends the drawing layer by running the other modules' set-up and clean-up in order.
 */
#include "ports/display_startup.h"

#include "platform/gdi/gdi.h"
#include "ports/dc_port.h"
#include "ports/display.h"
#include "ports/fonts.h"
#include "ports/line_patterns.h"
#include "ports/picture_cache.h"
#include "ports/port.h"
#include "ports/port_dc.h"
#include "ports/widget.h"

namespace zv {

void InitDisplayColors() {
  ResetLinePatterns();
  ReadInterfaceColours();
  // One context serves both the display facts and the font table, so it is deleted after
  // BuildFontTable.
  win::HDC dc = InitDisplayCaps();
  InitRootPane();
  BuildFontTable(dc);
  win::DeleteDC(dc);
  InitFontCache();
  NewDefaultMeasurePort();
}

void ShutdownDisplay() {
  FreePictCache();
  ReleasePortDcs();
  FreeProgramPalette();
  DeleteHighlightBrush();
}

}  // namespace zv
