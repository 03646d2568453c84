/*
 * Reads what the screen can do once and keeps it, together with the interface colours and the
 * program palette, in one static state object. Display reads the facts on first use, while
 * InitDisplayCaps reads them again on each call and hands its context to the caller. BuildPalette
 * makes the palette at most once, either from InitDisplayCaps or from PaletteChanged when a
 * palette message finds none. FreeProgramPalette raises a flag that stops PaletteChanged from
 * building it again, and ReadInterfaceColours lowers that flag.
 */
#include "ports/display.h"

#include <vector>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/resource_data.h"
#include "platform/win/win.h"
#include "resources/drawing_resources.h"

namespace zv {
namespace {

// What the display module knows of the screen and keeps while the program runs.
struct DisplayState {
  DisplayFacts facts;
  bool factsRead = false;
  bool shuttingDown = false;
  win::COLORREF interfaceColours[win::COLOR_COUNT] = {};
  // Owned here: made by BuildPalette, deleted by FreeProgramPalette, null in between.
  win::HPALETTE programPalette = nullptr;
};

// The object is made on the first call, so it is ready whichever function of the module runs
// first.
DisplayState& State() {
  static DisplayState state;
  return state;
}

constexpr int kErrPaletteMemory = 608;
constexpr int kErrPaletteResource = 609;
constexpr unsigned kFlushEntries = 236;
constexpr int kDefaultPaletteSize = 256;
constexpr size_t kPaletteRecordSize = 8;

void ReadFacts(win::HDC dc) {
  DisplayFacts& f = State().facts;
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
  // At 96 dpi the scale is (2 * 96 + 4) / 9 = 21 sixteenths of a pixel per point, and its whole
  // scale is (21 + 8) / 16 = 1.
  f.logicalScaleX = TextScaleForDpi(f.logicalDpiX);
  f.logicalScaleY = TextScaleForDpi(f.logicalDpiY);
  f.logicalScale = (f.logicalScaleX + f.logicalScaleY) / 2;
  f.screenScaleX = TextScaleForDpi(f.physicalDpiX);
  f.screenScaleY = TextScaleForDpi(f.physicalDpiY);
  f.screenScale = (f.screenScaleX + f.screenScaleY) / 2;
  f.wholeLogicalScale = (WholeScale(f.logicalScaleX) + WholeScale(f.logicalScaleY)) / 2;
  f.wholeScreenScale = (WholeScale(f.screenScaleX) + WholeScale(f.screenScaleY)) / 2;
  State().factsRead = true;
}

}  // namespace

int ColourClassForBits(int bits) {
  if (bits > 8) return 255;
  if (bits >= 5) return 32;
  if (bits >= 2) return 4;
  return 2;
}

// 25.4 mm to the inch is kept in whole numbers by using tenths: 1920 pixels over 508 mm give 1920
// * 254 / 5080 = 96. A device that reports no size in millimetres counts as 96 dpi.
int PhysicalDpi(int pixels, int millimetres) { return millimetres > 0 ? pixels * 254 / (millimetres * 10) : 96; }

const DisplayFacts& Display() {
  // InitDisplayCaps returns a context that the caller owns; only the facts are wanted here, so it
  // is deleted at once.
  if (!State().factsRead) win::DeleteDC(InitDisplayCaps());
  return State().facts;
}

win::HDC InitDisplayCaps() {
  win::HDC dc = win::CreateDC("DISPLAY");
  ReadFacts(dc);
  // A display of more than 8 bits per pixel needs no palette.
  const int size = win::GetDeviceCaps(dc, win::SIZEPALETTE);
  const DisplayFacts& facts = State().facts;
  if (facts.colourClass > 2 && facts.bitsPixel <= 8 && size > 0) BuildPalette(dc, size);
  return dc;
}

// The colours are copied, so a later change of the system colours shows only after another call.
void ReadInterfaceColours() {
  State().shuttingDown = false;
  for (int i = 0; i < win::COLOR_COUNT; ++i) State().interfaceColours[i] = win::GetSysColor(i);
}

void FreeProgramPalette() {
  DisplayState& state = State();
  // Must be set along with the deletion: PaletteChanged builds a missing palette, and without the
  // flag a late message would bring it back.
  state.shuttingDown = true;
  if (state.programPalette != nullptr) win::DeleteObject(state.programPalette);
  state.programPalette = nullptr;
}

void BuildPalette(win::HDC context, int size) {
  // A reference to the state's own slot, so the assignment further down publishes the new palette.
  win::HPALETTE& palette = State().programPalette;
  if (palette != nullptr || size <= 0 || size > kDefaultPaletteSize) return;
  const int failure = RunGuarded([&] {
    std::vector<win::PALETTEENTRY> entries(static_cast<size_t>(size));
    // Black pushed into the system palette's free entries, so that what stays black after
    // reading it back is free for the program's colours.
    std::vector<win::PALETTEENTRY> flush(kFlushEntries, win::PALETTEENTRY{0, 0, 0, win::PC_NOCOLLAPSE});
    win::HPALETTE black = win::CreatePalette(flush.data(), static_cast<int>(flush.size()));
    if (black == nullptr) Fail(kErrPaletteMemory);
    win::HPALETTE previous = win::SelectPalette(context, black, 0);
    win::RealizePalette(context);
    // The black palette has to leave the context before it can be deleted.
    win::SelectPalette(context, previous, 0);
    win::DeleteObject(black);
    const unsigned half = static_cast<unsigned>(size) / 2;
    win::GetSystemPaletteEntries(context, 0, half, entries.data());
    // The two halves are read to the two ends of the list. With an odd size the middle entry is
    // not read, stays black and is filled from the resource.
    win::GetSystemPaletteEntries(context, static_cast<unsigned>(size) - half, half, entries.data() + size - half);
    ResourceData resource;
    resource.loadById(kRcPalette);
    // Checked before the loop, which reads 8 bytes per entry: 256 entries need 2048 bytes.
    if (resource.data == nullptr || resource.size < kPaletteRecordSize * static_cast<size_t>(size))
      Fail(kErrPaletteResource);
    for (size_t i = 0; i < entries.size(); ++i) {
      win::PALETTEENTRY& entry = entries[i];
      if (entry.peRed != 0 || entry.peGreen != 0 || entry.peBlue != 0) continue;
      // Entry 3 starts at byte 24 and takes bytes 24, 26, 28 and 30.
      const uint8_t* record = resource.data + i * kPaletteRecordSize;  // the low byte of each value
      entry = win::PALETTEENTRY{record[0], record[2], record[4], record[6]};
    }
    palette = win::CreatePalette(entries.data(), size);
    if (palette == nullptr) Fail(kErrPaletteMemory);
    // Realised once so that its colours enter the system palette, then the context gets its former
    // palette back.
    previous = win::SelectPalette(context, palette, 0);
    win::RealizePalette(context);
    win::SelectPalette(context, previous, 0);
    win::RealizePalette(context);
  });
  if (failure != 0) AlertById(failure);
}

win::HPALETTE ProgramPalette() { return State().programPalette; }

int PaletteChanged(win::HWND window, unsigned message) {
  const DisplayState& state = State();
  if (state.shuttingDown) return 0;
  if (state.programPalette == nullptr) {
    DisplayContext display;
    BuildPalette(display.get(), kDefaultPaletteSize);
  }
  if (state.programPalette == nullptr) return 0;
  win::HDC dc = win::GetDC(window);
  win::HPALETTE previous =
      win::SelectPalette(dc, state.programPalette, message == win::WM_QUERYNEWPALETTE ? 0 : 1);
  const auto changed = static_cast<int>(win::RealizePalette(dc));
  win::SelectPalette(dc, previous, 1);
  win::ReleaseDC(window, dc);
  // Every window of the program is drawn again in the new colours.
  if (changed > 0) win::InvalidateRect(nullptr, nullptr, 1);
  return changed;
}

win::COLORREF InterfaceColour(int index) {
  // An index out of range gives 0, which is black.
  return index >= 0 && index < win::COLOR_COUNT ? State().interfaceColours[index] : 0;
}

}  // namespace zv
