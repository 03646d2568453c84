// The compiled form against Calc: for a table of formulas and for generated ones, at points
// that include undefined and infinite values, -0, integers at the edges of 32 bits and points
// where Calc fails, the value pushed (its type and its bits), the failure, the alert object and
// the contingencies must be Calc's.
#include "numeric/compiled_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "numeric/builtin_ids.h"
#include "numeric/compiled_program.h"
#include "numeric/compiled_translate.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "text_calc_fixture.h"

namespace zv::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kPoints[] = {-2.5, -1,        -0.0,          0,           0.5,      1,
                          2,    3,         46341,         1e10,        -1e-310,  2147483647,
                          -2147483648.0,   NotANumber,    kInf,        -kInf,    0.1};

// What one evaluation did.
struct Outcome {
  int failure = 0;
  std::vector<uint8_t> entry;  // the pushed entry, header and data
  ObjHandle alert;
  std::vector<ObjHandle> contingencies;
};

template <class Body>
Outcome Evaluate(Body&& evaluate) {
  Outcome o;
  BeginCalc(kCalcWithDefinitions);
  ClearContingencies();
  SetAlertObj(kNoObj);
  o.failure = RunGuarded(evaluate);
  if (o.failure == 0) {
    const uint8_t* top = StackEntryAt(0);
    o.entry.assign(top, top + StackEntrySize(top));
    PopBytes();
  }
  o.alert = AlertObj();
  o.contingencies = RecordedContingencies();
  return o;
}

// Whether two registers hold the same value: the same bits, or both undefined.
bool SameReal(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Entries agree when their bytes do, or when both are the undefined real (whose sign and
// payload the arithmetic does not fix).
bool SameEntry(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a == b) return true;
  if (a.size() != 12 || b.size() != 12 || a[0] != kRealElement || b[0] != kRealElement)
    return false;
  double x, y;
  std::memcpy(&x, a.data() + 4, 8);
  std::memcpy(&y, b.data() + 4, 8);
  return SameReal(x, y);
}

std::string Describe(const Outcome& o) {
  if (o.failure) return "failure " + std::to_string(o.failure);
  std::string text = "type ";
  text += static_cast<char>(o.entry[0]);
  if (o.entry.size() == 8) {
    int32_t n;
    std::memcpy(&n, o.entry.data() + 4, 4);
    return text + " " + std::to_string(n);
  }
  if (o.entry.size() == 12) {
    double x;
    std::memcpy(&x, o.entry.data() + 4, 8);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, " %.17g", x);
    return text + buffer;
  }
  return text + " size " + std::to_string(o.entry.size());
}

// Formulas over x and the names the fixture defines.
const char* const kFormulas[] = {
    // arithmetic, integers overflowing to reals, -0
    "x", "-x", "x+1", "x-1", "1-x", "2*x", "x*x", "0*x", "x*0", "-(0*x)", "x/3", "3/x", "x/x",
    "0/x", "x/0", "1/((0*x)*0.5)", "1/(x-x)", "1/((x*0)^3*0.5)", "x*2147483647", "x+2147483647", "x*46341*46341", "-x-2147483647-1",
    "(-2147483647-1)/x", "x*1.5", "x+0.25",
    // powers
    "x^2", "x^3", "x^4", "x^5", "x^-1", "x^-3", "x^0", "x^1", "x^70", "x^-70", "2^x", "x^x",
    "x^0.5", "x^2.5", "x^(1/3)", "x^(2/3)", "x^(1/2)", "(x-1)^(1/5)", "root(x,3)", "root(x,2)",
    "x^(1/0)", "1.5^x",
    // roots, abs and the built-ins with their complex retries
    "sqrt(x)", "sqrt(x^2+1)", "abs(x)", "abs(-x)", "sin(x)", "cos(x)", "tan(x)", "exp(x)",
    "exp(1000*x)", "ln(x)", "log(x)", "atan(x)", "acot(x)", "asin(x)", "acosh(x)", "sech(x)",
    "csch(x)", "coth(x)", "floor(x/2)", "ceil(x)", "round(x)", "step(x)", "re(x)",
    "sin(x)*x^2+sqrt(1+x^2)", "1/(1+x^2)", "exp(-x^2)", "x*exp(-x)", "sqrt(x)*ln(x)",
    "acos(x)", "acos(x/4)", "sinh(x)", "cosh(x)", "tanh(x)", "asinh(x)", "sinh(1000*x)",
    "cosh(1000*x)", "exp(-1000*x)", "tan(x*pi/2)", "acosh(x/2)", "ln(x-x)", "log(x-x)",
    // values computed more than once
    "sqrt(x)*sqrt(x)+x*x", "sin(x)+sin(x)+sin(2*x)", "ln(x)/ln(x)", "x^2*x^2-x^4",
    "sin(x)+cos(x)", "x^70-x^-70",
    // constants
    "pi*x", "e^x", "inf*x", "?*x", "x+pi-pi", "2^10*x", "sqrt(2)*x", "sin(1)+x",
    "cos(pi/2)+x", "tan(-pi/2)*x", "sin(pi/3)*x",
    // relations and conditionals
    "x<1", "x>1", "x<=2", "x>=2", "x=2", "x!=2", "x=x", "cond([-x,x<0;x^2,x>=0])",
    "cond([1,x>10])", "cond([x,x])", "cond([1/x,x!=0;5,1])",
    // parts left to Calc: definitions, user functions, factorials, other built-ins, operators,
    // integrals, names without a value, the complex unit, matrices
    "a*x", "x+a^2", "f(x)+1", "f(x)*x", "x!", "gamma(x)", "mod([x,3])", "x^2*d*x",
    "integral(t^2*d*t,0,x)", "x*integral(1/(1+t^2)*d*t,0,1)", "y*x", "x+y", "i*x", "x+i",
    "[x,1]", "sum(k,1,3)*k*x", "paren(x)+1", "at(t^2,t=x)"};

