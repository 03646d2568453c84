// Pointing into paragraphs: presses pick positions line by line, a range over several lines is
// highlighted with notched ends, and presses on the ruler band set the alignment, keep the stops
// and the width when released where pressed, and beep when no stop slot is free.
#include "richtext/paragraph.h"

#include "richtext/editor_drawing.h"
#include "richtext/paragraph_ruler.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

class ParagraphTest : public RichTextTest {
 protected:
  // Binds the editor to a paragraph of the text, `width` points wide, laid out with or without
  // rulers; returns the paragraph.
  eParagraph& EditParagraph(std::string_view text, int32_t width, bool rulers) {
    NodeOwner row(RowOf(text));
    auto* paragraph = NewParagraph(row->childCount, nullptr);
    for (int32_t i = 0; i < row->childCount; ++i) paragraph->setChild(i, row->detachChild(i));
    paragraph->width = width;
    InitEditorState(state_, paragraph);
    state_.showRulers = rulers;
    BindEditor(&state_);
    LayOutParagraph();
    return *paragraph;
  }
  void LayOutParagraph() {
    UnmarkTree(*Root());
    SizeEObjectInPort(*Root(), Port(Zone{0, 0, 600, 300, 0, 0}), false, false, state_.showRulers);
    Layout().paneOrigin = ZonePoint{0, 0};
  }
  // A press and release at the point (pane coordinates): the range it made, none on the band.
  EditRange Press(ZonePoint point) {
    SetLayoutModes(false, false, state_.showRulers);
    if (!BeginEditorDrag(point)) return EditRange{};
    EndEditorDrag();
    return DragRange();
  }
  eParagraph& P() { return static_cast<eParagraph&>(*Root()); }
  int32_t LineCount() { return static_cast<int32_t>(P().lines.size()) - 1; }
  int32_t MiddleOfLine(int32_t line) {
    return (P().lines[static_cast<size_t>(line)].top +
            P().lines[static_cast<size_t>(line) + 1].top) /
           2;
  }
};

// A press beside a line's text (in no word) falls at that line's end; a drag from one line to
// another covers the children between.
TEST_F(ParagraphTest, PressesPickPositionsLineByLine) {
  eParagraph& p = EditParagraph("one two three four five six seven eight nine ten", 60, false);
  ASSERT_GE(LineCount(), 3);
  for (int32_t line = 0; line < LineCount(); ++line) {
    const int32_t end = std::min(p.lines[static_cast<size_t>(line) + 1].first, p.childCount);
    EXPECT_EQ(Press({p.zone.right - 1, MiddleOfLine(line)}), (EditRange{&p, end, end, 0, 1}))
        << line;
  }
  // Below the last line: the end.
  EXPECT_EQ(Press({p.zone.right - 1, p.zone.bottom - 1}),
            (EditRange{&p, p.childCount, p.childCount, 0, 1}));
  ASSERT_TRUE(BeginEditorDrag({p.zone.right - 1, MiddleOfLine(0)}));
  TrackEditorDrag({p.zone.right - 1, MiddleOfLine(2)});
  EXPECT_EQ(DragRange(),
            (EditRange{&p, p.lines[1].first, std::min(p.lines[3].first, p.childCount), 0, 1}));
  EndEditorDrag();
}

TEST_F(ParagraphTest, AHighlightOverSeveralLinesIsNotchedAndACaretIsOneLineTall) {
  eParagraph& p = EditParagraph("one two three four five six seven eight nine ten", 60, false);
  ASSERT_GE(LineCount(), 3);
  const int32_t second = p.lines[1].first;
  const int32_t third = p.lines[2].first;
  Caret(&p, second, second);
  std::vector<EditorHilite> areas = EditorHiliteAreas();
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_TRUE(areas[0].caret);
  EXPECT_EQ(areas[0].zone.top, p.lines[1].top);
  EXPECT_EQ(areas[0].zone.bottom, p.lines[2].top);

  // From the middle of the first line to the middle of the third: the first line from the start,
  // the second whole, the third up to the end.
  Caret(&p, 2, third + 1);
  areas = EditorHiliteAreas();
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].zone, (Zone{p.child(2)->zone.left, 0, p.zone.right, p.lines[1].top, 0, 0}));
  EXPECT_EQ(areas[1].zone, (Zone{0, p.lines[1].top, p.zone.right, p.lines[2].top, 0, 0}));
  EXPECT_EQ(areas[2].zone,
            (Zone{0, p.lines[2].top, p.child(third + 1)->zone.left, p.lines[3].top, 0, 0}));
  for (const EditorHilite& area : areas) EXPECT_FALSE(area.caret);
}

// Presses on the band: the icon row's alignment icons set the alignment (the caret goes to the
// paragraph's start); a stop or the margin bar released where pressed changes nothing; elsewhere
// on the band nothing happens; with every stop within the width a new stop beeps.
TEST_F(ParagraphTest, PressesOnTheRulerBand) {
  eParagraph& p = EditParagraph("centred words", 300, true);
  const RulerMetrics m = RulerMetricsOf(p.layoutScale);
  const int32_t iconRow = m.iconRowTop() + 2;
  const auto tabs = p.tabs;
  for (const int alignment : {1, 2, 0}) {
    Caret(&p, 2, 3);
    EXPECT_EQ(Press({(kRulerFirstAlignmentIcon + alignment) * m.iconPitch + 3, iconRow}),
              EditRange{});
    EXPECT_EQ(p.horizontalAlign, alignment);
    EXPECT_EQ(Only(), (EditRange{&p, 0, 0}));
    LayOutParagraph();
    if (alignment == 1) {
      EXPECT_GT(p.child(0)->zone.left, 0);
    }
  }
  const int32_t onBand = m.tickBase + 3;
  Press({m.stopOffset(p.tabs[1]) + 2, onBand});
  Press({m.marginBarOffset(p) - 2, onBand});
  Press({5, onBand});
  Press({8 * m.iconPitch, iconRow});
  EXPECT_EQ(p.tabs, tabs);
  EXPECT_EQ(p.width, 300);
  // A new stop dropped where it was pressed, on the icon row, was never put on the ruler.
  Press({m.iconPitch + 3, iconRow});
  EXPECT_EQ(p.tabs, tabs);
  EXPECT_EQ(host_.beeps, 0);

  for (size_t i = 0; i < p.tabs.size(); ++i)
    p.tabs[i] = MakeTabStop(kTabLeft, 20 * static_cast<int32_t>(i + 1));
  const auto full = p.tabs;
  Press({2 * m.iconPitch + 3, iconRow});
  EXPECT_EQ(host_.beeps, 1);
  EXPECT_EQ(p.tabs, full);
}

}  // namespace
}  // namespace zv::test
