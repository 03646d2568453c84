// File > New Notebook with the template the build puts beside the program (NewNote.zvn), with
// real Qt events: the declarations stand under folded topic comments and show the meanings they
// behave as; what a new user types first (exp, e, ln, trigonometry, t, g) asks nothing and
// computes; a limit Calculate cannot evaluate says why; a damaged template gives the built-in
// declarations and says why. ZV_SCREENSHOT_DIR names a folder to write the window's picture into
// (docs/new_notebook.png).
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "core/child_ops.h"
#include "core/comment_record.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/streams.h"
#include "numeric/builtin_ids.h"
#include "platform/sys/paths.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/app_context.h"
#include "shell/app/application.h"
#include "shell/app/idle_work.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_closing.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_script.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "tests/support/question_watch.h"
#include "view/layout/sentence.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::QuestionWatch;
using test::StatementTexts;
using test::TypeText;

// The text a comment record writes (its words stand in it as typed).
std::string CommentRecordText(ObjHandle comment) {
  oOMemoryStream out(512);
  WriteCommentRecord(out, comment);
  return out.text();
}

// What the Behaviour pop-up of a declaration shows.
std::string BehaviourText(ObjHandle decl) {
  char text[256];
  PopupChoiceText(Decl(decl).behaviour, text, sizeof text);
  return text;
}

// The declaration of a name in the front notebook's root, or none.
ObjHandle DeclarationOf(const char* name) {
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'V' && std::string(DeclNameText(ChildAt(root, i))) == name)
      return ChildAt(root, i);
  return kNoObj;
}

// A double click on the icon of a folded row opens it, as a person opens it.
void OpenFoldedRow(ObjHandle row) {
  const QRect box = test::ClientBoxOf(row);
  const QPoint icon(box.left() + 1, box.center().y());
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, icon);
  Pump();
  test::SecondClickOfDouble(test::NotebookClient(), icon);
  Pump();
}

// Dark pixels of the front notebook window inside a box of its client.
int DarkPixelsIn(const QRect& box) {
  win::UpdateWindow(FrontNotebookWidget()->pane()->window());
  const QImage& store = FrontNotebookWidget()->pane()->window()->store->image;
  int dark = 0;
  for (int x = box.left(); x <= box.right(); ++x)
    for (int y = box.top(); y <= box.bottom(); ++y)
      if (store.rect().contains(x, y) && qGray(store.pixel(x, y)) < 128) ++dark;
  return dark;
}

// The program started with the shipped template in its folder, and a notebook made with
// File > New Notebook in front.
class NewNotebookTemplate : public test::ProgramFilesTest {
 protected:
  void SetUp() override {
    test::ProgramFilesTest::SetUp();
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    // The program's folder is a fresh one of this test's, holding the template the build made.
    CurrentAppPaths().programFolder = folder_.string() + "/";
    std::filesystem::copy_file(ZV_NEW_NOTE_TEMPLATE, folder_ / "NewNote.zvn");
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    test::ProgramFilesTest::TearDown();
  }
  static void NewNotebook() {
    const int before = NotebookWindowCount();
    ASSERT_TRUE(ChooseMenu(test::kFileMenu, kMenuNewNotebook));
    Pump();
    ASSERT_EQ(NotebookWindowCount(), before + 1);
  }
  // Types a statement, makes it the working statement of its name and starts a new one below.
  static void TypeWorkingStatement(const char* keys) {
    TypeText(keys);
    test::SelectStatement();
    ASSERT_TRUE(ChooseMenu(test::kComputeMenu, kMenuMakeWorkingStmt));
    test::PressKey(Qt::Key_Return);
    Pump();
  }
  // The first working statement a person typed (an 'A' row), or none.
  static ObjHandle FirstDefinition() {
    for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
      if (TypeOf(ChildAt(gCurDoc->root, i)) == 'A') return ChildAt(gCurDoc->root, i);
    return kNoObj;
  }
  // The statement's expression selected and typed over a piece at a time, pausing after each for
  // the idle passes: the recompute steps, and with timerPasses the timer's graph drawing too.
  static void RetypeExpression(ObjHandle statement, std::initializer_list<const char*> pieces,
                               bool timerPasses = false) {
    QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(ChildAt(statement, 0)));
    Pump();
    ChooseMenu(test::kEditMenu, kMenuSelectExpression);
    for (const char* piece : pieces) {
      TypeText(piece);
      for (int pause = 0; pause < 4; ++pause) {
        Pump();
        if (timerPasses) QTest::qWait(static_cast<int>(kIdleTimerMs) + 20);
      }
    }
  }
  // Types keys, calculates them and answers the result's side of the new row ("=?" when none).
  static std::string CalculatedResult(const char* keys) {
    TypeText(keys);
    test::SelectStatement();
    ChooseMenu(test::kComputeMenu, kMenuCalculate);
    Pump();
    const std::vector<std::string> texts = StatementTexts();
    return texts.empty() ? "" : texts.back().substr(texts.back().rfind('='));
  }
};

