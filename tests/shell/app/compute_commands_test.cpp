// The Compute menu's rule commands and built-in macros in the running program, chosen from the
// menu bar with real clicks: Make Rule (Notebook > Insert New > Transform Rule) and Transform with
// the rule it made, its replay when the statement changes, and the arithmetic macros. The
// notebook's statements, as text, are the oracle.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <complex>
#include <cstring>
#include <locale>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/outline_rows.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/apply_command.h"
#include "derive/conclusions.h"
#include "derive/encode_marks.h"
#include "derive/step_nodes.h"
#include "exprtext/expr_text.h"
#include "numeric/calc.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/menu.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Print;
using test::Pump;
using test::StatementTexts;
using test::TypeText;

constexpr int kNotebookMenuPosition = 3;
constexpr int kComputeMenuPosition = 4;

using Statements = std::vector<std::string>;

// The index-th proposition of the front notebook of the given record type.
ObjHandle NthProp(char type, int index) {
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == type && index-- == 0) return ChildAt(root, i);
  return kNoObj;
}

void SelectPart(ObjHandle obj) {
  ClearSelection();
  Select_Nowin(obj, kRangeWhole);
}

// An expression as text, without the marks of declared names.
std::string Text(ObjHandle obj) {
  std::string text;
  for (char c : Print(obj))
    if (c != '\'') text += c;
  return text;
}

// Presses Return in the front notebook: a new statement after the one being typed.
void NewStatement() {
  QTest::keyClick(FrontNotebookWidget()->pane()->window()->widget->client(), Qt::Key_Return);
  Pump();
}

// Lets the idle passes run until the statements read `expected` (or a second has gone).
Statements WaitForStatements(const Statements& expected) {
  for (int i = 0; i < 50 && StatementTexts() != expected; ++i) {
    QTest::qWait(20);
    Pump();
  }
  return StatementTexts();
}

class ComputeCommands : public test::DialogProgramTest {};


TEST_F(ComputeCommands, MakeRuleFromAnEquationThenTransformRewritesWithItAndReplaysIt) {
  TypeText("a=b");
  NewStatement();
  TypeText("z=a+1");
  ASSERT_EQ(StatementTexts(), (Statements{"a=b", "z=a+1"}));

  SelectPart(NthProp('A', 0));
  ChooseMenu(kNotebookMenuPosition, kMenuTransformRule);
  const ObjHandle rule = NthProp('H', 0);
  ASSERT_TRUE(rule);
  EXPECT_EQ(Text(ChildAt(rule, 0)), "a");
  EXPECT_EQ(Text(ChildAt(rule, 1)), "b");
  // The rule's left side is selected, ready to be edited.
  EXPECT_EQ(CurrentSelection()->entries[0].obj, ChildAt(rule, 0));

  // Transform on the a of z=a+1 uses the rule.
  SelectPart(ChildAt(ChildAt(ChildAt(NthProp('A', 1), 0), 1), 0));
  ChooseMenu(kComputeMenuPosition, kMenuTransform);
  EXPECT_EQ(StatementTexts(), (Statements{"a=b", "z=a+1", "z=b+1"}));

  // The conclusion is recomputed with the rule it recorded when its source changes.
  SelectPart(ChildAt(ChildAt(NthProp('A', 1), 0), 1));
  TypeText("a+2");
  EXPECT_EQ(WaitForStatements({"a=b", "z=a+2", "z=b+2"}), (Statements{"a=b", "z=a+2", "z=b+2"}));
  EXPECT_EQ(TheShellHost().beeps, 0);
}

TEST_F(ComputeCommands, MakeRuleOnNoEquationMakesARuleWithEmptySides) {
  TypeText("x+1");
  SelectPart(NthProp('A', 0));
  ChooseMenu(kNotebookMenuPosition, kMenuTransformRule);
  const ObjHandle rule = NthProp('H', 0);
  ASSERT_TRUE(rule);
  EXPECT_EQ(Print(ChildAt(rule, 0)), "?");
  EXPECT_EQ(Print(ChildAt(rule, 1)), "?");
}

