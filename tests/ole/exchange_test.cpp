// Copy, Cut and Paste in the running program, chosen from the Edit menu with the mouse. Under
// the offscreen platform the clipboard is the program's own; on an X server (make test-x11) the
// clipboard is the system's, and xclip reads what the program wrote and writes what it pastes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "core/notebook_writer.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/table_record.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "ole/clip_data.h"
#include "ole/selection_copy.h"
#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "ports/pictures/picture_exchange.h"
#include "richtext/boxes.h"
#include "richtext/chars.h"
#include "richtext/comments.h"
#include "richtext/exprcode.h"
#include "richtext/paragraph.h"
#include "shell/app/app_context.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/desktop_tool.h"
#include "tests/support/program_driver.h"
#include "view/edit/router_state.h"
#include "view/edit/table_clipboard.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/table_layout.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::OnX11;
using test::Pump;
using test::RunTool;
using test::StatementTexts;
using test::TypeText;

constexpr int kFileMenu = 1, kEditMenu = 2, kNotebookMenu = 3, kComputeMenu = 4;
constexpr int kCopyButton = 2, kPasteButton = 3;

std::vector<ObjHandle> Statements() {
  std::vector<ObjHandle> statements;
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'A' || TypeOf(ChildAt(root, i)) == 'C')
      statements.push_back(ChildAt(root, i));
  return statements;
}

void SelectWhole(ObjHandle obj) {
  ClearSelection();
  Select_Nowin(obj, kRangeWhole);
}

std::string Held(const char* mime) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasFormat(mime)) return {};
  const QByteArray bytes = data->data(mime);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}


class Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    TheShellHost().messageBoxScript = [this](const char* text, unsigned) {
      alerts_.push_back(text);
      return static_cast<int>(IDOK);
    };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
  }
  std::vector<std::string> alerts_;
};

TEST_F(Exchange, ACopiedRowPastesIntoAnotherNotebookAsTheSameText) {
  TypeText("y=x^2+2*x");
  ObjHandle row = Statements()[0];
  SelectWhole(row);
  const std::string text = SelectionAsText();
  ChooseMenu(kEditMenu, kMenuCopy);
  EXPECT_EQ(Held(kNotebookTextMime), text);
  // Other programs get the row as a person reads it.
  const std::string plain = "y=x^2+2*x";
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), plain);
  if (OnX11()) {
    EXPECT_EQ(RunTool("xclip", {"-o", "-selection", "clipboard", "-t", "text/plain"}).toStdString(),
              plain);
    EXPECT_EQ(
        RunTool("xclip", {"-o", "-selection", "clipboard", "-t", kNotebookTextMime}).toStdString(),
        text);
  }

  ChooseMenu(kFileMenu, kMenuNewNotebook);
  ASSERT_EQ(NotebookWindowCount(), 2);
  // A new notebook holds one empty statement; the row goes after it.
  ASSERT_EQ(StatementTexts(), std::vector<std::string>{"?"});
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=x^2+2*x"}));
  SelectWhole(Statements()[1]);
  EXPECT_EQ(SelectionAsText(), text);
  EXPECT_TRUE(alerts_.empty());
}

// Two rows copied: other programs read them as they are typed, one a line; the program's own type
// keeps the rows' records.
TEST_F(Exchange, CopiedRowsReachOtherProgramsAsLinearText) {
  TypeText("y=x^2+2*x");
  QTest::keyClick(test::NotebookClient(), Qt::Key_Return);
  Pump();
  TypeText("z=sin(1)");
  const std::vector<ObjHandle> rows = Statements();
  ASSERT_EQ(rows.size(), 2u);
  SelectWhole(rows[0]);
  Select_Nowin(rows[1], kRangeWhole);
  const std::string text = SelectionAsText();
  ChooseMenu(kEditMenu, kMenuCopy);
  EXPECT_EQ(Held(kNotebookTextMime), text);
  EXPECT_NE(text.find("~A"), std::string::npos) << text;
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "y=x^2+2*x\nz=sin(1)");
  if (OnX11()) {
    EXPECT_EQ(RunTool("xclip", {"-o", "-selection", "clipboard", "-t", "text/plain"}).toStdString(),
              "y=x^2+2*x\nz=sin(1)");
  }
  EXPECT_TRUE(alerts_.empty());
}

