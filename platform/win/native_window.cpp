// The Qt widgets of a window. Every handler here translates: it notes the input state (cursor,
// async key table) and posts a message; no program code runs from a Qt event.
#include "platform/win/native_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "platform/win/key_translation.h"
#include "platform/win/window_frame.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

constexpr int kScrollBarThickness = 16;
constexpr int kSmallestFramedWidth = 120;
constexpr int kSmallestFramedHeight = 60;

bool IsCaptionButton(LRESULT hit) { return hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE; }

Qt::CursorShape SizingCursor(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: return Qt::SizeHorCursor;
    case HTTOP:
    case HTBOTTOM: return Qt::SizeVerCursor;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
  }
}

// The last button press, for double clicks made the way the program expects: the second press of
// the same button on the same window, soon and near enough, is a double click in a class that
// asks for them (Qt's own double-click events are not used). Times are the input events' own, so
// a double click made while the program was busy is still one when its presses are handled late.
struct LastPress {
  HWND window = nullptr;
  UINT message = 0;
  quint64 time = 0;
  QPoint point;
};
LastPress gLastPress;

void NoteModifiers(Qt::KeyboardModifiers modifiers) {
  SetAsyncModifiers((modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0,
                    (modifiers & Qt::AltModifier) != 0);
}

// The window mouse input goes to (the capture, else the window under the mouse) and the point in
// its client coordinates.
HWND MouseTarget(HWND window, QPoint screen, QPoint& client) {
  HWND target = GetCapture() != nullptr ? GetCapture() : window;
  WindowHandle* handle = Live(target);
  client = handle != nullptr ? screen - ClientOrigin(*handle) : screen;
  return target;
}

LPARAM PointParam(QPoint point) { return MAKELPARAM(static_cast<unsigned>(point.x()), static_cast<unsigned>(point.y())); }

int ButtonKey(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return VK_LBUTTON;
    case Qt::RightButton: return VK_RBUTTON;
    case Qt::MiddleButton: return VK_MBUTTON;
    default: return 0;
  }
}

// Button-down, button-up and double-click messages of a button (0 for other buttons).
UINT ButtonMessage(Qt::MouseButton button, bool down) {
  switch (button) {
    case Qt::LeftButton: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
  }
}

}  // namespace

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// ---- NativeWindow ---------------------------------------------------------------------------

NativeWindow::NativeWindow(HWND window, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), window_(window), client_(new ClientArea(window, this)) {
  for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
    bars_[bar] = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, this);
    bars_[bar]->hide();
    bars_[bar]->setFocusPolicy(Qt::NoFocus);
    connect(bars_[bar], &QAbstractSlider::actionTriggered, this, [this, bar](int action) { scrollAction(bar, action); });
    connect(bars_[bar], &QAbstractSlider::sliderReleased, this, [this, bar] {
      PostInput(window_, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(bars_[bar]->sliderPosition())), 0, 0);
    });
  }
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void NativeWindow::setInputEnabled(bool enabled) {
  client_->setEnabled(enabled);
  for (QScrollBar* bar : bars_) bar->setEnabled(enabled);
}

void NativeWindow::arrange() {
  WindowHandle* handle = Live(window_);
  if (handle == nullptr) return;
  const QSize client = ClientSize(*handle);
  const QMargins frame = FrameMargins(*handle);
  const int left = frame.left(), top = frame.top();
  client_->setGeometry(left, top, client.width(), client.height());
  const bool roomy = !client.isEmpty();
  bars_[SB_VERT]->setVisible(roomy && handle->bars[SB_VERT].shown() && (handle->style & WS_VSCROLL));
  bars_[SB_HORZ]->setVisible(roomy && handle->bars[SB_HORZ].shown() && (handle->style & WS_HSCROLL));
  bars_[SB_VERT]->setGeometry(left + client.width(), top, kScrollBarThickness, client.height());
  bars_[SB_HORZ]->setGeometry(left, top + client.height(), client.width(), kScrollBarThickness);
  if (!frame.isNull()) update();
}

void NativeWindow::showScrollBar(int bar, int minimum, int maximum, int position) {
  QScrollBar* scrollBar = bars_[bar];
  const bool blocked = scrollBar->blockSignals(true);
  scrollBar->setRange(minimum, maximum);
  scrollBar->setValue(position);
  scrollBar->blockSignals(blocked);
}

void NativeWindow::scrollAction(int bar, int action) {
  int code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
  }
  const unsigned position = static_cast<unsigned>(bars_[bar]->sliderPosition());
  PostInput(window_, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<unsigned>(code), position), 0,
            0);
}