TEST_F(ComputeCommands, TransformWithoutAMatchingRuleLeavesTheStatementAlone) {
  TypeText("z=a+1");
  SelectPart(ChildAt(ChildAt(NthProp('A', 0), 0), 1));
  ChooseMenu(kComputeMenuPosition, kMenuTransform);
  EXPECT_EQ(StatementTexts(), (Statements{"z=a+1"}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ComputeCommands, FactorPairsWritesEachPairOfANumberSideBySide) {
  TypeText("12");
  SelectPart(ChildAt(NthProp('A', 0), 0));
  ChooseMenu(kComputeMenuPosition, kMenuFactorPairs);
  EXPECT_EQ(StatementTexts(), (Statements{"12", "12=12*1", "12=6*2", "12=4*3"}));
  // Side by side: the three conclusions stand at one outline level.
  EXPECT_EQ(OutlineLevel(NthProp('C', 1)), OutlineLevel(NthProp('C', 0)));
  EXPECT_EQ(OutlineLevel(NthProp('C', 2)), OutlineLevel(NthProp('C', 0)));
}

TEST_F(ComputeCommands, FactorPairsOnAnythingButAPositiveIntegerSaysSo) {
  TypeText("x+1");
  for (const char* text : {"x+1", "0"}) {
    if (StatementTexts() != Statements{text}) {
      SelectPart(ChildAt(NthProp('A', 0), 0));
      TypeText(text);
    }
    SelectPart(ChildAt(NthProp('A', 0), 0));
    messages_.clear();
    ChooseMenu(kComputeMenuPosition, kMenuFactorPairs);
    ASSERT_EQ(messages_.size(), 1u) << text;
    EXPECT_NE(messages_[0].find("Factor Pairs"), std::string::npos) << text;
    EXPECT_EQ(StatementTexts(), (Statements{text})) << text;
  }
}

TEST_F(ComputeCommands, CompleteTheSquareWritesTheQuadraticAsASquare) {
  TypeText("y=x^2+4*x+1");
  SelectPart(ChildAt(NthProp('A', 0), 0));
  ChooseMenu(kComputeMenuPosition, kMenuCompleteSquare);
  const Statements texts = StatementTexts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.back(), "y=(x+2)^2-3");
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  // Not a quadratic: the macro says what it needs and changes nothing.
  SelectPart(ChildAt(NthProp('A', 0), 0));
  TypeText("y=x^3+1");
  SelectPart(ChildAt(NthProp('A', 0), 0));
  const size_t before = StatementTexts().size();
  ChooseMenu(kComputeMenuPosition, kMenuCompleteSquare);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("Complete The Square"), std::string::npos);
  EXPECT_EQ(StatementTexts().size(), before);
}

TEST_F(ComputeCommands, ReduceRootTakesTheSquareOutOfARoot) {
  TypeText("y=sqrt(8)");
  SelectPart(ChildAt(ChildAt(NthProp('A', 0), 0), 1));
  ChooseMenu(kComputeMenuPosition, kMenuReduceRoot);
  const Statements texts = StatementTexts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.back(), "y=2*sqrt(2)");
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(ComputeCommands, SolveByFactoringSolvesForEachFactorAndFollowsTheEquation) {
  TypeText("x^3-x=0");
  SelectPart(ChildAt(NthProp('A', 0), 0));
  ChooseMenu(kComputeMenuPosition, kMenuSolveByFactoring);
  EXPECT_EQ(StatementTexts(), (Statements{"x^3-x=0", "x*(x+1)*(x-1)=0", "x=0", "x+1=0", "x=-1",
                                          "x-1=0", "x=1"}));
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  // Each solution is recomputed from the factor it was made from when the equation changes.
  SelectPart(ChildAt(ChildAt(NthProp('A', 0), 0), 0));
  TypeText("x^3-4*x");
  const Statements changed{"x^3-4*x=0", "x*(x+2)*(x-2)=0", "x=0", "x+2=0", "x=-2", "x-2=0", "x=2"};
  EXPECT_EQ(WaitForStatements(changed), changed);
}

TEST_F(ComputeCommands, SolveByFactoringSolvesForTheBaseOfARepeatedFactor) {
  TypeText("x^2-2*x+1=0");
  SelectPart(ChildAt(NthProp('A', 0), 0));
  ChooseMenu(kComputeMenuPosition, kMenuSolveByFactoring);
  EXPECT_EQ(StatementTexts(), (Statements{"x^2-2*x+1=0", "(x-1)^2=0", "x-1=0", "x=1"}));
}

