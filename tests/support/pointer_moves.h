#pragma once
// Moving the pointer over a widget, and double clicks, in window tests.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace zv::test {

// Sends the move event to the widget itself. QTest::mouseMove with no button held warps the real
// cursor instead: on an X server that event arrives later, or never when the cursor is already
// there, and a script waiting for its effect waits forever.
inline void MovePointer(QWidget* widget, QPoint position) {
  QMouseEvent move(QEvent::MouseMove, QPointF(position), QPointF(widget->mapToGlobal(position)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

// A real double click at position of widget: press, release, press, release through the window
// system, which tells the double click by its own rules and hands the widget a press, a release,
// a double click and a release. (Two QTest::mouseClick calls on the widget are two single clicks.)
inline void DoubleClick(QWidget* widget, QPoint position) {
  QWidget* top = widget->window();
  QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, position));
}

}  // namespace zv::test
