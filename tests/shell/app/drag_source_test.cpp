// Dragging an expression out of the program as a picture: the drop source's answers, and, on an X
// server with a window manager, a drag started from the program and dropped by the real pointer
// on another program's window, which gets the expression's picture as SVG and PNG; Escape during
// the drag drops nothing.
#include "shell/app/drag_source.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/win/window_object.h"
#include "richtext/chars.h"
#include "richtext/enode.h"
#include "richtext/rows.h"
#include "shell/app/app_context.h"
#include "shell/app/notebook_window.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"
#include "tests/support/window_stacking.h"

namespace zv::test {
namespace {

using DropSourceTest = NotebookWindowTest;

TEST_F(DropSourceTest, EscapeCancelsAButtonKeepsDraggingAndTheDropComesWithNone) {
  struct Case {
    win::BOOL escape;
    win::DWORD keys;
    win::HRESULT answer;
  } cases[] = {
      {1, win::MK_LBUTTON, win::DRAGDROP_S_CANCEL},
      {1, 0, win::DRAGDROP_S_CANCEL},
      {0, win::MK_LBUTTON, win::S_OK},
      {0, win::MK_RBUTTON, win::S_OK},
      {0, win::MK_SHIFT, win::DRAGDROP_S_DROP},
      {0, 0, win::DRAGDROP_S_DROP},
  };
  // The pointer's place comes back in the front notebook window's client coordinates.
  win::POINT screen{37, 21};
  ASSERT_TRUE(win::ClientToScreen(Front()->window(), &screen));
  win::SetCursorPos(screen.x, screen.y);
  for (const Case& c : cases) {
    win::POINT point{-1, -1};
    DropSource source(point);
    EXPECT_EQ(source.QueryContinueDrag(c.escape, c.keys), c.answer) << c.escape << " " << c.keys;
    EXPECT_EQ(point.x, 37);
    EXPECT_EQ(point.y, 21);
  }
}

// Waits, the program running, until ready() holds; false when it did not within `ms`.
bool WaitFor(const std::function<bool()>& ready, int ms = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!ready()) {
    if (clock.elapsed() > ms) return false;
    Pump();
    QTest::qWait(20);
  }
  return true;
}

QString Number(int n) { return QString::number(n); }

// Another program on the same desktop that takes drops (tests/support/drop_target_program.cpp).
class OtherProgram {
 public:
  OtherProgram(const QString& folder, QPoint at) : folder_(folder) {
    process_.start(ZV_DROP_TARGET, {folder, Number(at.x()), Number(at.y())});
  }
  ~OtherProgram() {
    process_.kill();
    process_.waitForFinished();
  }
  QByteArray read(const QString& name) const {
    QFile file(folder_ + "/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  bool has(const QString& name) const { return QFile::exists(folder_ + "/" + name); }
  int moves() const { return read("moves").toInt(); }
  QPoint middle() const {
    const QList<QByteArray> words = read("shown").split(' ');
    return words.size() == 2 ? QPoint(words[0].toInt(), words[1].toInt()) : QPoint();
  }
  // The bytes dropped under the type (empty when none came).
  QByteArray dropped(const QString& mime) const {
    const QList<QByteArray> formats = read("dropped").split('\n');
    const qsizetype at = formats.indexOf(mime.toUtf8());
    return at < 0 ? QByteArray() : read(QString("data%1").arg(at));
  }

 private:
  QString folder_;
  QProcess process_;
};

// Dark pixels of the picture drawn on white.
int Ink(const QImage& image) {
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter(&flat).drawImage(0, 0, image);
  int ink = 0;
  for (int y = 0; y < flat.height(); ++y)
    for (int x = 0; x < flat.width(); ++x)
      if (qGray(flat.pixel(x, y)) < 128) ++ink;
  return ink;
}

class DragOut : public NotebookWindowTest {
 protected:
  void SetUp() override {
    NotebookWindowTest::SetUp();
    if (!UnderWindowManager()) GTEST_SKIP() << "a real drag needs an X server and a window manager";
    ASSERT_TRUE(folder_.isValid());
    // The program at the top left of the screen, the other program well clear of it and of its
    // palette.
    win::MoveWindow(MainFrame(), 0, 0, 380, 440, 1);
    other_ = std::make_unique<OtherProgram>(folder_.path(), QPoint(700, 400));
    ASSERT_TRUE(WaitFor([this] { return other_->has("shown"); })) << "the other program is not up";
    expr_.reset(NewRow(1));
    expr_->setChild(0, NewWord("x+y", 0, nullptr, 0));
  }
  void TearDown() override {
    expr_.reset();
    other_.reset();
    NotebookWindowTest::TearDown();
  }

  // The left button held down by the real pointer over the program's status line, where it
  // starts nothing of the program's own.
  void PressOverStatusLine() {
    win::RECT bar;
    win::GetWindowRect(App().statusBar, &bar);
    XDoTool({"mousemove", "--sync", Number((bar.left + bar.right) / 2),
             Number((bar.top + bar.bottom) / 2)});
    XDoTool({"mousedown", "1"});
    ASSERT_TRUE(WaitFor([] { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; }));
  }

  // Drags the expression with the real pointer over the other program, moving there until the
  // other program has answered `moves` moves, then runs xdotool with `finish` (a release or a key).
  bool DragOverOtherThen(win::POINT& point, int moves, const QStringList& finish) {
    bool finished = false;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
      if (finished) return;
      if (other_->moves() >= moves) {
        QProcess::execute("xdotool", finish);
        finished = true;
        return;
      }
      // A pixel away from where the pointer was: a move to where it is makes no event.
      const QPoint middle = other_->middle();
      pointer_ = pointer_ == middle ? middle + QPoint(1, 1) : middle;
      QProcess::execute("xdotool",
                        {"mousemove", "--sync", Number(pointer_.x()), Number(pointer_.y())});
    });
    steps.start(100);
    const bool dropped = StartDragDrop(*expr_, point);
    EXPECT_TRUE(finished);
    return dropped;
  }