// The value of linear text; NaN where it has none.
std::complex<double> ValueOfText(const std::string& text) {
  ObjHandle e = test::Parse(text);
  std::complex<double> value{NAN, NAN};
  if (RunGuarded([&] {
        const Complex z = CalcComplex(e);
        value = {z.re, z.im};
      }) != 0)
    ClearFailing();
  DisposeObj(e);
  return value;
}

struct PolynomialEquation {
  const char* equation;
  bool complexRoots;  // the notebook is asked for the name of the imaginary unit
};

void PrintTo(const PolynomialEquation& c, std::ostream* out) { *out << c.equation; }

class SolveByFactoringBattery : public ComputeCommands,
                                public testing::WithParamInterface<PolynomialEquation> {};

// Every x = r the macro states makes the polynomial vanish at r.
TEST_P(SolveByFactoringBattery, EveryStatedRootIsARoot) {
  const std::string equation = GetParam().equation;
  const std::string polynomial = equation.substr(0, equation.find('='));
  TypeText(equation.c_str());
  SelectPart(ChildAt(NthProp('A', 0), 0));
  if (GetParam().complexRoots) {
    // The person takes the name offered for the imaginary unit.
    script_.Run({[] { test::ClickItem(IDOK); }},
                [] { ChooseMenu(kComputeMenuPosition, kMenuSolveByFactoring); });
    EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"Must Introduce Predefined Name"});
  } else {
    ChooseMenu(kComputeMenuPosition, kMenuSolveByFactoring);
  }
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  int roots = 0;
  for (const std::string& statement : StatementTexts()) {
    if (statement.rfind("x=", 0) != 0) continue;
    const std::complex<double> root = ValueOfText(statement.substr(2));
    ASSERT_TRUE(std::isfinite(root.real()) && std::isfinite(root.imag())) << statement;
    std::ostringstream at;
    at.imbue(std::locale::classic());
    at.precision(17);
    at << "(" << root.real() << "+" << root.imag() << "*i)";
    const std::string substituted = std::regex_replace(polynomial, std::regex("x"), at.str());
    EXPECT_LT(std::abs(ValueOfText(substituted)), 1e-9) << equation << " gave " << statement;
    ++roots;
  }
  EXPECT_GT(roots, 0) << equation;
}

INSTANTIATE_TEST_SUITE_P(
    Polynomials, SolveByFactoringBattery,
    testing::Values(
        PolynomialEquation{"x^2-5*x+6=0", false}, PolynomialEquation{"x^2-4=0", false},
        PolynomialEquation{"4*x^2-9=0", false}, PolynomialEquation{"6*x^2+x-2=0", false},
        PolynomialEquation{"x^2+1=0", true}, PolynomialEquation{"x^2+x+1=0", true},
        PolynomialEquation{"x^2-2=0", false}, PolynomialEquation{"2*x^2-3*x-2=0", false},
        PolynomialEquation{"x^3-6*x^2+11*x-6=0", false}, PolynomialEquation{"x^3-3*x+2=0", false},
        PolynomialEquation{"x^3-1=0", true}, PolynomialEquation{"x^3+8=0", true},
        PolynomialEquation{"2*x^3-3*x^2-11*x+6=0", false}, PolynomialEquation{"x^3-4*x=0", false},
        PolynomialEquation{"x^4-1=0", true}, PolynomialEquation{"x^4-5*x^2+4=0", false},
        PolynomialEquation{"x^4-2*x^2+1=0", false},
        PolynomialEquation{"x^4-10*x^3+35*x^2-50*x+24=0", false},
        PolynomialEquation{"x^4+4=0", true}, PolynomialEquation{"x^4-x^3-7*x^2+x+6=0", false},
        PolynomialEquation{"3*x^2-12=0", false}, PolynomialEquation{"x^2-6*x+9=0", false},
        PolynomialEquation{"x^2-(5/6)*x+1/6=0", false}, PolynomialEquation{"x^3=0", false}));

