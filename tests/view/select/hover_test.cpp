// Hover help over a laid-out notebook: the help id over each kind of object, the hot rectangle
// that keeps its answer, the selection picked up with Control, and a notebook left unchanged.
#include "view/select/hover.h"

#include "core/current_document.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/numbers.h"
#include "ports/zone_utils.h"
#include "tests/view/select/notebook_fixture.h"

namespace zv::test {
namespace {

class HoverTest : public NotebookPointTest {
 protected:
  HoverAnswer At(ZonePoint point, bool control = false) {
    return NotebookCursor(view_, port_, point, control, 2000, 2000);
  }
  int Help(ZonePoint point, bool control = false) { return At(point, control).help; }
  static ZonePoint Gap(ObjHandle left, ObjHandle right) {
    return {(Abs(left).right + Abs(right).left) / 2, Mid(Abs(left)).y};
  }
};

TEST_F(HoverTest, HelpIdsOverEquationsNamesNumbersAndGaps) {
  const ObjHandle equation = ChildAt(Row("'x='y*2"), 0);
  const ObjHandle declaration = NewDeclaration(NewName("k"), kKindConstant);
  AppendProp(declaration, Root());
  LayOut();
  const ObjHandle product = ChildAt(equation, 1);
  struct Case {
    const char* what;
    ZonePoint point;
    int help;
  };
  const Case cases[] = {
      {"the equal sign", Gap(ChildAt(equation, 0), product), 351},
      {"an undeclared name", Mid(Abs(ChildAt(equation, 0))), 364},
      {"a number in a product", Mid(Abs(ChildAt(product, 1))), 374},
      {"the gap of a product", Gap(ChildAt(product, 0), ChildAt(product, 1)), 350},
      {"the name a declaration declares", Mid(Abs(ChildAt(declaration, 0))), 365},
      {"an assumption's icon", {Abs(ParentOf(equation)).left + 1, Abs(ParentOf(equation)).top +
                                                                     Hdr(ParentOf(equation)).box.axis}, 375},
  };
  for (const Case& k : cases) EXPECT_EQ(Help(k.point), k.help) << k.what;
  // Outside the notebook: no help, and a rectangle that keeps clear of it.
  const HoverAnswer outside = At({1500, 1500});
  EXPECT_EQ(outside.help, 0);
  EXPECT_TRUE(PtInZone(outside.hot, {1500, 1500}));
  EXPECT_GE(outside.hot.top, Hdr(Root()).box.bottom);
}

TEST_F(HoverTest, TheHotRectangleKeepsItsAnswerUntilAChildIsEntered) {
  const ObjHandle equation = ChildAt(Row("'x='y"), 0);
  LayOut();
  const HoverAnswer sign = At(Gap(ChildAt(equation, 0), ChildAt(equation, 1)));
  ASSERT_EQ(sign.help, 351);
  // Every point of the hot rectangle answers the same, and it holds neither side's box.
  for (int32_t x = sign.hot.left; x < sign.hot.right; ++x)
    EXPECT_EQ(Help({x, (sign.hot.top + sign.hot.bottom) / 2}), 351) << x;
  const Zone left = Abs(ChildAt(equation, 0));
  EXPECT_GE(sign.hot.left, left.right);
  EXPECT_EQ(Help(Mid(left)), 364);
}

TEST_F(HoverTest, ControlOverTheSelectionPicksItUp) {
  const ObjHandle prop = Row("'a+'b");
  const ObjHandle other = Row("c");
  LayOut();
  Select_Nowin(ChildAt(prop, 0), kRangeWhole);
  Select_Nowin(other, kRangeWhole);
  const HoverAnswer expr = At(Mid(Abs(ChildAt(ChildAt(prop, 0), 0))), true);
  EXPECT_EQ(expr.kind, kHoverPickUp);
  EXPECT_EQ(expr.help, kHelpSelectedExpression);
  const HoverAnswer row = At(Mid(Abs(other)), true);
  EXPECT_EQ(row.kind, kHoverPickUp);
  EXPECT_EQ(row.help, kHelpSelectedProposition);
  // Without Control the object under the pointer answers.
  EXPECT_EQ(At(Mid(Abs(ChildAt(ChildAt(prop, 0), 0)))).help, 364);
}

TEST_F(HoverTest, ANameUnderADeclarationIsAnsweredWithoutBindingIt) {
  const ObjHandle declaration = NewDeclaration(NewName("v"), kKindVariable);
  AppendProp(declaration, Root());
  const ObjHandle f = NewDeclaration(NewName("g"), kKindFunction);
  AppendProp(f, Root());
  const ObjHandle sum = ChildAt(Row(NewSum(NewName("v"), NewName("g"))), 0);
  LayOut();
  const ObjHandle v = ChildAt(sum, 0), g = ChildAt(sum, 1);
  view_->doc->modified = 0;
  EXPECT_EQ(Help(Mid(Abs(v))), 367);  // a variable
  EXPECT_EQ(Help(Mid(Abs(g))), 369);  // a function
  EXPECT_EQ(TypeOf(v), '\'');  // still as typed: hovering changed nothing
  EXPECT_EQ(TypeOf(g), '\'');
  EXPECT_FALSE(view_->doc->modified);
}

}  // namespace
}  // namespace zv::test