class CompiledEvalTest : public TextCalcTest {
 protected:
  void SetUp() override {
    TextCalcTest::SetUp();
    const std::pair<const char*, int> more[] = {
        {"tan", kBuiltinTan},     {"asin", kBuiltinArcSin}, {"acosh", kBuiltinArcCosh},
        {"sech", kBuiltinSech},   {"csch", kBuiltinCsch},   {"coth", kBuiltinCoth},
        {"log", kBuiltinLog},     {"round", kBuiltinRound}, {"ceil", kBuiltinCeiling},
        {"step", kBuiltinUnitStep}, {"gamma", kBuiltinGamma}, {"re", kBuiltinRe},
        {"acot", kBuiltinArcCot}, {"mod", kBuiltinMod},   {"acos", kBuiltinArcCos},
        {"sinh", kBuiltinSinh},   {"cosh", kBuiltinCosh}, {"tanh", kBuiltinTanh},
        {"asinh", kBuiltinArcSinh}};
    for (auto [name, id] : more) DeclareTestName(name, kKindFunction, id);
    x_ = Expr("x");
    // a = 3 and f(?u) = ?u^2 + 1: a definition and a user function.
    Define(Expr("a=3"));
    Define(Expr("f(`u)=`u^2+1"));
  }
  void Define(ObjHandle equation) {
    ObjHandle left = ChildAt(equation, 0);
    ObjHandle name = TypeOf(left) == ';' ? ChildAt(left, 0) : left;
    FindKnowledgeEntry(name)->definition = equation;
  }

  // Compares the compiled form of text with Calc at every point; returns the compiled form's
  // counts of program runs and Calc runs through `runs`.
  void Compare(const std::string& text, uint64_t* programRuns = nullptr) {
    ObjHandle expr = Expr(text);
    CompiledExpr compiled(expr);
    for (double t : kPoints) {
      SetNameReal(x_, t);
      Outcome calc = Evaluate([&] { Calc(expr); });
      Outcome fast = Evaluate([&] { compiled.Push(); });
      ClearNameValue(x_);
      SCOPED_TRACE(text + " at x = " + std::to_string(t));
      EXPECT_EQ(calc.failure, fast.failure);
      EXPECT_TRUE(SameEntry(calc.entry, fast.entry)) << Describe(calc) << " vs " << Describe(fast);
      EXPECT_EQ(calc.alert, fast.alert);
      EXPECT_EQ(calc.contingencies, fast.contingencies);
    }
    if (programRuns) *programRuns = compiled.programRuns();
  }

  ObjHandle x_;
};

TEST_F(CompiledEvalTest, TableOfFormulasAgreesWithCalcBitForBit) {
  for (const char* text : kFormulas) Compare(text);
}

