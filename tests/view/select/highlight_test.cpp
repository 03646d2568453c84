// Highlight rectangles of entries, and the selection painted as an overlay.
#include "view/select/highlight.h"

#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/numbers.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/relayout.h"
#include "view/select/row_drops.h"

namespace zv::test {
namespace {

// Records the rectangles inverted.
class OverlayPort : public FixedWidthPort {
 public:
  void invertZone(const Zone& zone) override { painted.push_back(zone); }
  void setColors(const RGBColour*, const RGBColour*) override {}
  void strImage(int, const Zone&) override {}
  void eraseArea(const Region&) override {}
  std::vector<Zone> painted;
};

std::vector<Zone> gInvalidated;
void Record(NotebookView*, const Zone* zone) { gInvalidated.push_back(zone ? *zone : Zone{}); }

class HighlightTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    InstallNotebookViewServices();
    UseLayoutPort(&overlay_);
    view_ = NewNotebookDocAndView(nullptr, true);
    view_->activate();
    SetMathStyle(&view_->doc->settings);
    UseLayoutPort(&overlay_);
    Layout().updateRect = overlay_.bounds;
    SetPaneInvalidator(Record);
  }
  void TearDown() override {
    SetPaneInvalidator(nullptr);
    ForgetViewHilite(view_);
    delete view_;
    gInvalidated.clear();
    LayoutTest::TearDown();
  }
  ObjHandle Root() const { return view_->doc->root; }
  ObjHandle Row(ObjHandle expr, int level = 0) {
    ObjHandle prop = NewAssumption(expr);
    AppendProp(prop, Root());
    Hdr(prop).outlineLevel = static_cast<uint8_t>(level);
    return prop;
  }
  Zone Rect(ObjHandle obj, const SelRange& range) {
    Zone rect;
    EXPECT_TRUE(HiliteObj(obj, range, rect));
    return rect;
  }
  Zone Abs(ObjHandle obj) {
    GetAbsBox(obj);
    return Layout().drawBox;
  }

  OverlayPort overlay_;
  NotebookView* view_ = nullptr;
};

TEST_F(HighlightTest, ABracketedSumWithAndWithoutItsBrackets) {
  ObjHandle a = Row(Parse("(a+b)*c"));
  SizeAtLevel(Root(), kNormalLevel);
  ObjHandle sum = ChildAt(ChildAt(a, 0), 0);
  const Zone box = Abs(sum);
  EXPECT_EQ(Rect(sum, kRangeWhole).left, box.left);  // -1 leaves the brackets out
  const Zone out = Rect(sum, kRangeWholeOut);
  EXPECT_LT(out.left, box.left);
  EXPECT_GT(out.right, box.right);
  const Zone after = Rect(sum, kRangeCaretAfter);  // just outside the right bracket
  EXPECT_EQ(after.left, out.right);
  EXPECT_EQ(after.right, out.right);
  // A run of terms: from the first term's left to the end.
  const Zone run = Rect(sum, RunRange(1, 2));
  EXPECT_EQ(run.left, Abs(ChildAt(sum, 1)).left);
  EXPECT_EQ(run.right, box.right);
}

TEST_F(HighlightTest, ARowCoversItsBlockAndThreePixelsUnderAFoldedRow) {
  ObjHandle top = Row(NewName("top"));
  ObjHandle folded = Row(NewName("folded"), 1);
  Row(NewName("hidden"), 2);
  ObjHandle last = Row(NewName("last"), 1);
  Row(NewName("after"));
  Hdr(folded).flags |= kObjCollapsed;
  SizeAtLevel(Root(), kNormalLevel);
  const Zone rect = Rect(top, kRangeWhole);
  EXPECT_EQ(rect.top, Abs(top).top);
  EXPECT_EQ(rect.bottom, std::max(Abs(last).bottom, Abs(folded).bottom + 3));
  EXPECT_EQ(rect.right, std::max({Abs(top).right, Abs(folded).right, Abs(last).right}));
}

TEST_F(HighlightTest, AColumnBlockOfAThreeByThreeMatrixIsAThirdWide) {
  ObjHandle a = Row(Parse("[1,2,3;4,5,6;7,8,9]"));
  SizeAtLevel(Root(), kNormalLevel);
  ObjHandle matrix = ChildAt(a, 0);
  const Zone box = Abs(matrix);
  const Zone rect = Rect(matrix, BlockRange(0, 1, 3, 2));
  EXPECT_EQ(rect.right - rect.left, (box.right - box.left) / 3);
  EXPECT_EQ(rect.top, box.top);
  EXPECT_EQ(rect.bottom - rect.top, (box.bottom - box.top) / 3 * 3);
  // A block from row 128 of a big matrix is still a block, not the whole matrix.
  ObjHandle big = NewMatrixObj(200, 1);
  for (int i = 0; i < 200; ++i) SetChild(big, i, NewInt(i));
  ObjHandle b = Row(big);
  Hdr(Root()).flags &= static_cast<uint8_t>(~kObjSizeValid);
  SizeAtLevel(Root(), kNormalLevel);
  const SelRange low = DecodeRange(big, *EncodeRange(BlockRange(150, 0, 151, 1)));
  const Zone cell = Rect(ChildAt(b, 0), low);
  EXPECT_LT(cell.bottom - cell.top, BoxHeight(big) / 2);
}

