// Deleting, splitting names with a space, and typing on whole propositions.
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/selection.h"
#include "core/name_binding.h"
#include "core/declarations.h"
#include "core/numbers.h"
#include "tests/view/edit/typing_fixture.h"
#include "view/edit/operators.h"

namespace zv::test {
namespace {

// The caret [2,2] stands after both terms, so Del takes b. A sum of one term does not stay a sum:
// a replaces it in the statement, and the caret [1,1] lands after its single letter.
TEST_F(TypingTest, DeleteAtTheEndOfASumKeepsTheOtherTermWithTheCaretAfterIt) {
  ObjHandle sum = NewSum(NewName("a"), NewName("b"));
  AddStatement(sum);
  Select_Nowin(sum, RunRange(2, 2));
  Type("{Del}");
  EXPECT_EQ(Tree(), "A:a");
  EXPECT_EQ(Sel(), "a [1,1]");
}

TEST_F(TypingTest, DeletingABoundSlotOfASummationKeepsTheOthers) {
  ObjHandle sum = NewTemplateNode('s', 3, 0);
  SetChild(sum, 0, NewName("k"));
  AddStatement(sum);
  // The slot itself goes, not just its content: of the three slots, k and one ? remain.
  Select_Nowin(ChildAt(sum, 1), kRangeWhole);
  Type("{Del}");
  EXPECT_EQ(Tree(), "A:(s k ?)");
  EXPECT_EQ(Sel(), "? >");
}

TEST_F(TypingTest, DeletingAMatrixColumnLeavesAColumnCaret) {
  Type("a,b;c,d");
  ObjHandle matrix = ChildAt(ChildAt(Root(), FirstProp(Root())), 0);
  ClearSelection();
  // The block is top, left, bottom, right with the ends exclusive: rows 0 to 1 of column 1, which
  // hold b and d. Afterwards left equals right in {0,1,2,1}, a caret of no width after the
  // remaining column.
  Select_Nowin(matrix, BlockRange(0, 1, 2, 2));
  Type("{Del}");
  EXPECT_EQ(Tree(), "A:(m 2x1 a c)");
  EXPECT_EQ(Sel(), "(m 2x1 a c) {0,1,2,1}");
}

TEST_F(TypingTest, ASpaceSplitsANameOrMarksItsEdge) {
  ObjHandle name = NewName("abc");
  AddStatement(name);
  Select_Nowin(name, RunRange(1, 1));
  Type(" ");
  EXPECT_EQ(Tree(), "A:(* a bc)");
  EXPECT_EQ(Sel(), "(* a bc) [1,1]");
  ClearSelection();
  // The split put a product where the name was, so its second factor bc is looked up afresh from
  // the root.
  ObjHandle tail = ChildAt(ChildAt(ChildAt(Root(), FirstProp(Root())), 0), 1);
  Select_Nowin(tail, RunRange(2, 2));
  // At the end of bc there is nothing to split off; the space only marks the edge, so d becomes a
  // third factor instead of making the name bcd.
  Type(" d");
  EXPECT_EQ(Tree(), "A:(* a bc d)");
}

TEST_F(TypingTest, DeletingARowSelectsTheRowAbove) {
  AddStatement(NewName("x"));
  ObjHandle middle = AddStatement(NewName("y"));
  AddStatement(NewName("z"));
  Select_Nowin(middle, kRangeWhole);
  Type("{Del}");
  EXPECT_EQ(Tree(), "A:x; A:z");
  EXPECT_EQ(Sel(), "(A x) W");
  // One Undo must bring back the whole row in its old place between x and z.
  Type("{Undo}");
  EXPECT_EQ(Tree(), "A:x; A:y; A:z");
}

TEST_F(TypingTest, TypingOnAWholeStatementStartsANewOneBelowIt) {
  ObjHandle first = AddStatement(NewName("x"));
  AddStatement(NewName("z"));
  Select_Nowin(first, kRangeWhole);
  Type("y");
  EXPECT_EQ(Tree(), "A:x; A:y; A:z");
  EXPECT_EQ(Sel(), "y [1,1]");
}

// A declaration deleted while names are bound to it: they become plain names, so the notebook
// draws and writes them instead of reading a freed declaration.
TEST_F(TypingTest, DeletingADeclarationLeavesNoNameBoundToIt) {
  ObjHandle decl = NewDeclarationByName("n", kKindConstant, Root());
  ObjHandle statement = AddStatement(NewEquation(NewName("y"), NewBoundVar(decl)));
  // Makes sure the name starts out bound ('v'); otherwise the check for a plain name below would
  // prove nothing.
  ASSERT_EQ(TypeOf(ChildAt(ChildAt(statement, 0), 1)), 'v');
  ClearSelection();
  Select_Nowin(decl, kRangeWhole);
  Type("{Del}");
  ObjHandle name = ChildAt(ChildAt(statement, 0), 1);
  EXPECT_EQ(TypeOf(name), '\'');
  EXPECT_STREQ(NameText(name), "n");
  // Laying out the whole notebook visits the former bound name, which must no longer lead to the
  // deleted declaration.
  ReLayoutObj(Root());
  EXPECT_EQ(Tree(), "A:(= y n)");
}

}  // namespace
}  // namespace zv::test
