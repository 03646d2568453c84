// A person's first hour with the program, with real Qt events and, under a window manager, real X
// input: keys typed while the Welcome window is still up, a notebook of undeclared names opened
// without a question in the way, an integral simplified without questions about the integral
// table's names, a double click between two terms, template slots filled by typing, 200!
// calculated.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "base/host.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/app_context.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/app/splash.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_script.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "tests/support/question_watch.h"
#include "tests/support/window_stacking.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::ClientBoxOf;
using test::Pump;
using test::QuestionWatch;
using test::StatementTexts;
using test::TypeText;
using test::UnderWindowManager;
using test::XDoTool;

// The point between two terms of a sum, in the front notebook window's client coordinates.
QPoint GapAfterTerm(ObjHandle sum, int term) {
  GetAbsBox(ChildAt(sum, term));
  const Zone left = Layout().drawBox;
  GetAbsBox(ChildAt(sum, term + 1));
  const Zone right = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QPoint((left.right + right.left) / 2 + widget->originX,
                (left.top + left.bottom) / 2 + widget->originY);
}

// The expression of the front notebook's last statement.
ObjHandle LastExpression() {
  const ObjHandle root = gCurDoc->root;
  return ChildAt(ChildAt(root, ChildCount(root) - 1), 0);
}

// Lets the program run for the milliseconds given, taking its messages as they come.
void RunFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) {
    Pump();
    QTest::qWait(10);
  }
}

class FirstHour : public test::ProgramFilesTest {
 protected:
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    test::ProgramFilesTest::TearDown();
  }

  // Types text where the keyboard is: through the X server under a window manager, else into
  // the front notebook window.
  static void TypeAsAPerson(const char* text) {
    if (UnderWindowManager())
      XDoTool({"type", "--delay", "30", text});
    else
      TypeText(text);
    Pump();
  }
};

TEST_F(FirstHour, KeysTypedWhileTheWelcomeWindowIsUpReachTheNotebook) {
  ASSERT_TRUE(StartApplication({}));
  // Start-up did not wait for the Welcome window: it is still up, beside the notebook.
  ASSERT_NE(SplashWindow(), nullptr);
  EXPECT_TRUE(win::IsWindowVisible(SplashWindow()));
  // In the middle of the screen.
  win::RECT splash{}, screen{};
  win::GetWindowRect(SplashWindow(), &splash);
  win::GetWorkArea(&screen);
  EXPECT_NEAR((splash.left + splash.right) / 2, (screen.left + screen.right) / 2, 2);
  EXPECT_NEAR((splash.top + splash.bottom) / 2, (screen.top + screen.bottom) / 2, 2);
  ASSERT_EQ(NotebookWindowCount(), 1);
  // In front of the main window, which came up before it, once the desktop has settled them.
  if (UnderWindowManager()) {
    RunFor(1500);
    EXPECT_TRUE(test::StackedAbove(SplashWindow()->widget->winId(), App().frame->widget->winId()));
  }
  // Shown without taking the keyboard: keys typed while it is up go to the notebook, not to a
  // window about to go (which would take the keys queued for it along).
  Pump();
  EXPECT_NE(win::GetFocus(), SplashWindow());
  // Typed at once, with no pause between the keys, the shifted '+' among them.
  if (UnderWindowManager())
    XDoTool({"type", "--delay", "0", "a+b"});
  else
    TypeText("a+b");
  RunFor(500);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"a+b"});
  // The first key took it away.
  EXPECT_EQ(SplashWindow(), nullptr);
}

