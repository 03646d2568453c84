// The layout context, the dispatchers, the size cache, automatic collapsing and brackets.
#include <cstring>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/view_services.h"
#include "exprtext/expr_text.h"
#include "numeric/range_iter.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/math_style.h"
#include "view/layout/parens.h"

namespace zv::test {
namespace {

// Matches at the start of an op, so "start" counts pens of any width while "start 2" leaves out
// "start 1".
int CountOps(const std::vector<std::string>& ops, const std::string& prefix) {
  int n = 0;
  for (const std::string& op : ops) n += op.rfind(prefix, 0) == 0;
  return n;
}

// LongSum(3) gives "x1+x2+x3"; a count below 2 still gives "x1".
std::string LongSum(int terms) {
  std::string text = "x1";
  for (int i = 2; i <= terms; ++i) text += "+x" + std::to_string(i);
  return text;
}

// Invalidates first, because a size still valid at the same level would be reused and the collapse
// check would not run.
void Resize(ObjHandle root) {
  InvalSizeUp(root);
  SizeAtLevel(root, kNormalLevel);
}

TEST_F(LayoutTest, MetricsFollowTheStyleAndThePortScale) {
  const LayoutContext& c = Layout();
  // The unit follows the port's textScale of 16, and the quarter unit is 16 / 4.
  EXPECT_EQ(c.unit, 16);
  EXPECT_EQ(c.quarterUnit, 4);
  EXPECT_EQ(c.levelSize[0], 12);
  EXPECT_EQ(c.axisHeight[0], 3);
  // Twice the level size: 2 * 9.
  EXPECT_EQ(c.collapsedWidth[1], 18);
  // Icons: 8 pixels square at 12 points on a 16-unit screen, 16 at 13 points.
  EXPECT_EQ(c.iconSize, 8);
  style_.sizes[0] = 13;
  SetMathStyleFonts(style_);
  SetLayoutPort(&port_);
  EXPECT_EQ(Layout().iconSize, 16);
  EXPECT_EQ(Layout().iconHalf, 8);
}

TEST_F(LayoutTest, ABracketIsAHeightSixteenthPlusAQuarterUnitWide) {
  // Integer division: 120 / 16 + 4 is 7 + 4 = 11, and 40 / 16 + 4 is 2 + 4 = 6.
  EXPECT_EQ(ParenWidthForHeight(120), 11);
  EXPECT_EQ(ParenWidthForHeight(40), 6);
  ObjHandle product = Sized("(a+b)*c");
  ObjHandle sum = At(product, {0});
  EXPECT_EQ(ParenWidth(product, sum), Height(sum) / 16 + 4);
  EXPECT_EQ(ParenWidth(product, At(product, {1})), 0);
  // The parent placed the sum with room for both brackets; the stored box excludes them.
  EXPECT_EQ(Hdr(sum).box.left, ParenWidth(product, sum));
  EXPECT_EQ(Width(product), Width(sum) + 2 * ParenWidth(product, sum) + Width(At(product, {1})));
  LoadChildMetrics(product, 2);
  // The metrics hold the sum's width without its brackets, as the stored box does.
  EXPECT_EQ(Layout().childMetrics[0].width, Width(sum));
  EXPECT_EQ(Layout().childMetrics[1].height, 13);
}

TEST_F(LayoutTest, TallBracketsAreDelimitersAndShortOnesLines) {
  ObjHandle product = Sized("(a+b)*c");
  ObjHandle sum = At(product, {0});
  // Stretching the stored box by hand picks the bracket height without needing an expression that
  // tall.
  Hdr(sum).box.bottom = Hdr(sum).box.top + 40;  // 6 wide: drawn as lines, one pen for both
  Draw(product);
  EXPECT_EQ(CountOps(port_.ops, "start"), 1);
  Hdr(sum).box.bottom = Hdr(sum).box.top + 120;  // 11 wide: two delimiters
  Draw(product);
  EXPECT_EQ(CountOps(port_.ops, "start 2"), 2);
}

TEST_F(LayoutTest, NestedBracketsCycleParenthesesSquareBracketsBraces) {
  ObjHandle product = Sized("(a+(b+(c+d)))*e");
  ObjHandle outer = At(product, {0});
  ObjHandle middle = At(outer, {1});
  ObjHandle inner = At(middle, {1});
  // Sizing leaves the bracket kind in a bit field of the flags, so the cycle can be read without
  // drawing.
  auto level = [](ObjHandle o) { return (Hdr(o).flags & kObjBracketMask) >> kObjBracketShift; };
  EXPECT_EQ(level(outer), kParenthesis);
  EXPECT_EQ(level(middle), kSquareBracket);
  EXPECT_EQ(level(inner), kBrace);
}

TEST_F(LayoutTest, TheSizeCacheKeysOnTheLevel) {
  ObjHandle sum = Sized("x+y");
  ObjHandle x = At(sum, {0});
  EXPECT_EQ(Height(x), 13);
  // At the same level a valid child is not measured again.
  Hdr(x).box.right = Hdr(x).box.left + 99;
  // Clears the parent's flag alone: the sum is laid out again while x stays valid, and the false
  // width of 99 shows whether x was measured.
  Hdr(sum).flags &= static_cast<uint8_t>(~kObjSizeValid);
  SizeAtLevel(sum, kNormalLevel);
  EXPECT_EQ(Width(x), 99);
  // At another level it is.
  SizeAtLevel(sum, kScriptLevel);
  // The port's widths ignore the font size, so the true width is 10 again (6 and two margins of
  // 2); the smaller font shows in the height, 10 instead of 13.
  EXPECT_EQ(Width(x), 10);
  EXPECT_EQ(Height(x), 10);
}

TEST_F(LayoutTest, ASubtreeMovedUnderOtherBracketsIsSizedAgain) {
  // a+(b+c) laid out on its own: the inner sum gets parentheses.
  ObjHandle sum = Sized("a+(b+c)");
  ObjHandle inner = At(sum, {1});
  EXPECT_EQ((Hdr(inner).flags & kObjBracketMask) >> kObjBracketShift, kParenthesis);
  // Put it inside a product, where the outer sum is bracketed: the inner one moves a level in.
  roots_.pop_back();
  ObjHandle product = NewProduct(sum, Parse("d"));
  // The sum now hangs under the product, so the product replaces it in roots_; listing both would
  // dispose of the sum twice.
  roots_.push_back(product);
  // The test invalidates nothing itself and the level is the same as before, yet the inner sum
  // must get its new bracket kind.
  SizeAtLevel(product, kNormalLevel);
  EXPECT_EQ((Hdr(inner).flags & kObjBracketMask) >> kObjBracketShift, kSquareBracket);
}

TEST_F(LayoutTest, WideFreshResultsCollapseButRelationsNever) {
  ObjHandle sum = Sized(LongSum(60));
  // 32 units of 16 pixels are 512; the 59 plus signs alone, at 2 + 6 + 2 pixels each, take 590.
  EXPECT_GT(Width(sum), 32 * 16);
  Hdr(sum).flags |= kObjCollapseCheck;
  Resize(sum);
  EXPECT_TRUE(Hdr(sum).flags & kObjCollapsed);
  // The request is used up by the sizing that acts on it.
  EXPECT_FALSE(Hdr(sum).flags & kObjCollapseCheck);
  EXPECT_LT(Width(sum), 100);

  // The same long sum that has just collapsed, now as one side of a relation.
  ObjHandle equation = Sized(LongSum(60) + "=y");
  Hdr(equation).flags |= kObjCollapseCheck;
  Resize(equation);
  EXPECT_FALSE(Hdr(equation).flags & kObjCollapsed);

  style_.autoCollapse = false;
  SetMathStyleFonts(style_);
  ObjHandle other = Sized(LongSum(60));
  Hdr(other).flags |= kObjCollapseCheck;
  Resize(other);
  EXPECT_FALSE(Hdr(other).flags & kObjCollapsed);
}

TEST_F(LayoutTest, ATallFreshResultCollapsesToAnElision) {
  ObjHandle power = Sized("(" + LongSum(30) + ")^2");
  // The check is requested on the power, not on the long sum in its base, so the whole power turns
  // into the elision.
  Hdr(power).flags |= kObjCollapseCheck;
  Resize(power);
  EXPECT_TRUE(Hdr(power).flags & kObjCollapsed);
  // The elision is two level sizes wide and one high, with its axis halfway: 24, 12 and 6 at 12
  // points.
  EXPECT_EQ(Width(power), 24);
  EXPECT_EQ(Height(power), 12);
  EXPECT_EQ(Axis(power), 6);
  EXPECT_TRUE(Hdr(At(power, {0})).flags & kObjHidden);
  Draw(power);
  // Dots 5 pixels apart on the axis raised by a line width.
  EXPECT_EQ(CountOps(port_.ops, "dot"), 5);
  // The axis 6 less a line width of 1 gives y = 5; five dots from x = 0 reach x = 20 within the
  // width of 24.
  EXPECT_EQ(port_.ops[1], "dot 0 5");
  EXPECT_EQ(port_.ops[2], "dot 5 5");
}

TEST_F(LayoutTest, ACollapsedResultGetsItsBracketRoomOnce) {
  ObjHandle product = Sized("(" + LongSum(60) + ")*c");
  ObjHandle sum = At(product, {0});
  Hdr(sum).flags |= kObjCollapseCheck;
  // Invalidation runs from the sum upwards, and sizing then starts at the product, so the parent
  // has to take in the collapsed width.
  InvalSizeUp(sum);
  SizeAtLevel(product, kNormalLevel);
  ASSERT_TRUE(Hdr(sum).flags & kObjCollapsed);
  // Read after the collapse, since bracket width depends on the sum's new height.
  const int pw = ParenWidth(product, sum);
  EXPECT_EQ(Width(product), Width(sum) + 2 * pw + Width(At(product, {1})));
  EXPECT_EQ(Hdr(At(product, {1})).box.left, Width(sum) + 2 * pw);
}

TEST_F(LayoutTest, EscapeStopsALongLayoutAndKeepsTheBoxesAlreadyMade) {
  ObjHandle sum = Parse("a+b*c");
  roots_.push_back(sum);
  // Lets polling raise for this test; it is suppressed again before the final sizing.
  Poll().suppressed = false;
  EndBusyStretch();
  PollInterrupt();  // the busy stretch starts
  // One past the interval, so that the next poll is due.
  host_.Advance(kPollInterval + 1);
  host_.HoldEscape(true);
  int raised = 0;
  {
    ErrorFrame frame;
    try {
      SizeAtLevel(sum, kNormalLevel);
    } catch (const Failure& failure) {
      raised = failure.id;
    }
  }
  EXPECT_EQ(raised, 594);
  EXPECT_TRUE(Hdr(At(sum, {0})).flags & kObjSizeValid);  // a's handler ran before the poll raised
  EXPECT_FALSE(Hdr(sum).flags & kObjSizeValid);
  host_.HoldEscape(false);
  EndBusyStretch();
  Poll().suppressed = true;
  // Sizing resumes on the half-sized tree with no invalidation: a's valid box can stay, and the
  // unfinished sum is completed.
  SizeAtLevel(sum, kNormalLevel);
  // a is 10, the plus with its spaces 10, and b*c two names of 10 side by side.
  EXPECT_EQ(Width(sum), 10 + 10 + 20);
}

TEST_F(LayoutTest, AbsoluteBoxesSumTheOffsetsOfTheAncestors) {
  ObjHandle sum = Sized("a+b*c");
  OffsetObjBox(sum, 100, 50);
  ObjHandle c = At(sum, {1, 1});
  GetAbsBox(c);
  // GetAbsBox leaves its answer in the context's drawBox, so this reference shows the next call's
  // result once that call is made.
  const Zone& abs = Layout().drawBox;
  // With these widths, 100 + 20 + 10 = 130: b*c starts after a and the plus, and c after b.
  EXPECT_EQ(abs.left, 100 + Hdr(At(sum, {1})).box.left + Hdr(c).box.left);
  EXPECT_EQ(abs.right - abs.left, Width(c));
  EXPECT_EQ(abs.top, 50 + Hdr(At(sum, {1})).box.top + Hdr(c).box.top);
  // Under an ancestor that was never sized: the empty box.
  Hdr(At(sum, {1})).flags &= static_cast<uint8_t>(~kObjSizeValid);
  GetAbsBox(c);
  EXPECT_EQ(Layout().drawBox, (Zone{1, 1, -1, -1, 0, 0}));
}

TEST_F(LayoutTest, ObjectsOutsideTheUpdateAreaAreMarkedDrawnButNotPainted) {
  ObjHandle sum = Sized("a+b");
  // Set beforehand so that the draw can be seen to clear it.
  Hdr(sum).flags |= kObjHidden;
  // Far from the sum, which is drawn at the origin and is only 30 pixels wide.
  Layout().updateRect = Zone{500, 500, 600, 600, 0, 0};
  Draw(sum);
  EXPECT_TRUE(port_.texts.empty());
  EXPECT_TRUE(Hdr(sum).flags & kObjDrawn);
  EXPECT_FALSE(Hdr(sum).flags & kObjHidden);
}

TEST_F(LayoutTest, UnknownTypesAndNullDrawsStopTheProgram) {
  // The fatal stop reaches the test as a ProcessExit exception, so the test can carry on after it.
  EXPECT_THROW(DrawObj(kNoObj), ProcessExit);
  ObjHandle odd = NewObj('#', 0);
  EXPECT_THROW(SizeObj(odd), ProcessExit);
  DisposeHandle(odd);
}

TEST_F(LayoutTest, ANestedPassLeavesTheOuterContextAsItWas) {
  ObjHandle sum = Sized("a+b");
  // A copy by value, since the nested pass changes the live context.
  const LayoutContext before = Layout();
  {
    FixedWidthPort wide;
    wide.textScale = 32;
    wide.wholeScale = 2;
    LayoutPass pass(wide, nullptr);
    EXPECT_EQ(Layout().unit, 32);
    // The level and origin are changed on purpose, so the checks after the block show that leaving
    // the pass restores them.
    Layout().sizeLevel = kScriptLevel;
    Layout().originX = 77;
  }
  EXPECT_EQ(Layout().unit, before.unit);
  EXPECT_EQ(Layout().drawPort, &port_);
  EXPECT_EQ(Layout().sizeLevel, before.sizeLevel);
  EXPECT_EQ(Layout().originX, before.originX);
  EXPECT_EQ(Layout().levelSize[0], before.levelSize[0]);
  (void)sum;
}

TEST_F(LayoutTest, APreviewIsCentredInItsPortAndLeavesNothingBehind) {
  ObjHandle sum = Parse("a+b");
  roots_.push_back(sum);
  // Counted after parsing: an equal count afterwards means the preview released whatever handles
  // it made and kept the caller's sum.
  const uint32_t live = GetObjPoolStats().liveHandles;
  FixedWidthPort preview;
  preview.bounds = Zone{0, 0, 130, 33, 0, 0};
  DrawPreviewExpr(preview, sum, nullptr);
  EXPECT_EQ(GetObjPoolStats().liveHandles, live);
  ASSERT_FALSE(preview.texts.empty());
  EXPECT_EQ(preview.texts[0].text, "a");
  EXPECT_EQ(preview.texts[0].x, (130 - 30) / 2 + 2);  // centred 30-pixel box, name margin 2
  EXPECT_EQ(Layout().drawPort, &port_);
}

TEST_F(LayoutTest, InstallingAStyleNeverWritesTheDocumentSettings) {
  // Static, because the layout style keeps a pointer to it that must stay valid into TearDown,
  // after this body has returned.
  static NotebookSettings settings{};
  settings.mathFontSizes[0] = 14;
  settings.mathFontSizes[1] = 10;
  settings.mathFontSizes[2] = 8;
  // The size is taken from the destination, so the style's font table must be at least as large.
  std::memcpy(settings.fonts, style_.fonts, sizeof settings.fonts);
  settings.symbolFontChoice = 1;  // the Dravin option
  settings.autoCollapse = 1;
  static NotebookSettings copy;
  copy = settings;
  SetMathStyle(&settings);
  // Comparing the whole object byte by byte catches a write to any field, not just those set
  // above.
  EXPECT_EQ(std::memcmp(&settings, &copy, sizeof settings), 0);
  EXPECT_EQ(Layout().style.sizes[0], 14);
  EXPECT_EQ(Layout().style.settings, &settings);
  EXPECT_TRUE(Layout().style.autoCollapse);
  SetMathStyle(nullptr);  // nothing for null
  EXPECT_EQ(Layout().style.settings, &settings);
}

TEST_F(LayoutTest, ARangeValueIsTheStartPlusISteps) {
  RangeIter range;
  range.InitSteps(1.0, 11.0, 5);
  // The step is (11 - 1) / 5 = 2, so index 3 gives 1 + 3 * 2 = 7.
  RangeValueAt(range, 3);
  EXPECT_DOUBLE_EQ(range.Current(), 7.0);
  // Going back to 0 shows that the value comes from the index and doesn't build on the previous
  // position.
  RangeValueAt(range, 0);
  EXPECT_DOUBLE_EQ(range.Current(), 1.0);
}

}  // namespace
}  // namespace zv::test
