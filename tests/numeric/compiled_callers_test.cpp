// Tabulate's samples and the ODE Solver's solutions, both evaluated through the compiled form:
// the same cells, bit for bit, and the same failures as evaluating with Calc at every point the
// way both did before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/table_record.h"
#include "numeric/name_bindings.h"
#include "numeric/ode_solver.h"
#include "numeric/table_samples.h"
#include "text_calc_fixture.h"

namespace zv::test {
namespace {

// Cells agree when their bits do, or when both are undefined.
void ExpectSameCells(const std::vector<double>& expected, const std::vector<double>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    if (std::isnan(expected[k]) && std::isnan(actual[k])) continue;
    EXPECT_EQ(std::memcmp(&expected[k], &actual[k], sizeof(double)), 0)
        << "cell " << k << ": " << expected[k] << " vs " << actual[k];
  }
}

std::vector<double> CellsOf(ObjHandle table) {
  const double* cells = TableCells(table);
  return {cells, cells + static_cast<size_t>(TableCount(table)) * CellWidth(table)};
}

// Tabulate's filling as it was: Calc at every point.
void FillWithCalc(ObjHandle table, ObjHandle expr, ObjHandle variable) {
  NameBindingScope binding(variable);
  BeginCalc(kCalcWithDefinitions);
  for (int32_t k = 0; k < TableCount(table); ++k) {
    if (variable) SetNameReal(variable, TableOf(table).start + k * TableOf(table).increment);
    Calc(expr);
    PopTableCell(table, k, expr);
    PollInterrupt();
  }
  EndCalc();
}

// The ODE Solver's steps as they were: CalcReal of each right side. Fills `values` with each
// point's values, equation by equation.
void IntegrateWithCalc(std::vector<ObjHandle> names, std::vector<ObjHandle> sides, ObjHandle t,
                       OdeMethod method, double start, double h, int points,
                       std::vector<double>& values) {
  size_t n = names.size();
  std::vector<double> y(n, 1), trial(n), k1(n), a(n), b(n);
  auto slopes = [&](double at, std::vector<double>& into) {
    SetNameReal(t, at);
    for (size_t i = 0; i < n; ++i) SetNameReal(names[i], trial[i]);
    for (size_t i = 0; i < n; ++i) into[i] = CalcReal(sides[i]);
  };
  for (int k = 0;; ++k) {
    double at = k * h + start;
    values.insert(values.end(), y.begin(), y.end());
    if (k + 1 >= points) return;
    trial = y;
    slopes(at, a);
    k1 = a;
    if (method == kOdeEuler) {
      for (size_t i = 0; i < n; ++i) y[i] += h * k1[i];
      continue;
    }
    double half = h / 2, sixth = h / 6;
    for (size_t i = 0; i < n; ++i) trial[i] = y[i] + half * k1[i];
    slopes(at + half, a);
    for (size_t i = 0; i < n; ++i) trial[i] = y[i] + half * a[i];
    slopes(at + half, b);
    for (size_t i = 0; i < n; ++i) {
      trial[i] = y[i] + h * b[i];
      b[i] += a[i];
    }
    slopes(at + h, a);
    for (size_t i = 0; i < n; ++i) y[i] += (k1[i] + a[i] + 2 * b[i]) * sixth;
  }
}

class CompiledCallersTest : public TextCalcTest {
 protected:
  void SetUp() override {
    TextCalcTest::SetUp();
    // a = 3 and f(?u) = ?u^2 + 1: a definition and a user function, left to Calc by the program.
    Define(Expr("a=3"));
    Define(Expr("f(`u)=`u^2+1"));
  }
  void Define(ObjHandle equation) {
    ObjHandle left = ChildAt(equation, 0);
    ObjHandle name = TypeOf(left) == ';' ? ChildAt(left, 0) : left;
    FindKnowledgeEntry(name)->definition = equation;
  }
  // Fills a table of 17 points from -2 by 0.25 both ways: the failure ids must match, and the
  // cells when there is none.
  void CompareTable(const std::string& text, bool complex) {
    SCOPED_TRACE(text);
    ObjHandle expr = Expr(text);
    ObjHandle x = Expr("x");
    auto make = [&] {
      return complex ? NewComplexTable(-2, 0.25, 17, nullptr) : NewRealTable(-2, 0.25, 17, nullptr);
    };
    ObjHandle before = make(), after = make();
    int calcFailure = RunGuarded([&] { FillWithCalc(before, expr, x); });
    ObjHandle calcAlert = AlertObj();
    int compiledFailure = RunGuarded([&] { FillTableSamples(after, expr, x); });
    EXPECT_EQ(calcFailure, compiledFailure);
    if (calcFailure != 0) EXPECT_EQ(calcAlert, AlertObj());
    else ExpectSameCells(CellsOf(before), CellsOf(after));
    EXPECT_FALSE(IsBound("x"));
    DisposeObj(before);
    DisposeObj(after);
  }
};

TEST_F(CompiledCallersTest, TabulatedCellsAreCalcsBitForBit) {
  // Integer and real points, undefined values, integers overflowing to reals, complex values in
  // real tables, parts left to Calc, vectors and failures.
  for (const char* text :
       {"x^2", "sin(x)*x^2+sqrt(1+x^2)", "sin(x)/x", "1/(x-1)", "2147483647*x*4", "x^x", "sqrt(x)",
        "ln(x)", "cond([-x,x<0;x^2,1])", "a*x+f(x)", "x!", "[x,x^2]", "y*x", "7", "pi"})
    CompareTable(text, false);
  for (const char* text : {"sqrt(x)", "x+i", "exp(i*x)", "x^0.5*2", "[x,1]"})
    CompareTable(text, true);
}

TEST_F(CompiledCallersTest, OdeSolutionsAreCalcsBitForBit) {
  struct System {
    std::vector<const char*> names, sides;
  };
  const System systems[] = {
      {{"y"}, {"-2*t*y"}},
      {{"y"}, {"sqrt(abs(y))*cos(t)+a"}},
      {{"y"}, {"f(y)/(1+t^2)-y"}},  // a user function: Calc inside the program
      {{"x", "y", "z"}, {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"}},
      {{"x", "y"}, {"y", "-x"}},
  };
  ObjHandle t = Expr("t");
  for (const System& system : systems) {
    for (OdeMethod method : {kOdeRungeKutta, kOdeEuler}) {
      SCOPED_TRACE(std::string(system.sides[0]) + (method == kOdeEuler ? " by Euler" : ""));
      std::vector<ObjHandle> names, sides;
      for (const char* name : system.names) names.push_back(Expr(name));
      for (const char* side : system.sides) sides.push_back(Expr(side));
      constexpr int kSamples = 41;
      std::vector<double> expected;
      IntegrateWithCalc(names, sides, t, method, 0, 0.125, kSamples, expected);

      std::vector<OdeEquation> equations(names.size());
      for (size_t i = 0; i < names.size(); ++i) {
        equations[i].dependent = names[i];
        equations[i].rightSide = sides[i];
        equations[i].table = NewRealTable(0, 0.125, kSamples, nullptr);
        equations[i].value = 1;
      }
      OdeRange range{0, 5, kSamples, 0.125, 0};
      ASSERT_EQ(RunGuarded([&] { IntegrateOde(equations, t, method, range); }), 0);
      EXPECT_EQ(range.stored, kSamples);
      std::vector<double> actual;
      for (int k = 0; k < kSamples; ++k)
        for (const OdeEquation& e : equations) actual.push_back(TableCells(e.table)[k]);
      ExpectSameCells(expected, actual);
      for (OdeEquation& e : equations) {
        DisposeObj(e.table);
        ClearNameValue(e.dependent);
      }
      ClearNameValue(t);
    }
  }
}

}  // namespace
}  // namespace zv::test
