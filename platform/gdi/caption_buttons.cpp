// Caption buttons: a raised face (sunken while pushed) with the button's glyph in the middle.
#include "platform/gdi/caption_buttons.h"

#include "platform/gdi/gdi_objects.h"

namespace win {
namespace {

QColor Sys(int index) { return QColor::fromRgb(ToQRgb(GetSysColor(index))); }

// The glyph of a kind in a box of the button's inner size, shifted one pixel while pushed.
void PaintGlyph(QPainter& painter, const QRect& box, unsigned kind) {
  const QColor ink = Sys(COLOR_BTNTEXT);
  const int w = box.width(), h = box.height();
  // The glyph is drawn on a 9 by 9 grid. Halving rounds down, so an odd spare pixel goes to the
  // right or bottom: an inner width of 14 leaves 2 columns on the left and 3 on the right.
  const int left = box.left() + (w - 9) / 2, top = box.top() + (h - 9) / 2;
  switch (kind) {
    case DFCS_CAPTIONMIN:
      painter.fillRect(QRect(left + 1, top + 7, 6, 2), ink);
      break;
    case DFCS_CAPTIONMAX:
      painter.fillRect(QRect(left, top, 9, 2), ink);
      painter.fillRect(QRect(left, top, 1, 9), ink);
      painter.fillRect(QRect(left + 8, top, 1, 9), ink);
      painter.fillRect(QRect(left, top + 8, 9, 1), ink);
      break;
    case DFCS_CAPTIONRESTORE:
      // Two windows, the back one up and to the right.
      painter.fillRect(QRect(left + 3, top, 6, 2), ink);
      painter.fillRect(QRect(left + 8, top, 1, 5), ink);
      // This edge covers rows 0 to 2 only, ending just above the front window, whose top bar
      // starts at row 3.
      painter.fillRect(QRect(left + 3, top, 1, 3), ink);
      painter.fillRect(QRect(left, top + 3, 6, 2), ink);
      painter.fillRect(QRect(left, top + 3, 1, 6), ink);
      painter.fillRect(QRect(left + 5, top + 3, 1, 6), ink);
      painter.fillRect(QRect(left, top + 8, 6, 1), ink);
      break;
    // DFCS_CAPTIONCLOSE and any unknown kind end up here.
    default: {  // close: a cross two pixels thick
      for (int i = 0; i < 8; ++i) {
        painter.fillRect(QRect(left + i, top + i, 2, 1), ink);
        painter.fillRect(QRect(left + 7 - i, top + i, 2, 1), ink);
      }
      break;
    }
  }
}

}  // namespace

void PaintCaptionButton(QPainter& painter, const QRect& box, unsigned kind, bool pushed) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(box, Sys(COLOR_BTNFACE));
  const QColor light = Sys(COLOR_BTNHIGHLIGHT), shadow = Sys(COLOR_BTNSHADOW), dark = Sys(COLOR_3DDKSHADOW);
  // QRect's right() and bottom() are the last pixels inside the box, so the edge lines at r and b
  // need no further -1.
  const int l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
  painter.fillRect(QRect(l, t, box.width(), 1), pushed ? dark : light);
  painter.fillRect(QRect(l, t, 1, box.height()), pushed ? dark : light);
  // Drawn after the top and left edges, so the shared top-right and bottom-left corners take the
  // colour of these two.
  painter.fillRect(QRect(l, b, box.width(), 1), pushed ? light : dark);
  painter.fillRect(QRect(r, t, 1, box.height()), pushed ? light : dark);
  if (!pushed) {
    painter.fillRect(QRect(l + 1, b - 1, box.width() - 2, 1), shadow);
    painter.fillRect(QRect(r - 1, t + 1, 1, box.height() - 2), shadow);
  }
  // The frame's pixel comes off each side first; for a 16 by 14 box at 0,0 the glyph's grid starts
  // at 3,2, or at 4,3 while pushed.
  const QRect inner = box.adjusted(1, 1, -1, -1).translated(pushed ? 1 : 0, pushed ? 1 : 0);
  PaintGlyph(painter, inner, kind);
  painter.restore();
}

BOOL DrawFrameControl(HDC dc, const RECT* rect, unsigned type, unsigned state) {
  if (dc == nullptr || rect == nullptr || type != DFC_CAPTION) return 0;
  // Copy mode is passed in place of the context's own rop2, so a context left in exclusive-or
  // still gets plain button colours.
  SurfacePainter painter(*dc, R2_COPYPEN, SurfacePainter::kOwnState);
  if (!painter.active()) return 0;
  const QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  // The low byte holds the kind and DFCS_PUSHED lies above it: 0x0203 is a pushed restore button.
  PaintCaptionButton(*painter, box, state & 0xFF, (state & DFCS_PUSHED) != 0);
  return 1;
}

}  // namespace win