TEST_F(FirstHour, ANotebookOfUndeclaredNamesOpensWithoutAQuestion) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  EXPECT_EQ(SplashWindow(), nullptr);
  Pump();
  TypeText("w+v+u=b*p*q");
  const std::string path = (folder_ / "undeclared.zvn").string();
  std::string chosen = path;
  TheShellHost().fileDialogScript = [&chosen](const FileDialogRequest&, std::string& file) {
    file = chosen;
    return true;
  };
  ChooseMenu(test::kFileMenu, kMenuSaveAs);
  ASSERT_TRUE(std::filesystem::exists(path));
  // A copy of it is opened beside it.
  chosen = (folder_ / "copy.zvn").string();
  std::filesystem::copy_file(path, chosen);

  QuestionWatch watch;
  ChooseMenu(test::kFileMenu, kMenuOpenNotebook);
  Pump();
  ASSERT_EQ(NotebookWindowCount(), 2);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"w+v+u=b*p*q"});
  EXPECT_TRUE(watch.Asked().empty()) << ::testing::PrintToString(watch.Asked());
  // The names are put to the person by the first computation of their row, once the notebook
  // is there.
  const ObjHandle row = ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1);
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(ChildAt(row, 0)));
  Pump();
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  ASSERT_FALSE(watch.Asked().empty());
  EXPECT_EQ(watch.Asked()[0].rfind("Declare Name ", 0), 0u) << watch.Asked()[0];
}

// The integral table writes some thirty built-ins into its rules; they are its own business, and
// Simplify asks nothing about them.
TEST_F(FirstHour, SimplifyingAnIntegralAsksAtMostOneQuestion) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("x*sin(x)");
  const ObjHandle product = LastExpression();
  for (int k = 0; k < 6 && gCurDoc->selection.entries[0].obj != product; ++k)
    ChooseMenu(test::kEditMenu, kMenuSelectOut);
  ASSERT_EQ(gCurDoc->selection.entries[0].obj, product);
  test::PressKey(Qt::Key_J, Qt::ControlModifier);
  // Tab goes to the upper bound first, then to the lower.
  test::PressKey(Qt::Key_Tab);
  TypeText("1");
  test::PressKey(Qt::Key_Tab);
  TypeText("0");
  ASSERT_EQ(StatementTexts().size(), 1u);
  QuestionWatch watch;
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  EXPECT_LE(watch.Asked().size(), 1u) << ::testing::PrintToString(watch.Asked());
  const std::vector<std::string> texts = StatementTexts();
  ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[1], "integral((x*sin(x))*d*x,0,1)=-cos(1)+sin(1)");
}

// The second press of a double click can come before the program has looked at the first click's
// release: the two clicks are a double click all the same, not a drag.
TEST_F(FirstHour, ADoubleClickBetweenTwoTermsSelectsTheSum) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("y=x^2+2*x+x");
  const ObjHandle sum = ChildAt(LastExpression(), 1);
  ASSERT_EQ(TypeOf(sum), '+');
  QWidget* client = test::NotebookClient();
  const QPoint gap = GapAfterTerm(sum, 0);
  if (UnderWindowManager()) {
    // A real double click through the X server, the program running while it comes.
    const QPoint at = client->mapToGlobal(gap);
    XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    QProcess clicks;
    clicks.start("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(clicks.waitForStarted());
    while (clicks.state() != QProcess::NotRunning) RunFor(20);
    RunFor(300);
  } else {
    // The first click, and the second press, arrive before the program takes the first press;
    // the second release comes while it is at work on the first.
    QTest::mousePress(client, Qt::LeftButton, {}, gap);
    QTest::mouseRelease(client, Qt::LeftButton, {}, gap);
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    QTest::mousePress(client, Qt::LeftButton, {}, gap);
    QTimer::singleShot(60, [client, gap] { QTest::mouseRelease(client, Qt::LeftButton, {}, gap); });
    RunFor(300);
  }
  const SelEntry& selected = gCurDoc->selection.entries[0];
  EXPECT_EQ(selected.obj, sum);
  EXPECT_EQ(selected.range.kind, RangeKind::kWhole);
}

