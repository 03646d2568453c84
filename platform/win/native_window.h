// The Qt widgets behind a window: a frame holding the client area and the scroll bars. Their
// event handlers only record input state and post messages to our queue.
#pragma once

#include <QScrollBar>
#include <QWidget>

#include "platform/win/win.h"

namespace win {

class ClientArea;

class NativeWindow : public QWidget {
 public:
  NativeWindow(HWND window, QWidget* parent, Qt::WindowFlags flags);
  HWND handle() const { return window_; }
  ClientArea* client() const { return client_; }
  // Places the client area and the scroll bars as the window's state says.
  void arrange();
  // Shows a scroll bar's range and position without signalling.
  void showScrollBar(int bar, int minimum, int maximum, int position);
  // Takes or refuses input in the window's own area (client and scroll bars, with the child
  // windows in it). The windows it owns are not its Qt children's business: a dialog open over a
  // disabled frame still takes input.
  void setInputEnabled(bool enabled);
  // Set while the program moves or sizes the widget, so the handlers do not report it back.
  bool programMove = false;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The frame a document window has inside an MDI client (window_frame.h): drawn here, and moved,
  // sized and its buttons pressed with the mouse, as the desktop does for a top-level window.
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void scrollAction(int bar, int action);
  // The rectangle a move or a sizing by the frame gives for the pointer at `global`.
  QRect draggedRect(QPoint global) const;

  HWND window_;
  ClientArea* client_;
  QScrollBar* bars_[2];
  LRESULT held_ = 0;       // the caption button held down, the border or caption being dragged
  bool heldInside_ = false;  // the pointer is over the button held down
  QPoint dragStart_;       // where the drag began, on the screen
  QRect dragRect_;         // the window's rectangle when it began
};

class ClientArea : public QWidget {
 public:
  ClientArea(HWND window, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // An input method's composition: the text being composed (preedit) is shown at the caret until
  // it is committed; the committed text is typed as characters of the 8-bit set (WM_CHAR), and a
  // character the set has no byte for is reported as WM_IME_CHAR with its code point.
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other

 private:
  void mouseButton(QMouseEvent* event, bool down);
  void key(QKeyEvent* event, bool down);

  HWND window_;
  QString preedit_;
};

}  // namespace win