TEST_F(HighlightTest, TheOverlayIsPaintedOnlyWhileShownAndHidingNests) {
  ObjHandle a = Row(NewName("x"));
  ObjHandle b = Row(NewSum(NewName("y"), NewName("z")));
  SizeAtLevel(Root(), kNormalLevel);
  Select_Nowin(ChildAt(a, 0), kRangeWhole);
  Select_Nowin(ChildAt(b, 0), RunRange(1, 1));  // a caret between the terms
  PaintSelection(view_, overlay_);
  EXPECT_EQ(overlay_.painted.size(), 2u);
  EXPECT_EQ(overlay_.painted[1].right - overlay_.painted[1].left, 1);  // a one-pixel caret
  ObjHandle hit;
  const Zone x = Abs(ChildAt(a, 0));
  EXPECT_TRUE(FindSelAtPoint(ZonePoint{x.left + 1, x.top + 1}, nullptr, &hit));
  EXPECT_EQ(hit, ChildAt(a, 0));
  EXPECT_FALSE(FindSelAtPoint(ZonePoint{x.left - 1, x.top + 1}, nullptr, nullptr));

  SetSelHilite(false);
  SetSelHilite(false);
  SetSelHilite(true);  // still hidden: the calls nest
  overlay_.painted.clear();
  PaintSelection(view_, overlay_);
  EXPECT_TRUE(overlay_.painted.empty());
  gInvalidated.clear();
  SetSelHilite(true);
  EXPECT_EQ(gInvalidated.size(), 2u);  // shown again: the selection's area is repainted
  BlinkCaret(view_);
  overlay_.painted.clear();
  PaintSelection(view_, overlay_);
  EXPECT_EQ(overlay_.painted.size(), 1u);  // the caret is in its off phase

  // An entry whose record was freed is never drawn.
  SetChild(a, 0, NewName("w"));
  overlay_.painted.clear();
  BlinkCaret(view_);
  PaintSelection(view_, overlay_);
  EXPECT_EQ(overlay_.painted.size(), 1u);
}

// The names of a container's rows, with ":level" when the level is not 0.
std::string Outline(ObjHandle container) {
  std::string text;
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    const ObjHandle row = ChildAt(container, i);
    if (!text.empty()) text += ' ';
    text += TextPayload(ChildAt(row, 0));
    if (const int level = Hdr(row).outlineLevel) text += ":" + std::to_string(level);
  }
  return text;
}

TEST_F(HighlightTest, DroppingRowsOnTheRightEdgeOrAfterABlock) {
  ObjHandle a = Row(NewName("a"));
  Row(NewName("a1"), 1);
  ObjHandle b = Row(NewName("b"));
  ObjHandle x = Row(NewName("x"));
  SizeAtLevel(Root(), kNormalLevel);
  // After a's block, at a's level: the band under a's icon at the top of b.
  const ZonePoint band{Abs(a).left + 1, Abs(b).top};
  Select_Nowin(x, kRangeWhole);
  Zone target;
  ASSERT_TRUE(DragRowsTo(band, false, &target));  // feedback only
  EXPECT_EQ(Outline(Root()), "a a1:1 b x");
  EXPECT_EQ(target.left, Abs(a).left);
  ASSERT_TRUE(DragRowsTo(band, true, nullptr));
  EXPECT_EQ(Outline(Root()), "a a1:1 x b");
  ASSERT_EQ(SelectionCount(*CurrentSelection()), 1);  // the moved row stays selected
  // Onto the right edge of a, within 28 pixels outside it: inline there.
  Hdr(Root()).flags &= static_cast<uint8_t>(~kObjSizeValid);
  SizeAtLevel(Root(), kNormalLevel);
  const ZonePoint edge{Abs(a).right + 20, Abs(a).top + 1};
  EXPECT_TRUE(DragRowsTo(edge, true, nullptr));
  EXPECT_EQ(Outline(Root()), "a x:255 a1:1 b");
  // A point far from every row is declined.
  EXPECT_FALSE(DragRowsTo(ZonePoint{3000, 3000}, true, nullptr));
}

}  // namespace
}  // namespace zv::test
