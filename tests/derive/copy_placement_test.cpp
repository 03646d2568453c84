// Where copies go and how they are withdrawn: extra sources in a case theory place the copy at
// the end of that theory, a withdrawn copy leaves the selection in its source, and copying
// several statements asks for one repaint of the notebook.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/change_report.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/notebook_doc.h"
#include "core/outline_rows.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/commands.h"
#include "derive/contingency_lists.h"
#include "derive/selected_copies.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

using CopyPlacementTest = DeriveTest;

TEST_F(CopyPlacementTest, ExtraSourceInACaseTheoryPlacesTheCopyAtItsEnd) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle theory = NewCaseTheory();
  AppendProp(theory, Root());
  ObjHandle inner = NewAssumption(Parse("x=2"));
  AppendProp(inner, theory);
  SelEntry entries[2] = {{Rhs(a), kRangeWhole}, {}};
  ObjHandle extras[1] = {ChildAt(inner, 0)};
  ASSERT_EQ(RunGuarded([&] { CopySelectedRoots(entries, extras, 1, false); }), 0);
  ASSERT_EQ(zv::PropCount(theory), 2);
  ObjHandle copy = ChildAt(theory, FirstProp(theory) + 1);
  EXPECT_EQ(TypeOf(copy), 'C');
  EXPECT_EQ(OutlineLevel(copy), 0);
  EXPECT_EQ(ContingencyIndex(copy, a), 0);
  EXPECT_EQ(ContingencyIndex(copy, inner), 1);
  EXPECT_EQ(entries[0].obj, Rhs(copy));
  RetargetSelection(entries);
  EXPECT_EQ(entries[0].obj, Rhs(a));
  EXPECT_EQ(zv::PropCount(theory), 1);
}

TEST_F(CopyPlacementTest, NonRelationCopiedAsItIsWhenForced) {
  ObjHandle a = Assume("x+x");
  SelEntry entries[2] = {{a, kRangeWhole}, {}};
  ASSERT_EQ(RunGuarded([&] { CopySelectedRoots(entries, nullptr, 0, true); }), 0);
  EXPECT_EQ(Text(PropAt(1)), "x+x");
  EXPECT_EQ(entries[0].obj, PropAt(1));
  RetargetSelection(entries);
  EXPECT_EQ(PropCount(), 1);
}

TEST_F(CopyPlacementTest, SeveralStatementsCopiedRepaintTheNotebookOnce) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle b = Assume("z=x+x+x");
  ObjHandle c = Assume("w=x+x+x+x");
  for (ObjHandle s : {a, b, c}) Select(Rhs(s));
  Changes().Listen(true);
  EXPECT_EQ(RunGuarded(SimplifyCommand), 0);
  const std::vector<ChangeSet> reported = Changes().Take();
  Changes().Listen(false);
  EXPECT_EQ(PropCount(), 6);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].repaintAll);
  EXPECT_EQ(Text(PropAt(5)), "w=4*x");
}

}  // namespace
}  // namespace zv::test
