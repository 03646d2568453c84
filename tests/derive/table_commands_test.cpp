// Tables in a notebook: defining names by lookup, the ODE Solver, Tabulate and the Fourier
// transform commands, with their dialogs answered by the scripted host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "base/errors.h"
#include "algebra/name_list.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/outline_rows.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/table_record.h"
#include "derive/commands.h"
#include "derive/ode_command.h"
#include "derive/tabulate_command.h"
#include "derive/working_statements.h"
#include "numeric/fourier.h"
#include "numeric/ode_solver.h"
#include "tests/derive/derive_test_support.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

class TableCommandsTest : public DeriveTest {
 protected:
  void SetUp() override {
    DeriveTest::SetUp();
    for (const char* name : {"x", "y", "t", "z"}) NewDeclarationByName(name, kKindVariable, Root());
    NewDeclarationByName("f", kKindFunction, Root());
    InitOdeRange();
    OdeEquations().clear();
  }
  // The table of values headed by `header`, placed at the end of the notebook.
  ObjHandle AddTable(ObjHandle header, std::vector<double> values) {
    ObjHandle table = NewRealTable(0, 1, static_cast<int32_t>(values.size()), values.data());
    SetChild(table, 0, header);
    AppendProp(table, Root());
    return table;
  }
  // Runs a command on the selection of the given objects; its failure id.
  int Run(void (*command)(), std::initializer_list<ObjHandle> selected) {
    ClearSelection();
    for (ObjHandle obj : selected) Select(obj);
    return RunGuarded(command);
  }
  // The ODE dialogs answer with this range and method, then these initial values.
  void AnswerOde(double start, double increment, int points, int method,
                 std::initializer_list<const char*> initial) {
    host.AnswerNextOdeSolver([=](OdeSolverRequest& request) {
      request.method = method;
      std::snprintf(request.start, sizeof request.start, "%.17g", start);
      std::snprintf(request.increment, sizeof request.increment, "%.17g", increment);
      std::snprintf(request.points, sizeof request.points, "%d", points);
      return true;
    });
    for (const char* value : initial) host.AnswerNextInitialValue(value);
  }
  // The last cell of the table right after statement.
  double LastCell(ObjHandle statement) {
    ObjHandle table = ChildAt(Root(), IndexInParent(statement) + 1);
    EXPECT_EQ(TypeOf(table), 'N');
    return TableCells(table)[TableCount(table) - 1];
  }
  // y' = y from y(0) = 1 to t = 1 in n steps.
  double ExpAtOne(int steps, int method) {
    ObjHandle equation = Assume("pd('t)*'y='y");
    AnswerOde(0, 1.0 / steps, steps + 1, method, {"1"});
    EXPECT_EQ(Run(ODECommand, {equation}), 0);
    return LastCell(equation);
  }
};

TEST_F(TableCommandsTest, TablesDefineTheirNamesByLookup) {
  ObjHandle table = AddTable(NewBinary(';', Parse("'y"), Parse("'t")), {0, 1, 4, 9, 16});
  ObjHandle function = AddTable(Parse("'f"), {0, 1, 4, 9, 16});
  ObjHandle time = Assume("'t=3.5");
  ClearSelection();
  for (ObjHandle prop : {table, function, time}) Select(prop);
  DeclarationsOnOffCommand(true);
  EXPECT_TRUE(TableOf(table).flags & kTableWorking);
  ObjHandle a = Assume("'x='y+'z");
  SetChild(ChildAt(ChildAt(a, 0), 1), 1, NewBinary(';', Parse("'f"), Parse("1.5")));
  ASSERT_EQ(Run(CalculateCommand, {Rhs(a)}), 0);
  ObjHandle c = PropAt(PropCount() - 1);
  EXPECT_EQ(Text(c), "x=14.5");  // 12.25 by the parabola at the end, 2.25 by the cubic
  EXPECT_TRUE(DependsOn(c, table));
  // A table whose header names nothing usable is refused when switched on.
  ObjHandle bad = AddTable(Parse("'y"), {1, 2});
  ClearSelection();
  Select(bad);
  DeclarationsOnOffCommand(true);
  EXPECT_FALSE(TableOf(bad).flags & kTableWorking);
}