// Rows that are not statements reach other programs as a person reads them too: a comment as its
// text, a table as its values, one point a line.
TEST_F(Exchange, CopiedCommentsAndTablesReachOtherProgramsAsTheirText) {
  TypeText("y=2");
  const double values[] = {1.5, 2.25};
  ObjHandle table = NewRealTable(0, 1, 2, values);
  InsertPropAfter(table, Statements()[0]);
  View().ResizeAll(gCurDoc);
  Pump();
  ObjHandle comment = kNoObj;
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root) && !comment; ++i)
    if (TypeOf(ChildAt(gCurDoc->root, i)) == 'Q') comment = ChildAt(gCurDoc->root, i);
  ASSERT_NE(comment, kNoObj);
  SelectWhole(comment);
  Select_Nowin(table, kRangeWhole);
  const std::string text = SelectionAsText();
  ChooseMenu(kEditMenu, kMenuCopy);
  EXPECT_EQ(Held(kNotebookTextMime), text);
  const std::string plain = "Declarations\n1.5\n2.25";
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), plain);
  if (OnX11()) {
    EXPECT_EQ(RunTool("xclip", {"-o", "-selection", "clipboard", "-t", "text/plain"}).toStdString(),
              plain);
  }
  EXPECT_TRUE(alerts_.empty());
}

// The last statement's expression selected whole, from the caret in it.
void SelectLastExpression() {
  const std::vector<ObjHandle> rows = Statements();
  const ObjHandle expression = ChildAt(rows.back(), 0);
  for (int k = 0; k < 8 && gCurDoc->selection.entries[0].obj != expression; ++k)
    ChooseMenu(kEditMenu, kMenuSelectOut);
}

// A result a person makes and copies: the keys and buttons that make the statement, the command
// that computes it, and the text other programs then read.
struct CopiedResult {
  const char* what;
  std::function<void()> make;
  int command;
  const char* plain;
};

// Copied results reach other programs as a person would type them: symbols in Unicode, limits,
// integrals, sums and derivatives with their scripts, a matrix in brackets, a root with its sign.
// The program's own type keeps the notebook text that pastes back the same rows.
TEST_F(Exchange, CopiedResultsReachOtherProgramsAsAPersonWouldTypeThem) {
  const CopiedResult results[] = {
      {"limit",
       [] {
         TypeText("1/t");
         SelectLastExpression();
         test::PressPaletteButton(0x480E);
         test::PressPaletteButton(0x12A5);
       },
       kMenuCalculate, "lim_(t\u2192\u221E) 1/t=0"},
      {"definite integral",
       [] {
         TypeText("x^2");
         SelectLastExpression();
         test::PressKey(Qt::Key_J, Qt::ControlModifier);
         test::PressKey(Qt::Key_Tab);
         TypeText("1");
         test::PressKey(Qt::Key_Tab);
         TypeText("0");
       },
       kMenuSimplify, "\u222B_0^1 x^2 dx=1/3"},
      {"sum", [] { TypeText("Summation(k):(1):(4)*k^2"); }, kMenuCalculate,
       "\u2211_(k=1)^4 k^2=30"},
      {"derivative",
       [] {
         test::PressPaletteButton(0x4814);
         TypeText("x^3+x");
         test::PressKey(Qt::Key_Tab);
         TypeText("x");
       },
       kMenuSimplify, "d/dx(x^3+x)=3*x^2+1"},
      {"matrix", [] { TypeText("[1,2;3,4]^-1"); }, kMenuCalculate,
       "[1,2;3,4]^(-1)=[-2,1;1.5,-0.5]"},
      {"roots", [] { TypeText("sqrt(8)+root(x+1):(3)"); }, kMenuSimplify,
       "\u221A8+root(x+1, 3)=root(x+1, 3)+2*\u221A2"},
  };
  for (const CopiedResult& result : results) {
    SCOPED_TRACE(result.what);
    ChooseMenu(kFileMenu, kMenuNewNotebook);
    result.make();
    test::SelectStatement();
    ChooseMenu(kComputeMenu, result.command);
    const std::vector<ObjHandle> rows = Statements();
    SelectWhole(rows.back());
    const std::string text = SelectionAsText();
    ChooseMenu(kEditMenu, kMenuCopy);
    EXPECT_EQ(Held(kNotebookTextMime), text);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), result.plain);
    if (OnX11()) {
      EXPECT_EQ(
          RunTool("xclip", {"-o", "-selection", "clipboard", "-t", "text/plain"}).toStdString(),
          result.plain);
      EXPECT_EQ(
          RunTool("xclip", {"-o", "-selection", "clipboard", "-t", kNotebookTextMime}).toStdString(),
          text);
    }
    // Pasted back, the program's own type makes the same row.
    const std::vector<std::string> before = StatementTexts();
    ChooseMenu(kEditMenu, kMenuPaste);
    const std::vector<std::string> after = StatementTexts();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back(), before.back());
  }
  EXPECT_TRUE(alerts_.empty()) << ::testing::PrintToString(alerts_);
}