// Definitions and user functions translated in place of their names give Calc's values,
// failures, alert objects and recorded propositions: nested ones, functions of one and of two
// parameters, bodies that read other names, definitions that fail or are circular, and ones that
// put a sine, cosine or tangent at an exact zero or pole.
TEST_F(CompiledEvalTest, DefinitionsInPlaceAgreeWithCalc) {
  for (const char* definition :
       {"b=a*x+1", "c=b^2-a", "g(`u)=f(`u)*2+a", "h([`u,`v])=`u*`v+`u", "k(`u)=`u+x",
        "m(`u)=sqrt(`u)", "n=y", "p=p+1", "q(`u)=q(`u)+1", "r=x!", "s=1/(x-x)", "t=f(a)+x",
        "w(`u)=`u!+`v", "z=cond([b,x<0;g(x),x>=0])", "j=pi/2", "l=2*j"})
    Define(Expr(definition));
  const char* formulas[] = {
      "b", "c*x", "b+c", "g(x)", "g(b)+c", "h([x,2])", "h([b,x])", "h([g(x),h([x,x])])",
      "k(x^2)", "f(k(x))", "m(x)", "m(x-1)*2", "n+x", "x*n", "p*x", "q(x)", "r+1", "s*x", "t",
      "w(x)", "z", "z*c", "`u+x", "h(x)", "h([x,1,2])", "f([x,1])+x", "g(f(x))+a",
      "tan(j)+x", "cos(j)*x", "sin(l)-x", "tan(j/2)*x"};
  // These run the program at their points with real values.
  const std::set<std::string> inPlace = {"b", "c*x", "b+c", "g(x)", "g(b)+c", "h([x,2])",
                                         "h([g(x),h([x,x])])", "k(x^2)", "f(k(x))", "m(x)",
                                         "t", "z", "z*c", "g(f(x))+a"};
  for (const char* text : formulas) {
    uint64_t runs = 0;
    Compare(text, &runs);
    if (inPlace.contains(text)) {
      EXPECT_GT(runs, 0u) << text;
    }
  }
}

// The program follows its definitions: one replaced, one edited in place or bound to a number
// gives Calc's value at the next point; in runs of points it records Calc's propositions.
// A user function whose body has a pole where it is called receives its argument as a double,
// within rounding of the pole: tan at pi/2 gave 16331239353195370 and f(pi/2) - f(pi/2) gave 0,
// where tan(pi/2) typed has no value. Through Calc, and through a compiled formula with the
// argument bound to the double, such a value has none either; a zero at such a point is exact,
// and beside the poles the values stand.
TEST_F(CompiledEvalTest, AUserFunctionAtAPoleOfItsBodyHasNoValue) {
  for (auto [name, id] : {std::pair{"cot", kBuiltinCot}, {"sec", kBuiltinSec}, {"csc", kBuiltinCsc}})
    DeclareTestName(name, kKindFunction, id);
  const struct {
    const char* definition;
    const char* at;  // the argument
    double value;    // NaN: no value
  } kCases[] = {
      {"g(`u)=tan(`u)", "pi/2", NAN},
      {"g(`u)=1/sin(`u)", "pi", NAN},
      {"g(`u)=cot(2*`u)", "pi/2", NAN},
      {"g(`u)=sec(`u)^2-tan(`u)^2", "pi/2", NAN},
      {"g(`u)=csc(`u)", "-pi", NAN},
      {"g(`u)=tan(3*`u)", "pi/6", NAN},
      {"g(`u)=1/cos(`u)", "3*pi/2", NAN},
      {"g(`u)=sec(`u+pi/4)", "pi/4", NAN},
      {"g(`u)=coth(`u)", "0", NAN},
      {"g(`u)=cot(`u)", "pi/2", 0},
      {"g(`u)=sin(`u)", "pi", 0},
      {"g(`u)=cos(5*`u)", "pi/2", 0},
      {"g(`u)=tan(`u)", "pi/4", 1},
      {"g(`u)=1/sin(`u)", "pi/2", 1},
  };
  // A failure is no number either.
  auto value = [](auto&& evaluate) {
    double v = NotANumber;
    if (RunGuarded([&] { v = evaluate(); }) != 0) ClearFailing();
    return v;
  };
  for (const auto& c : kCases) {
    Define(Expr(c.definition));
    const std::string call = std::string("g(") + c.at + ")";
    const double argument = RealOf(c.at);
    CompiledExpr compiled(Expr("g(x)"));
    SetNameReal(x_, argument);
    const double throughProgram = value([&] { return compiled.WholeReal(); });
    ClearNameValue(x_);
    const double values[] = {value([&] { return RealOf(call); }),
                             value([&] { return RealOf(call + "-" + call); }), throughProgram};
    for (size_t route = 0; route < std::size(values); ++route) {
      SCOPED_TRACE(std::string(c.definition) + " at " + c.at + ", route " + std::to_string(route));
      if (std::isnan(c.value)) {
        EXPECT_FALSE(std::isfinite(values[route])) << values[route];
      } else {
        EXPECT_NEAR(values[route], route == 1 ? 0 : c.value, 1e-15);
      }
    }
  }
}