TEST_F(NewNotebookTemplate, DeclarationsStandUnderFoldedTopicsAndShowTheirMeanings) {
  NewNotebook();
  const NotebookView* view = FrontNotebookWidget()->view();
  EXPECT_TRUE(view->untitled);
  EXPECT_EQ(view->doc->modified, 0);
  // Only the heading's row and the empty statement are shown.
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"?"});
  const ObjHandle root = gCurDoc->root;
  const ObjHandle heading = ChildAt(root, FirstProp(root));
  ASSERT_EQ(TypeOf(heading), 'Q');
  EXPECT_EQ(Hdr(heading).outlineLevel, 0);
  EXPECT_NE(Hdr(heading).flags & kObjCollapsed, 0);
  EXPECT_NE(CommentRecordText(heading).find("Declarations"), std::string::npos);
  std::vector<std::string> topics;
  for (int i = FirstProp(root) + 1; i < ChildCount(root); ++i) {
    const ObjHandle prop = ChildAt(root, i);
    if (TypeOf(prop) == 'Q') {
      EXPECT_EQ(Hdr(prop).outlineLevel, 1);
      EXPECT_NE(Hdr(prop).flags & kObjCollapsed, 0);
      topics.push_back(CommentRecordText(prop));
    } else if (TypeOf(prop) == 'V') {
      EXPECT_EQ(Hdr(prop).outlineLevel, 2) << DeclNameText(prop);
    }
  }
  ASSERT_EQ(topics.size(), 6u);
  EXPECT_NE(topics[4].find("Trigonometry"), std::string::npos);

  // Each declaration is of its class and shows its meaning in its sentence.
  struct Case {
    const char* name;
    int kind;
    const char* behaviour;
  };
  const Case cases[] = {
      {"x", kKindVariable, "defined by user"}, {"t", kKindVariable, "defined by user"},
      {"g", kKindFunction, "defined by user"}, {"c", kKindConstant, "defined by user"},
      {"\xB9", kKindConstant, "pi: circle ratio"}, {"e", kKindConstant, "e: natural log base"},
      {"i", kKindConstant, "i: Square root of -1"}, {"\xB0", kKindConstant, "Infinity"},
      {"d", kKindDLinearOperator, "d: differential operator"},
      {"exp", kKindFunction, "natural Exponent"}, {"ln", kKindFunction, "natural Log"},
      {"log", kKindFunction, "base 10 Log"}, {"sin", kKindFunction, "Sine"},
      {"arccot", kKindFunction, "Arc Cotangent"}, {"arccoth", kKindFunction, "Hyp. Anti-Cotangent"},
  };
  for (const Case& c : cases) {
    const ObjHandle decl = DeclarationOf(c.name);
    ASSERT_NE(decl, kNoObj) << c.name;
    EXPECT_EQ(DeclKind(decl), c.kind) << c.name;
    EXPECT_EQ(BehaviourText(decl), c.behaviour) << c.name;
  }
}