void NativeWindow::resizeEvent(QResizeEvent*) {
  WindowHandle* handle = Live(window_);
  if (handle == nullptr || programMove || size() == handle->rect.size()) return;
  // The user (or the desktop) resized the window: the state follows at once, the program hears
  // of it through a posted WM_SIZE.
  handle->rect.setSize(size());
  SyncClientSize(window_, false);
  const QSize client = ClientSize(*handle);
  handle->reportedClient = client;
  PostCoalesced(window_, WM_SIZE, handle->maximised ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(static_cast<unsigned>(client.width()), static_cast<unsigned>(client.height())));
}

void NativeWindow::moveEvent(QMoveEvent*) {
  WindowHandle* handle = Live(window_);
  // The client's position, without the desktop's frame.
  const QPoint client = geometry().topLeft();
  if (handle == nullptr || programMove || !isWindow() || client == handle->rect.topLeft()) return;
  handle->rect.moveTopLeft(client);
}

void NativeWindow::closeEvent(QCloseEvent* event) {
  // The program decides: its WM_CLOSE destroys the window or keeps it.
  event->ignore();
  if (Live(window_) != nullptr) PostMessage(window_, WM_CLOSE, 0, 0);
}

void NativeWindow::changeEvent(QEvent* event) {
  const WindowHandle* handle = Live(window_);
  if (event->type() == QEvent::ActivationChange && isWindow() && handle != nullptr) {
    // A disabled window takes no activation: the desktop may hand it to the owner of a dialog
    // that has just closed while the next one comes up, and then the keys (Enter on the dialog's
    // default button) would go to a window that cannot use them. The dialog it waits on takes it.
    const HWND popup = isActiveWindow() && !handle->enabled ? EnabledPopupOf(window_) : nullptr;
    if (popup != nullptr && popup->widget) popup->widget->activateWindow();
    else PostMessage(window_, WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
  }
  QWidget::changeEvent(event);
}

void NativeWindow::paintEvent(QPaintEvent*) {
  WindowHandle* handle = Live(window_);
  if (handle == nullptr || FrameMargins(*handle).isNull()) return;
  QPainter painter(this);
  PaintFrame(painter, *handle, handle->activeDocument, heldInside_ ? held_ : HTNOWHERE);
}

QRect NativeWindow::draggedRect(QPoint global) const {
  const QPoint by = global - dragStart_;
  QRect rect = dragRect_;
  const WindowHandle* handle = Live(window_);
  const WindowHandle* parent = handle != nullptr ? Live(handle->parent) : nullptr;
  if (held_ == HTCAPTION) {
    rect.translate(by);
    // The caption stays where the pointer can take it again.
    if (parent != nullptr) {
      const QSize area = ClientSize(*parent);
      rect.moveTop(std::clamp(rect.top(), 0, std::max(area.height() - 24, 0)));
      rect.moveLeft(std::clamp(rect.left(), 48 - rect.width(), std::max(area.width() - 48, 0)));
    }
    return rect;
  }
  if (held_ == HTLEFT || held_ == HTTOPLEFT || held_ == HTBOTTOMLEFT)
    rect.setLeft(std::min(rect.left() + by.x(), rect.right() + 1 - kSmallestFramedWidth));
  if (held_ == HTRIGHT || held_ == HTTOPRIGHT || held_ == HTBOTTOMRIGHT)
    rect.setRight(std::max(rect.right() + by.x(), rect.left() - 1 + kSmallestFramedWidth));
  if (held_ == HTTOP || held_ == HTTOPLEFT || held_ == HTTOPRIGHT)
    rect.setTop(std::min(rect.top() + by.y(), rect.bottom() + 1 - kSmallestFramedHeight));
  if (held_ == HTBOTTOM || held_ == HTBOTTOMLEFT || held_ == HTBOTTOMRIGHT)
    rect.setBottom(std::max(rect.bottom() + by.y(), rect.top() - 1 + kSmallestFramedHeight));
  return rect;
}

void NativeWindow::mousePressEvent(QMouseEvent* event) {
  WindowHandle* handle = Live(window_);
  if (handle == nullptr || event->button() != Qt::LeftButton || !client_->isEnabled()) return;
  const LRESULT hit = FrameHitTest(*handle, event->position().toPoint());
  if (hit == HTNOWHERE || hit == HTCLIENT) return;
  // A press on the frame makes the window the active one.
  PostMessage(window_, WM_CHILDACTIVATE, 0, 0);
  held_ = hit;
  heldInside_ = IsCaptionButton(hit);
  dragStart_ = event->globalPosition().toPoint();
  dragRect_ = handle->rect;
  if (heldInside_) update();
}

void NativeWindow::mouseMoveEvent(QMouseEvent* event) {
  WindowHandle* handle = Live(window_);
  if (handle == nullptr) return;
  const QPoint at = event->position().toPoint();
  if (!(event->buttons() & Qt::LeftButton) || held_ == HTNOWHERE) {
    // The pointer shows where the frame sizes the window (the program's own cursor, when it set
    // one, stands over every widget: it takes the shape until the program sets another).
    const QCursor shape(SizingCursor(FrameHitTest(*handle, at)));
    if (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::changeOverrideCursor(shape);
    else setCursor(shape);
    return;
  }
  if (IsCaptionButton(held_)) {
    const bool inside = FrameButtonRect(*handle, held_).contains(at);
    if (inside != heldInside_) {
      heldInside_ = inside;
      update();
    }
    return;
  }
  if (handle->maximised || (handle->minimised && held_ != HTCAPTION)) return;
  PlaceByUser(window_, draggedRect(event->globalPosition().toPoint()));
}

void NativeWindow::mouseReleaseEvent(QMouseEvent* event) {
  WindowHandle* handle = Live(window_);
  const LRESULT held = held_;
  const bool inside = heldInside_;
  held_ = HTNOWHERE;
  heldInside_ = false;
  if (handle == nullptr || event->button() != Qt::LeftButton) return;
  if (IsCaptionButton(held)) {
    update();
    if (inside && FrameButtonRect(*handle, held).contains(event->position().toPoint()))
      PostMessage(window_, WM_SYSCOMMAND, FrameButtonCommand(*handle, held), 0);
  }
}

void NativeWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  WindowHandle* handle = Live(window_);
  if (handle == nullptr || event->button() != Qt::LeftButton || !client_->isEnabled()) return;
  // A double click on the caption maximises the window, or brings a minimised one back.
  if (FrameHitTest(*handle, event->position().toPoint()) == HTCAPTION)
    PostMessage(window_, WM_SYSCOMMAND, handle->minimised ? SC_RESTORE : SC_MAXIMIZE, 0);
  else
    mousePressEvent(event);
}

// ---- ClientArea -----------------------------------------------------------------------------

ClientArea::ClientArea(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without an input method, Qt's compose table would take the dead keys the program handles.
  setAttribute(Qt::WA_InputMethodEnabled, InputMethodInUse());
}

void ClientArea::paintEvent(QPaintEvent*) {
  WindowHandle* handle = Live(window_);
  QPainter painter(this);
  if (handle == nullptr || handle->store == nullptr || handle->store->image.isNull()) {
    painter.fillRect(rect(), Qt::white);
    return;
  }
  painter.drawImage(0, 0, handle->store->image);
  const CaretView caret = CaretIn(window_);
  if (caret.visible) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret.rect, Qt::white);
  }
  if (!preedit_.isEmpty()) {
    // The text being composed, underlined on white at the caret (at the top-left corner while the
    // window shows none), over the notebook.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QFontMetrics metrics(font());
    const QPoint at = caret.rect.isEmpty() ? QPoint(0, metrics.height()) : caret.rect.bottomLeft() + QPoint(0, 1);
    const QRect box(at.x(), at.y() - metrics.height(), metrics.horizontalAdvance(preedit_) + 2, metrics.height());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box.left() + 1, box.top() + metrics.ascent(), preedit_);
    painter.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
  }
}