TEST_F(CompiledEvalTest, ChangedDefinitionsAreTranslatedAgain) {
  Define(Expr("b=a*x+1"));
  ObjHandle expr = Expr("b*x");
  CompiledExpr compiled(expr);
  NameSlot slot(x_);
  auto agrees = [&](double t) {
    NameSlotBinding binding(slot, t);
    double fast = compiled.WholeReal();
    EXPECT_EQ(fast, CalcReal(expr)) << t;
    return fast;
  };
  EXPECT_EQ(agrees(0.5), (3 * 0.5 + 1) * 0.5);
  Define(Expr("b=x-1"));
  EXPECT_EQ(agrees(0.5), (0.5 - 1) * 0.5);
  ObjHandle equation = FindKnowledgeEntry(Expr("b"))->definition;
  ObjHandle edited = Expr("x+4");
  ObjHandle original = SwapInParent(ChildAt(equation, 1), edited);
  EXPECT_EQ(agrees(0.5), 4.5 * 0.5);
  SwapInParent(edited, original);
  SetNameReal(Expr("b"), 7);
  EXPECT_EQ(agrees(0.5), 7 * 0.5);
  ClearNameValue(Expr("b"));
  EXPECT_EQ(agrees(0.5), (0.5 - 1) * 0.5);

  const double points[] = {0.25, 0.5, 1.5};
  double values[3];
  ClearContingencies();
  EXPECT_EQ(compiled.ProgramReals(slot, points, values), 3u);
  slot.Clear();
  const std::vector<ObjHandle> byRuns = RecordedContingencies();
  ClearContingencies();
  SetNameReal(x_, 0.25);
  CalcReal(expr);
  ClearNameValue(x_);
  EXPECT_EQ(byRuns, RecordedContingencies());
  EXPECT_FALSE(byRuns.empty());
}

// What a point checks before its program runs still holds it back when it changes between two
// points: the name the program reads bound to an integer (which Calc reads as one) and to a real
// again, given a definition in place of its binding, left without either, and the tables rebuilt
// under the program.
TEST_F(CompiledEvalTest, ChangesBetweenPointsReachTheProgram) {
  ObjHandle y = Expr("y");
  ObjHandle expr = Expr("y*y+y");
  CompiledExpr compiled(expr);
  auto agrees = [&](const char* step) {
    SCOPED_TRACE(step);
    Outcome calc = Evaluate([&] { Calc(expr); });
    Outcome fast = Evaluate([&] { compiled.Push(); });
    EXPECT_EQ(calc.failure, fast.failure);
    EXPECT_TRUE(SameEntry(calc.entry, fast.entry)) << Describe(calc) << " vs " << Describe(fast);
    EXPECT_EQ(calc.alert, fast.alert);
    EXPECT_EQ(calc.contingencies, fast.contingencies);
  };
  SetNameReal(y, 0.5);
  agrees("a real");
  SetNameReal(y, 3);
  agrees("an integer");
  SetNameReal(y, 46341);
  agrees("an integer whose square leaves 32 bits");
  SetNameReal(y, 2.5);
  agrees("a real again");
  EXPECT_EQ(compiled.programRuns(), 4u);
  ClearNameValue(y);
  Define(Expr("y=a*2"));
  agrees("a definition");
  FindKnowledgeEntry(y)->definition = kNoObj;
  agrees("no value");
  ClearKnowledge();
  Expr("y");  // its entry made again
  SetNameReal(y, 1.5);
  agrees("the tables rebuilt");
  EXPECT_EQ(compiled.programRuns(), 5u);
  ClearNameValue(y);
}

TEST_F(CompiledEvalTest, PlainFormulasRunTheProgramAndOthersFallBackToCalc) {
  uint64_t runs = 0;
  Compare("sin(x)*x^2+sqrt(1+x^2)", &runs);
  EXPECT_EQ(runs, std::size(kPoints));
  // Points whose value is complex, and every point of a formula whose name has no value, are
  // Calc's.
  ObjHandle root = Expr("sqrt(x)");
  CompiledExpr compiled(root);
  EXPECT_TRUE(compiled.compiled());
  for (double t : {4.0, -4.0, 9.0}) {
    SetNameReal(x_, t);
    BeginCalc(kCalcWithDefinitions);
    compiled.Push();
    PopBytes();
  }
  ClearNameValue(x_);
  EXPECT_EQ(compiled.programRuns(), 2u);
  EXPECT_EQ(compiled.calcRuns(), 1u);
  EXPECT_FALSE(CompiledExpr(Expr("i*x")).compiled());
  EXPECT_FALSE(CompiledExpr(Expr("[x,1]")).compiled());
  EXPECT_FALSE(CompiledExpr(Expr("x!")).compiled());  // nothing but one call to Calc
}