// Opened by double clicks on their icons, the heading and its Trigonometry topic show the
// declarations as sentences, each with the meaning its name behaves as.
TEST_F(NewNotebookTemplate, OpenedTopicsShowWhatEachNameBehavesAs) {
  NewNotebook();
  const ObjHandle root = gCurDoc->root;
  const ObjHandle heading = ChildAt(root, FirstProp(root));
  OpenFoldedRow(heading);
  ASSERT_EQ(Hdr(heading).flags & kObjCollapsed, 0);
  ObjHandle trigonometry = kNoObj;
  for (int i = FirstProp(root) + 1; i < ChildCount(root) && !trigonometry; ++i)
    if (TypeOf(ChildAt(root, i)) == 'Q' && CommentRecordText(ChildAt(root, i)).find("Trigonometry") != std::string::npos)
      trigonometry = ChildAt(root, i);
  ASSERT_NE(trigonometry, kNoObj);
  OpenFoldedRow(trigonometry);
  ASSERT_EQ(Hdr(trigonometry).flags & kObjCollapsed, 0);
  // Inside the frame of sin's Behaviour pop-up stands its meaning's text.
  const ObjHandle sine = DeclarationOf("sin");
  const QRect row = test::ClientBoxOf(sine);
  const Zone& popup = Decl(sine).behaviour.zone;
  const QRect inside(QPoint(row.left() + popup.left + 2, row.top() + popup.top + 2),
                     QPoint(row.left() + popup.right - 3, row.top() + popup.bottom - 3));
  EXPECT_GT(inside.width(), 20);
  EXPECT_GT(DarkPixelsIn(inside), 20);
  // The constants' topic stays folded.
  EXPECT_NE(Hdr(DeclarationOf("e")).flags & kObjHidden, 0);
  test::ExpectNoStalePixels();
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    MainFrame()->widget->grab().save(QString::fromLocal8Bit(docs) + "/new_notebook.png");
}