TEST_F(TableCommandsTest, RungeKuttaAndEulerOnExponentialGrowth) {
  EXPECT_NEAR(ExpAtOne(10, kOdeRungeKutta), 2.718279744135166, 1e-15);
  EXPECT_NEAR(ExpAtOne(10, kOdeEuler), 2.5937424601, 1e-12);
  // Halving the step divides the error by about 16 and 2.
  double rk = (M_E - ExpAtOne(10, kOdeRungeKutta)) / (M_E - ExpAtOne(20, kOdeRungeKutta));
  double euler = (M_E - ExpAtOne(10, kOdeEuler)) / (M_E - ExpAtOne(20, kOdeEuler));
  EXPECT_GT(rk, 14);
  EXPECT_LT(rk, 17);
  EXPECT_GT(euler, 1.8);
  EXPECT_LT(euler, 2.1);
  // The first dialog offered the defaults; each later one what was confirmed before.
  ASSERT_GE(host.odeSolversOffered.size(), 2u);
  const OdeSolverRequest& first = host.odeSolversOffered[0];
  EXPECT_STREQ(first.start, "0");
  EXPECT_STREQ(first.end, "6.3");
  EXPECT_STREQ(first.points, "64");
  EXPECT_STREQ(first.increment, "0.0984375");
  EXPECT_STREQ(host.odeSolversOffered[1].points, "11");
  EXPECT_EQ(host.initialValuesOffered[1], "1");
}

TEST_F(TableCommandsTest, QuotientOfDifferentialsIsAccepted) {
  DeclareTestName("d", kKindDLinearOperator, kBuiltinDifferential);
  ObjHandle equation = Assume("(d*'y)/(d*'t)='y");
  AnswerOde(0, 0.1, 11, kOdeRungeKutta, {"1"});
  ASSERT_EQ(Run(ODECommand, {equation}), 0);
  EXPECT_NEAR(LastCell(equation), 2.718279744135166, 1e-15);
  ObjHandle bad = Assume("(d*'y)/'t='y");
  EXPECT_EQ(Run(ODECommand, {bad}), kErrOdeBadLeftSide);
}

// Every poll of a transform or a tabulation may be the one that is interrupted: nothing leaks
// and no half-made table is left in the notebook.
TEST_F(TableCommandsTest, InterruptedTransformsAndTabulationsLeaveNothingBehind) {
  ObjHandle equation = Assume("'y='x^2");
  ObjHandle source = AddTable(Parse("?"), {0, 1, 0, 5, 2});
  int props = PropCount();
  uint32_t interrupted = InjectInterrupts(
      [&] {
        ClearSelection();
        Select(source);
        FFTCommand();
      },
      [&](const InjectionRun& run) {
        if (run.failure != 0) {
          EXPECT_EQ(PropCount(), props) << run.poll;
        }
        while (PropCount() > props) DeleteChildRange(Root(), FirstProp(Root()) + props, ChildCount(Root()));
        return true;
      });
  EXPECT_GT(interrupted, 10u);
  interrupted = InjectInterrupts(
      [&] {
        host.AnswerNextNewTable([](NewTableRequest& request) {
          std::snprintf(request.points, sizeof request.points, "6");
          return true;
        });
        ClearSelection();
        Select(equation);
        TabulateCommand();
      },
      [&](const InjectionRun& run) {
        if (run.failure != 0) {
          EXPECT_EQ(PropCount(), props) << run.poll;
        }
        // The table made goes right after the equation.
        if (PropCount() > props) {
          int at = IndexInParent(equation) + 1;
          DeleteChildRange(Root(), at, at + 1);
        }
        return true;
      });
  EXPECT_GT(interrupted, 5u);
}