// Enough points that the program goes on as machine code where it has some.
TEST_F(CompiledEvalTest, WholeCalculationsAndBoundVariablesAgree) {
  ObjHandle expr = Expr("x^3-2*x");
  CompiledExpr compiled(expr);
  NameSlot slot(x_);
  std::vector<double> points;
  while (points.size() < 4 * kPointsBeforeMachineCode)
    points.insert(points.end(), std::begin(kPoints), std::end(kPoints));
  for (double t : points) {
    double fast, calc;
    {
      NameSlotBinding binding(slot, t);
      fast = compiled.WholeReal();
    }
    EXPECT_FALSE(IsBound("x"));
    SetNameReal(x_, t);
    calc = CalcReal(expr);
    ClearNameValue(x_);
    if (std::isnan(calc)) EXPECT_TRUE(std::isnan(fast));
    else EXPECT_EQ(std::memcmp(&fast, &calc, sizeof fast), 0) << t;
  }
  // The slot finds its entry again after the tables were rebuilt.
  ClearKnowledge();
  ObjHandle again = Expr("x");
  NameSlot fresh(again);
  EXPECT_EQ(FailureOf([&] { fresh.SetReal(1); }), 0);
  EXPECT_EQ(FailureOf([&] { slot.SetReal(1); }), 0);
  slot.Clear();
}