// What a new user types first asks no question and computes with the built-in meanings.
TEST_F(NewNotebookTemplate, BuiltInsTypedIntoANewNotebookAskNothingAndCompute) {
  struct Case {
    const char* keys;
    int command;  // 0: only typed
    std::vector<std::string> statements;
  };
  const Case cases[] = {
      {"exp(1)", kMenuCalculate, {"exp(1)", "exp(1)=2.718281828459045"}},
      {"ln(e^3)", kMenuSimplify, {"ln(e^3)", "ln(e^3)=3"}},
      {"y=e^x+sin(x)", 0, {"y=e^x+sin(paren(x))"}},
      {"g(t)=sqrt(t)+abs(t)+tan(t)", 0, {"g(paren(t))=sqrt(paren(t))+abs(paren(t))+tan(paren(t))"}},
      {"cosh(0)+arctan(1)*4/'p",
       kMenuCalculate,
       {"cosh(0)+arctan(1)*(4/\xB9)", "cosh(0)+arctan(1)*(4/\xB9)=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    NewNotebook();
    QuestionWatch watch;
    TypeText(c.keys);
    if (c.command != 0) {
      test::SelectStatement();
      ChooseMenu(test::kComputeMenu, c.command);
    }
    Pump();
    EXPECT_TRUE(watch.Asked().empty()) << ::testing::PrintToString(watch.Asked());
    EXPECT_EQ(StatementTexts(), c.statements);
  }
}

// A tangent typed at its pole has no value: nothing it is cancelled against gives a number, and
// Calculate shows the undefined value rather than the huge number the pole computes to.
TEST_F(NewNotebookTemplate, ATangentAtItsPoleGivesNoNumber) {
  struct Case {
    const char* keys;
    int command;
    const char* result;
  };
  const Case cases[] = {
      {"0*tan('p/2)", kMenuSimplify, "=?"},
      {"tan('p/2)-tan('p/2)", kMenuSimplify, "=?"},
      {"tan('p/2)+1-tan('p/2)", kMenuCalculate, "=?"},
      {"tan('p/2)", kMenuCalculate, "=?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    NewNotebook();
    TypeText(c.keys);
    test::SelectStatement();
    ChooseMenu(test::kComputeMenu, c.command);
    Pump();
    std::vector<std::string> texts = StatementTexts();
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[1].substr(texts[1].rfind('=')), c.result) << texts[1];
  }
}

// Sine, cosine, tangent and their reciprocals at an exact rational multiple of pi, typed or
// through the definitions of names, calculate to an exact 0 at their zeros and to the undefined
// value at their poles, never to rounding noise or a huge number. Other arguments keep the value
// computed in floating point, also one only numerically close to such a multiple.
TEST_F(NewNotebookTemplate, TrigonometryAtExactMultiplesOfPiCalculatesItsZerosAndPoles) {
  struct Case {
    std::vector<const char*> definitions;
    const char* keys;
    const char* result;
  };
  const Case cases[] = {
      {{}, "sin('p)", "=0"},
      {{}, "cos('p/2)", "=0"},
      {{}, "tan(-'p)", "=0"},
      {{}, "1+sin(1000*'p)", "=1"},
      {{"x='p/2"}, "tan(x)", "=?"},
      {{"x='p/2"}, "sec(3*x)", "=?"},
      {{"x='p"}, "csc(x)", "=?"},
      {{"x='p"}, "cot(x)", "=?"},
      {{"x='p/4"}, "tan(2*x)", "=?"},
      {{"x='p/4", "y=2*x"}, "1+tan(y)", "=?"},
      {{"x='p"}, "sin(x)/2", "=0"},
      {{"x='p/6"}, "cos(3*x)", "=0"},
      {{}, "sin(1)", "=0.8414709848078965"},
      {{}, "sin('p^2)", "=-0.4303012170000917"},
      {{}, "sin(3.14159265358979)", "=3.2310891488651735e-15"},
      {{"x=0.5"}, "sin(x)", "=0.479425538604203"},
      {{"x='p/3"}, "tan(x)", "=1.7320508075688767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    NewNotebook();
    for (const char* definition : c.definitions) TypeWorkingStatement(definition);
    EXPECT_EQ(CalculatedResult(c.keys), c.result) << ::testing::PrintToString(StatementTexts());
  }
}

// A calculated tangent follows the definition of its argument as the definition's denominator
// is typed over: a value at pi/3, none at pi/2, 0 at pi/1.
TEST_F(NewNotebookTemplate, ACalculatedTangentFollowsItsEditedDefinition) {
  NewNotebook();
  TypeWorkingStatement("x='p/3");
  EXPECT_EQ(CalculatedResult("tan(x)"), "=1.7320508075688767");
  const std::pair<const char*, const char*> edits[] = {{"2", "tan(x)=?"}, {"1", "tan(x)=0"}};
  for (const auto& [digit, conclusion] : edits) {
    SCOPED_TRACE(digit);
    // The definition is the first row a person typed; a double click selects its denominator.
    ObjHandle definition = kNoObj;
    for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root) && !definition; ++i)
      if (TypeOf(ChildAt(gCurDoc->root, i)) == 'A') definition = ChildAt(gCurDoc->root, i);
    ASSERT_TRUE(definition);
    const QPoint denominator = test::MiddleOf(ChildAt(ChildAt(ChildAt(definition, 0), 1), 1));
    QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, denominator);
    test::SecondClickOfDouble(test::NotebookClient(), denominator);
    Pump();
    TypeText(digit);
    test::PressKey(Qt::Key_Return);
    // The conclusion is recomputed in the idle passes, one turn at a time.
    std::vector<std::string> texts = StatementTexts();
    for (int turn = 0; turn < 20 && (texts.empty() || texts.back() != conclusion); ++turn) {
      Pump();
      texts = StatementTexts();
    }
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), std::string("x=\xB9/") + digit) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts.back(), conclusion) << ::testing::PrintToString(texts);
  }
}

// A definition retyped in a few goes, with the idle passes of a person's pauses between the
// keys, asks nothing about the half-typed name ("'" before the p of pi) and the conclusion made
// from it follows once the typing ends. A name the person really leaves undeclared is still asked
// about by the command they run on it.
TEST_F(NewNotebookTemplate, RetypingADefinitionAsksNothingUntilACommandRuns) {
  NewNotebook();
  TypeWorkingStatement("x='p/3");
  EXPECT_EQ(CalculatedResult("tan(x)"), "=1.7320508075688767");
  const ObjHandle definition = FirstDefinition();
  ASSERT_TRUE(definition);
  {
    QuestionWatch watch;
    RetypeExpression(definition, {"x", "=", "'", "p", "/", "2"});
    test::PressKey(Qt::Key_Return);
    std::vector<std::string> texts = StatementTexts();
    for (int turn = 0; turn < 20 && (texts.empty() || texts.back() != "tan(x)=?"); ++turn) {
      Pump();
      texts = StatementTexts();
    }
    EXPECT_TRUE(watch.Asked().empty()) << ::testing::PrintToString(watch.Asked());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "x=\xB9/2") << ::testing::PrintToString(texts);
    EXPECT_EQ(texts.back(), "tan(x)=?") << ::testing::PrintToString(texts);
  }
  QuestionWatch watch;
  RetypeExpression(definition, {"x", "=", "w", "/", "2"});
  EXPECT_TRUE(watch.Asked().empty()) << ::testing::PrintToString(watch.Asked());
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  Pump();
  EXPECT_EQ(watch.Asked(), std::vector<std::string>{"Declare Name w"});
}

