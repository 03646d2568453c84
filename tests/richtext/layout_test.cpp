// Laying out and drawing rows of words through a port: positions on a common axis, incremental
// layout of only the changed path, hit-testing, highlight areas, and trees far deeper and larger
// than any call stack would take.
#include "richtext/picture_char.h"
#include "richtext/paragraph.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

using LayoutTest = RichTextTest;

// The second word is twice the size of the first. The row lines the two up on their axes, not on
// their tops, and takes its em and baseline from the larger one.
TEST_F(LayoutTest, RowPutsItsChildrenSideBySideOnOneAxis) {
  Edit("ab 12");
  StyleRecord(kNaturalStyle).size = 12;
  TextStyle big = NoChangeStyle();
  big.size = 24;
  PackTextStyle(big, static_cast<eChar*>(At(2))->ownStyle);
  LayOut();
  const eExpr& row = *Root();
  // x carries the right edge of the child before, so any gap or overlap fails at the child where
  // it starts.
  int32_t x = 0;
  for (int32_t i = 0; i < row.childCount; ++i) {
    const eExpr* c = row.child(i);
    EXPECT_EQ(c->zone.left, x) << i;
    // A child's zone is relative to its row, so top plus axis gives its axis line in the row's own
    // coordinates.
    EXPECT_EQ(c->zone.top + c->zone.axis, row.zone.axis) << i;
    x = c->zone.right;
  }
  EXPECT_EQ(row.zone.right, x);
  EXPECT_GT(At(2)->height(), At(0)->height());
  EXPECT_EQ(row.emSize, At(2)->emSize);
  EXPECT_EQ(row.zone.baseline, At(2)->zone.top + At(2)->zone.baseline);
}