// The zone of the front notebook's window that shows obj, in its client's pixels.
QRect ShownZone(ObjHandle obj) {
  GetAbsBox(obj);
  const Zone box = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QRect(QPoint(box.left + widget->originX, box.top + widget->originY),
               QPoint(box.right + widget->originX - 1, box.bottom + widget->originY - 1));
}

// Whether any pixel of the zone of the window's picture is darker than light grey.
bool Inked(const QImage& shown, const QRect& zone) {
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x)
      if (qGray(shown.pixel(x, y)) < 160) return true;
  return false;
}

QImage NotebookPicture() {
  Pump();
  return FrontNotebookWidget()->pane()->window()->widget->client()->grab().toImage();
}

bool StepDescriptionsChecked() {
  return (FrameMenuBar()->FindCommand(kMenuShowStepDescriptions)->flags & kMenuChecked) != 0;
}

// A conclusion shows the names of the steps that made it at its right; Notebook > Show Step
// Descriptions hides them and shows them again, and the notebook keeps the choice.
TEST_F(ComputeCommands, ConclusionsShowTheirStepsUntilTheMenuItemHidesThem) {
  TypeText("y=x+x");
  SelectPart(ChildAt(ChildAt(NthProp('A', 0), 0), 1));
  ChooseMenu(kComputeMenuPosition, kMenuSimplify);
  const ObjHandle conclusion = NthProp('C', 0);
  ASSERT_TRUE(conclusion);
  ASSERT_EQ(StepSummary(conclusion), " Simplify");
  EXPECT_TRUE(StepDescriptionsChecked());
  // The names stand right of the statement, inside the conclusion's box.
  const QRect statement = ShownZone(ChildAt(conclusion, 0));
  QRect shown = ShownZone(conclusion);
  const QRect steps(QPoint(statement.right() + 2, shown.top()), shown.bottomRight());
  ASSERT_GT(steps.width(), 20);
  EXPECT_TRUE(Inked(NotebookPicture(), steps));

  ChooseMenu(kNotebookMenuPosition, kMenuShowStepDescriptions);
  EXPECT_FALSE(StepDescriptionsChecked());
  EXPECT_EQ(gCurDoc->settings.showStepDescriptions, 0);
  EXPECT_TRUE(gCurDoc->modified);
  EXPECT_LT(ShownZone(conclusion).width(), shown.width() - 20);
  EXPECT_FALSE(Inked(NotebookPicture(), steps));

  ChooseMenu(kNotebookMenuPosition, kMenuShowStepDescriptions);
  EXPECT_TRUE(StepDescriptionsChecked());
  EXPECT_EQ(ShownZone(conclusion).width(), shown.width());
  EXPECT_TRUE(Inked(NotebookPicture(), steps));
}

// Newton's method from the seed 1: the root, a working statement, recomputed when the equation
// changes; F(x) = 0 with f defined in the notebook has the definition put in first.
TEST_F(ComputeCommands, SolveByNewtonFindsTheRootFromTheSeed) {
  TypeText("x^2-2=0");
  SelectPart(ChildAt(NthProp('A', 0), 0));
  // The notebook has no name for the built-in yet: the person takes the one offered.
  script_.Run({[] { test::ClickItem(IDOK); }},
              [] { ChooseMenu(kComputeMenuPosition, kMenuSolveByNewton); });
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"Must Introduce Predefined Name"});
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_EQ(StatementTexts(), (Statements{"x^2-2=0", "NewtonSeed=1", "x_0=SolveNewton(x^2-2,NewtonSeed,20)",
                                          "x_0=1.414213562373095"}));
  ASSERT_TRUE(NthProp('C', 1));
  EXPECT_TRUE(HasStatementFlag(NthProp('C', 1), kStatementDefinition));
  // Both conclusions follow the equation.
  SelectPart(ChildAt(ChildAt(NthProp('A', 0), 0), 0));
  TypeText("x^2-3");
  const Statements changed{"x^2-3=0", "NewtonSeed=1", "x_0=SolveNewton(x^2-3,NewtonSeed,20)",
                           "x_0=1.7320508075688774"};
  EXPECT_EQ(WaitForStatements(changed), changed);
}