// The same under a graph of a curve made from the definition: the graph drawn again in the idle
// passes while the definition is typed over asks nothing.
TEST_F(NewNotebookTemplate, RetypingADefinitionUnderAGraphAsksNothing) {
  NewNotebook();
  TypeWorkingStatement("a='p/3");
  TypeText("y=a*x");
  ChooseMenu(test::kEditMenu, kMenuSelectExpression);
  test::DialogScript script;
  script.Run({[] { test::ClickItem(win::IDOK); }}, [] { ChooseMenu(5, kMenuGraphCurve); });
  ObjHandle graph = kNoObj;
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root) && !graph; ++i)
    if (IsGraph(ChildAt(gCurDoc->root, i))) graph = ChildAt(gCurDoc->root, i);
  ASSERT_TRUE(graph);
  ASSERT_TRUE(test::WaitForGraphImage(graph));
  const ObjHandle definition = FirstDefinition();
  ASSERT_TRUE(definition);
  QuestionWatch watch;
  RetypeExpression(definition, {"a", "=", "'", "p", "/", "2"}, true);
  EXPECT_TRUE(watch.Asked().empty()) << ::testing::PrintToString(watch.Asked());
  EXPECT_EQ(StatementTexts().front(), "a=\xB9/2");
  RetypeExpression(definition, {"a", "=", "w"}, true);
  EXPECT_TRUE(watch.Asked().empty()) << ::testing::PrintToString(watch.Asked());
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  Pump();
  EXPECT_EQ(watch.Asked(), std::vector<std::string>{"Declare Name w"});
}

// The d/dx button of the palette around exp(x), simplified: exp(x).
TEST_F(NewNotebookTemplate, TheDerivativeOfExpIsExp) {
  NewNotebook();
  QuestionWatch watch;
  test::PressPaletteButton(0x4814);
  TypeText("exp(x)");
  test::PressKey(Qt::Key_Tab);
  TypeText("x");
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  EXPECT_TRUE(watch.Asked().empty()) << ::testing::PrintToString(watch.Asked());
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"pd(x)*exp(x)", "pd(x)*exp(x)=exp(x)"}));
}

// The definite integral of 1/(2+cos x) over a whole period, typed into the template of Ctrl+J
// and simplified in a new notebook, whose Auto Casing gives antiderivatives an arbitrary
// constant: the answer, with the step back at the antiderivative's jump at pi added, is worth
// 2 pi/sqrt 3, as Calculate then shows; never the integral kept nor the jumping 0. The
// antiderivative at 2 pi meets tan(pi), which is 0: the answer reads (2/3)·sqrt(3)·pi.
TEST_F(NewNotebookTemplate, ADefiniteIntegralOverAPeriodSimplifiesToItsValue) {
  NewNotebook();
  QuestionWatch watch;
  test::PressKey(Qt::Key_J, Qt::ControlModifier);
  TypeText("1/(2+cos(x))");
  for (const char* slot : {"x", "0", "2*'p"}) {
    test::PressKey(Qt::Key_Tab);
    TypeText(slot);
  }
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  EXPECT_TRUE(watch.Asked().empty()) << ::testing::PrintToString(watch.Asked());
  std::vector<std::string> texts = StatementTexts();
  ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[1].substr(texts[1].rfind('=')), "=(2/3)*sqrt(3)*\xB9") << texts[1];
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  texts = StatementTexts();
  ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[2].substr(texts[2].rfind('=')).rfind("=3.6275987284684", 0), 0u) << texts[2];
}

