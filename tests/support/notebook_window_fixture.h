// A test of the running program's notebook window: the program started for each test (a message
// box fails the test), rows of expressions laid out in the front window, points on them in the
// window's coordinates, and mouse drags through the window's messages.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/zone.h"
#include "core/objects.h"

class QWidget;

namespace zv {
class NotebookWidget;
}

namespace zv::test {

class NotebookWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static NotebookWidget* Front();
  static QWidget* Client();

  // Assumptions of the expressions at the end of the notebook (with their outline levels), laid
  // out in the window.
  static std::vector<ObjHandle> Rows(std::initializer_list<std::pair<const char*, int>> rows);
  static std::vector<ObjHandle> Rows(std::initializer_list<const char*> rows);
  static Zone Abs(ObjHandle obj);
  // A point of the notebook in the window's client coordinates.
  static QPoint ClientPoint(ZonePoint point);
  // The middle of an object, or the point dx from its left edge.
  static QPoint At(ObjHandle obj, int dx = -1);

  // Runs body while the steps run one per pass of Qt's event processing, each once the window's
  // drag loop holds the capture.
  void Scripted(std::vector<std::function<void()>> steps, const std::function<void()>& body);
  // Presses at from, then moves to each point and releases at the last, through the window's
  // messages, with `modifiers` held; `meanwhile` runs before the release.
  void Drag(QPoint from, std::vector<QPoint> through, std::function<void()> meanwhile = nullptr,
            Qt::KeyboardModifiers modifiers = {});

  QTimer script_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

}  // namespace zv::test
