// A person's first week with the program, with real Qt events in a notebook made from the
// shipped template: functions defined with wildcards and used, what the program says about a
// definition written with plain arguments and about a matrix power with no value, a macro given
// a whole row, a sum to infinity, and the newcomer's path of the README's first hour and the
// user guide replayed key by key. The notebook's text is the oracle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "graphs/graph_drawing.h"
#include "ports/picture_cache.h"
#include "platform/sys/paths.h"
#include "platform/win/window_object.h"
#include "shell/app/app_context.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::StatementTexts;
using test::TypeText;

constexpr int kGraphMenu = 5;
constexpr int kSummationButton = 0x480A;
constexpr int kInfinityButton = 0x12A5;
constexpr int kLimitButton = 0x480E;

// The program with the shipped template beside it, a notebook made with File > New Notebook in
// front; alerts are noted and answered OK, and every Declare Name question is answered with
// Return, which declares the name as the dialog proposes (a Function before a parenthesis).
class FirstWeek : public test::ProgramFilesTest {
 protected:
  void SetUp() override {
    test::ProgramFilesTest::SetUp();
    saved_ = TheShellHost().declareNameScript;
    TheShellHost().declareNameScript = nullptr;
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    CurrentAppPaths().programFolder = folder_.string() + "/";
    std::filesystem::copy_file(ZV_NEW_NOTE_TEMPLATE, folder_ / "NewNote.zvn");
    ASSERT_TRUE(ChooseMenu(test::kFileMenu, kMenuNewNotebook));
    Pump();
    TheShellHost().messageBoxScript = [this](const char* text, unsigned) {
      alerts_.push_back(text);
      return static_cast<int>(IDOK);
    };
    QObject::connect(&questions_, &QTimer::timeout, [this] {
      const win::HWND dialog = CurrentDialog();
      if (dialog == nullptr || !win::IsWindowVisible(dialog)) return;
      win::MSG queued;
      if (win::PeekMessage(&queued, nullptr, 0, 0, win::PM_NOREMOVE)) return;
      asked_.push_back(dialog->title);
      test::PressDialogKey(Qt::Key_Return);
    });
    questions_.start(0);
  }
  void TearDown() override {
    questions_.stop();
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().declareNameScript = saved_;
    test::ProgramFilesTest::TearDown();
  }

  // Types a statement on a new row, selects it whole and chooses the menu item; fails when the
  // item could not be chosen.
  [[nodiscard]] static ::testing::AssertionResult Compute(const char* keys, int menu, int item) {
    test::PressKey(Qt::Key_Return);
    TypeText(keys);
    test::SelectStatement();
    const bool chosen = ChooseMenu(menu, item);
    Pump();
    if (!chosen) return ::testing::AssertionFailure() << "menu item " << item << " not chosen after " << keys;
    return ::testing::AssertionSuccess();
  }
  // The number after the last '=' of the last statement; NaN when there is none.
  static double LastValue() {
    const std::string last = StatementTexts().back();
    const size_t equals = last.rfind('=');
    if (equals == std::string::npos) return NAN;
    char* end = nullptr;
    const double value = std::strtod(last.c_str() + equals + 1, &end);
    return *end == '\0' && end != last.c_str() + equals + 1 ? value : NAN;
  }

  std::vector<std::string> alerts_;
  std::vector<std::string> asked_;
  QTimer questions_;
  std::function<int(int, const char*, int&)> saved_;
};

// Types keys that end on a summation's upper bound, then puts the summand after the summation:
// Select Out until the summation is selected whole, then '*' and the summand. Fails, saying what
// was selected at each step, when Select Out never selects the summation.
[[nodiscard]] ::testing::AssertionResult TypeSumToInfinity(const char* summand) {
  test::PressPaletteButton(kSummationButton);
  TypeText("k");
  test::PressKey(Qt::Key_Tab);
  TypeText("1");
  test::PressKey(Qt::Key_Tab);
  test::PressPaletteButton(kInfinityButton);
  std::string selected(1, TypeOf(gCurDoc->selection.entries[0].obj));
  for (int k = 0; k < 4 && selected.back() != 's'; ++k) {
    if (!ChooseMenu(test::kEditMenu, kMenuSelectOut))
      return ::testing::AssertionFailure() << "Select Out not chosen; selected in turn: " << selected;
    selected += TypeOf(gCurDoc->selection.entries[0].obj);
  }
  if (selected.back() != 's')
    return ::testing::AssertionFailure() << "the summation never selected whole; selected in turn: " << selected
                                         << " in " << ::testing::PrintToString(StatementTexts());
  TypeText(summand);
  return ::testing::AssertionSuccess();
}