TEST_F(Exchange, ACopiedConclusionKeepsItsSourceOnlyWhenTheSourceIsCopied) {
  TypeText("y=x+x");
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  ChooseMenu(kComputeMenu, kMenuSimplify);
  ASSERT_EQ(StatementTexts(), (std::vector<std::string>{"y=x+x", "y=2*x"}));
  const ObjHandle assumption = Statements()[0];

  // The assumption's row with the block indented under it: the pasted conclusion depends on the
  // pasted assumption, one level below it as before.
  SelectWhole(assumption);
  ChooseMenu(kEditMenu, kMenuCopy);
  ChooseMenu(kFileMenu, kMenuNewNotebook);
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=x+x", "y=2*x"}));
  EXPECT_EQ(TypeOf(Statements()[2]), 'C');
  EXPECT_TRUE(DependsOn(Statements()[2], Statements()[1]));
  EXPECT_EQ(Hdr(Statements()[2]).outlineLevel, Hdr(Statements()[1]).outlineLevel + 1);

  // The conclusion alone arrives as an assumption.
  SelectWhole(Statements()[2]);
  ChooseMenu(kEditMenu, kMenuCopy);
  ChooseMenu(kFileMenu, kMenuNewNotebook);
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=2*x"}));
  EXPECT_EQ(TypeOf(Statements()[1]), 'A');
}

TEST_F(Exchange, CutIsOneUndoStepAndPasteAnother) {
  TypeText("y=x^2+2*x");
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  ChooseMenu(kEditMenu, kMenuCut);
  ASSERT_EQ(StatementTexts(), std::vector<std::string>{"y=?"});
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "x^2+2*x");
  ChooseMenu(kEditMenu, kMenuUndo);
  ASSERT_EQ(StatementTexts(), std::vector<std::string>{"y=x^2+2*x"});

  // Pasted into the selected slot; Undo takes the paste back whole.
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  ChooseMenu(kEditMenu, kMenuCut);
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=x^2+2*x"});
  ChooseMenu(kEditMenu, kMenuUndo);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=?"});
  EXPECT_TRUE(alerts_.empty());
}

// Puts plain text on the clipboard as another program does.
void OfferPlainText(const char* text) {
  if (OnX11()) {
    RunTool("xclip", {"-i", "-selection", "clipboard"}, text);
    // The program learns of the new owner from the X server a moment later.
    const QString offered = QString::fromUtf8(text);
    for (int k = 0; k < 200 && QGuiApplication::clipboard()->text() != offered; ++k) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QTest::qWait(5);
    }
    Pump();
  } else {
    QGuiApplication::clipboard()->setText(text);
  }
}

// Puts bytes on the clipboard under one type alone, as another program does.
void OfferData(const char* mime, const QByteArray& bytes) {
  if (OnX11()) {
    RunTool("xclip", {"-i", "-selection", "clipboard", "-t", mime}, bytes);
    for (int k = 0; k < 200; ++k) {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      if (data != nullptr && data->hasFormat(mime) && !data->hasText()) break;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QTest::qWait(5);
    }
    Pump();
  } else {
    auto* data = new QMimeData;
    data->setData(mime, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
  }
}

TEST_F(Exchange, PlainTextPastesAsAFormulaOrAMatrix) {
  TypeText("y=2");
  ObjHandle right = ChildAt(ChildAt(Statements()[0], 0), 1);
  OfferPlainText("a+b^2");
  SelectWhole(right);
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=a+b^2"});

  OfferPlainText("1 2 3\n4 5 6\n");
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  ChooseMenu(kEditMenu, kMenuPaste);
  ObjHandle matrix = ChildAt(ChildAt(Statements()[0], 0), 1);
  ASSERT_EQ(TypeOf(matrix), 'm') << StatementTexts()[0];
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);

  // One number into a selected cell replaces that cell.
  OfferPlainText("7");
  SelectWhole(ChildAt(matrix, 4));
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=[1,2,3;4,7,6]"});
  EXPECT_TRUE(alerts_.empty());
}

// A declaration row selected whole holds no formula to type into: what is pasted or typed over it
// goes whole into a new statement after it, a template's slots and all.
TEST_F(Exchange, PasteAndTypingOverADeclarationStartANewStatement) {
  ChooseMenu(kNotebookMenu, kMenuNameDeclaration);
  TypeText("w");
  // The declaration's record, found again after each Undo puts back a copy of it.
  const auto selectDeclaration = [] {
    ObjHandle declaration = kNoObj;
    for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
      if (TypeOf(ChildAt(gCurDoc->root, i)) == 'V') declaration = ChildAt(gCurDoc->root, i);
    ASSERT_NE(declaration, kNoObj);
    SelectWhole(declaration);
  };
  const std::vector<std::string> before = StatementTexts();
  const struct {
    const char* pasted;
    const char* row;
  } pastes[] = {{"x^2+1", "x^2+1"},
                {"Integral(x^2*d*x):(0):(1)", "integral(x^2*d*x,0,1)"},
                {"Limit(x):(0):(1/x)", "lim(x,0,1/x)"}};
  for (const auto& paste : pastes) {
    SCOPED_TRACE(paste.pasted);
    selectDeclaration();
    OfferPlainText(paste.pasted);
    ChooseMenu(kEditMenu, kMenuPaste);
    const std::vector<std::string> texts = StatementTexts();
    ASSERT_EQ(texts.size(), before.size() + 1) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[before.size()], paste.row);
    // Undo takes the new row away again.
    ChooseMenu(kEditMenu, kMenuUndo);
    EXPECT_EQ(StatementTexts(), before);
  }
  selectDeclaration();
  TypeText("a+b");
  const std::vector<std::string> texts = StatementTexts();
  ASSERT_EQ(texts.size(), before.size() + 1) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[before.size()], "a+b");
  EXPECT_TRUE(alerts_.empty()) << ::testing::PrintToString(alerts_);
}