// Typed, SolveNewton is a function of the notebook's own, whose value Calculate cannot know; the
// Compute menu stays as it was, and Solve by Newton's Method, which needs the built-in under
// another name now, asks for one (Cancel leaves the notebook as it was).
TEST_F(ComputeCommands, SolveByNewtonStaysAvailableAfterATypedSolveNewtonWasCalculated) {
  TypeText("x=SolveNewton([x^2-2,NewtonSeed,20])");
  SelectPart(ChildAt(ChildAt(NthProp('A', 0), 0), 1));
  ChooseMenu(kComputeMenuPosition, kMenuCalculate);
  const MenuItem* newton = FrameMenuBar()->FindCommand(kMenuSolveByNewton);
  ASSERT_NE(newton, nullptr);
  EXPECT_EQ(newton->flags & kMenuGrayed, 0u);
  NewStatement();
  TypeText("y^2-3=0");
  const Statements before = StatementTexts();
  ObjHandle equation = kNoObj;
  for (int i = 0; ObjHandle a = NthProp('A', i); ++i) equation = a;
  SelectPart(ChildAt(equation, 0));
  script_.Run({[] { test::ClickItem(IDCANCEL); }},
              [] { ChooseMenu(kComputeMenuPosition, kMenuSolveByNewton); });
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"Must Introduce Predefined Name"});
  EXPECT_EQ(WaitForStatements(before), before);
  EXPECT_EQ(FrameMenuBar()->FindCommand(kMenuSolveByNewton)->flags & kMenuGrayed, 0u);
  // The refusal is reported as the interruption it is, once.
  EXPECT_EQ(messages_.size(), 1u);
}

// The figure after the last '=' of a statement's text and its number of significant digits.
double FigureAfterEquals(const std::string& text, int& digits) {
  const std::string figure = text.substr(text.rfind('=') + 1);
  digits = 0;
  bool leading = true;
  for (char c : figure) {
    if (c < '0' || c > '9') continue;
    if (c != '0') leading = false;
    if (!leading) ++digits;
  }
  std::istringstream in(figure);
  in.imbue(std::locale::classic());
  double value = NAN;
  in >> value;
  return value;
}

// A derivative made with the palette's d/dx and one typed as the fraction DOverDx, each filled
// with an operand and its variable, calculated: the numeric derivative, every digit shown the
// exact value's (d/dt t^3/(1 + t) at 2 is 28/9, d/dx x^2 at 3 is 6); never a message.
TEST_F(ComputeCommands, CalculateGivesTheDerivativeToTheDigitsItShows) {
  const struct {
    const char* value;
    bool fromPalette;
    const char* operand;
    const char* variable;
    double exact;
  } cases[] = {
      {"t=2", true, "t^3/(1+t)", "t", 28.0 / 9},
      {"t=2", false, "t^3/(1+t)", "t", 28.0 / 9},
      {"x=3", true, "x^2", "x", 6},
      {"x=3", false, "x^2", "x", 6},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ChooseMenu(test::kFileMenu, kMenuNewNotebook));
    TypeText(c.value);
    NewStatement();
    // The palette's template takes the operand first; the fraction, the variable below it first.
    if (c.fromPalette) test::PressPaletteButton(0x4814);
    else TypeText("DOverDx(");
    TypeText(c.fromPalette ? c.operand : c.variable);
    test::PressKey(Qt::Key_Tab);
    TypeText(c.fromPalette ? c.variable : c.operand);
    test::SelectStatement();
    ChooseMenu(kComputeMenuPosition, kMenuCalculate);
    const Statements texts = StatementTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    messages_.clear();
    int digits = 0;
    const double shown = FigureAfterEquals(texts.back(), digits);
    SCOPED_TRACE(texts.back());
    EXPECT_GE(digits, 1);
    if (c.exact == 6) {
      EXPECT_EQ(shown, 6);
    } else {
      // As many digits as a difference of steps 0.0001 can vouch for, each of them right.
      EXPECT_GE(digits, 8);
      const double last = std::pow(10.0, std::floor(std::log10(std::fabs(c.exact))) - digits + 1);
      EXPECT_LE(std::fabs(shown - c.exact), last / 2);
    }
  }
}