// The last row of the front notebook.
ObjHandle LastRow() {
  const ObjHandle root = gCurDoc->root;
  return ChildAt(root, ChildCount(root) - 1);
}

// Pixels of a graph's failure text in the row's box on the screen.
int FailurePixels(ObjHandle graph) {
  const QImage screen = test::NotebookClient()->grab().toImage();
  const QRect box = test::ClientBoxOf(graph).intersected(screen.rect());
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (screen.pixel(x, y) == qRgb(kFailureRed, kFailureGreen, kFailureBlue)) ++count;
  return count;
}

// f(x) = x^2 written with a plain x defines nothing: f(3) adds no conclusion, and the status line
// says why and how the definition is written. Written with wildcards, g(3) is 9.
TEST_F(FirstWeek, ADefinitionWithPlainArgumentsSaysHowToWriteIt) {
  TypeText("f(x)=x^2");
  ASSERT_TRUE(Compute("f(3)", test::kComputeMenu, kMenuCalculate));
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"f(x)=x^2", "f(3)"}));
  EXPECT_TRUE(asked_.empty()) << ::testing::PrintToString(asked_);
  EXPECT_NE(StatusText().find("wildcard"), std::string::npos) << StatusText();
  EXPECT_NE(StatusText().find("f(?x) = ?x^2"), std::string::npos) << StatusText();

  // A definition that uses a function defined with wildcards, itself written with a plain t.
  ASSERT_TRUE(Compute("v(?t)=9.8*?t", test::kComputeMenu, kMenuMakeWorkingStmt));
  test::PressKey(Qt::Key_Return);
  TypeText("s(t)=");
  test::PressKey(Qt::Key_J, Qt::ControlModifier);
  TypeText("v(u)");
  for (const char* slot : {"u", "0", "t"}) {
    test::PressKey(Qt::Key_Tab);
    TypeText(slot);
  }
  ASSERT_TRUE(Compute("s(3)", test::kComputeMenu, kMenuCalculate));
  EXPECT_EQ(StatementTexts().back(), "s(3)");
  EXPECT_NE(StatusText().find("f(?x) = ?x^2"), std::string::npos) << StatusText();

  // A wildcard on the left and the plain letter on the right: the argument never reaches it.
  ASSERT_TRUE(Compute("w(?t)=9.8*t", test::kComputeMenu, kMenuMakeWorkingStmt));
  ASSERT_TRUE(Compute("w(3)", test::kComputeMenu, kMenuCalculate));
  EXPECT_EQ(StatementTexts().back(), "w(3)");
  EXPECT_NE(StatusText().find("the right side must use the wildcard"), std::string::npos)
      << StatusText();

  ASSERT_TRUE(Compute("g(?x)=?x^2", test::kComputeMenu, kMenuMakeWorkingStmt));
  ASSERT_TRUE(Compute("g(3)", test::kComputeMenu, kMenuCalculate));
  EXPECT_EQ(StatementTexts().back(), "g(3)=9");
  EXPECT_TRUE(alerts_.empty()) << alerts_[0];
}

// Types text on a new row with each 'p' in it typed as π (Alt+P), selects the row whole and
// calculates it; fails when Calculate could not be chosen.
[[nodiscard]] ::testing::AssertionResult CalculateWithPi(const std::string& text) {
  test::PressKey(Qt::Key_Return);
  for (char c : text) {
    if (c == 'p') test::PressKey(Qt::Key_P, Qt::AltModifier);
    else TypeText(std::string(1, c).c_str());
  }
  test::SelectStatement();
  const bool chosen = ChooseMenu(test::kComputeMenu, kMenuCalculate);
  Pump();
  if (!chosen) return ::testing::AssertionFailure() << "Calculate not chosen after " << text;
  return ::testing::AssertionSuccess();
}

// f(?u) = tan(?u) at π/2 and g(?u) = 1/sin(?u) at π: the argument reaches the body as a number
// within rounding of its pole, so f(π/2) has no value, and neither has f(π/2) - f(π/2):
// Calculate never cancels it to 0. Away from the poles the same difference is 0.
TEST_F(FirstWeek, AUserFunctionAtAPoleOfItsBodyHasNoValue) {
  ASSERT_TRUE(Compute("f(?u)=tan(?u)", test::kComputeMenu, kMenuMakeWorkingStmt));
  ASSERT_TRUE(Compute("g(?u)=1/sin(?u)", test::kComputeMenu, kMenuMakeWorkingStmt));
  for (const char* text : {"f(p/2)", "f(p/2)-f(p/2)", "f(p/2)-f(p/2)+1", "g(p)-g(p)"}) {
    ASSERT_TRUE(CalculateWithPi(text));
    const std::string last = StatementTexts().back();
    EXPECT_EQ(last.substr(last.size() - 2), "=?") << last;
  }
  ASSERT_TRUE(CalculateWithPi("f(p/4)-f(p/4)+g(p/2)"));
  EXPECT_EQ(LastValue(), 1) << StatementTexts().back();
  EXPECT_TRUE(asked_.empty()) << ::testing::PrintToString(asked_);
  EXPECT_TRUE(alerts_.empty()) << alerts_[0];
}