// Random formulas over the operations the program runs, with integer, real and undefined
// constants.
class FormulaGenerator {
 public:
  // `names`: leaves drawn besides the numbers and x (defined names, applications).
  explicit FormulaGenerator(uint32_t seed, std::vector<std::string> names = {})
      : random_(seed), names_(std::move(names)) {}
  std::string Make(int depth) {
    if (depth == 0 || Pick(4) == 0) return Leaf();
    switch (Pick(11)) {
      case 0: return "(" + Make(depth - 1) + "+" + Make(depth - 1) + ")";
      case 1: return "(" + Make(depth - 1) + "-" + Make(depth - 1) + ")";
      case 2: return "(" + Make(depth - 1) + "*" + Make(depth - 1) + ")";
      case 3: return "(" + Make(depth - 1) + "/" + Make(depth - 1) + ")";
      case 4: return "(" + Make(depth - 1) + ")^" + std::to_string(Pick(9) - 3);
      case 5: return "(" + Make(depth - 1) + ")^(" + Make(depth - 1) + ")";
      case 6: return "sqrt(" + Make(depth - 1) + ")";
      case 7: return "abs(" + Make(depth - 1) + ")";
      case 8: {
        const char* functions[] = {"sin", "cos", "exp", "ln", "atan", "floor", "asin", "log"};
        return std::string(functions[Pick(8)]) + "(" + Make(depth - 1) + ")";
      }
      case 9: return "(" + Make(depth - 1) + "<" + Make(depth - 1) + ")";
      default: return "cond([" + Make(depth - 1) + "," + Make(depth - 1) + ";" + Make(depth - 1) + ",1])";
    }
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  std::string Leaf() {
    const char* leaves[] = {"x", "x", "x", "2", "3", "0", "1", "0.5", "2147483647", "46341",
                            "?", "pi", "1.5", "x", "7"};
    if (!names_.empty() && Pick(3) == 0) return names_[static_cast<size_t>(Pick(static_cast<int>(names_.size())))];
    return leaves[Pick(15)];
  }
  std::mt19937 random_;
  std::vector<std::string> names_;
};

TEST_F(CompiledEvalTest, GeneratedFormulasAgreeWithCalc) {
  FormulaGenerator generator(20261214);
  for (int k = 0; k < 300; ++k) Compare(generator.Make(4));
}

// Formulas over defined names and user functions whose definitions are themselves generated.
TEST_F(CompiledEvalTest, GeneratedDefinitionsAgreeWithCalc) {
  FormulaGenerator definitions(20261216, {"a", "f(x)"});
  Define(Expr("b=" + definitions.Make(3)));
  Define(Expr("c=" + definitions.Make(3) + "+b"));
  FormulaGenerator bodies(20261217, {"`u", "`u", "b", "f(`u)"});
  Define(Expr("g(`u)=" + bodies.Make(3)));
  Define(Expr("h([`u,`v])=" + bodies.Make(2) + "*`v"));
  FormulaGenerator generator(20261218, {"a", "b", "c", "f(x)", "g(x)", "g(b)", "h([x,c])"});
  for (int k = 0; k < 150; ++k) Compare(generator.Make(4));
}

// Evaluating kPoints in runs (the program while it can, a whole calculation where it stops)
// gives each point's CalcReal, bit for bit; returns the points the runs did.
size_t RunsAgreeWithCalc(ObjHandle expr, ObjHandle x) {
  CompiledExpr compiled(expr);
  NameSlot slot(x);
  std::vector<double> values(std::size(kPoints));
  size_t byRuns = 0;
  for (size_t done = 0; done < values.size(); ++done) {
    size_t ran = compiled.ProgramReals(slot, std::span(kPoints).subspan(done),
                                       std::span(values).subspan(done));
    byRuns += ran;
    done += ran;
    if (done == values.size()) break;
    NameSlotBinding binding(slot, kPoints[done]);
    if (RunGuarded([&] { values[done] = compiled.WholeReal(); })) values[done] = NotANumber;
  }
  slot.Clear();
  for (size_t k = 0; k < values.size(); ++k) {
    SetNameReal(x, kPoints[k]);
    double calc = NotANumber;
    RunGuarded([&] { calc = CalcReal(expr); });
    ClearNameValue(x);
    if (std::isnan(calc)) EXPECT_TRUE(std::isnan(values[k])) << kPoints[k];
    else EXPECT_EQ(std::memcmp(&values[k], &calc, sizeof calc), 0) << kPoints[k];
  }
  return byRuns;
}

TEST_F(CompiledEvalTest, RunsOfPointsAgreeWithWholeCalculations) {
  // Integer points are the tree walk's (it reads them as integers), as is sqrt of a negative.
  const std::pair<const char*, size_t> cases[] = {
      {"sin(x)*x^2+sqrt(1+x^2)", 8},  // the 8 points that are not integers (-0 is one)
      {"sqrt(x)", 5},                 // not -2.5, -1e-310 and -inf either
      {"x*pi+1.5", 8},
      {"a*x", 8},                     // a definition: translated in place
      {"x!", 0},
      {"sin(1)+1.5", 0},              // does not read x
  };
  for (auto [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RunsAgreeWithCalc(Expr(text), x_), expected);
  }
  FormulaGenerator generator(20261215);
  for (int k = 0; k < 100; ++k) {
    std::string text = generator.Make(4);
    SCOPED_TRACE(text);
    RunsAgreeWithCalc(Expr(text), x_);
  }
}

// A point's machine code ends as its threaded code ends and leaves every register as it does,
// for the formulas of the table and generated ones, at every point.
TEST_F(CompiledEvalTest, MachineCodeAgreesWithThreadedCode) {
  std::vector<std::string> texts(std::begin(kFormulas), std::end(kFormulas));
  FormulaGenerator generator(20261219);
  for (int k = 0; k < 300; ++k) texts.push_back(generator.Make(4));
  size_t withMachineCode = 0;
  for (const std::string& text : texts) {
    CompiledProgram native;
    if (!TranslateToProgram(Expr(text), native) || !native.realOnly || !native.callOuts.empty())
      continue;
    CompiledProgram threaded = native;
    threaded.threadedPoints = kPointsBeforeMachineCode;  // stays threaded
    MakeMachineCode(native);
    if (!native.nativeCode) continue;
    ++withMachineCode;
    for (double t : kPoints) {
      SCOPED_TRACE(text + " at x = " + std::to_string(t));
      SetNameReal(x_, t);
      const RealRun byMachine = RunRealProgram(native), byThreads = RunRealProgram(threaded);
      ClearNameValue(x_);
      ASSERT_EQ(byMachine, byThreads);
      if (byMachine != RealRun::kDone) continue;
      for (int k = 0; k < kMaxCompiledRegisters; ++k)
        ASSERT_TRUE(SameReal(native.regs.value[k], threaded.regs.value[k])) << "register " << k;
    }
  }
#if defined(__x86_64__)
  EXPECT_GT(withMachineCode, texts.size() / 2);
#endif
}

}  // namespace
}  // namespace zv::test