// A notebook locked and opened by someone without its password: nothing is copied out of it and
// nothing pasted into it; each command says so and leaves notebook and clipboard as they were.
TEST_F(Exchange, ALockedNotebookRefusesCutCopyAndPaste) {
  TypeText("y=x^2+2*x");
  OfferPlainText("a+b");
  gCurDoc->lockKey = 0x12345;
  gCurDoc->locked = 1;
  for (const int item : {kMenuCut, kMenuCopy, kMenuCopyAsPicture, kMenuPaste}) {
    SCOPED_TRACE(item);
    alerts_.clear();
    SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
    ChooseMenu(kEditMenu, item);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_NE(alerts_[0].find("locked and encrypted"), std::string::npos);
    EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=x^2+2*x"});
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "a+b");
  }
}

TEST_F(Exchange, APasteThatFailsChangesNothing) {
  TypeText("y=2");
  const std::string before = StatementTexts()[0];
  // Brackets nested deeper than the reader takes.
  OfferPlainText(std::string(1000, '(').c_str());
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{before});
  // The program's own text with a settings record before the fault: the notebook's font sizes
  // stay as they were.
  const std::vector<int32_t> sizes(gCurSettings->mathFontSizes, gCurSettings->mathFontSizes + 3);
  OfferData(kNotebookTextMime, QByteArray("~f? 3 4 10\n") + QByteArray(1000, '('));
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(alerts_.size(), 2u);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{before});
  EXPECT_EQ(std::vector<int32_t>(gCurSettings->mathFontSizes, gCurSettings->mathFontSizes + 3),
            sizes);
  // Typed keys that make new rows before the fault: the rows go again.
  OfferData(kNotebookTextMime, QByteArray(",;\b;\b;\xff"));
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(alerts_.size(), 3u);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{before});
}

// A sum of `terms` x's, as another program would offer it.
std::string SumOfXs(int terms) {
  std::string sum = "x";
  for (int k = 1; k < terms; ++k) sum += "+x";
  return sum;
}

// Text longer than a notebook takes in one paste, or holding a sum longer than an expression
// holds (a megabyte of x+x+..., the most terms the longest paste can hold), is refused with a
// message before any of it is read, and the notebook stays as it was; a sum of 20,000 terms pastes.
TEST_F(Exchange, APasteTooLongForANotebookIsRefusedBeforeItIsRead) {
  TypeText("y=2");
  const std::string before = test::NotebookText();
  struct Case {
    int terms;
    const char* message;
  };
  const Case refused[] = {{600000, "longer than one megabyte"},  // 1.2 megabytes
                          {524288, "more than 32,000 terms"},    // just under a megabyte
                          {32001, "more than 32,000 terms"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.terms);
    alerts_.clear();
    OfferPlainText(SumOfXs(c.terms).c_str());
    SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
    test::PressKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_NE(alerts_[0].find(c.message), std::string::npos) << alerts_[0];
    EXPECT_EQ(test::NotebookText(), before);
  }

  alerts_.clear();
  const std::string sum = SumOfXs(20000);
  OfferPlainText(sum.c_str());
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_TRUE(alerts_.empty());
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=" + sum});
}

// The clock while a long paste runs: every look at it comes 50 ms after the one before, so that
// the paste is soon long enough for the interrupt poll to look for Escape; once the paste types
// its text, Escape goes down the next time the program lets Qt run, as a person's key would.
// Every text the status line shows meanwhile is kept.
win::DWORD gPasteTicks = 0;
bool gEscapeArmed = false;
std::vector<std::string> gStatusSeen;
win::DWORD PasteTicks() {
  gPasteTicks += 50;
  if (!gEscapeArmed && Router().readingNotebook) {
    gEscapeArmed = true;
    QTimer::singleShot(0, [] { QTest::keyPress(test::NotebookClient(), Qt::Key_Escape); });
  }
  if (gStatusSeen.empty() || gStatusSeen.back() != StatusText()) gStatusSeen.push_back(StatusText());
  return gPasteTicks;
}