TEST_F(TableCommandsTest, HarmonicOscillatorFollowsItsClosedForm) {
  ObjHandle dx = Assume("pd('t)*'x='y");
  ObjHandle dy = Assume("pd('t)*'y=-'x");
  AnswerOde(0, 0.05, 201, kOdeRungeKutta, {"1", "0"});
  ASSERT_EQ(Run(ODECommand, {dx, dy}), 0);
  ObjHandle tx = ChildAt(Root(), IndexInParent(dx) + 1);
  ObjHandle ty = ChildAt(Root(), IndexInParent(dy) + 1);
  ASSERT_EQ(TypeOf(tx), 'N');
  ASSERT_EQ(TypeOf(ty), 'N');
  EXPECT_EQ(OutlineLevel(tx), OutlineLevel(dx) + 1);
  EXPECT_EQ(Print(ChildAt(tx, 0)), "x(t)");
  EXPECT_EQ(Print(ChildAt(ty, 0)), "y(t)");
  for (int k = 0; k < 201; k += 20) {
    double t = 0.05 * k;
    EXPECT_NEAR(TableCells(tx)[k], std::cos(t), 1e-6) << t;
    EXPECT_NEAR(TableCells(ty)[k], -std::sin(t), 1e-6) << t;
  }
  // Both tables are selected and define x and y.
  EXPECT_EQ(SelectionCount(*CurrentSelection()), 2);
  EXPECT_TRUE(TableOf(tx).flags & kTableWorking);
  // With one point the tables hold the initial values only.
  AnswerOde(0, 0.1, 1, kOdeEuler, {"3", "4"});
  ASSERT_EQ(Run(ODECommand, {dx, dy}), 0);
  ObjHandle single = ChildAt(Root(), IndexInParent(tx) + 1);
  ASSERT_EQ(TableCount(single), 1);
  EXPECT_EQ(TableCells(single)[0], 3);
}

struct BadOde {
  const char* equation;
  int error;
};

TEST_F(TableCommandsTest, BadSelectionsAndRangesAreRefusedBeforeAnyTable) {
  EXPECT_EQ(Run(ODECommand, {}), kErrOdeNoSelection);
  const BadOde cases[] = {
      {"'y+1", kErrOdeNotEquations},
      {"pd(2)*'y='y", kErrBadPartialDerivative},
      {"pd('t)*'y^2='y", kErrOdeBadLeftSide},
      {"'y='t", kErrOdeBadLeftSide},
  };
  for (const BadOde& bad : cases) {
    ObjHandle statement = Assume(bad.equation);
    EXPECT_EQ(Run(ODECommand, {statement}), bad.error) << bad.equation;
  }
  ObjHandle equation = Assume("pd('t)*'y='y");
  int props = PropCount();
  EXPECT_EQ(Run(ODECommand, {equation}), 0);  // cancelled
  for (const char* points : {"0", "-3", "x", "9000000", "99999999999999999999"}) {
    host.AnswerNextOdeSolver([=](OdeSolverRequest& request) {
      std::snprintf(request.points, sizeof request.points, "%s", points);
      return true;
    });
    EXPECT_EQ(Run(ODECommand, {equation}), kErrTooLargeOrStrangeCount) << points;
  }
  AnswerOde(0, 0.1, 5, kOdeEuler, {});  // the initial value is cancelled
  EXPECT_EQ(Run(ODECommand, {equation}), 0);
  EXPECT_EQ(PropCount(), props);
}

// An interrupt at any point of the integration leaves either no table, or a table whose first
// two points or more were computed and whose rest is NaN; nothing leaks.
TEST_F(TableCommandsTest, InterruptedIntegrationKeepsTablesOfTwoPointsOrMore) {
  ObjHandle equation = Assume("pd('t)*'y='y");
  int props = PropCount();
  int kept = 0, removed = 0;
  InjectInterrupts(
      [&] {
        AnswerOde(0, 0.1, 6, kOdeRungeKutta, {"1"});
        ClearSelection();
        Select(equation);
        ODECommand();
      },
      [&](const InjectionRun& run) {
        if (run.failure == 0) return true;
        EXPECT_EQ(run.failure, kErrUserInterrupt);
        if (PropCount() == props) {
          ++removed;
          return true;
        }
        ObjHandle table = ChildAt(Root(), IndexInParent(equation) + 1);
        EXPECT_EQ(TypeOf(table), 'N');
        int finite = 0;
        for (int k = 0; k < TableCount(table); ++k) finite += std::isfinite(TableCells(table)[k]);
        EXPECT_GE(finite, 2);
        EXPECT_TRUE(std::isnan(TableCells(table)[5]));
        ++kept;
        DeleteChildRange(Root(), IndexInParent(table), IndexInParent(table) + 1);
        return true;
      });
  EXPECT_GT(kept, 0);
  EXPECT_GT(removed, 0);
}