// What follows ^ is typed into the exponent: [2,1;1,-1]^-1*[5;1] raises the matrix to a matrix,
// which has no value, and Calculate says why. With the exponent in parentheses the product
// solves the system 2x + y = 5, x - y = 1.
TEST_F(FirstWeek, AMatrixPowerWithNoValueSaysWhy) {
  TypeText("[2,1;1,-1]^-1*[5;1]");
  test::SelectStatement();
  ASSERT_TRUE(ChooseMenu(test::kComputeMenu, kMenuCalculate));
  EXPECT_EQ(StatementTexts().size(), 1u) << ::testing::PrintToString(StatementTexts());
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_NE(alerts_[0].find("whole number"), std::string::npos) << alerts_[0];

  ASSERT_TRUE(Compute("[2,1;1,-1]^(-1)*[5;1]", test::kComputeMenu, kMenuCalculate));
  EXPECT_EQ(StatementTexts().back(), "[2,1;1,-1]^(-1)*[5;1]=[2;1]");
  EXPECT_EQ(alerts_.size(), 1u);
  // A real exponent with a whole value is that number.
  ASSERT_TRUE(Compute("[1,1;0,1]^2.0", test::kComputeMenu, kMenuCalculate));
  EXPECT_EQ(StatementTexts().back(), "[1,1;0,1]^2.0=[1,2;0,1]");
}

// A macro given the whole row works on its statement, as Calculate does.
TEST_F(FirstWeek, SolveByFactoringTakesTheSelectedRowsStatement) {
  TypeText("x^2-5*x+6=0");
  test::SelectStatement();
  ASSERT_EQ(ParentOf(gCurDoc->selection.entries[0].obj), gCurDoc->root);  // the row itself
  ASSERT_TRUE(ChooseMenu(test::kComputeMenu, kMenuSolveByFactoring));
  EXPECT_TRUE(alerts_.empty()) << alerts_[0];
  const std::vector<std::string> texts = StatementTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "x=3"), texts.end())
      << ::testing::PrintToString(texts);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "x=2"), texts.end())
      << ::testing::PrintToString(texts);
}

// Σ has slots for its index and bounds only: it sums the factors written after it. A series
// that does not converge is refused with a message, never given a number.
TEST_F(FirstWeek, ADivergentSumToInfinityIsRefused) {
  ASSERT_TRUE(TypeSumToInfinity("*1/k"));
  test::SelectStatement();
  ASSERT_TRUE(ChooseMenu(test::kComputeMenu, kMenuCalculate));
  EXPECT_EQ(StatementTexts().size(), 1u) << ::testing::PrintToString(StatementTexts());
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_NE(alerts_[0].find("series to infinity"), std::string::npos) << alerts_[0];
}

// Types the text key by key into the front notebook. A key that edits the row drops the graph's
// image, and the idle passes draw the graph again before the next key comes (a key that only
// moves the caret, as ')' leaving its parentheses, edits nothing). Fails when the graph was not
// drawn again after an edit, or when no key made one.
[[nodiscard]] ::testing::AssertionResult TypeWithTheGraphRedrawn(const char* text, ObjHandle graph) {
  int redrawn = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    TypeText(std::string(1, *c).c_str());
    for (int k = 0; k < 60 && GetCachedPict(KeyOf(graph)) != nullptr; ++k) {
      Pump();
      QTest::qWait(5);
    }
    if (GetCachedPict(KeyOf(graph)) != nullptr) continue;
    if (!test::WaitForGraphImage(graph))
      return ::testing::AssertionFailure() << "the graph was not drawn again after '" << *c << "'";
    ++redrawn;
  }
  if (redrawn == 0) return ::testing::AssertionFailure() << "no key made the graph draw again";
  return ::testing::AssertionSuccess();
}