// Presses Ctrl+V under the test's clock, Escape going down once the paste reads when `escape`,
// and lets the program run until `done` says the paste is over; then lets Escape go.
void PasteWithTheTestsClock(bool escape, const std::function<bool()>& done) {
  gPasteTicks = win::GetTickCount();
  gEscapeArmed = !escape;
  gStatusSeen.clear();
  win::SetTickClock(PasteTicks);
  test::PressKey(Qt::Key_V, Qt::ControlModifier);
  for (int round = 0; round < 50 && !done(); ++round) Pump();
  win::SetTickClock(nullptr);
  if (escape) QTest::keyRelease(test::NotebookClient(), Qt::Key_Escape);
  Pump();
}

// `groups` bracketed sums of `terms` x's each, added together.
std::string GroupedSums(int groups, int terms) {
  const std::string group = "(" + SumOfXs(terms) + ")";
  std::string text = group;
  for (int k = 1; k < groups; ++k) text += "+" + group;
  return text;
}

// Escape pressed during a long paste stops it: the user is told, and the notebook, its undo
// history and its settings are as they were before the paste.
TEST_F(Exchange, EscapeStopsALongPasteAndLeavesTheNotebookAsItWas) {
  TypeText("y=2");
  // Escape pressed an odd number of times before (once more here if need be), as a person leaves
  // an edit with it: the key's state as of the last message handled then reads toggled.
  if ((win::GetKeyState(win::VK_ESCAPE) & 1) == 0) test::PressKey(Qt::Key_Escape);
  const std::string before = test::NotebookText();
  const int undoDepth = UndoDepth();
  OfferPlainText(GroupedSums(40, 1000).c_str());
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  PasteWithTheTestsClock(true, [this] { return !alerts_.empty(); });
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].find("Canceled by User Interrupt"), 0u) << alerts_[0];
  // The Escape that stopped the paste did nothing else (it made no new row).
  EXPECT_EQ(test::NotebookText(), before);
  EXPECT_EQ(UndoDepth(), undoDepth);
}

// A paste that takes long enough for the wait cursor says on the status line how much of its text
// it has read; done, the status line says again what it said before.
TEST_F(Exchange, ALongPasteSaysHowFarItHasCome) {
  TypeText("y=2");
  const std::string sum = GroupedSums(10, 1000);  // 20 kilobytes
  OfferPlainText(sum.c_str());
  SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
  const std::string status = StatusText();
  PasteWithTheTestsClock(false, [&] { return StatementTexts()[0] != "y=2"; });
  EXPECT_TRUE(alerts_.empty());
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=" + sum});
  std::vector<int> percents;
  for (const std::string& seen : gStatusSeen)
    if (seen.rfind("Pasting: ", 0) == 0) percents.push_back(std::stoi(seen.substr(9)));
  ASSERT_GE(percents.size(), 2u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_GT(percents.back(), 50);
  EXPECT_EQ(StatusText(), status);
}

// How deep an expression nests.
int Depth(ObjHandle obj) {
  int depth = 0;
  for (; obj != kNoObj && ChildCount(obj) > 0; obj = ChildAt(obj, ChildCount(obj) - 1)) ++depth;
  return depth;
}

// A pasted expression nested deeper than a save can write: the paste is refused as a whole, so
// that the notebook never holds what it cannot save. Just under the limit it pastes and saves.
TEST_F(Exchange, APasteTooDeepToSaveIsRefused) {
  TypeText("y=2");
  for (const int depth : {4100, 3900}) {
    SCOPED_TRACE(depth);
    alerts_.clear();
    OfferPlainText(("x" + std::string(static_cast<size_t>(depth), '!')).c_str());
    SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
    ChooseMenu(kEditMenu, kMenuPaste);
    EXPECT_EQ(RunGuarded([] { TryWritingNotebookBody(*gCurDoc); }), 0);
    ClearFailing();
    const ObjHandle right = ChildAt(ChildAt(Statements()[0], 0), 1);
    if (depth > 4000) {
      EXPECT_EQ(alerts_.size(), 1u);
      EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=2"});
    } else {
      EXPECT_TRUE(alerts_.empty());
      EXPECT_GE(Depth(right), depth);
    }
  }
}

// A refusal names the limit the paste passed, in a paste's own words: lines of text that typing
// runs together into one expression nested deeper than a save writes (each line's relation nests
// the lines before it), and brackets nested deeper than the reader reads. Under both limits the
// text pastes.
TEST_F(Exchange, APasteRefusalNamesTheLimitItPassed) {
  TypeText("y=2");
  const auto lines = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "x+" + std::to_string(1000 + i) + "*y-z=w+q\n";
    return text;
  };
  const auto brackets = [](int depth) {
    return std::string(static_cast<size_t>(depth), '(') + "x" +
           std::string(static_cast<size_t>(depth), ')');
  };
  const struct {
    const char* what;
    std::string text;
    const char* refusal;  // null when the text pastes
  } cases[] = {
      {"4,100 lines", lines(4100),
       "Sorry, this cannot be pasted: it is more than 4,000 lines run together into one expression "
       "nested more than 4,000 levels deep, deeper than Zorvanta can save.  Paste fewer lines at "
       "a time."},
      {"3,900 lines", lines(3900), nullptr},
      {"brackets 401 deep", brackets(401),
       "Sorry, this cannot be pasted: its brackets are nested more than 400 levels deep, more "
       "than Zorvanta reads in one paste."},
      {"brackets 400 deep", brackets(400), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    alerts_.clear();
    OfferPlainText(c.text.c_str());
    SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 1));
    ChooseMenu(kEditMenu, kMenuPaste);
    if (c.refusal != nullptr) {
      ASSERT_EQ(alerts_.size(), 1u);
      EXPECT_EQ(alerts_[0], std::string(c.refusal) + "\n");
      EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=2"});
    } else {
      EXPECT_TRUE(alerts_.empty()) << alerts_[0];
      EXPECT_NE(StatementTexts()[0], "y=2");
      ChooseMenu(kEditMenu, kMenuUndo);
      ASSERT_EQ(StatementTexts(), std::vector<std::string>{"y=2"});
    }
  }
}

