/*
 * Starts the application before each test and shuts it down afterwards, with helpers that add rows
 * and drag over them. Rows appends propositions and lays them out, Abs and At turn them into
 * points, and Drag sends the mouse events. A drag runs in a loop of its own, so its moves and
 * release are queued as steps that Scripted's timer feeds in while that loop has the capture.
 */
#include "tests/support/notebook_window_fixture.h"

#include <QTest>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"
#include "view/layout/relayout.h"

namespace zv::test {

void NotebookWindowTest::SetUp() {
  // An unexpected box is answered with Cancel as well as reported, so the test goes on instead of
  // waiting for a person.
  TheShellHost().messageBoxScript = [](const char* text, unsigned) {
    ADD_FAILURE() << "message box: " << text;
    return static_cast<int>(IDCANCEL);
  };
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
}

void NotebookWindowTest::TearDown() {
  // Stopped first, so no leftover step fires while the windows close.
  script_.stop();
  // Boxes that come up while closing are answered No and no longer fail the test.
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  CloseAllNotebooks(false);
  ShutdownApplication();
  TheShellHost().messageBoxScript = nullptr;
}

NotebookWidget* NotebookWindowTest::Front() { return FrontNotebookWidget(); }
QWidget* NotebookWindowTest::Client() { return Front()->pane()->window()->widget->client(); }

std::vector<ObjHandle> NotebookWindowTest::Rows(std::initializer_list<std::pair<const char*, int>> rows) {
  std::vector<ObjHandle> made;
  for (const auto& [text, level] : rows) {
    ObjHandle prop = NewAssumption(Parse(text));
    AppendProp(prop, gCurDoc->root);
    Hdr(prop).outlineLevel = static_cast<uint8_t>(level);
    made.push_back(prop);
  }
  // The new rows need a fresh layout before Abs or At can give their places, and UpdateWindow then
  // paints them.
  ClearLayoutFlags(gCurDoc->root);
  Front()->layOut();
  win::UpdateWindow(Front()->pane()->window());
  return made;
}

std::vector<ObjHandle> NotebookWindowTest::Rows(std::initializer_list<const char*> rows) {
  std::vector<ObjHandle> made;
  // Each row goes through the other overload on its own at level 0, so the layout is redone after
  // each one.
  for (const char* text : rows) made.push_back(Rows({{text, 0}})[0]);
  return made;
}

Zone NotebookWindowTest::Abs(ObjHandle obj) {
  GetAbsBox(obj);
  return Layout().drawBox;
}

QPoint NotebookWindowTest::ClientPoint(ZonePoint point) {
  return QPoint(point.x + Front()->originX, point.y + Front()->originY);
}

QPoint NotebookWindowTest::At(ObjHandle obj, int dx) {
  const Zone z = Abs(obj);
  // For an object from 20 to 60, dx -1 gives x 40 and dx 5 gives 25. Any negative dx means the
  // middle; y is the middle either way.
  return ClientPoint({dx < 0 ? (z.left + z.right) / 2 : z.left + dx, (z.top + z.bottom) / 2});
}

void NotebookWindowTest::Scripted(std::vector<std::function<void()>> steps, const std::function<void()>& body) {
  steps_ = std::move(steps);
  next_ = 0;
  QObject::disconnect(&script_, nullptr, nullptr, nullptr);
  QObject::connect(&script_, &QTimer::timeout, [this] {
    // Without the capture the step stays next in line and is tried again at the next timeout.
    if (next_ < steps_.size() && win::GetCapture() != nullptr) steps_[next_++]();
  });
  script_.setInterval(0);
  script_.start();
  body();
  script_.stop();
}

// Needs at least one point in through, as the last one is where the button is released.
void NotebookWindowTest::Drag(QPoint from, std::vector<QPoint> through, std::function<void()> meanwhile,
                              Qt::KeyboardModifiers modifiers) {
  QTest::mousePress(Client(), Qt::LeftButton, modifiers, from);
  std::vector<std::function<void()>> steps;
  // Client() is looked up when the step runs, not when it is queued.
  for (const QPoint& point : through) steps.push_back([point] { QTest::mouseMove(Client(), point); });
  if (meanwhile) steps.push_back(std::move(meanwhile));
  const QPoint last = through.back();
  steps.push_back([last, modifiers] {
    // A window closed meanwhile took the held button with it.
    if (FrontNotebookWidget() != nullptr) QTest::mouseRelease(Client(), Qt::LeftButton, modifiers, last);
  });
  Scripted(std::move(steps), Pump);
}

}  // namespace zv::test