TEST_F(LayoutTest, EmptyRowHasNoExtentAndTheSmallestEm) {
  InitEditorState(state_, NewEmptyRow());
  LayOut();
  EXPECT_EQ(Root()->zone, (Zone{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Root()->emSize, 6);
}

// A change must cost only the path from the changed node to the root; the other 49 rows keep the
// layout they have.
TEST_F(LayoutTest, RelayoutTouchesOnlyTheChangedPath) {
  // A row of 50 rows of 20 words each.
  eRow* outer = NewRow(50);
  for (int i = 0; i < 50; ++i) outer->setChild(i, RowOf("aa bb cc dd ee ff gg hh ii jj"));
  InitEditorState(state_, outer);
  LayOut();
  // replaceChars gives back the node to go on with, and the marking has to start from that one.
  // InvalidateUpwards then covers its ancestors, without which the next sizing would pass over the
  // word.
  eExpr* word = static_cast<eWord*>(outer->child(7)->child(4))->replaceChars(0, 0, "x");
  InvalidateUpwards(*word);
  EXPECT_EQ(CheckTree(*outer), "");
  // Set to zero after the first full layout, so the count covers the second sizing alone.
  Layout().nodesLaidOut = 0;
  SizeEObjectInPort(*outer, *port_, false, false, false);
  EXPECT_EQ(Layout().nodesLaidOut, 3);  // the word, its row, the outer row
}

// Sizing, copying, dumping, checking, destroying, drawing and hit-testing each go through 10,000
// nested rows here; one call frame per level in any of them could exhaust the stack.
TEST_F(LayoutTest, DeepAndLargeTreesLayOutWithoutRecursion) {
  constexpr int kDepth = 10000;
  eExpr* inner = RowOf("deep");
  for (int i = 0; i < kDepth; ++i) inner = WrapInRow(inner);
  InitEditorState(state_, inner);
  LayOut();
  EXPECT_GT(Root()->width(), 0);
  eExpr* copy = CopyEObject(*Root());
  EXPECT_EQ(DumpTree(*copy), DumpTree(*Root()));
  EXPECT_EQ(CheckTree(*copy), "");
  // The copy has the same content as its source but not its layout, so it must be sized before it
  // is drawn.
  EXPECT_FALSE(copy->laidOut());
  // The copy is a raw pointer that no owner holds, unlike the tree given to the editor state.
  DestroyNode(copy);
  BitmapPort& port = Port(Zone{0, 0, 64, 32, 0, 0});
  DrawEObjectInPort(*Root(), port, false, false, false, 0, 0);
  EXPECT_GT(InkCount(port), 0);
  EditRange hit;
  EXPECT_TRUE(ClickChildIfInside(*Root(), ZonePoint{2, 5}, ZonePoint{2, 5}, hit));
  EXPECT_TRUE(hit.node->isWord());
}

// 100,000 characters in one row: every node is laid out exactly once (bench_richtext times it).
TEST_F(LayoutTest, HugeRowLaysOutEveryNodeOnce) {
  // Each word has nine letters and a space after it, which gives 100,000 characters in 20,000
  // children; with the row itself 20,001 nodes are counted.
  constexpr int kWords = 10000;
  eRow* row = NewRow(2 * kWords);
  for (int i = 0; i < kWords; ++i) {
    row->setChild(2 * i, NewWord("abcdefghi", 0, nullptr, 0));
    row->setChild(2 * i + 1, NewSpecialChar('s', nullptr, 0));
  }
  InitEditorState(state_, row);
  Layout().nodesLaidOut = 0;
  LayOut();
  EXPECT_EQ(Layout().nodesLaidOut, 2 * kWords + 1);
  EXPECT_EQ(row->child(2 * kWords - 1)->zone.right, row->zone.right);
}

// A press on the left edge of a space gives the caret before it, one in the middle selects it and
// one on its last pixel gives the caret after it.
TEST_F(LayoutTest, PressesInsideARowPickCaretsAndCharacters) {
  Edit("a b");
  LayOut();
  const eExpr* space = At(1);
  const int32_t l = space->zone.left;
  const int32_t w = space->width();
  // At least four pixels keep the three presses apart: with l at 10 and w of 4 they fall on 10, 12
  // and 13.
  ASSERT_GE(w, 4);
  struct Case {
    int32_t x;
    EditRange range;
  } cases[] = {{l, {At(1), 1, 1}}, {l + w / 2, {Root(), 1, 2}}, {l + w - 1, {Root(), 2, 2}}};
  for (const Case& c : cases) {
    EditRange hit;
    ASSERT_TRUE(ClickChildIfInside(*Root(), ZonePoint{c.x, 2}, ZonePoint{c.x, 2}, hit));
    // A case naming the space itself stands for the caret in front of it, which is reported in the
    // row, as Root() from 1 to 1.
    if (c.range.node == At(1)) {
      EXPECT_EQ(hit.node, Root()) << c.x;
      EXPECT_EQ(hit.start, 1) << c.x;
      EXPECT_EQ(hit.end, 1) << c.x;
    } else {
      EXPECT_EQ(hit.node, c.range.node) << c.x;
      EXPECT_EQ(hit.start, c.range.start) << c.x;
      EXPECT_EQ(hit.end, c.range.end) << c.x;
    }
  }
  // The flag is shared state that the hit test reads, so it is set only after the single presses
  // are done.
  DoubleClickFlag() = true;
  EditRange whole;
  ASSERT_TRUE(ClickChildIfInside(*Root(), ZonePoint{1, 2}, ZonePoint{1, 2}, whole));
  EXPECT_EQ(whole, (EditRange{At(0), 0, 1}));
}

TEST_F(LayoutTest, PressesInsideAWordPickCharacterBoundaries) {
  Edit("abcdef");
  LayOut();
  const auto* word = static_cast<eWord*>(At(0));
  const int32_t y = word->zone.axis;
  // Runs to length() inclusive, as a word of six letters has seven boundaries.
  for (int32_t i = 0; i <= word->length(); ++i) {
    const int32_t x = word->xOfIndex(i);
    EditRange hit;
    // The last boundary is the word's right edge, already outside its zone, so that press moves
    // one pixel left, where the nearest boundary is still the last one.
    ASSERT_TRUE(ClickChildIfInside(*Root(), ZonePoint{std::max(0, x - (i == word->length())), y},
                                   ZonePoint{std::max(0, x - (i == word->length())), y}, hit));
    EXPECT_EQ(hit.node, word);
    EXPECT_EQ(hit.start, i) << i;
  }
  DoubleClickFlag() = true;
  EditRange whole;
  ASSERT_TRUE(ClickChildIfInside(*Root(), ZonePoint{2, y}, ZonePoint{2, y}, whole));
  EXPECT_EQ(whole, (EditRange{At(0), 0, 6}));
}

TEST_F(LayoutTest, AbsoluteZoneAddsThePaneOriginAndEveryAncestor) {
  eRow* outer = NewRow(2);
  outer->setChild(0, RowOf("ab"));
  outer->setChild(1, RowOf("cd ef"));
  InitEditorState(state_, outer);
  LayOut();
  // The origin is shared layout state; it is put back at the end, or it would shift later absolute
  // zones.
  Layout().paneOrigin = ZonePoint{30, 40};
  eExpr* word = outer->child(1)->child(2);
  AbsoluteZoneOf(*word);
  // The result is left in Layout().current, and z only refers to it, so another AbsoluteZoneOf
  // call before the checks could change what they read.
  const Zone& z = Layout().current;
  EXPECT_EQ(z.left, 30 + outer->zone.left + outer->child(1)->zone.left + word->zone.left);
  EXPECT_EQ(z.top, 40 + outer->zone.top + outer->child(1)->zone.top + word->zone.top);
  EXPECT_EQ(z.right, z.left + word->width());
  Layout().paneOrigin = ZonePoint{};
}

// The zone passed in is also the result: the row's whole zone is narrowed to the children from
// start up to but not including end.
TEST_F(LayoutTest, HighlightAreas) {
  Edit("ab cd");
  LayOut();
  Zone area = Root()->zone;
  Root()->getHiliteArea(EditRange{Root(), 1, 3}, area);
  EXPECT_EQ(area.left, At(1)->zone.left);
  EXPECT_EQ(area.right, At(2)->zone.right);
  eRow* empty = NewEmptyRow();
  Zone caret{10, 10, 10, 10, 0, 0};
  empty->getHiliteArea(EditRange{empty, 0, 0}, caret);
  // An empty row has no child to mark, so its caret reaches 3 above and 3 below the point given,
  // from 7 to 13.
  EXPECT_EQ(caret, (Zone{10, 7, 10, 13, 0, 0}));
  DestroyNode(empty);
}

// A picture that counts how often it is drawn.
class CountingPicture : public TextPicture {
 public:
  // The counter belongs to the test and must outlive the picture and its duplicates.
  explicit CountingPicture(int* draws) : draws_(draws) {}
  // The duplicate is a separate object with the same counter, so draws of a copy count together
  // with those of its source.
  std::unique_ptr<TextPicture> duplicate() const override {
    return std::make_unique<CountingPicture>(draws_);
  }
  void size(int32_t& w, int32_t& h, int32_t& b) const override {
    w = 100;
    h = 40;
    b = 30;
  }
  void draw(oGr&, int32_t, int32_t) const override { ++*draws_; }

 private:
  int* draws_;
};

TEST_F(LayoutTest, PicturesScaleAndCopyIndependently) {
  int draws = 0;
  eRow* row = WrapInRow(NewPictureChar(std::make_unique<CountingPicture>(&draws), nullptr, 0));
  InitEditorState(state_, row);
  // A text scale of 16 is one pixel to the point, so 32 doubles the picture's 100 by 40 and its
  // baseline of 30.
  std::unique_ptr<oMeasurePort> doubled(NewMeasurePort(32, false));
  SizeEObject(*row, *doubled);
  const eExpr* picture = row->child(0);
  EXPECT_EQ(picture->width(), 200);
  EXPECT_EQ(picture->height(), 80);
  EXPECT_EQ(picture->zone.baseline, 60);
  EXPECT_EQ(picture->zone.axis, 60 - picture->emSize / 4);
  eExpr* copy = CopyEObject(*row);
  // The copied tree has its own picture, which is why destroying the copy leaves this one fit to
  // be drawn below.
  EXPECT_NE(&static_cast<ePictureChar*>(copy->child(0))->picture(),
            &static_cast<const ePictureChar*>(picture)->picture());
  DestroyNode(copy);

  // Outside the clip nothing is drawn; inside, once.
  LayOut();
  BitmapPort& port = Port(Zone{0, 0, 50, 50, 0, 0});
  // An offset of 200 puts the picture wholly to the right of the 50 pixel port, so draw is not
  // called.
  DrawEObjectInPort(*row, port, false, false, false, 200, 0);
  EXPECT_EQ(draws, 0);
  DrawEObjectInPort(*row, port, false, false, false, 0, 0);
  EXPECT_EQ(draws, 1);
}

TEST_F(LayoutTest, ColouredChildSwitchesThePortColourForItselfOnly) {
  Edit("ab cd");
  At(2)->colour = 0xE0;  // red
  LayOut();
  BitmapPort& port = Port(Zone{0, 0, 80, 24, 0, 0});
  DrawEObjectInPort(*Root(), port, false, false, false, 0, 0);
  bool red = false;
  bool black = false;
  for (int y = 0; y < port.height; ++y)
    for (int x = 0; x < port.width; ++x) {
      const uint32_t p = Pixel(port, x, y);
      // The white background has green and blue in it and black has no red, so only a pure shade
      // of red counts.
      red |= (p & 0xFF0000) != 0 && (p & 0x00FFFF) == 0;
      black |= p == 0;
    }
  EXPECT_TRUE(red);
  EXPECT_TRUE(black);
  // Colour 0 is back after the drawing, so the red did not stay set for what is drawn next.
  EXPECT_EQ(Layout().colour, 0);
}

// With rulers shown a paragraph draws its band above the text: the base line, the ticks of the
// ruler unit (picas: a long tick every five), a marker under each stop and the right margin bar
// at the line width; without rulers nothing stands there.
TEST_F(LayoutTest, RulersDrawTheirBandAboveTheText) {
  NodeOwner text(RowOf("some words"));
  NodeOwner owned(NewParagraph(text->childCount, nullptr));
  for (int32_t i = 0; i < text->childCount; ++i) owned->setChild(i, text->detachChild(i));
  auto& paragraph = static_cast<eParagraph&>(*owned);
  BitmapPort& port = Port(Zone{0, 0, 500, 120, 0, 0});
  const int32_t scale = port.textScale;
  // Turns points into pixels, rounded to the nearest: at a scale of 20, 6 points are (120 + 8) /
  // 16 = 8 pixels.
  auto points = [scale](int32_t p) { return (p * scale + 8) / 16; };
  // Counts the pixels that are not white in one column, from top up to but not including bottom.
  auto inkInColumn = [&port](int32_t x, int32_t top, int32_t bottom) {
    int ink = 0;
    for (int32_t y = top; y < bottom; ++y) ink += Pixel(port, x, y) != 0xFFFFFF ? 1 : 0;
    return ink;
  };
  SizeEObjectInPort(paragraph, port, false, false, false);
  const int32_t plain = paragraph.height();
  port.eraseZone(port.bounds);
  DrawEObjectInPort(paragraph, port, false, false, false, 0, 0);
  EXPECT_EQ(inkInColumn(points(60), 0, 2), 0);

  // The tree is already laid out without rulers, and sizing passes over nodes that are; unmarking
  // them makes it work out the height anew.
  UnmarkTree(paragraph);
  SizeEObjectInPort(paragraph, port, false, false, true);
  // The band adds 2 * scale pixels, which is 32 points at any scale.
  EXPECT_EQ(paragraph.height(), plain + 2 * scale);
  port.eraseZone(port.bounds);
  DrawEObjectInPort(paragraph, port, false, false, true, 0, 0);
  const int32_t base = points(14);
  // The long tick of 5 picas (60 points) rises over the base line; the short one at 1 pica less.
  EXPECT_EQ(inkInColumn(points(60), base - points(6), base + 1), points(6) + 1);
  // 48 points are four picas of 12, so the tick here is a short one and leaves the upper four of
  // the six points blank.
  EXPECT_EQ(inkInColumn(points(48), base - points(6), base - points(2)), 0);
  // The stop at one inch has its marker under the base line.
  EXPECT_GT(inkInColumn(points(72), base + 1, base + 4), 0);
  // The right margin bar stands at the line width plus the margin.
  const int32_t right = paragraph.width * scale / 16 + kParagraphRightMargin;
  EXPECT_GT(inkInColumn(right - 2, base + 2, base + 6), 0);
  EXPECT_EQ(inkInColumn(right + 4, base + 2, base + 6), 0);
}

}  // namespace
}  // namespace zv::test