void ClientArea::mouseButton(QMouseEvent* event, bool down) {
  WindowHandle* handle = Live(window_);
  const UINT message = ButtonMessage(event->button(), down);
  if (handle == nullptr || message == 0) return;
  const QPoint screen = ClientOrigin(*handle) + event->position().toPoint();
  NoteCursor(screen);
  NoteModifiers(event->modifiers());
  SetAsyncKey(ButtonKey(event->button()), down);
  QPoint client;
  const HWND target = MouseTarget(window_, screen, client);
  UINT posted = message;
  if (down) {
    const quint64 now = event->timestamp();
    const WindowHandle* targetHandle = Live(target);
    const bool wantsDouble = targetHandle != nullptr && (targetHandle->windowClass->info.style & CS_DBLCLKS);
    const QPoint distance = screen - gLastPress.point;
    if (wantsDouble && gLastPress.window == target && gLastPress.message == message &&
        now >= gLastPress.time && now - gLastPress.time <= GetDoubleClickTime() &&
        std::abs(distance.x()) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(distance.y()) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
      posted = message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
      gLastPress = {};  // a third press starts again
    } else {
      gLastPress = {target, message, now, screen};
    }
  }
  PostInput(target, posted, MouseKeyFlags(event->buttons(), event->modifiers()), PointParam(client), 0);
}