// The table of the front notebook.
ObjHandle TheTable() {
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'N') return ChildAt(root, i);
  return kNoObj;
}

std::vector<double> TableValues() {
  const ObjHandle table = TheTable();
  const double* cells = TableCells(table);
  return std::vector<double>(cells, cells + TableCount(table));
}

// Presses the table's button and lets go over it, as the button's tracking loop runs.
void PressTableButton(int button) {
  const ObjHandle table = TheTable();
  GetAbsBox(table);
  const Zone box = Layout().drawBox;
  const Zone face = TableButtonBox(table, button);
  const NotebookWidget* widget = FrontNotebookWidget();
  const QPoint at((face.left + face.right) / 2 + box.left + widget->originX,
                  (face.top + face.bottom) / 2 + box.top + widget->originY);
  QWidget* client = test::NotebookClient();
  QTimer::singleShot(50, [client, at] { QTest::mouseRelease(client, Qt::LeftButton, {}, at); });
  QTest::mousePress(client, Qt::LeftButton, {}, at);
  Pump();
}

// The Copy button gives other programs the values as lines of text (infinity as the degree
// sign); the Paste button reads lines of text from them, as one undoable step, and a text it
// cannot take is shown and changes nothing.
TEST_F(Exchange, ATablesButtonsCopyAndPasteItsValues) {
  TypeText("y=2");
  const double values[] = {1.5, std::nan(""), HUGE_VAL};
  ObjHandle table = NewRealTable(0, 1, 3, values);
  TableOf(table).flags |= kTableExpanded;
  InsertPropAfter(table, Statements()[0]);
  View().ResizeAll(gCurDoc);
  Pump();

  PressTableButton(kCopyButton);
  const std::string copied = "1.5\n?\n\u00b0\n";
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copied);
  if (OnX11()) {
    EXPECT_EQ(RunTool("xclip", {"-o", "-selection", "clipboard"}).toStdString(), copied);
  }

  // Two columns: the first gives the domain.
  OfferPlainText("0\t5\n0.5\t6\n1\t7\n");
  PressTableButton(kPasteButton);
  EXPECT_EQ(TableValues(), (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(TableOf(TheTable()).start, 0);
  EXPECT_EQ(TableOf(TheTable()).increment, 0.5);
  ChooseMenu(kEditMenu, kMenuUndo);
  ASSERT_EQ(TableValues().size(), 3u);
  EXPECT_EQ(TableValues()[0], 1.5);
  EXPECT_TRUE(std::isnan(TableValues()[1]));
  EXPECT_TRUE(alerts_.empty());

  // Lines of different lengths.
  OfferPlainText("1 2\n3 4\n5\n");
  PressTableButton(kPasteButton);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_NE(alerts_[0].find("different numbers of values"), std::string::npos);
  ASSERT_EQ(TableValues().size(), 3u);
  EXPECT_EQ(TableValues()[0], 1.5);
  EXPECT_EQ(TableOf(TheTable()).increment, 1);
}

TEST_F(Exchange, CopyAsPictureOffersSvgAndPng) {
  TypeText("y=x^2+2*x");
  SelectWhole(ChildAt(Statements()[0], 0));
  ChooseMenu(kEditMenu, kMenuCopyAsPicture);
  const std::string png =
      OnX11() ? RunTool("xclip", {"-o", "-selection", "clipboard", "-t", "image/png"}).toStdString()
              : Held("image/png");
  QImage image;
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                 static_cast<int>(png.size()), "PNG"));
  EXPECT_GT(image.width(), 20);
  EXPECT_GT(image.height(), 5);
  // Some pixels are ink.
  bool ink = false;
  for (int y = 0; y < image.height() && !ink; ++y)
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
  EXPECT_TRUE(ink);
  const std::string svg = Held("image/svg+xml");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_TRUE(alerts_.empty());
  // The picture carries the formula typeset: y, a space, =, ..., x squared as a script.
  const std::string code = ExprcodeFromSvg(svg);
  ASSERT_FALSE(code.empty());
  NodeOwner formula(FindExprCode(code.data(), code.size()));
  ASSERT_NE(formula, nullptr);
  ASSERT_GE(formula->childCount, 5);
  ASSERT_TRUE(formula->child(0)->isWord());
  EXPECT_EQ(static_cast<const eWord*>(formula->child(0))->text(), "y");
  EXPECT_EQ(static_cast<const eWord*>(formula->child(2))->text(), "=");
  ASSERT_TRUE(formula->child(4)->isBox());
  EXPECT_EQ(static_cast<const eBox*>(formula->child(4))->kindCode(), 0x5003);
}