// A graph is drawn again after every key typed while it shows, in idle time between the keys;
// the row typed meanwhile holds exactly what was typed: its parentheses, its number texts and
// where the caret put each key.
TEST_F(FirstWeek, KeysTypedWhileAGraphIsDrawnLandAsTyped) {
  TypeText("v(?t)=9.8*?t");
  ASSERT_TRUE(Compute("y=v(t)", kGraphMenu, kMenuGraphCurve));
  const ObjHandle graph = LastRow();
  ASSERT_TRUE(IsGraph(graph));
  ASSERT_TRUE(test::WaitForGraphImage(graph));
  test::SelectStatement();
  test::PressKey(Qt::Key_Return);
  ASSERT_TRUE(TypeWithTheGraphRedrawn("(v(2+h)-v(2))/h+1.50*(2*h)", graph));
  // Each typed parenthesis is a node of its own (paren) and 1.50 is the number text typed; v is
  // applied to its arguments.
  EXPECT_EQ(StatementTexts().back(), "paren(v(paren(2+h))-v(paren(2)))/h+1.50*paren(2*h)");
  EXPECT_EQ(FailurePixels(graph), 0);
  EXPECT_TRUE(alerts_.empty()) << alerts_[0];
}

// The newcomer's path: v(?t) = 9.8 ?t and s(?t) = its integral from 0 to ?t, defined with
// wildcards; y = v(t) graphed; v and s at 3; the 2x2 system; Σ 1/k² to infinity; and the limit
// of the difference quotient of s at t = 2, which is v(2). The graph is drawn again in idle time
// while the later rows are typed.
TEST_F(FirstWeek, TheNewcomersPath) {
  TypeText("v(?t)=9.8*?t");
  test::PressKey(Qt::Key_Return);
  TypeText("s(?t)=");
  test::PressKey(Qt::Key_J, Qt::ControlModifier);
  TypeText("v(u)");
  for (const char* slot : {"u", "0", "?t"}) {
    test::PressKey(Qt::Key_Tab);
    TypeText(slot);
  }
  ASSERT_TRUE(Compute("y=v(t)", kGraphMenu, kMenuGraphCurve));
  const ObjHandle graph = LastRow();
  ASSERT_TRUE(IsGraph(graph));
  ASSERT_TRUE(test::WaitForGraphImage(graph));
  EXPECT_EQ(FailurePixels(graph), 0);
  test::SelectStatement();

  ASSERT_TRUE(Compute("v(3)", test::kComputeMenu, kMenuCalculate));
  EXPECT_NEAR(LastValue(), 29.4, 1e-9) << StatementTexts().back();
  ASSERT_TRUE(Compute("s(3)", test::kComputeMenu, kMenuCalculate));
  EXPECT_NEAR(LastValue(), 44.1, 1e-9) << StatementTexts().back();
  ASSERT_TRUE(Compute("[2,1;1,-1]^(-1)*[5;1]", test::kComputeMenu, kMenuCalculate));
  // The brackets typed stay nodes of their own until a full encode takes them out, which this
  // Calculate does only when the declarations have changed since the last one.
  EXPECT_THAT(StatementTexts().back(),
              ::testing::AnyOf("[2,1;1,-1]^(-1)*[5;1]=[2;1]",
                               "paren([2,1;1,-1])^paren(-1)*paren([5;1])=[2;1]"));

  test::PressKey(Qt::Key_Return);
  ASSERT_TRUE(TypeSumToInfinity("*1/k^2"));
  test::SelectStatement();
  ASSERT_TRUE(ChooseMenu(test::kComputeMenu, kMenuCalculate));
  EXPECT_NEAR(LastValue(), std::numbers::pi * std::numbers::pi / 6, 1e-8)
      << StatementTexts().back();

  // The quotient selected whole, the limit button takes it with h going to 0.
  test::PressKey(Qt::Key_Return);
  TypeText("(s(2+h)-s(2))/h");
  test::SelectStatement();
  ASSERT_TRUE(ChooseMenu(test::kEditMenu, kMenuSelectIn));
  test::PressPaletteButton(kLimitButton);
  test::SelectStatement();
  ASSERT_TRUE(ChooseMenu(test::kComputeMenu, kMenuCalculate));
  const std::string limit = StatementTexts().back();
  // The numeric limit shows only the digits its error leaves sure.
  EXPECT_EQ(limit, "lim(h,0,(s(2+h)-s(2))/h)=19.6");

  ASSERT_TRUE(test::WaitForGraphImage(graph));
  EXPECT_EQ(FailurePixels(graph), 0);
  EXPECT_TRUE(alerts_.empty()) << alerts_[0];
  // v, s, the variable of integration u and h: one question each.
  EXPECT_EQ(asked_.size(), 4u) << ::testing::PrintToString(asked_);
}

}  // namespace
}  // namespace zv