void ClientArea::mousePressEvent(QMouseEvent* event) { mouseButton(event, true); }
void ClientArea::mouseReleaseEvent(QMouseEvent* event) { mouseButton(event, false); }
// A second press usually arrives as a press of its own as well, and double clicks are told apart
// there; on X the second press of a quick double click may come only as this event, with the
// button still up from the first release: it is the press then.
void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (GetDeliveredKeyState(ButtonKey(event->button())) >= 0) mouseButton(event, true);
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
  WindowHandle* handle = Live(window_);
  if (handle == nullptr) return;
  const QPoint screen = ClientOrigin(*handle) + event->position().toPoint();
  NoteCursor(screen);
  NoteModifiers(event->modifiers());
  QPoint client;
  const HWND target = MouseTarget(window_, screen, client);
  PostCoalesced(target, WM_MOUSEMOVE, MouseKeyFlags(event->buttons(), event->modifiers()), PointParam(client));
}

void ClientArea::wheelEvent(QWheelEvent* event) {
  WindowHandle* handle = Live(window_);
  const int delta = event->angleDelta().y();
  if (handle == nullptr || delta == 0) return;
  const QPoint screen = ClientOrigin(*handle) + event->position().toPoint();
  NoteCursor(screen);
  NoteModifiers(event->modifiers());
  PostInput(window_, WM_MOUSEWHEEL,
            MAKEWPARAM(static_cast<unsigned>(MouseKeyFlags(event->buttons(), event->modifiers())),
                       static_cast<unsigned>(delta)),
            PointParam(screen), 0);
}

void ClientArea::key(QKeyEvent* event, bool down) {
  if (Live(window_) == nullptr) return;
  const QtKeyTranslation translation = TranslateQtKey(*event);
  const int virtualKey = translation.virtualKey;
  Qt::KeyboardModifiers modifiers = event->modifiers();
  // A modifier key's own event reports the state before it; the table wants the state after.
  if (virtualKey == VK_SHIFT) modifiers.setFlag(Qt::ShiftModifier, down);
  if (virtualKey == VK_CONTROL) modifiers.setFlag(Qt::ControlModifier, down);
  if (virtualKey == VK_MENU) modifiers.setFlag(Qt::AltModifier, down);
  NoteModifiers(modifiers);
  if (virtualKey != 0) SetAsyncKey(virtualKey, down);
  const bool system = (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM flags = 1;  // repeat count
  if (system) flags |= LPARAM{1} << 29;
  if (!down || event->isAutoRepeat()) flags |= LPARAM{1} << 30;
  if (!down) flags |= LPARAM{1} << 31;
  if (translation.extended) flags |= kExtendedKeyBit;
  const HWND focus = GetFocus();
  const HWND target = focus != nullptr ? focus : window_;
  PostKeyInput(target, message, static_cast<WPARAM>(virtualKey), flags, down ? translation.character : 0);
}

void ClientArea::keyPressEvent(QKeyEvent* event) { key(event, true); }

void ClientArea::inputMethodEvent(QInputMethodEvent* event) {
  if (preedit_ != event->preeditString()) {
    preedit_ = event->preeditString();
    update();
  }
  if (Live(window_) == nullptr) return;
  const HWND focus = GetFocus();
  const HWND target = focus != nullptr ? focus : window_;
  for (const char32_t c : event->commitString().toUcs4()) {
    const uint32_t byte = CharacterSetByte(c);
    if (byte != 0) PostInput(target, WM_CHAR, byte, 1, 0);
    else PostInput(target, WM_IME_CHAR, c, 1, 0);
  }
  event->accept();
}

QVariant ClientArea::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    // The input method's own window stands at the caret.
    case Qt::ImCursorRectangle: return CaretIn(window_).rect;
    default: return QWidget::inputMethodQuery(query);
  }
}
void ClientArea::keyReleaseEvent(QKeyEvent* event) { key(event, false); }

void ClientArea::focusInEvent(QFocusEvent*) {
  // Qt moved the keyboard focus here (a click, the desktop): the program hears of it by message.
  const HWND previous = GetFocus();
  if (previous == window_ || Live(window_) == nullptr) return;
  // The keys stay where they were.
  if (!TakesInput(window_)) return;
  NoteQtFocus(window_);
  if (previous != nullptr) PostMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window_), 0);
  PostMessage(window_, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

}  // namespace win