// The comments of the front notebook that are shown (a new notebook's folded declarations
// comment is not one of them).
std::vector<ObjHandle> ShownComments() {
  std::vector<ObjHandle> comments;
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'Q' && (Hdr(ChildAt(root, i)).flags & kObjCollapsed) == 0)
      comments.push_back(ChildAt(root, i));
  return comments;
}

// Checks a typeset y = x^2 + 2x: y, a space, =, a space, x squared as a script box.
void ExpectTypesetEquation(const eExpr& formula) {
  ASSERT_GE(formula.childCount, 5);
  ASSERT_TRUE(formula.child(0)->isWord());
  EXPECT_EQ(static_cast<const eWord*>(formula.child(0))->text(), "y");
  ASSERT_TRUE(formula.child(2)->isWord());
  EXPECT_EQ(static_cast<const eWord*>(formula.child(2))->text(), "=");
  ASSERT_TRUE(formula.child(4)->isBox());
  EXPECT_EQ(static_cast<const eBox*>(formula.child(4))->kindCode(), 0x5003);
}

// Copy for the equation editor offers the selected formula typeset, as exprcode under plain
// text only; another notebook's Paste makes a comment of it. What has no typeset form, or more
// than one selected part, is refused with its alert and leaves the clipboard alone.
TEST_F(Exchange, CopyForTheEquationEditorOffersTheTypesetFormula) {
  TypeText("y=x^2+2*x");
  struct Refusal {
    const char* why;
    std::function<void()> select;
    const char* alert;
  };
  const Refusal refusals[] = {
      {"a whole statement", [] { SelectWhole(Statements()[0]); }, "cannot convert"},
      {"two parts",
       [] {
         SelectWhole(ChildAt(ChildAt(Statements()[0], 0), 0));
         Select_Nowin(ChildAt(ChildAt(Statements()[0], 0), 1), kRangeWhole);
       },
       "multiple selection"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.why);
    OfferPlainText("a+b");
    alerts_.clear();
    refusal.select();
    ChooseMenu(kEditMenu, kMenuCopyAsExprcode);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_NE(alerts_[0].find(refusal.alert), std::string::npos) << alerts_[0];
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "a+b");
  }

  alerts_.clear();
  SelectWhole(ChildAt(Statements()[0], 0));
  ChooseMenu(kEditMenu, kMenuCopyAsExprcode);
  const std::string text =
      OnX11() ? RunTool("xclip", {"-o", "-selection", "clipboard", "-t", "text/plain"}).toStdString()
              : QGuiApplication::clipboard()->text().toStdString();
  EXPECT_TRUE(text.starts_with("]|Expr|[")) << text;
  EXPECT_TRUE(Held(kExprCodeMime).empty());
  EXPECT_TRUE(Held(kNotebookTextMime).empty());
  NodeOwner formula(FindExprCode(text.data(), text.size()));
  ASSERT_NE(formula, nullptr);
  ExpectTypesetEquation(*formula);

  ChooseMenu(kFileMenu, kMenuNewNotebook);
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(ShownComments().size(), 1u);
  ExpectTypesetEquation(CommentParagraphOf(ShownComments()[0]));
  EXPECT_TRUE(alerts_.empty());
}

// The dark pixels the front notebook window shows inside obj's box.
int InkInBox(ObjHandle obj) {
  NotebookWidget* widget = FrontNotebookWidget();
  const win::HWND window = widget->pane()->window();
  win::UpdateWindow(window);
  const QImage& shown = window->store->image;
  GetAbsBox(obj);
  const Zone box = Layout().drawBox;
  int ink = 0;
  for (int y = box.top + widget->originY; y < box.bottom + widget->originY; ++y)
    for (int x = box.left + widget->originX; x < box.right + widget->originX; ++x)
      if (shown.valid(x, y) && qGray(shown.pixel(x, y)) < 128) ++ink;
  return ink;
}