// A derivative written as a fraction, d(u)/dx or the partial form, typed alone and calculated
// while its variable has no value: the derivative itself, taken symbolically, is the conclusion
// and is selected. A derivative the rules cannot take (of an undeclared function) stays, and no
// conclusion is made. Calculated inside an equation, only the selected derivative changes.
TEST_F(ComputeCommands, CalculateTakesAFractionDerivativeWhoseVariableHasNoValue) {
  const struct {
    const char* form;
    const char* operand;
    const char* derivative;  // the conclusion's right side; null when nothing is concluded
  } cases[] = {
      {"DOverDx(", "x^3", "3*x^2"},
      {"DOverDx(", "sin(x)", "cos(x)"},
      {"POverPx(", "x^2*y", "x^2*pd(x,y)+2*x*y"},  // y depends on x: dy/dx stays
      {"DOverDx(", "DOverDx(x\tx^3", "6*x"},     // the second derivative
      {"DOverDx(", "f(x)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operand);
    ASSERT_TRUE(ChooseMenu(test::kFileMenu, kMenuNewNotebook));
    TypeText(c.form);
    TypeText("x");
    test::PressKey(Qt::Key_Tab);
    for (const char* part = c.operand; *part;) {
      const char* tab = std::strchr(part, '\t');
      TypeText(std::string(part, tab ? tab : part + std::strlen(part)).c_str());
      if (!tab) break;
      test::PressKey(Qt::Key_Tab);
      part = tab + 1;
    }
    test::SelectStatement();
    ChooseMenu(kComputeMenuPosition, kMenuCalculate);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    messages_.clear();
    const Statements texts = StatementTexts();
    ASSERT_EQ(texts.size(), c.derivative ? 2u : 1u);
    if (!c.derivative) continue;
    EXPECT_EQ(texts[1], texts[0] + "=" + c.derivative);
    ASSERT_EQ(SelectionCount(*CurrentSelection()), 1);
    EXPECT_EQ(Text(CurrentSelection()->entries[0].obj), c.derivative);
  }
  // The derivative as the right side of an equation, selected alone.
  ASSERT_TRUE(ChooseMenu(test::kFileMenu, kMenuNewNotebook));
  TypeText("y=DOverDx(x");
  test::PressKey(Qt::Key_Tab);
  TypeText("x^3");
  const ObjHandle derivative = ChildAt(ChildAt(NthProp('A', 0), 0), 1);
  ASSERT_EQ(TypeOf(derivative), 'p');
  const QRect box = test::ClientBoxOf(derivative);
  test::DragThrough(test::NotebookClient(), QPoint(box.left() + 1, box.center().y()),
                    {QPoint(box.right() - 1, box.center().y())});
  ASSERT_EQ(CurrentSelection()->entries[0].obj, derivative);
  ChooseMenu(kComputeMenuPosition, kMenuCalculate);
  EXPECT_EQ(StatementTexts(), (Statements{"y=pd(x,x^3)", "y=3*x^2"}));
  EXPECT_EQ(Text(CurrentSelection()->entries[0].obj), "3*x^2");
}

// Each macro says what it needs when the selection is not that, and changes nothing.
TEST_F(ComputeCommands, MacrosRefuseASelectionTheyCannotWorkOn) {
  struct Case {
    const char* text;
    int item;
    const char* says;
  };
  const Case cases[] = {
      {"x^2=1", kMenuSolveByFactoring, "'Polynomial = 0'"},
      {"x^2-1", kMenuSolveByFactoring, "'Polynomial = 0'"},
      {"x^2=1", kMenuLimitsViaLHopital, "Limit expression"},
      {"x^2=1", kMenuSolveByNewton, "F(x) = 0"},
      {"x^2-1", kMenuSolveByNewton, "F(x) = 0"},
      {"x^2=1", kMenuLimitsViaFactoring, "Limit expression"},
      {"x^2=1", kMenuGraph1DInequality, "just the inequality!"},
      {"x<y", kMenuGraph1DInequality, "just the inequality!"},
      {"x^2<y+1", kMenuGraph1DInequality, "just the inequality!"},
      {"x<1", kMenuGraphSolutions, "F(x) = G(x)"},
      {"x=y", kMenuGraphSolutions, "F(x) = G(x)"},
      {"x=y", kMenuGraph2DInequality, "just the inequality!"},
      {"1<2", kMenuGraph2DInequality, "just the inequality!"},
      {"x<y", kMenuGraphInequalitySystem, "shift-select two inequalities"},
  };
  TypeText("x^2=1");
  for (const Case& c : cases) {
    if (StatementTexts() != Statements{c.text}) {
      SelectPart(ChildAt(NthProp('A', 0), 0));
      TypeText(c.text);
    }
    SelectPart(ChildAt(NthProp('A', 0), 0));
    messages_.clear();
    ChooseMenu(kComputeMenuPosition, c.item);
    ASSERT_EQ(messages_.size(), 1u) << c.text;
    EXPECT_NE(messages_[0].find(c.says), std::string::npos) << c.text << ": " << messages_[0];
    EXPECT_EQ(StatementTexts(), (Statements{c.text})) << c.text;
  }
}

TEST_F(ComputeCommands, RowReduceFromTheMenuClearsBelowThePivot) {
  TypeText("[1,2;3,4]");
  SelectPart(ChildAt(NthProp('A', 0), 0));
  ChooseMenu(kComputeMenuPosition, kMenuRowReduce);
  EXPECT_EQ(StatementTexts(), (Statements{"[1,2;3,4]", "[1,2;3,4]=[1,2;0,-2]"}));
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// Moving the selection off a name of a conclusion (Ctrl+A selects the whole expression) leaves
// the conclusion what it is: it used to become an edited assumption.
TEST_F(ComputeCommands, SelectingTheExpressionAroundANameOfAConclusionEditsNothing) {
  TypeText("y=2*x+3*x");
  SelectPart(ChildAt(ChildAt(NthProp('A', 0), 0), 1));
  ChooseMenu(kComputeMenuPosition, kMenuSimplify);
  const ObjHandle conclusion = NthProp('C', 0);
  ASSERT_TRUE(conclusion);
  const ObjHandle equation = ChildAt(conclusion, 0);
  ASSERT_EQ(Text(equation), "y=5*x");
  SelectPart(ChildAt(equation, 0));
  QTest::keyClick(FrontNotebookWidget()->pane()->window()->widget->client(), Qt::Key_A,
                  Qt::ControlModifier);
  Pump();
  EXPECT_EQ(NthProp('C', 0), conclusion);
  EXPECT_EQ(NthProp('A', 1), kNoObj);
  EXPECT_EQ(CurrentSelection()->entries[0].obj, equation);
}


// Apply leaves its two slots in the conclusion selected; with two more rows Shift-clicked, a key
// is typed into the four parts at once (not one at a time, as with fewer parts), and the
// conclusion it edits makes an assumption of the edit there as well.
TEST_F(ComputeCommands, AKeyTypedIntoManyPartsWithSlotsOfAConclusionAmongThemEditsACopy) {
  TypeText("a+b");
  NewStatement();
  TypeText("c");
  NewStatement();
  TypeText("d");
  const ObjHandle sum = ChildAt(NthProp('A', 0), 0);
  const QRect a = test::ClientBoxOf(ChildAt(sum, 0)), b = test::ClientBoxOf(ChildAt(sum, 1));
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {},
                    QPoint((a.right() + b.left()) / 2, a.center().y()));
  Pump();
  ASSERT_EQ(CurrentSelection()->entries[0].obj, sum);
  ChooseMenu(kComputeMenuPosition, kMenuApply);
  // Chosen again, Apply ends with the slots still selected.
  ChooseMenu(kComputeMenuPosition, kMenuApply);
  for (int row : {1, 2})
    QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, Qt::ShiftModifier,
                      test::MiddleOf(ChildAt(NthProp('A', row), 0)));
  Pump();
  ASSERT_EQ(SelectionCount(*CurrentSelection()), 4);

  TypeText("x");
  EXPECT_EQ(messages_, std::vector<std::string>{});
  ASSERT_TRUE(NthProp('C', 0));
  EXPECT_EQ(StatementTexts().at(2), "a+b=a+b+paren(x)-paren(x)");
  EXPECT_EQ(TypeOf(ChildAt(gCurDoc->root, IndexInParent(NthProp('C', 0)) + 1)), 'A');
  EXPECT_EQ(Text(ChildAt(NthProp('A', 2), 0)), "cx");
  EXPECT_EQ(Text(ChildAt(NthProp('A', 3), 0)), "dx");
}