// Dark pixels in the columns [left, right) over the rows of box, in the front window's store.
int DarkPixelsBetween(int left, int right, const QRect& box) {
  win::UpdateWindow(FrontNotebookWidget()->pane()->window());
  const QImage& store = FrontNotebookWidget()->pane()->window()->store->image;
  int dark = 0;
  for (int x = left; x < right; ++x)
    for (int y = box.top(); y <= box.bottom(); ++y)
      if (qGray(store.pixel(x, y)) < 128) ++dark;
  return dark;
}

// What a student types into a template's slot stays in that slot: the d/dx button's operand takes
// the whole typed sum, the integral's integrand ends at its differential, and Tab goes on to the
// variable and the bounds. The window draws the brackets the saved text writes.
TEST_F(FirstHour, TemplateSlotsKeepWhatIsTypedIntoThem) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  test::PressPaletteButton(0x4814);
  TypeAsAPerson("x^3-3*x");
  test::PressKey(Qt::Key_Tab);
  TypeAsAPerson("x");
  const ObjHandle derivative = LastExpression();
  ASSERT_EQ(TypeOf(derivative), '*');
  const ObjHandle operand = ChildAt(derivative, 1);
  ASSERT_EQ(TypeOf(operand), '+');
  // A bracket stands between the operator and the operand's first term.
  const QRect box = ClientBoxOf(derivative);
  EXPECT_GT(DarkPixelsBetween(ClientBoxOf(ChildAt(derivative, 0)).right() + 1,
                              ClientBoxOf(ChildAt(operand, 0)).left(), box),
            0);
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  EXPECT_EQ(StatementTexts(),
            (std::vector<std::string>{"pd(x)*(x^3-3*x)", "pd(x)*(x^3-3*x)=3*x^2-3"}));

  test::PressKey(Qt::Key_Return);
  test::PressKey(Qt::Key_J, Qt::ControlModifier);
  TypeAsAPerson("x^3-3*x");
  for (const char* slot : {"x", "0", "2"}) {
    test::PressKey(Qt::Key_Tab);
    TypeAsAPerson(slot);
  }
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  const std::vector<std::string> texts = StatementTexts();
  ASSERT_EQ(texts.size(), 4u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[3], "integral((x^3-3*x)*d*x,0,2)=-2");
}

// The palette's infinity is the built-in infinity: Calculate asks nothing about it and answers.
TEST_F(FirstHour, TheInfinityFromThePaletteIsTheBuiltInInfinity) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  test::PressPaletteButton(0x12A5);
  TypeAsAPerson("+1");
  QuestionWatch watch;
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  EXPECT_TRUE(watch.Asked().empty()) << ::testing::PrintToString(watch.Asked());
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"\xB0+1", "\xB0+1=\xB0"}));
}

// A command whose result is its selection unchanged adds no conclusion and says so on the status
// line; a limit Simplify leaves alone points to Calculate, which answers it.
TEST_F(FirstHour, ACommandThatChangesNothingSaysSo) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeAsAPerson("x^2");
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"x^2"});
  EXPECT_EQ(StatusText(), AppText(1455));

  test::PressKey(Qt::Key_Return);
  TypeAsAPerson("sin(x)/x");
  const ObjHandle quotient = LastExpression();
  for (int k = 0; k < 6 && gCurDoc->selection.entries[0].obj != quotient; ++k)
    ChooseMenu(test::kEditMenu, kMenuSelectOut);
  test::PressPaletteButton(0x480E);
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  std::vector<std::string> texts = StatementTexts();
  ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
  EXPECT_EQ(StatusText(), AppText(1456));
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  texts = StatementTexts();
  ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[2].substr(texts[2].rfind('=')), "=1") << texts[2];
}

TEST_F(FirstHour, TwoHundredFactorialIsUndefinedNotInfinite) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("200!");
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  const std::vector<std::string> texts = StatementTexts();
  ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[1].find("\xB0"), std::string::npos) << texts[1];
}

}  // namespace
}  // namespace zv