// A picture alone on the clipboard (another program's PNG) pastes as a new comment holding it,
// after the selected row and shown in the window; Undo takes the comment away. A picture of a
// formula copied by the program comes back as that formula, typeset.
TEST_F(Exchange, APictureOnTheClipboardPastesAsAComment) {
  TypeText("y=x^2+2*x");
  QImage drawn(40, 20, QImage::Format_RGB32);
  drawn.fill(Qt::white);
  for (int y = 5; y < 15; ++y)
    for (int x = 10; x < 30; ++x) drawn.setPixel(x, y, qRgb(0, 0, 0));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(drawn.save(&buffer, "PNG"));
  OfferData("image/png", png);
  SelectWhole(Statements()[0]);
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(ShownComments().size(), 1u);
  const ObjHandle comment = ShownComments()[0];
  EXPECT_EQ(IndexInParent(comment), IndexInParent(Statements()[0]) + 1);
  const eParagraph& paragraph = CommentParagraphOf(comment);
  ASSERT_EQ(paragraph.childCount, 1);
  EXPECT_TRUE(paragraph.child(0)->isPicture());
  EXPECT_GE(InkInBox(comment), 150);
  ChooseMenu(kEditMenu, kMenuUndo);
  EXPECT_TRUE(ShownComments().empty());
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=x^2+2*x"});

  SelectWhole(ChildAt(Statements()[0], 0));
  ChooseMenu(kEditMenu, kMenuCopyAsPicture);
  ChooseMenu(kFileMenu, kMenuNewNotebook);
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(ShownComments().size(), 1u);
  ExpectTypesetEquation(CommentParagraphOf(ShownComments()[0]));
  EXPECT_TRUE(alerts_.empty());
}

std::vector<ObjHandle> Tables() {
  std::vector<ObjHandle> tables;
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'N') tables.push_back(ChildAt(root, i));
  return tables;
}

// A table's values copied with its Copy button paste into a notebook as a new table after the
// selection, with the same values (one undo step); the table type with three columns on the
// clipboard makes a complex table; numbers in rows as plain text still paste as a matrix.
TEST_F(Exchange, ATableCopiedFromATableViewPastesAsATable) {
  TypeText("y=2");
  const double values[] = {1.5, 2.5, 4};
  ObjHandle table = NewRealTable(0, 0.5, 3, values);
  TableOf(table).flags |= kTableExpanded;
  InsertPropAfter(table, Statements()[0]);
  View().ResizeAll(gCurDoc);
  Pump();
  PressTableButton(kCopyButton);
  const std::string copied = "1.5\r\n2.5\r\n4\r\n";
  EXPECT_EQ(Held(kTableDataMime), copied);
  if (OnX11()) {
    EXPECT_EQ(
        RunTool("xclip", {"-o", "-selection", "clipboard", "-t", kTableDataMime}).toStdString(),
        copied);
  }

  SelectWhole(Statements()[0]);
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(Tables().size(), 2u);
  const ObjHandle pasted = Tables()[0];
  EXPECT_NE(pasted, table);
  EXPECT_EQ(IndexInParent(pasted), IndexInParent(Statements()[0]) + 1);
  ASSERT_EQ(TableCount(pasted), 3);
  EXPECT_EQ(std::vector<double>(TableCells(pasted), TableCells(pasted) + 3),
            (std::vector<double>{1.5, 2.5, 4}));
  EXPECT_FALSE(IsComplexTable(pasted));
  EXPECT_EQ(CurrentSelection()->entries[0].obj, ChildAt(pasted, 0));
  ChooseMenu(kEditMenu, kMenuUndo);
  EXPECT_EQ(Tables().size(), 1u);

  // Three columns: the domain, the real and the imaginary parts.
  OfferData(kTableDataMime, "0\t1\t2\n1\t3\t4\n");
  SelectWhole(Statements()[0]);
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(Tables().size(), 2u);
  EXPECT_TRUE(IsComplexTable(Tables()[0]));
  EXPECT_EQ(std::vector<double>(TableCells(Tables()[0]), TableCells(Tables()[0]) + 4),
            (std::vector<double>{1, 2, 3, 4}));
  EXPECT_TRUE(alerts_.empty());

  // Too many columns even for a complex table: said, and nothing changes.
  OfferData(kTableDataMime, "1\t2\t3\t4\n");
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_NE(alerts_[0].find("too many columns"), std::string::npos) << alerts_[0];
  EXPECT_EQ(Tables().size(), 2u);
}

}  // namespace
}  // namespace zv
