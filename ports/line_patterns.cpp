/*
 * Keeps a table of pattern bitmaps filled on demand, and paints the arrow button face. Lookups
 * turn a pattern and direction into a slot and load that slot if it is null; freeing nulls the
 * slots, so a later lookup loads again. The drawing code does not use the table and deletes what
 * it creates.
 */
#include "ports/line_patterns.h"

#include "base/errors.h"
#include "ports/display.h"
#include "resources/drawing_resources.h"

namespace zv {
namespace {

win::HBITMAP gPatterns[kLinePatternCount] = {};
int gLoads = 0;

}  // namespace

// Each pattern has four consecutive slots, so dashed in direction 2 gives 6 and dotted in
// direction 2 gives 10. The direction is not checked here.
int LinePatternIndex(int pattern, int direction) {
  switch (pattern) {
    case 1: return direction + 8;
    case 2: return direction + 4;
    case 3: return direction + 12;
    default: return direction;
  }
}

win::HBITMAP LinePatternFor(int pattern, int direction) {
  return LinePatternBitmap(LinePatternIndex(pattern, direction));
}

win::HBITMAP LinePatternBitmap(int index) {
  if (index < 0 || index >= kLinePatternCount) return nullptr;
  if (gPatterns[index] == nullptr) {
    // A failed load leaves the slot null, so the next request tries again and is counted again.
    gPatterns[index] = win::LoadBitmap(kLinePatternFirstId + static_cast<unsigned>(index));
    ++gLoads;
  }
  return gPatterns[index];
}

int LinePatternLoads() { return gLoads; }

void FreeLinePatterns() {
  for (auto& bitmap : gPatterns) {
    win::DeleteObject(bitmap);
    bitmap = nullptr;
  }
}

void ResetLinePatterns() {
  FreeLinePatterns();
  gLoads = 0;
}

void DrawArrowButtonImage(win::HDC dc, int width, int height) {
  win::HBRUSH grey = win::CreateSolidBrush(win::PALETTERGB(0xC0, 0xC0, 0xC0));
  win::HPEN black = win::CreatePen(win::PS_SOLID, 1, win::PALETTERGB(0, 0, 0));
  win::HGDIOBJ oldBrush = win::SelectObject(dc, grey);
  win::HGDIOBJ oldPen = win::SelectObject(dc, black);
  win::Rectangle(dc, 0, 0, width, height);

  win::HBITMAP arrow = win::LoadBitmap(win::OBM_COMBO);
  if (arrow == nullptr) AssertionFailure("failed bmpload");
  win::BITMAP info;
  win::GetObject(arrow, sizeof info, &info);
  win::HDC memory = win::CreateCompatibleDC(dc);
  win::HGDIOBJ oldBitmap = win::SelectObject(memory, arrow);
  win::BitBlt(dc, (width - info.bmWidth) / 2, (height - info.bmHeight) / 2, info.bmWidth, info.bmHeight, memory,
              0, 0, win::SRCAND);
  // The bitmap must be out of the memory context before either is deleted.
  win::SelectObject(memory, oldBitmap);
  win::DeleteDC(memory);
  win::DeleteObject(arrow);

  // The raised bevel: dark bottom and right edges, white left and top edges, one pixel in per step.
  win::HPEN shadow = win::CreatePen(win::PS_SOLID, 1, win::PALETTERGB(0x80, 0x80, 0x80));
  win::HPEN light = win::CreatePen(win::PS_SOLID, 1, win::PALETTERGB(0xFF, 0xFF, 0xFF));
  // Integer division: a scale of 12 gives 1 step, 24 gives 2, and below 7 there is no bevel.
  const int depth = (ScreenTextScale() + 5) / 12;
  for (int i = 0; i < depth; ++i) {
    const int l = i, t = i, r = width - 1 - i, b = height - 1 - i;
    win::SelectObject(dc, shadow);
    win::MoveToEx(dc, l, b, nullptr);
    win::LineTo(dc, r, b);
    // LineTo leaves out its end point, so going to t - 1 paints the pixel at t.
    win::LineTo(dc, r, t - 1);
    win::SelectObject(dc, light);
    win::MoveToEx(dc, r - 1, t, nullptr);
    win::LineTo(dc, l, t);
    win::LineTo(dc, l, b);
  }
  win::SelectObject(dc, oldPen);
  win::SelectObject(dc, oldBrush);
  win::DeleteObject(shadow);
  win::DeleteObject(light);
  win::DeleteObject(black);
  win::DeleteObject(grey);
}

}  // namespace zv
