// Textbook exercises through the limit and solving macros of the Compute menu, each answer
// checked on its own: a limit the macro states against the function's values near the point,
// every root Solve by Factoring or Isolate states substituted back into its equation. A macro may
// stop short of an answer; it must never state a wrong one.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/name_text.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "derive/isolate.h"
#include "derive/limit_macros.h"
#include "derive/solving_macros.h"
#include "numeric/builtin_ids.h"
#include "numeric/calc.h"
#include "tests/derive/derive_test_support.h"
#include "tests/support/builtin_test_names.h"
#include "tests/support/calculated_value.h"
#include "tests/support/scripted_host.h"

namespace zv::test {
namespace {

using Value = std::complex<double>;

class TextbookMacrosTest : public DeriveTest {
 protected:
  void SetUp() override {
    DeriveTest::SetUp();
    gAutoCasingOn = 0;
    NewDeclarationByName("x", kKindVariable, Root());
    for (auto [name, id] : {std::pair{"sin", kBuiltinSin},
                            {"cos", kBuiltinCos},
                            {"tan", kBuiltinTan},
                            {"exp", kBuiltinExp},
                            {"ln", kBuiltinLn},
                            {"arcsin", kBuiltinArcSin},
                            {"arccos", kBuiltinArcCos},
                            {"arctan", kBuiltinArcTan},
                            {"arccosh", kBuiltinArcCosh},
                            {"log", kBuiltinLog}})
      DeclareTestName(name, kKindFunction, id);
  }
  void TearDown() override {
    gAutoCasingOn = 0;
    DeriveTest::TearDown();
  }
  // Every statement's text after the first `from` rows, case theories flattened.
  std::vector<std::string> Texts(ObjHandle container, int from = 0) const {
    std::vector<std::string> texts;
    for (int i = FirstProp(container) + from; i < ChildCount(container); ++i) {
      ObjHandle prop = ChildAt(container, i);
      if (!prop) continue;
      if (TypeOf(prop) == 'T') {
        for (const std::string& inner : Texts(prop)) texts.push_back(inner);
      } else {
        texts.push_back(Text(prop));
      }
    }
    return texts;
  }
};

// Occurrence n (from 0, in tree order) of the name in e; null when there are fewer.
ObjHandle FindNth(ObjHandle e, const char* name, int n) {
  std::vector<ObjHandle> found;
  std::function<void(ObjHandle)> walk = [&](ObjHandle node) {
    if (!node) return;
    const char* text = NameText(node);
    if (text && std::strcmp(text, name) == 0) found.push_back(node);
    if (IsLeaf(node)) return;
    for (int i = 0; i < ChildCount(node); ++i) walk(ChildAt(node, i));
  };
  walk(e);
  return n < static_cast<int>(found.size()) ? found[static_cast<size_t>(n)] : kNoObj;
}

// The first occurrence of the name in e, in tree order; null when there is none.
ObjHandle FindName(ObjHandle e, const char* name) {
  if (!e) return kNoObj;
  const char* text = NameText(e);
  if (text && std::strcmp(text, name) == 0) return e;
  if (IsLeaf(e)) return kNoObj;
  for (int i = 0; i < ChildCount(e); ++i)
    if (ObjHandle found = FindName(ChildAt(e, i), name)) return found;
  return kNoObj;
}

Value ValueOf(const std::string& text) {
  ObjHandle e = kNoObj;
  try {
    e = Parse(text);
  } catch (const ParseError&) {
    return {NAN, NAN};
  }
  return CalculatedValue(e);
}

// The right side of "lhs=rhs" at its top-level '=', or "" when there is none.
std::string RightOf(const std::string& equation) {
  int depth = 0;
  for (size_t i = 0; i < equation.size(); ++i) {
    const char ch = equation[i];
    if (ch == '(' || ch == '[') ++depth;
    if (ch == ')' || ch == ']') --depth;
    if (ch == '=' && depth == 0 &&
        (i == 0 || (equation[i - 1] != '!' && equation[i - 1] != '<' && equation[i - 1] != '>')))
      return equation.substr(i + 1);
  }
  return "";
}

// ---------------------------------------------------------------------------------------------
// Limits via L'Hopital's rule and via substitution: the value a macro states must be the limit.

struct LimitCase {
  const char* limit;  // lim(x,point,body) with x quoted for the notebook
  double value;       // NaN: the limit does not exist (or is infinite): no number may be stated
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.limit; }

const LimitCase kLimits[] = {
    {"lim('x,0,sin('x)/'x)", 1},
    {"lim('x,0,(1-cos('x))/'x^2)", 0.5},
    {"lim('x,1,('x^2-1)/('x-1))", 2},
    {"lim('x,2,('x^3-8)/('x-2))", 12},
    {"lim('x,0,(e^'x-1)/'x)", 1},
    {"lim('x,0,ln(1+'x)/'x)", 1},
    {"lim('x,0,tan(3*'x)/'x)", 3},
    {"lim('x,0,(sqrt('x+4)-2)/'x)", 0.25},
    {"lim('x,1,('x^3-3*'x+2)/('x^2-2*'x+1))", 3},
    {"lim('x,0,(sin('x)-'x)/'x^3)", -1.0 / 6},
    {"lim('x,3,('x^2-9)/('x^2-2*'x-3))", 1.5},
    {"lim('x,0,(e^(2*'x)-1)/sin('x))", 2},
    {"lim('x,1,ln('x)/('x-1))", 1},
    {"lim('x,0,'x/(e^'x-1))", 1},
    {"lim('x,0,(cos(2*'x)-1)/'x^2)", -2},
    {"lim('x,inf,(3*'x^2+1)/('x^2-5))", 3},
    {"lim('x,inf,(2*'x+1)/('x^2+1))", 0},
    {"lim('x,inf,ln('x)/'x)", 0},
    {"lim('x,inf,'x^2/e^'x)", 0},
    {"lim('x,inf,('x+sin('x))/'x)", 1},
    {"lim('x,2,('x+1)/('x+3))", 0.6},
    {"lim('x,0,cos('x))", 1},
    // No limit, or an infinite one: no number may be stated.
    {"lim('x,0,1/'x)", NAN},
    {"lim('x,0,cos('x)/'x)", NAN},
    {"lim('x,0,1/'x^2)", NAN},
    {"lim('x,0,sin(1/'x))", NAN},
    {"lim('x,0,abs('x)/'x)", NAN},
    {"lim('x,1,('x+1)/('x-1))", NAN},
    {"lim('x,0,(1+'x)/sin('x))", NAN},
    {"lim('x,inf,sin('x))", NAN},
    {"lim('x,inf,'x^2-'x)", NAN},
    {"lim('x,inf,e^'x)", NAN},
    // Forms whose naive substitution gives a wrong number.
    {"lim('x,inf,(1+1/'x)^'x)", M_E},
    {"lim('x,inf,sqrt('x^2+'x)-'x)", 0.5},
    {"lim('x,inf,'x*sin(1/'x))", 1},
    {"lim('x,0,'x*ln('x))", 0},
    {"lim('x,0,'x^'x)", 1},
    {"lim('x,0,(1+'x)^(1/'x))", M_E},
    {"lim('x,0,(1+2*'x)^(1/'x))", M_E* M_E},
    {"lim('x,inf,(1+2/'x)^'x)", M_E* M_E},
    {"lim('x,inf,(1-1/'x)^'x)", 1 / M_E},
    {"lim('x,inf,'x^(1/'x))", 1},
    {"lim('x,0,(e^'x+'x)^(1/'x))", M_E* M_E},
    // Powers that substitution takes rightly.
    {"lim('x,2,'x^'x)", 4},
    {"lim('x,1,(1+'x)^(2*'x))", 4},
    {"lim('x,0,2^'x)", 1},
};

using LimitMacro = void (*)();

class LimitMacroTest : public TextbookMacrosTest,
                       public testing::WithParamInterface<std::tuple<LimitCase, LimitMacro>> {};

TEST_P(LimitMacroTest, StatesOnlyTheLimit) {
  const auto [c, macro] = GetParam();
  ObjHandle a = Assume(c.limit);
  const int before = PropCount();
  Select(ChildAt(a, 0));
  if (RunGuarded(macro) != 0) ClearFailing();
  std::vector<std::string> texts = Texts(Root(), before);
  if (texts.empty()) return;
  const std::string answer = RightOf(texts.back());
  if (answer.empty() || answer.find("lim(") != std::string::npos) return;
  const Value got = ValueOf(answer);
  if (std::isnan(c.value)) {
    EXPECT_FALSE(IsFiniteValue(got)) << c.limit << " has no limit but was stated " << answer;
  } else if (IsFiniteValue(got)) {
    EXPECT_NEAR(got.real(), c.value, 1e-9) << c.limit << " was stated " << answer;
  }
}

INSTANTIATE_TEST_SUITE_P(Macros, LimitMacroTest,
                         testing::Combine(testing::ValuesIn(kLimits),
                                          testing::Values(&LimitViaLHopitalCommand,
                                                          &LimitViaSubstitutionCommand)));

// ---------------------------------------------------------------------------------------------
// Equations in one unknown: every root a command states satisfies the equation.

struct EquationCase {
  const char* equation;  // in x
  bool autoCasing;
};

void PrintTo(const EquationCase& c, std::ostream* out) {
  *out << c.equation << (c.autoCasing ? " with cases" : "");
}

const EquationCase kIsolated[] = {
    {"3*x+5=9", false},
    {"2*(x-1)=7", false},
    {"x/4+1=3", false},
    {"1/(x-1)=2", false},
    {"3/(2*x+1)=1/2", false},
    {"sqrt(x+2)=3", false},
    {"sqrt(x+2)=-3", false},
    {"sqrt(x+2)=-3", true},
    {"sqrt(2*x-1)=0", false},
    {"root(x,3)=-2", false},
    {"(x-1)^(1/2)=-1", true},
    {"(x-1)^(1/2)=-1", false},
    {"x^(1/3)=-2", false},
    {"x^(1/3)=-2", true},
    {"x^(2/3)=-4", true},
    {"x^(-1/2)=-2", false},
    {"x^(3/2)=8", false},
    {"root(x,4)=-1", false},
    {"root(x,4)=2", false},
    {"sqrt(x)=2-5", false},
    {"arcsin(x)=pi/2", false},
    {"arccos(x)=pi", false},
    {"arccos(x)=4", false},
    {"arccosh(x)=-1", false},
    {"arccosh(x)=2", true},
    {"x^2=9", true},
    {"x^2=-4", true},
    {"(x-3)^2=16", true},
    {"x^3=8", true},
    {"x^3=-27", true},
    {"x^4=16", true},
    {"e^x=5", true},
    {"e^(2*x)=7", false},
    {"e^x=-1", true},
    {"10^x=1000", false},
    {"2^(x+1)=32", false},
    {"ln(x)=2", false},
    {"ln(2*x-1)=0", false},
    {"log(x)=3", false},
    {"sin(x)=1/2", true},
    {"cos(x)=-1", true},
    {"tan(x)=1", true},
    {"sin(2*x)=0", true},
    {"cos(x)=2", true},
    {"arcsin(x)=1/2", false},
    {"arcsin(x)=2", false},
    {"arccos(x)=-1", false},
    {"arctan(x)=2", false},
    {"arctan(x)=1", false},
    {"abs(x)=3", true},
    {"abs(x-1)=-2", true},
    {"1/x^2=4", true},
    {"x^(-1)=5", false},
    {"2/(x-3)+1=5", false},
    {"x/(x-1)=1/(x-1)", false},
    {"x/(x-1)=1/(x-1)", true},
    {"x/(x-2)=2/(x-2)", false},
    {"(x+1)/(x^2-1)=1/2", false},
    {"3*x/(x+3)=-9/(x+3)", false},
    {"x^2/(x-1)=1/(x-1)", true},
    // Values where a side has no value are no roots, and no solution is never x = inf.
    {"(x^2-4)/(x-2)=0", true},
    {"(x^2-4)/(x-2)=0", false},
    {"(x-1)*(x+5)/(x-1)=0", true},
    {"1/(x-3)+1/(x+3)=6/(x^2-9)", true},
    {"1/(x-3)+1/(x+3)=6/(x^2-9)", false},
    {"(x^2-9)/(x+3)=0", true},
    {"(x^2-2)/(x^2-2*x)=0", true},
    {"(x^3-1)/(x-1)=0", true},
    {"(x^2-2)/(x-sqrt(2))=0", true},
    {"1/x=0", true},
    {"1/(x+2)=0", false},
    {"x/(x^2+x)=0", true},
};

// The statements "x=..." of the notebook from row `from` on, with the values of the integer
// constants of periodic solutions tried at 0 and 1.
class SolutionCheck : public TextbookMacrosTest {
 protected:
  // Every solution stated satisfies the equation: its two sides agree at the root.
  void ExpectRootsSatisfy(const std::string& equation, int from) {
    const std::string left = equation.substr(0, equation.find('=')),
                      right = equation.substr(equation.find('=') + 1);
    for (const std::string& statement : Texts(Root(), from)) {
      if (statement.rfind("x=", 0) != 0) continue;
      std::string root = statement.substr(2);
      // The formal inverse of a function without a known one is no root stated.
      if (root.find("^(-1))(") != std::string::npos) continue;
      for (int n : {0, 1}) {
        static const std::regex kConstant("\\bn_[0-9]+\\b");
        Value x = ValueOf(std::regex_replace(root, kConstant, std::to_string(n)));
        // e^(2*n*pi*i) leaves rounding in the imaginary part of a real root.
        if (std::fabs(x.imag()) < 1e-12 * std::abs(x)) x = x.real();
        if (!IsFiniteValue(x)) {
          EXPECT_TRUE(root.find('x') != std::string::npos || root.find('?') != std::string::npos)
              << equation << " was given the root " << root << ", which has no value";
          break;
        }
        std::ostringstream at;
        at.imbue(std::locale::classic());
        at.precision(17);
        at << "(" << x.real() << "+" << x.imag() << "*i)";
        static const std::regex kX("\\bx\\b");
        const Value l = ValueOf(std::regex_replace(left, kX, at.str()));
        const Value r = ValueOf(std::regex_replace(right, kX, at.str()));
        EXPECT_TRUE(IsFiniteValue(l) && IsFiniteValue(r) &&
                    std::abs(l - r) <= 1e-9 * (1 + std::abs(r)))
            << equation << " was given the root " << root << " = " << x << ", where the sides are "
            << l << " and " << r;
      }
    }
  }
};

class IsolateBattery : public SolutionCheck, public testing::WithParamInterface<EquationCase> {};

TEST_P(IsolateBattery, EveryRootSatisfiesTheEquation) {
  const EquationCase c = GetParam();
  gAutoCasingOn = c.autoCasing;
  host.AnswerNextDeclare(kDeclareConstant);
  ObjHandle a = Assume(c.equation);
  const int before = PropCount();
  ClearSelection();
  Select(FindName(ChildAt(a, 0), "x"));
  if (RunGuarded(IsolateCommand) != 0) ClearFailing();
  ExpectRootsSatisfy(c.equation, before);
}

INSTANTIATE_TEST_SUITE_P(Equations, IsolateBattery, testing::ValuesIn(kIsolated));

// An absolute value selected with the other side: its two cases, or none when the other side
// is negative (|x-1| = -2 has no solution, where the cases would state x = -1 and x = 3).
TEST_F(SolutionCheck, AbsoluteValueEqualToANegativeNumberHasNoCases) {
  for (const char* equation : {"abs(x-1)=2", "abs(x-1)=-2", "abs(2*x+1)=0-3"}) {
    SCOPED_TRACE(equation);
    ObjHandle a = Assume(equation);
    const int before = PropCount();
    ClearSelection();
    Select(ChildAt(ChildAt(ChildAt(a, 0), 0), 0));
    Select_Nowin(ChildAt(ChildAt(a, 0), 1), kRangeWhole);
    if (RunGuarded(IsolateCommand) != 0) ClearFailing();
    const bool solvable = std::strcmp(equation, "abs(x-1)=2") == 0;
    int theories = 0;
    for (int i = before; i < PropCount(); ++i) {
      ObjHandle theory = PropAt(i);
      if (TypeOf(theory) != 'T') continue;
      ++theories;
      // The case solved for x in its theory.
      ClearSelection();
      Select(FindName(ChildAt(ChildAt(theory, FirstProp(theory)), 0), "x"));
      ASSERT_EQ(RunGuarded(IsolateCommand), 0);
    }
    EXPECT_EQ(theories, solvable ? 2 : 0);
    ExpectRootsSatisfy(equation, before);
  }
}

// ---------------------------------------------------------------------------------------------
// Quadratic equations by the quadratic formula: both occurrences of x selected.

const char* const kQuadratics[] = {
    "x^2-5*x+6=0",         "x^2+2*x+1=0", "6*x^2+x-2=0", "x^2+x+1=0",     "2*x^2-3*x-2=0",
    "x^2-(5/6)*x+(1/6)=0", "x^2-6*x+9=0", "x^2-2*x+5=0", "3*x^2+4*x-7=0", "x^2-2*x-1=0",
    "-x^2+4*x-3=0",        "x^2+x=6",     "2*x^2-3*x-5=0", "x^2-x=0",       "(1/2)*x^2+x-4=0",
    "5*x^2-x=0",
};

class QuadraticFormulaBattery : public SolutionCheck,
                                public testing::WithParamInterface<const char*> {};

TEST_P(QuadraticFormulaBattery, EveryRootSatisfiesTheEquation) {
  ObjHandle a = Assume(GetParam());
  const int before = PropCount();
  ClearSelection();
  Select(FindName(ChildAt(a, 0), "x"));
  Select_Nowin(FindNth(ChildAt(a, 0), "x", 1), kRangeWhole);
  ASSERT_EQ(RunGuarded(IsolateCommand), 0);
  int roots = 0;
  for (const std::string& statement : Texts(Root(), before)) roots += statement.rfind("x=", 0) == 0;
  EXPECT_EQ(roots, 2) << GetParam();
  ExpectRootsSatisfy(GetParam(), before);
}

INSTANTIATE_TEST_SUITE_P(Equations, QuadraticFormulaBattery, testing::ValuesIn(kQuadratics));

}  // namespace
}  // namespace zv::test
