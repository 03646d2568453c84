#include "ports/display.h"

#include "ports/dc_port.h"
#include "ports/fonts.h"
#include "ports/line_patterns.h"
#include "ports/picture_cache.h"
#include "ports/port.h"
#include "ports/port_dc.h"
#include "ports/widget.h"

namespace zv {
namespace {

DisplayFacts gFacts;
bool gFactsRead = false;
bool gShuttingDown = false;
win::COLORREF gInterfaceColours[win::COLOR_COUNT] = {};

void ReadFacts(win::HDC dc) {
  DisplayFacts& f = gFacts;
  f.bitsPixel = win::GetDeviceCaps(dc, win::BITSPIXEL);
  f.planes = win::GetDeviceCaps(dc, win::PLANES);
  f.colourClass = ColourClassForBits(f.bitsPixel * f.planes);
  f.width = win::GetDeviceCaps(dc, win::HORZRES);
  f.height = win::GetDeviceCaps(dc, win::VERTRES);
  f.logicalDpiX = win::GetDeviceCaps(dc, win::LOGPIXELSX);
  f.logicalDpiY = win::GetDeviceCaps(dc, win::LOGPIXELSY);
  f.logicalDpi = (f.logicalDpiX + f.logicalDpiY) / 2;
  f.physicalDpiX = PhysicalDpi(f.width, win::GetDeviceCaps(dc, win::HORZSIZE));
  f.physicalDpiY = PhysicalDpi(f.height, win::GetDeviceCaps(dc, win::VERTSIZE));
  f.physicalDpi = (f.physicalDpiX + f.physicalDpiY) / 2;
  f.logicalScaleX = TextScaleForDpi(f.logicalDpiX);
  f.logicalScaleY = TextScaleForDpi(f.logicalDpiY);
  f.logicalScale = (f.logicalScaleX + f.logicalScaleY) / 2;
  f.screenScaleX = TextScaleForDpi(f.physicalDpiX);
  f.screenScaleY = TextScaleForDpi(f.physicalDpiY);
  f.screenScale = (f.screenScaleX + f.screenScaleY) / 2;
  f.wholeLogicalScale = (WholeScale(f.logicalScaleX) + WholeScale(f.logicalScaleY)) / 2;
  f.wholeScreenScale = (WholeScale(f.screenScaleX) + WholeScale(f.screenScaleY)) / 2;
  gFactsRead = true;
}

}  // namespace

int ColourClassForBits(int bits) {
  if (bits > 8) return 255;
  if (bits >= 5) return 32;
  if (bits >= 2) return 4;
  return 2;
}

int PhysicalDpi(int pixels, int millimetres) { return millimetres > 0 ? pixels * 254 / (millimetres * 10) : 96; }

const DisplayFacts& Display() {
  if (!gFactsRead) win::DeleteDC(InitDisplayCaps());
  return gFacts;
}

win::HDC InitDisplayCaps() {
  win::HDC dc = win::CreateDC("DISPLAY");
  ReadFacts(dc);
  // A display of more than 8 bits per pixel needs no palette.
  return dc;
}

void InitDisplayColors() {
  gShuttingDown = false;
  ResetLinePatterns();
  for (int i = 0; i < win::COLOR_COUNT; ++i) gInterfaceColours[i] = win::GetSysColor(i);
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
  gShuttingDown = true;
  DeleteHighlightBrush();
}

int PaletteChanged(win::HWND, unsigned) { return 0; }

win::COLORREF InterfaceColour(int index) {
  return index >= 0 && index < win::COLOR_COUNT ? gInterfaceColours[index] : 0;
}

}  // namespace zv
