// Display set-up: the screen's facts (depth, resolutions, text scales), the interface colours,
// and the program palette (display_startup.h starts and ends the drawing layer). The display is true colour, so the palette calls
// have nothing to do; the palette resource stays for displays of 8 bits or fewer.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace zv {

struct DisplayFacts {
  int bitsPixel = 32;
  int planes = 1;
  int colourClass = 255;  // 255 above 8 bits, 32 for 5..8, 4 for 2..4, 2 for 1
  int logicalDpiX = 96, logicalDpiY = 96, logicalDpi = 96;
  int physicalDpiX = 96, physicalDpiY = 96, physicalDpi = 96;
  int logicalScaleX = 21, logicalScaleY = 21, logicalScale = 21;
  int screenScaleX = 21, screenScaleY = 21, screenScale = 21;  // from the physical resolutions
  int wholeLogicalScale = 1, wholeScreenScale = 1;
  int width = 0, height = 0;
};

// Sixteenths of a pixel per point at a resolution in dots per inch.
constexpr int TextScaleForDpi(int dpi) { return (2 * dpi + 4) / 9 > 16 ? (2 * dpi + 4) / 9 : 16; }
// The scale rounded to whole pixels per point, at least 1.
constexpr int WholeScale(int scale) { return (scale + 8) / 16 > 1 ? (scale + 8) / 16 : 1; }
// The colour class of a display with bits x planes bits per pixel.
int ColourClassForBits(int bits);
// The resolution that `pixels` over `millimetres` gives, in dots per inch.
int PhysicalDpi(int pixels, int millimetres);

// A new "DISPLAY" context for measuring, deleted with the object.
class DisplayContext {
 public:
  DisplayContext() : dc_(win::CreateDC("DISPLAY")) {}
  ~DisplayContext() { win::DeleteDC(dc_); }
  DisplayContext(const DisplayContext&) = delete;
  DisplayContext& operator=(const DisplayContext&) = delete;
  win::HDC get() const { return dc_; }

 private:
  win::HDC dc_;
};

// The display facts (read from the screen on first use, or by InitDisplayCaps).
const DisplayFacts& Display();
// The text scale every port starts with.
inline int ScreenTextScale() { return Display().screenScale; }

// Fills the display facts; returns a "DISPLAY" context the caller deletes.
win::HDC InitDisplayCaps();
// Start-up (InitDisplayColors): reads the interface colours; palette messages are answered again.
void ReadInterfaceColours();
// Shutdown (ShutdownDisplay): frees the program palette; palette messages are ignored from now on.
void FreeProgramPalette();
// Builds the program palette once (nothing when it exists): the system palette's entries, with
// those that are black taken from the default palette resource. A failure is shown (608, 609)
// and leaves the program without a palette.
void BuildPalette(win::HDC context, int size);
// The program palette (also the offscreen one), or null.
win::HPALETTE ProgramPalette();
// The palette messages (WM_QUERYNEWPALETTE in the foreground, any other in the background): the
// palette, built first when missing, is realised in the window's context; when entries changed,
// every window is invalidated. The number of entries changed; 0 once shutdown has begun.
int PaletteChanged(win::HWND window, unsigned message);
// An interface colour read at start-up (COLOR_* index).
win::COLORREF InterfaceColour(int index);

}  // namespace zv
