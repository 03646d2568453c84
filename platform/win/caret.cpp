// The caret: one for the program, owned by a window, blinking over the window's pixels while it
// is shown. The blinking is the widget's own drawing; the backing store never holds the caret.
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

struct Caret {
  HWND owner = nullptr;
  QSize size;
  QPoint position;
  int hidden = 1;  // ShowCaret and HideCaret count; shown at 0
  bool blinkOn = true;
};
Caret gCaret;

void Refresh() {
  if (WindowHandle* owner = Live(gCaret.owner); owner != nullptr && owner->widget) owner->widget->client()->update();
}

QTimer& BlinkTimer() {
  static QTimer* timer = [] {
    auto* blink = new QTimer;
    QObject::connect(blink, &QTimer::timeout, [] {
      gCaret.blinkOn = !gCaret.blinkOn;
      Refresh();
    });
    return blink;
  }();
  return *timer;
}

}  // namespace

CaretView CaretIn(HWND window) {
  CaretView view;
  if (window == nullptr || window != gCaret.owner) return view;
  view.visible = gCaret.hidden == 0 && gCaret.blinkOn;
  view.rect = QRect(gCaret.position, gCaret.size);
  return view;
}

void DestroyCaretOf(HWND window) {
  if (window != nullptr && window == gCaret.owner) DestroyCaret();
}

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  if (Live(window) == nullptr) return 0;
  DestroyCaret();
  gCaret = Caret{window, QSize(width > 0 ? width : 1, height > 0 ? height : 1), QPoint(), 1, true};
  EnsureGuiApplication();
  BlinkTimer().start(static_cast<int>(GetCaretBlinkTime()));
  return 1;
}

BOOL DestroyCaret() {
  if (gCaret.owner == nullptr) return 0;
  Refresh();
  gCaret = Caret{};
  BlinkTimer().stop();
  return 1;
}

BOOL ShowCaret(HWND window) {
  if (gCaret.owner == nullptr || (window != nullptr && window != gCaret.owner) || gCaret.hidden == 0) return 0;
  if (--gCaret.hidden == 0) {
    gCaret.blinkOn = true;
    Refresh();
  }
  return 1;
}

BOOL HideCaret(HWND window) {
  if (gCaret.owner == nullptr || (window != nullptr && window != gCaret.owner)) return 0;
  if (gCaret.hidden++ == 0) Refresh();
  return 1;
}

BOOL SetCaretPos(int x, int y) {
  if (gCaret.owner == nullptr) return 0;
  gCaret.position = QPoint(x, y);
  gCaret.blinkOn = true;
  Refresh();
  return 1;
}

BOOL GetCaretPos(POINT* point) {
  if (gCaret.owner == nullptr || point == nullptr) return 0;
  *point = POINT{gCaret.position.x(), gCaret.position.y()};
  return 1;
}

UINT GetCaretBlinkTime() {
  EnsureGuiApplication();
  // Qt gives the whole on-and-off period; the system value is the time of one phase.
  const int period = QGuiApplication::styleHints()->cursorFlashTime();
  return period > 0 ? static_cast<UINT>(period / 2) : 530;
}

}  // namespace win
