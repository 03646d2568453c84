// Templates, matrices and moves of the selection through slots.
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/selection.h"
#include "tests/view/edit/typing_fixture.h"
#include "view/edit/command_codes.h"
#include "view/edit/router.h"

namespace zv::test {
namespace {

TEST_F(TypingTest, TheIntegralAndLimitTemplatesWrapTheSelectedPart) {
  Type("x^2{SelOut}{SelOut}{Integral}");
  EXPECT_EQ(Tree(), "A:(j (* (^ x 2) d x))");
  EXPECT_EQ(Sel(), "(* (^ x 2) d x) W");
  Type("{Stmt}x^2{SelOut}{SelOut}{Limit}");
  EXPECT_EQ(Tree(), "A:(j (* (^ x 2) d x)); A:(l x 0 (^ x 2))");
  EXPECT_EQ(Sel(), "0 W");
  // With only the x of x^2 selected, the template wraps that x alone.
  Type("{Stmt}x^2{SelOut}{SelOut}{Home}{Sqrt}");
  EXPECT_EQ(Tree(), "A:(j (* (^ x 2) d x)); A:(l x 0 (^ x 2)); A:(^ (% x) 2)");
}

// What is typed into a template's operand slot stays in that slot: the derivative takes the whole
// typed sum, an integrand ends at its differential, and Tab then moves to the template's next
// empty slot (the variable, the lower bound, the upper bound).
TEST_F(TypingTest, ATemplateSlotKeepsTheWholeTypedExpression) {
  Type("{Derivative}x^3-3*x{Tab}x");
  EXPECT_EQ(Tree(), "A:(* (p x) (+ (^ x 3) (- (* 3 x))))");
  Type("{Stmt}{DefIntegral}x^3-3*x{Tab}x{Tab}0{Tab}2");
  EXPECT_EQ(Tree().substr(Tree().find("; ") + 2), "A:(j (* (+ (^ x 3) (- (* 3 x))) d x) 0 2)");
  // A product typed into the integrand stays in it too, and the exponent keeps its own sum.
  Type("{Stmt}{Integral}a*x^2+1{Tab}x");
  EXPECT_EQ(Tree().substr(Tree().rfind("; ") + 2), "A:(j (* (+ (* a (^ x 2)) 1) d x))");
  // A relation still ends the slot, and outside a template the operator climbs by strength.
  Type("{Stmt}{Derivative}y{Tab}x=1");
  EXPECT_EQ(Tree().substr(Tree().rfind("; ") + 2), "A:(= (* (p x) y) 1)");
  Type("{Stmt}a*b+c");
  EXPECT_EQ(Tree().substr(Tree().rfind("; ") + 2), "A:(+ (* a b) c)");
}

// A bar typed after a complete term at the end of an open absolute value closes it; elsewhere it
// starts a new one.
TEST_F(TypingTest, ABarAfterACompleteTermClosesTheAbsoluteValue) {
  struct Case {
    const char* keys;
    const char* tree;
  };
  const Case cases[] = {
      {"|x|+1", "A:(+ (| x) 1)"},     {"|x^2|*2", "A:(* (| (^ x 2)) 2)"},
      {"|x-1|", "A:(| (+ x (- 1)))"}, {"||x||", "A:(| (| x))"},
      {"2*|x|", "A:(* 2 (| x))"},
  };
  for (const Case& c : cases) {
    Type(std::string("{Stmt}") + c.keys);
    const std::string tree = Tree();
    EXPECT_EQ(tree.substr(tree.rfind("; ") == std::string::npos ? 0 : tree.rfind("; ") + 2), c.tree)
        << c.keys;
  }
}

TEST_F(TypingTest, WithoutAVariableToFindTheIntegralGetsAnEmptySlot) {
  Type("3{Integral}");
  EXPECT_EQ(Tree(), "A:(j (* 3 d ?))");
  // A caret inside a name wraps the whole name.
  Type("{Stmt}abc{Left}{Sqrt}");
  EXPECT_EQ(Tree(), "A:(j (* 3 d ?)); A:(% abc)");
}

TEST_F(TypingTest, AMatrixButtonPutsTheSlotInTheFirstCell) {
  Type("{Stmt}{M24}");
  EXPECT_EQ(Tree(), "A:(m 2x4 ? ? ? ? ? ? ? ?)");
  const Selection& selection = view_->doc->selection;
  ASSERT_TRUE(selection.entries[0].obj);
  ObjHandle matrix = ChildAt(ChildAt(Root(), FirstProp(Root())), 0);
  EXPECT_EQ(selection.entries[0].obj, ChildAt(matrix, 0));
  Type("{NewCol}");
  EXPECT_EQ(Tree(), "A:(m 2x5 ? ? ? ? ? ? ? ? ? ?)");
  EXPECT_EQ(view_->doc->selection.entries[0].obj, ChildAt(matrix, 9));
}

TEST_F(TypingTest, TabFindsTheNextEmptySlotThenWrapsAround) {
  ObjHandle x = NewName("x");
  ObjHandle slot = NewQuestion();
  AddStatement(NewSum(x, NewProduct(slot, NewName("y"))));
  Select_Nowin(x, kRangeWhole);
  Type("{Tab}");
  EXPECT_EQ(view_->doc->selection.entries[0].obj, slot);
  Type("{Tab}");
  EXPECT_EQ(view_->doc->selection.entries[0].obj, slot);
  EXPECT_EQ(Sel(), "? W");
}

TEST_F(TypingTest, ColonGrowsAnIntegralUpToThreeSlots) {
  Type("x{Integral1}");
  EXPECT_EQ(Tree(), "A:(j x)");
  Type(":");
  EXPECT_EQ(Tree(), "A:(j x ?)");
  Type(":");
  EXPECT_EQ(Tree(), "A:(j x ? ?)");
  EXPECT_EQ(Sel(), "? W");
  Type(":");
  EXPECT_EQ(Tree(), "A:(j x ? ?)");
  EXPECT_EQ(Sel(), "x W");
}

TEST_F(TypingTest, SelectOutSkipsTheBrackets) {
  Type("2*(x{SelOut}");
  EXPECT_EQ(Sel(), "x O");
  Type("{SelOut}");
  EXPECT_EQ(Sel(), "(* 2 (( x)) O");
}

TEST_F(TypingTest, TheRightArrowLeavesANameForTheNextTerm) {
  Type("ab+c{Left}{Left}");
  EXPECT_EQ(Sel(), "ab [2,2]");
  Type("{Right}");
  EXPECT_EQ(Sel(), "c [0,0]");
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST_F(TypingTest, ArrowsMoveThroughMatrixCellsAndBlocks) {
  Type("a,b;c,d");
  ObjHandle matrix = ChildAt(ChildAt(Root(), FirstProp(Root())), 0);
  ClearSelection();
  Select_Nowin(ChildAt(matrix, 0), RunRange(1, 1));
  Type("{Right}");
  EXPECT_EQ(Sel(), "b [0,0]");
  Type("{Down}");
  EXPECT_EQ(Sel(), "d [0,0]");
  ClearSelection();
  Select_Nowin(matrix, BlockRange(0, 0, 1, 1));
  Type("{Right}");
  EXPECT_EQ(Sel(), "(m 2x2 a b c d) {0,1,1,2}");
  Type("{Right}");  // past the right edge the block wraps to the first column
  EXPECT_EQ(Sel(), "(m 2x2 a b c d) {0,0,1,1}");
  Type("{Down}");
  EXPECT_EQ(Sel(), "(m 2x2 a b c d) {1,0,2,1}");
}

TEST_F(TypingTest, UpAndDownFindTheNearestLeafOfTheNextRow) {
  Type("x{Stmt}y");
  EXPECT_EQ(Tree(), "A:x; A:y");
  Type("{Up}");
  EXPECT_EQ(Sel(), "x [0,0]");
  Type("{Down}");
  EXPECT_EQ(Sel(), "y [0,0]");
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST_F(TypingTest, AKeyOverABlockOfCellsFillsEveryCell) {
  Type("a,b;c,d");
  ObjHandle matrix = ChildAt(ChildAt(Root(), FirstProp(Root())), 0);
  ClearSelection();
  Select_Nowin(matrix, BlockRange(0, 0, 1, 2));
  Type("x");
  EXPECT_EQ(Tree(), "A:(m 2x2 x x c d)");
  EXPECT_EQ(Sel(), "x [1,1]; x [1,1]");
  ClearSelection();
  Select_Nowin(matrix, BlockRange(1, 0, 2, 2));
  Type("+");
  EXPECT_EQ(Tree(), "A:(m 2x2 x x (+ c ?) (+ d ?))");
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST_F(TypingTest, SelectInOnAFoldedRowSelectsTheStatementsFoldedUnderIt) {
  ObjHandle top = AddStatement(NewName("x"));
  ObjHandle under = AddStatement(NewName("y"));
  AddStatement(NewName("z"));
  Hdr(under).outlineLevel = 1;
  Hdr(top).flags |= kObjCollapsed;
  Select_Nowin(top, kRangeWhole);
  Type("{SelIn}");
  EXPECT_EQ(Sel(), "x W; y W");
  // Unfolded, only its own expression.
  Hdr(top).flags &= static_cast<uint8_t>(~kObjCollapsed);
  ClearSelection();
  Select_Nowin(top, kRangeWhole);
  Type("{SelIn}");
  EXPECT_EQ(Sel(), "x W");
}

}  // namespace
}  // namespace zv::test