  // The drop source wrote where the pointer was last, in the front notebook window's client
  // coordinates.
  void ExpectPointerAt(const win::POINT& point) const {
    win::POINT expected{pointer_.x(), pointer_.y()};
    win::ScreenToClient(Front()->window(), &expected);
    EXPECT_EQ(point.x, expected.x);
    EXPECT_EQ(point.y, expected.y);
  }

  QTemporaryDir folder_;
  std::unique_ptr<OtherProgram> other_;
  NodeOwner expr_;
  QPoint pointer_;
};

TEST_F(DragOut, ReleasedOverAnotherProgramItGetsTheExpressionsPicture) {
  PressOverStatusLine();
  win::POINT point{-1, -1};
  // Released once the program knows that the other program takes the drop (that program answered
  // a second move).
  EXPECT_TRUE(DragOverOtherThen(point, 2, {"mouseup", "1"}));
  ASSERT_TRUE(WaitFor([this] { return other_->has("dropped"); })) << "nothing was dropped";
  ExpectPointerAt(point);

  QImage png;
  ASSERT_TRUE(png.loadFromData(other_->dropped("image/png"), "PNG"));
  EXPECT_GT(Ink(png), 20);
  const QByteArray svg = other_->dropped("image/svg+xml");
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid()) << svg.left(200).toStdString();
  QImage drawn(renderer.defaultSize(), QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  EXPECT_GT(Ink(drawn), 20);
  // The picture carries the expression, to come back as it from the other program.
  EXPECT_TRUE(svg.contains("x+y")) << svg.left(400).toStdString();
}

TEST_F(DragOut, EscapeDuringTheDragDropsNothing) {
  PressOverStatusLine();
  win::POINT point{-1, -1};
  EXPECT_FALSE(DragOverOtherThen(point, 1, {"key", "Escape"}));
  ExpectPointerAt(point);
  XDoTool({"mouseup", "1"});
  EXPECT_FALSE(WaitFor([this] { return other_->has("dropped"); }, 1500));
}

}  // namespace
}  // namespace zv::test