// Calculate on a limit typed into a new notebook gives its value, or the undefined value where it
// has none. A limit it cannot evaluate (f has no definition, k no value) adds no row, and its
// alert says why; in a sum whose other terms calculate, the limit stays whole beside their value
// and the status line says why.
TEST_F(NewNotebookTemplate, CalculateOnALimitGivesItsValueOrSaysWhyNot) {
  struct Case {
    const char* keys;
    std::vector<std::string> statements;
    int alert;   // 0: none
    int status;  // 0: not looked at
  };
  const Case cases[] = {
      {"Limit(x):(0):(sin(x)/x)", {"lim(x,0,sin(x)/x)", "lim(x,0,sin(x)/x)=1"}, 0, 0},
      {"Limit(x):(0):(1/x)", {"lim(x,0,1/x)", "lim(x,0,1/x)=?"}, 0, 0},
      {"Limit(x):('N):(1/x)", {"lim(x,\xB0,1/x)", "lim(x,\xB0,1/x)=0"}, 0, 0},
      {"Limit(x):(0):(f(x)/x)", {"lim(x,0,f(x)/x)"}, 702, 0},
      {"Limit(x):(0):(k*x+1)", {"lim(x,0,k*x+1)"}, 727, 0},
      {"Limit(x):('N):(k/x)", {"lim(x,\xB0,k/x)"}, 727, 0},
      {"1+Limit(x):(0):(f(x)/x)", {"1+lim(x,0,f(x)/x)"}, 702, 0},
      {"Limit(x):(0):(k*x+sin(1))+sin(1)",
       {"lim(x,0,k*x+sin(1))+sin(1)",
        "lim(x,0,k*x+sin(1))+sin(1)=lim(x,0,k*x+sin(1))+0.8414709848078965"},
       0,
       1459},
      {"1+Limit(x):(0):(f(x)/x)+2*3",
       {"1+lim(x,0,f(x)/x)+2*3", "1+lim(x,0,f(x)/x)+2*3=lim(x,0,f(x)/x)+7"},
       0,
       1458},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    NewNotebook();
    std::vector<std::string> alerts;
    TheShellHost().messageBoxScript = [&alerts](const char* text, unsigned) {
      alerts.push_back(text);
      return static_cast<int>(IDOK);
    };
    TypeText(c.keys);
    test::SelectStatement();
    ChooseMenu(test::kComputeMenu, kMenuCalculate);
    EXPECT_EQ(StatementTexts(), c.statements);
    EXPECT_EQ(alerts.size(), c.alert ? 1u : 0u) << ::testing::PrintToString(alerts);
    if (c.alert && !alerts.empty()) {
      EXPECT_EQ(alerts[0].rfind(AppText(c.alert), 0), 0u) << alerts[0];
    }
    if (c.status) {
      EXPECT_EQ(StatusText(), AppText(c.status));
    }
  }
}

// A template that is not a notebook, or whose body is damaged, leaves a new notebook with the
// built-in declarations; a damaged body is reported.
TEST_F(NewNotebookTemplate, ADamagedTemplateGivesTheBuiltInDeclarations) {
  struct Case {
    const char* text;
    bool reported;
  };
  std::string damagedBody;
  {
    std::ifstream in(ZV_NEW_NOTE_TEMPLATE, std::ios::binary);
    damagedBody.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    damagedBody.resize(damagedBody.find("~V?") + 3);
    damagedBody += "\x01\x02 ~p0\r\n";
  }
  const Case cases[] = {{"", false}, {"not a notebook", false}, {damagedBody.c_str(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(folder_ / "NewNote.zvn", std::ios::binary | std::ios::trunc) << c.text;
    std::vector<std::string> alerts;
    TheShellHost().messageBoxScript = [&alerts](const char* text, unsigned) {
      alerts.push_back(text);
      return static_cast<int>(IDOK);
    };
    NewNotebook();
    EXPECT_EQ(alerts.size(), c.reported ? 1u : 0u) << ::testing::PrintToString(alerts);
    EXPECT_TRUE(FrontNotebookWidget()->view()->untitled);
    EXPECT_EQ(StatementTexts(), std::vector<std::string>{"?"});
    for (const char* name : {"x", "\xB9", "sin", "cos", "log", "d"})
      EXPECT_NE(DeclarationOf(name), kNoObj) << name;
    EXPECT_EQ(BehaviourText(DeclarationOf("sin")), "Sine");
  }
}

}  // namespace
}  // namespace zv
