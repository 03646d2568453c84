// Frames of document windows: their metrics, what a point hits, and their drawing.
#include "platform/win/window_frame.h"

#include <QFont>
#include <QFontMetrics>

#include "platform/gdi/caption_buttons.h"
#include "platform/gdi/gdi_objects.h"

namespace win {
namespace {

// Window coordinates throughout: (0, 0) is the frame's outer top-left corner. The button height
// must stay below the caption height, since the button is centred in it.
constexpr int kBorder = 4;  // with a sizing border or without, the frame is as wide
constexpr int kCaptionHeight = 18;
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr int kCornerReach = 16;  // how far along an edge a corner's sizing reaches
constexpr int kMinimisedWidth = 160;


// QColor::fromRgb ignores the alpha bits, so the colour comes out opaque.
QColor Sys(int index) { return QColor::fromRgb(ToQRgb(GetSysColor(index))); }

// Checks neither style nor state, so callers first make sure that the window has a frame. A window
// 200 wide gives x 4 to 195 and y 4 to 21.
QRect CaptionRect(const WindowHandle& window) {
  const int border = kBorder;
  return QRect(border, border, window.rect.width() - 2 * border, kCaptionHeight);
}

}  // namespace

bool HasDrawnFrame(const WindowHandle& window) {
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together. Comparing with the whole mask
  // keeps a child that has just WS_BORDER from counting as captioned.
  return (window.style & WS_CHILD) && (window.style & WS_CAPTION) == WS_CAPTION;
}

QMargins FrameMargins(const WindowHandle& window) {
  if (!HasDrawnFrame(window) || window.maximised) return {};
  const int border = kBorder;
  return QMargins(border, border + kCaptionHeight, border, border);
}

// 160 by 26: the height equals the top and bottom margins (22 + 4), which leaves no client area.
QSize MinimisedFrameSize() { return QSize(kMinimisedWidth, 2 * kBorder + kCaptionHeight); }

QRect FrameButtonRect(const WindowHandle& window, LRESULT button) {
  // Without WS_SYSMENU all three buttons go, whatever box styles are set.
  if (!HasDrawnFrame(window) || window.maximised || !(window.style & WS_SYSMENU)) return {};
  const QRect caption = CaptionRect(window);
  const int top = caption.top() + (kCaptionHeight - kButtonHeight) / 2;
  // QRect::right() is the last pixel inside, left + width - 1. In a window 200 wide the caption
  // ends at 195, so close starts at 178, maximise at 160 and minimise at 144.
  const QRect close(caption.right() - 1 - kButtonWidth, top, kButtonWidth, kButtonHeight);
  if (button == HTCLOSE) return close;
  // Either box style alone gives both buttons a rectangle.
  const bool boxes = (window.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
  if (!boxes) return {};
  const QRect maximise = close.translated(-kButtonWidth - 2, 0);
  if (button == HTMAXBUTTON) return maximise;
  if (button == HTMINBUTTON) return maximise.translated(-kButtonWidth, 0);
  return {};
}

WPARAM FrameButtonCommand(const WindowHandle& window, LRESULT button) {
  switch (button) {
    case HTCLOSE: return SC_CLOSE;
    // A minimised window restores through this button, and its maximise button still maximises.
    case HTMINBUTTON: return window.minimised ? SC_RESTORE : SC_MINIMIZE;
    case HTMAXBUTTON: return SC_MAXIMIZE;
    default: return 0;
  }
}

LRESULT FrameHitTest(const WindowHandle& window, QPoint point) {
  const QMargins margins = FrameMargins(window);
  const QRect whole(QPoint(0, 0), window.rect.size());
  if (!whole.contains(point)) return HTNOWHERE;
  // With no margins the whole window is client area, so an unframed or maximised window never gets
  // past this test.
  if (whole.marginsRemoved(margins).contains(point)) return HTCLIENT;
  // Buttons go before the borders, so they win where a very narrow window pushes them over the
  // left edge. A missing button's empty rectangle contains no point.
  for (LRESULT button : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON})
    if (FrameButtonRect(window, button).contains(point)) return button;
  const int border = kBorder;
  if ((window.style & WS_THICKFRAME) && !window.minimised) {
    const bool left = point.x() < border, right = point.x() >= whole.width() - border;
    const bool top = point.y() < border, bottom = point.y() >= whole.height() - border;
    const bool nearLeft = point.x() < kCornerReach, nearRight = point.x() >= whole.width() - kCornerReach;
    const bool nearTop = point.y() < kCornerReach, nearBottom = point.y() >= whole.height() - kCornerReach;
    // Corners go before the plain edges, as their points also satisfy an edge test. Each is an L
    // along both edges: (10, 2) is HTTOPLEFT, while (20, 2) in a wide window is HTTOP.
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  if (CaptionRect(window).contains(point)) return HTCAPTION;
  // Reached on the border of a window that cannot be sized, being minimised or lacking
  // WS_THICKFRAME.
  return HTBORDER;
}

void PaintFrame(QPainter& painter, const WindowHandle& window, bool active, LRESULT pushed) {
  const QMargins margins = FrameMargins(window);
  if (margins.isNull()) return;
  // The fill below covers the client area too, so client pixels must be drawn after the frame. The
  // dark edges follow the light ones and take the corners they share.
  const QRect whole(QPoint(0, 0), window.rect.size());
  // The border: a raised edge around the face colour.
  painter.fillRect(whole, Sys(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
  painter.fillRect(QRect(0, 0, whole.width(), 1), Sys(COLOR_3DLIGHT));
  painter.fillRect(QRect(0, 0, 1, whole.height()), Sys(COLOR_3DLIGHT));
  painter.fillRect(QRect(1, 1, whole.width() - 2, 1), Sys(COLOR_BTNHIGHLIGHT));
  painter.fillRect(QRect(1, 1, 1, whole.height() - 2), Sys(COLOR_BTNHIGHLIGHT));
  painter.fillRect(QRect(0, whole.height() - 1, whole.width(), 1), Sys(COLOR_3DDKSHADOW));
  painter.fillRect(QRect(whole.width() - 1, 0, 1, whole.height()), Sys(COLOR_3DDKSHADOW));
  painter.fillRect(QRect(1, whole.height() - 2, whole.width() - 2, 1), Sys(COLOR_BTNSHADOW));
  painter.fillRect(QRect(whole.width() - 2, 1, 1, whole.height() - 2), Sys(COLOR_BTNSHADOW));
  // The caption and its title, left of the buttons.
  const QRect caption = CaptionRect(window);
  painter.fillRect(caption, Sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  QRect titleRoom = caption.adjusted(4, 0, 0, 0);
  for (LRESULT button : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE}) {
    const QRect box = FrameButtonRect(window, button);
    if (box.isEmpty()) continue;
    // Taking the minimum makes the button order irrelevant. At 200 wide with all buttons, the
    // title runs from x 8 to 141.
    titleRoom.setRight(std::min(titleRoom.right(), box.left() - 3));
  }
  QFont font(QStringLiteral("Liberation Sans"));
  font.setBold(true);
  font.setPixelSize(11);
  painter.setFont(font);
  painter.setPen(Sys(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // Each title byte is read as one Latin-1 character. The room's width can turn negative in a
  // narrow window, hence the floor of 0.
  const QString title = QFontMetrics(font).elidedText(QString::fromLatin1(window.title.c_str()), Qt::ElideRight,
                                                      std::max(titleRoom.width(), 0));
  painter.drawText(titleRoom, Qt::AlignVCenter | Qt::AlignLeft, title);
  // The buttons: minimise (restore while minimised), maximise, close.
  const struct {
    LRESULT hit;
    unsigned kind;
  } buttons[] = {{HTMINBUTTON, window.minimised ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN},
                 {HTMAXBUTTON, DFCS_CAPTIONMAX},
                 {HTCLOSE, DFCS_CAPTIONCLOSE}};
  for (const auto& button : buttons) {
    const QRect box = FrameButtonRect(window, button.hit);
    // The rectangles are those FrameHitTest uses, so drawing and clicking agree. A `pushed` of 0
    // matches no button.
    if (!box.isEmpty()) PaintCaptionButton(painter, box, button.kind, pushed == button.hit);
  }
}

}  // namespace win
