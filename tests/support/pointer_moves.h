#pragma once
// Moving the pointer over a widget in window tests.

#include <QApplication>
#include <QMouseEvent>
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

}  // namespace zv::test