// Typed brackets stay in a row until a computation encodes it, and encoding takes them away.
// With the brackets of a row typed and not yet encoded selected (a drag from one bracket to the
// other), Move Over and Isolate work on what the brackets held: they used to go on with the
// brackets freed by the encoding (a stale handle, stopped by the Debug build's handle check).
struct BracketsCommand {
  const char* name;
  int item;
  const char* conclusion;
};

void PrintTo(const BracketsCommand& c, std::ostream* out) { *out << c.name; }

class TypedBracketsNotYetEncoded : public ComputeCommands,
                                   public testing::WithParamInterface<BracketsCommand> {};

TEST_P(TypedBracketsNotYetEncoded, CommandWorksOnWhatTheBracketsHeld) {
  TypeText("2+(x+1)=y");
  const ObjHandle sum = ChildAt(ChildAt(NthProp('A', 0), 0), 0);
  ASSERT_EQ(TypeOf(sum), '+');
  const ObjHandle brackets = ChildAt(sum, 1);
  ASSERT_EQ(TypeOf(brackets), '(');
  // The brackets are drawn just outside the box of what they hold.
  const QRect box = test::ClientBoxOf(brackets);
  test::DragThrough(test::NotebookClient(), QPoint(box.left() - 2, box.center().y()),
                    {QPoint(box.right() + 2, box.center().y())});
  ASSERT_EQ(CurrentSelection()->entries[0].obj, brackets);
  // Nothing has encoded the row yet: the command's own encoding will.
  ASSERT_TRUE(KnowledgeDirty());

  ASSERT_TRUE(ChooseMenu(kComputeMenuPosition, GetParam().item));
  EXPECT_EQ(messages_, std::vector<std::string>{});
  EXPECT_EQ(StatementTexts(), (Statements{"2+(x+1)=y", GetParam().conclusion}));
}