TEST_F(TableCommandsTest, TabulateSamplesTheSelectedExpression) {
  ObjHandle equation = Assume("'y='x^2");
  host.AnswerNextNewTable([](NewTableRequest& request) {
    std::snprintf(request.start, sizeof request.start, "-1");
    std::snprintf(request.end, sizeof request.end, "2");
    std::snprintf(request.points, sizeof request.points, "7");
    std::snprintf(request.increment, sizeof request.increment, "0.5");
    return true;
  });
  ASSERT_EQ(Run(TabulateCommand, {equation}), 0);
  ObjHandle table = ChildAt(Root(), IndexInParent(equation) + 1);
  ASSERT_EQ(TypeOf(table), 'N');
  EXPECT_FALSE(IsComplexTable(table));
  EXPECT_EQ(TypeOf(ChildAt(table, 0)), '?');
  ASSERT_EQ(TableCount(table), 7);
  for (int k = 0; k < 7; ++k) EXPECT_DOUBLE_EQ(TableCells(table)[k], (-1 + 0.5 * k) * (-1 + 0.5 * k));
  // The dialog was offered the domain variable found in the expression.
  ASSERT_EQ(host.newTablesOffered.size(), 1u);
  EXPECT_GE(host.newTablesOffered[0].variableRow, 0);

  // A name tabulated over a variable is headed name(variable); a complex value makes a complex
  // table; too many points are refused; Cancel makes nothing.
  ObjHandle named = Assume("'z");
  host.AnswerNextNewTable([](NewTableRequest& request) {
    std::snprintf(request.points, sizeof request.points, "9e9");
    return true;
  });
  EXPECT_EQ(Run(TabulateCommand, {named}), kErrTooLargeOrStrangeCount);
  host.AnswerNextNewTable([](NewTableRequest& request) {
    for (int row = 0; row < NameListCount(); ++row) {
      OwnedObj name(NameListItem(row));
      if (Print(name.get()) == "x") request.variableRow = row;
    }
    std::snprintf(request.points, sizeof request.points, "2.6");
    return true;
  });
  ASSERT_EQ(Run(TabulateCommand, {named}), 0);
  ObjHandle header = ChildAt(ChildAt(Root(), IndexInParent(named) + 1), 0);
  EXPECT_EQ(Print(header), "z(x)");
  EXPECT_EQ(TableCount(ChildAt(Root(), IndexInParent(named) + 1)), 3);
  int props = PropCount();
  EXPECT_EQ(Run(TabulateCommand, {named}), 0);
  EXPECT_EQ(PropCount(), props);
}

TEST_F(TableCommandsTest, FourierTransformOfASelectedTable) {
  ObjHandle source = AddTable(Parse("?"), {0, 1, 0});
  ASSERT_EQ(Run(FFTCommand, {ChildAt(source, 0)}), 0);
  ObjHandle result = ChildAt(Root(), IndexInParent(source) + 1);
  ASSERT_EQ(TypeOf(result), 'N');
  EXPECT_EQ(TableCount(result), 4);
  EXPECT_TRUE(IsComplexTable(result));
  EXPECT_EQ(OutlineLevel(result), OutlineLevel(source) + 1);
  ASSERT_EQ(Run(InverseFFTCommand, {result}), 0);
  ObjHandle back = ChildAt(Root(), IndexInParent(result) + 1);
  ASSERT_FALSE(IsComplexTable(back));
  EXPECT_NEAR(TableCells(back)[1], 1, 1e-15);
  ObjHandle equation = Assume("'x=1");
  EXPECT_EQ(Run(FFTCommand, {equation}), kErrSelectTable);
}

}  // namespace
}  // namespace zv::test
