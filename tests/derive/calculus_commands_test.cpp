// Taylor Series and Integrate by Parts as commands on the selection: the conclusion each makes,
// and its recompute after the assumption changes, which asks nothing again.
#include <gtest/gtest.h>

#include <string>

#include "algebra/name_list.h"
#include "base/errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/calculus_commands.h"
#include "derive/encode.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

class CalculusCommandsTest : public DeriveTest {
 protected:
  void SetUp() override {
    DeriveTest::SetUp();
    for (const char* name : {"x", "y"}) NewDeclarationByName(name, kKindVariable, Root());
    NewDeclarationOfKind("d", kBuiltinDifferential, Root());
  }
  // The row of a name in the dialog's name list, -1 when it is not listed.
  static int RowOf(const char* name) {
    BuildNameList(false, true, false, false);
    int found = -1;
    for (int row = 0; row < NameListCount() && found < 0; ++row) {
      ObjHandle listed = NameListItem(row);
      if (Print(listed) == name) found = row;
      DisposeObj(listed);
    }
    FreeNameList();
    return found;
  }
};

TEST_F(CalculusCommandsTest, TaylorSeriesIsRecomputedWithTheRecordedChoices) {
  ObjHandle a = Assume("'y=1/(1-'x)");
  ReEncodeAll(Root());
  const int row = RowOf("x");
  ASSERT_GE(row, 0);
  host.AnswerNextTaylor({3, row, false, 0});
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(TaylorCommand), 0);
  ASSERT_EQ(PropCount(), 5);
  ObjHandle c = PropAt(4);
  EXPECT_EQ(Text(c), "y=x^3+x^2+x+1");
  Edit(a, "'y=1/(1+'x)");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(StatementError(c), 0);
  EXPECT_EQ(Text(c), "y=-x^3+x^2-x+1");
  EXPECT_EQ(host.taylorOffered.size(), 1u);
}

TEST_F(CalculusCommandsTest, CancelledTaylorSeriesMakesNoConclusion) {
  ObjHandle a = Assume("'y=sin('x)");
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(TaylorCommand), 0);
  EXPECT_EQ(PropCount(), 4);
}

TEST_F(CalculusCommandsTest, IntegrateByPartsIsReplayedFromTheRecordedParts) {
  ObjHandle a = Assume("'y=integral('x*e^'x*'d*'x)");
  ReEncodeAll(Root());
  gAutoCasingOn = 0;
  ObjHandle integrand = ChildAt(Rhs(a), 0);
  Select_Nowin(integrand, RunRange(1, 4));
  ASSERT_EQ(RunGuarded(IntegrateByPartsCommand), 0);
  ASSERT_EQ(PropCount(), 5);
  ObjHandle c = PropAt(4);
  EXPECT_EQ(Text(c), "y=-e^x+e^x*x");
  Edit(a, "'y=integral('x^2*e^'x*'d*'x)");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(StatementError(c), 0);
  // A recompute cannot ask for the names of the built-ins the rule table needs; the integral
  // left is answered by parts, which needs none of them.
  EXPECT_EQ(Text(c), "y=-(2*(-e^x+e^x*x))+e^x*x^2");
}

TEST_F(CalculusCommandsTest, IntegrateByPartsOutsideAnIntegralIsRefused) {
  ObjHandle a = Assume("'y='x*e^'x");
  Select(Rhs(a));
  EXPECT_EQ(RunGuarded(IntegrateByPartsCommand), 736);
  EXPECT_EQ(PropCount(), 4);
}

}  // namespace
}  // namespace zv::test
