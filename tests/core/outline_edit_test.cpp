#include "core/outline_edit.h"

#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/numbers.h"
#include "core/outline_rows.h"
#include "core/selection.h"
#include "tests/core/notebook_test_support.h"

namespace zv {
namespace {

using test::Append;
using test::Assume;
using test::Outline;

using OutlineEditTest = test::NotebookTest;

bool Folded(ObjHandle obj) { return Hdr(obj).flags & kObjCollapsed; }
void Lock(ObjHandle obj) { Hdr(obj).flags |= kObjLocked; }
void Fold(ObjHandle obj) { Hdr(obj).flags |= kObjCollapsed; }

TEST_F(OutlineEditTest, BlocksAndShownRowsOfLevels01210) {
  ObjHandle a = Assume("a");
  Append(Root(), {a, Assume("b", 1), Assume("c", 2), Assume("d", 1), Assume("e")});
  int first = FirstProp(Root());
  EXPECT_EQ(BlockEnd(Root(), first) - first, 4);
  EXPECT_EQ(BlockEnd(Root(), first + 1) - first, 3);
  EXPECT_TRUE(HasRowsUnder(Root(), first));
  EXPECT_FALSE(HasRowsUnder(Root(), first + 2));
  EXPECT_EQ(NextShownRow(Root(), first) - first, 1);
  Fold(a);  // the folded first row hides rows 1 to 3
  EXPECT_EQ(NextShownRow(Root(), first) - first, 4);
  EXPECT_EQ(NextShownRow(Root(), 99), ChildCount(Root()));
}

TEST_F(OutlineEditTest, MoveRowBlockPlacesAndRelevelsTheBlock) {
  Append(Root(), {Assume("a"), Assume("b", 1), Assume("c"), Assume("d", 1), Assume("e", 2)});
  int first = FirstProp(Root());
  // d's block before a, at a's level.
  EXPECT_TRUE(MoveRowBlock(Root(), first + 3, first, false, false, false));
  EXPECT_EQ(Outline(Root()), "d e:1 a b:1 c");
  // a's block after c's block, indented under c.
  EXPECT_TRUE(MoveRowBlock(Root(), first + 2, first + 4, false, true, false));
  EXPECT_EQ(Outline(Root()), "d e:1 c a:1 b:2");
  // c's block inline at the end of e's row.
  EXPECT_TRUE(MoveRowBlock(Root(), first + 2, first + 1, false, false, true));
  EXPECT_EQ(Outline(Root()), "d e:1 c:255 a:255 b:255");
  // Into its own block: refused, nothing changes.
  EXPECT_FALSE(MoveRowBlock(Root(), first, first + 1, true, false, false));
  EXPECT_EQ(Outline(Root()), "d e:1 c:255 a:255 b:255");
}

TEST_F(OutlineEditTest, AMoveBeyondTheDeepestLevelChangesNothing) {
  ObjHandle deep = Assume("x", kMaxRowLevel);
  Append(Root(), {Assume("a"), Assume("c", 1), Assume("b"), deep});
  int first = FirstProp(Root());
  std::string before = Outline(Root());
  // b's block (with x at 254 under it) indented under c would put x at 256.
  EXPECT_FALSE(MoveRowBlock(Root(), first + 2, first + 1, false, true, false));
  EXPECT_EQ(Outline(Root()), before);
}

TEST_F(OutlineEditTest, MakingALockedRowInlineRaises800AndLeavesTheOutline) {
  ObjHandle b = Assume("b"), c = Assume("c", 1);
  Append(Root(), {Assume("a"), b, c});
  Lock(c);
  int first = FirstProp(Root());
  SetAlertObj(kNoObj);
  EXPECT_EQ(RunGuarded([&] { MoveRowBlock(Root(), first + 1, first, false, false, true); }),
            kErrLockedProp);
  EXPECT_EQ(AlertObj(), c);
  EXPECT_EQ(Outline(Root()), "a b c:1");
  SetAlertObj(kNoObj);
}

TEST_F(OutlineEditTest, IndentRightTwiceMakesAChildThenAnInlineRow) {
  ObjHandle b = Assume("b");
  Append(Root(), {Assume("a"), b, Assume("c")});
  IndentRight({ChildAt(b, 0), kRangeWhole});
  EXPECT_EQ(Outline(Root()), "a b:1 c");
  ClearSelection();
  IndentRight({ChildAt(b, 0), kRangeWhole});
  EXPECT_EQ(Outline(Root()), "a b:255 c");
  ClearSelection();
  // Indent Left on the inline row: its own row one level deeper than the row it was part of.
  IndentLeft({ChildAt(b, 0), kRangeWhole});
  EXPECT_EQ(Outline(Root()), "a b:1 c");
  ASSERT_EQ(SelectionCount(*CurrentSelection()), 1);  // the entry is selected again
  ClearSelection();
  IndentLeft({ChildAt(b, 0), kRangeWhole});
  EXPECT_EQ(Outline(Root()), "a b c");
  ClearSelection();
  // At level 0 Indent Left beeps; on an inline row Indent Right beeps.
  IndentLeft({ChildAt(b, 0), kRangeWhole});
  EXPECT_EQ(host.beeps, 1);
  ClearSelection();
  Hdr(b).outlineLevel = kOutlineInline;
  IndentRight({ChildAt(b, 0), kRangeWhole});
  EXPECT_EQ(host.beeps, 2);
  EXPECT_EQ(Outline(Root()), "a b:255 c");
}

TEST_F(OutlineEditTest, IndentRightBelowADeeperRowJoinsThatLevel) {
  ObjHandle d = Assume("d");
  Append(Root(), {Assume("a"), Assume("b", 1), Assume("c", 2), d});
  Fold(ChildAt(Root(), FirstProp(Root())));
  IndentRight({d, kRangeWhole});
  EXPECT_EQ(Outline(Root()), "a b:1 c:2 d:1");
  EXPECT_FALSE(Folded(ChildAt(Root(), FirstProp(Root()))));  // exposed
}

TEST_F(OutlineEditTest, CollapseAllLeavesALockedRowAndExposeAllUnfolds) {
  ObjHandle a = Assume("a"), c = Assume("c"), e = Assume("e");
  Append(Root(), {a, Assume("b", 1), c, Assume("d", 1), e});
  Lock(c);
  Fold(e);  // no rows under it: unfolded by either command
  ObjHandle sum = NewSum(NewName("x"), NewName("y"));
  SetChild(e, 0, sum);
  Fold(sum);
  Select_Nowin(sum, kRangeWhole);
  ExposeOrCollapseAll(true);
  EXPECT_TRUE(Folded(a));
  EXPECT_FALSE(Folded(c));
  EXPECT_FALSE(Folded(e));
  EXPECT_TRUE(Folded(sum));  // Collapse All leaves expressions alone
  EXPECT_EQ(SelectionCount(*CurrentSelection()), 0);
  Fold(c);
  ExposeOrCollapseAll(false);
  EXPECT_FALSE(Folded(a));
  EXPECT_TRUE(Folded(c));  // locked
  EXPECT_FALSE(Folded(sum));
}

TEST_F(OutlineEditTest, ExposeUnfoldsAncestorsUpToALockedOne) {
  ObjHandle outer = Assume("a"), inner = Assume("b", 1), leaf = Assume("c", 2);
  ObjHandle theory = NewCaseTheory();
  Append(theory, {outer, inner, leaf});
  ObjHandle top = Assume("t");
  Append(Root(), {top, theory});
  Hdr(theory).outlineLevel = 1;
  Fold(top);
  Fold(outer);
  Fold(inner);
  Lock(inner);
  EXPECT_EQ(ExposeObj(ChildAt(leaf, 0)), inner);
  EXPECT_FALSE(Folded(outer));
  EXPECT_TRUE(Folded(inner));
  EXPECT_FALSE(Folded(top));  // the theory's own outline ancestor
}

TEST_F(OutlineEditTest, ExposingHiddenTermsMovesTheShownTerm) {
  ObjHandle a = Assume("a");
  Append(Root(), {a});
  ObjHandle sum = NewNary('+', 5);
  for (int i = 0; i < 5; ++i) SetChild(sum, i, NewInt(i));
  SetChild(a, 0, sum);
  Fold(sum);
  Hdr(sum).outlineLevel = 2;  // the third term is shown
  EXPECT_EQ(RunGuarded([] { ExposeCollapseSel(false); }), kErrNothingToExpose);
  Select_Nowin(sum, RunRange(0, 2));  // hidden terms left of the shown one
  ExposeCollapseSel(false);
  EXPECT_TRUE(Folded(sum));
  EXPECT_EQ(Hdr(sum).outlineLevel, 1);
  EXPECT_EQ(CurrentSelection()->entries[0].range, RunRange(0, 1));
  CurrentSelection()->entries[0].range = RunRange(3, 5);  // right of it
  ExposeCollapseSel(false);
  EXPECT_EQ(Hdr(sum).outlineLevel, 2);
  EXPECT_EQ(CurrentSelection()->entries[0].range, RunRange(3, 5));
  CurrentSelection()->entries[0].range = RunRange(2, 3);  // the shown term: unfolds
  ExposeCollapseSel(false);
  EXPECT_FALSE(Folded(sum));
}

TEST_F(OutlineEditTest, ToggleFlipsOnlyUnlockedRowsWithRowsUnder) {
  ObjHandle a = Assume("a"), c = Assume("c");
  Append(Root(), {a, Assume("b", 1), c});
  Select_Nowin(a, kRangeWhole);
  Select_Nowin(c, kRangeWhole);
  EXPECT_TRUE(ToggleCollapseSel());
  EXPECT_TRUE(Folded(a));
  EXPECT_FALSE(Folded(c));
  Lock(a);
  EXPECT_FALSE(ToggleCollapseSel());
  EXPECT_TRUE(Folded(a));
}

}  // namespace
}  // namespace zv
