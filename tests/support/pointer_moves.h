#pragma once
// The pointer in window tests: moving it over a widget, and the second click of a double click.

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

// A left click whose events carry times a few milliseconds after the previous click's, as the
// second click of a person's double click arrives, however long the program took over the first.
// (QTest moves its event clock on by the double-click time after every release, so two plain
// QTest clicks are two single clicks.)
inline void SecondClickOfDouble(QWidget* widget, QPoint position, Qt::KeyboardModifiers modifiers = {}) {
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  QTest::mouseClick(widget, Qt::LeftButton, modifiers, position);
}

}  // namespace zv::test
