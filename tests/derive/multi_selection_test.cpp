// Computations applied to several selected parts at once: a part's result replaces records that
// another selected part may lie inside, and nothing may go on naming them. Every registered
// computation runs on random two- and three-part selections of statements with derivative
// operators, integrals, sums and matrices; the notebook stays a sound tree, the selection names
// only live records, and the fixture checks that every record is freed.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "algebra/simp.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "derive/commands.h"
#include "derive/computations.h"
#include "derive/selection_apply.h"
#include "derive/step_nodes.h"
#include "tests/derive/derive_test_support.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

using MultiSelectionTest = DeriveTest;

// Every record of the expression below obj, obj first.
void Parts(ObjHandle obj, std::vector<ObjHandle>& out) {
  out.push_back(obj);
  for (int i = 0; i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) Parts(child, out);
}

bool SelectionIsLive() {
  const Selection* selection = CurrentSelection();
  for (int i = 0; selection && i < kMaxSelEntries && selection->entries[i].obj; ++i)
    if (!IsLiveHandle(selection->entries[i].obj)) return false;
  return true;
}

// The shape of the fault first found: the statement's left side, then its right side holding a
// partial-derivative operator, computed together.
TEST_F(MultiSelectionTest, TwoPartsAroundAPartialDerivativeCalculate) {
  ObjHandle a = Assume("y=pd(x)*x^2");
  ObjHandle expr = ChildAt(a, 0);
  Select(ChildAt(expr, 0));
  Select(ChildAt(expr, 1));
  RunGuarded(CalculateCommand);
  ClearAlertObj();
  EXPECT_TRUE(TreeIntact(Root()));
  EXPECT_TRUE(SelectionIsLive());
}

// A selected part freed since it was selected (its expression retyped) names nothing: a
// computation reports that nothing is selected, or computes only the parts still there.
TEST_F(MultiSelectionTest, APartFreedSinceItWasSelectedIsNotComputed) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle b = Assume("z=x*x");
  Select(Rhs(a));
  Edit(a, "y=x+x+x");
  EXPECT_EQ(RunGuarded([] { ApplyComputationCommand(kComputationSimplify); }), kErrNothingSelected);
  ClearAlertObj();
  ClearSelection();
  Select(Rhs(b));
  Select(Rhs(a));
  Edit(a, "y=x+x");
  ASSERT_EQ(RunGuarded([] { ApplyComputationCommand(kComputationSimplify); }), 0);
  ASSERT_EQ(PropCount(), 3);
  EXPECT_EQ(Text(PropAt(2)), "z=x^2");
  EXPECT_TRUE(TreeIntact(Root()));
  EXPECT_TRUE(SelectionIsLive());
}

TEST_F(MultiSelectionTest, EveryComputationOnRandomMultiPartSelections) {
  static const char* const kStatements[] = {
      "y=pd(x)*x^2",        "f(x)=integral(x^2+a*x)", "s=sum(k,1,n)*k^2+pd(x)*(x*y)",
      "[a,b;c,d]*[x;y]=[1;2]", "z=integral(sin(x)*x,0,1)+abs(a-b)", "y^2=x^3-1+sqrt(x)/3"};
  std::vector<int> ids;
  for (int id = 1; id < 64; ++id)
    if (RegisteredStep(id) != nullptr) ids.push_back(id);
  ASSERT_FALSE(ids.empty());
  std::mt19937 random(7);
  for (const char* text : kStatements) {
    for (int round = 0; round < 3 * static_cast<int>(ids.size()); ++round) {
      int id = ids[static_cast<size_t>(round) % ids.size()];
      ObjHandle a = Assume(text);
      std::vector<ObjHandle> parts;
      Parts(ChildAt(a, 0), parts);
      ClearSelection();
      int count = 2 + static_cast<int>(random() % 2);
      for (int i = 0; i < count; ++i) Select(parts[random() % parts.size()]);
      RunGuarded([&] { ApplyComputationCommand(id); });
      ClearAlertObj();
      ASSERT_TRUE(TreeIntact(Root())) << text << " computation " << id;
      ASSERT_TRUE(SelectionIsLive()) << text << " computation " << id;
      ClearSelection();
      UndoReset();
      DeleteChildRange(Root(), FirstProp(Root()), ChildCount(Root()));
    }
  }
}

}  // namespace
}  // namespace zv::test