INSTANTIATE_TEST_SUITE_P(MoveOverAndIsolate, TypedBracketsNotYetEncoded,
                         testing::Values(BracketsCommand{"MoveOver", kMenuMoveOver, "2=-x+y-1"},
                                         BracketsCommand{"Isolate", kMenuIsolate, "x+1=y-2"}),
                         [](const auto& param) { return std::string(param.param.name); });

// The same during an Apply: the slots it opens are typed brackets, and the x typed into them is
// encoded only by the next computation. Move Over, chosen with the Apply still going on, ends it
// and moves over what the selected slot held.
TEST_F(ComputeCommands, MoveOverOfATypedSlotOfAnApplyMovesWhatItHeld) {
  TypeText("y=a+b");
  const ObjHandle sum = ChildAt(ChildAt(NthProp('A', 0), 0), 1);
  const QRect a = test::ClientBoxOf(ChildAt(sum, 0)), b = test::ClientBoxOf(ChildAt(sum, 1));
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {},
                    QPoint((a.right() + b.left()) / 2, a.center().y()));
  Pump();
  ASSERT_EQ(CurrentSelection()->entries[0].obj, sum);
  ASSERT_TRUE(ChooseMenu(kComputeMenuPosition, kMenuApply));
  TypeText("x");
  ASSERT_EQ(StatementTexts(), (Statements{"y=a+b", "y=a+b+paren(x)-paren(x)"}));

  const ObjHandle terms = ChildAt(ChildAt(NthProp('C', 0), 0), 1);
  const ObjHandle slot = ChildAt(terms, 2);
  ASSERT_EQ(TypeOf(slot), '(');
  const QRect box = test::ClientBoxOf(slot);
  test::DragThrough(test::NotebookClient(), QPoint(box.left() - 2, box.center().y()),
                    {QPoint(box.right() + 2, box.center().y())});
  ASSERT_EQ(CurrentSelection()->entries[0].obj, slot);
  ASSERT_TRUE(CurrentApply().applying);
  ASSERT_TRUE(ChooseMenu(kComputeMenuPosition, kMenuMoveOver));
  EXPECT_EQ(messages_, std::vector<std::string>{});
  EXPECT_FALSE(CurrentApply().applying);
  EXPECT_EQ(StatementTexts(), (Statements{"y=a+b", "y=a+b+x-x", "-x+y=a+b-x"}));
}

}  // namespace
}  // namespace zv
