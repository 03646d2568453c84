// Plot statements laid out and drawn as their sentences: every expression and pop-up choice of
// each plot kind is placed, and the second sentences of tags and surfaces come and go with the
// stem and the colouring mode.
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "exprtext/expr_text.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/parens.h"
#include "view/layout/sentence_props.h"

namespace zv::test {
namespace {

// Records pop-up frames and icons besides text.
class SentencePort : public FixedWidthPort {
 public:
  void strImage(int id, const Zone&) override { ops.push_back("icon " + std::to_string(id)); }
  void frameZone(const Zone&, int, const RGBColour&, int, int) override { ops.push_back("frame"); }
  void setColors(const RGBColour*, const RGBColour*) override {}
};

class PlotSentenceTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    sentencePort_.textScale = 16;
    UseLayoutPort(&sentencePort_);
    Layout().updateRect = sentencePort_.bounds;
    Layout().style.iconMode = 3;
  }
  void TearDown() override {
    for (ObjHandle plot : plots_) DisposeObj(plot);
    LayoutTest::TearDown();
  }
  // A plot of type whose expression slots hold the names e1, e2, ...
  ObjHandle Plot(ObjType type) {
    ObjHandle plot = NewPlotRecord(type);
    plots_.push_back(plot);
    for (int i = 1; i < ChildCount(plot); ++i) {
      DisposeObj(TakeChild(plot, i));
      SetChild(plot, i, NewName(("e" + std::to_string(i)).c_str()));
    }
    return plot;
  }
  // Lays the plot out after marking every piece unplaced.
  void Size(ObjHandle plot) {
    for (int i = 1; i < ChildCount(plot); ++i) Hdr(ChildAt(plot, i)).box = Zone{};
    PlotFields& f = PlotOf(plot);
    for (PopupChoice& choice : f.choice) choice.zone = Zone{};
    f.colour.zone = Zone{};
    Hdr(plot).flags &= static_cast<uint8_t>(~kObjSizeValid);
    SizeAtLevel(plot, kNormalLevel);
  }
  static bool Placed(const Zone& zone) { return zone.right > zone.left; }
  static bool ChildPlaced(ObjHandle plot, int i) { return Placed(Hdr(ChildAt(plot, i)).box); }
  // Draws a sized plot; the texts drawn, joined by '|', and how many pop-up frames.
  std::string Drawn(ObjHandle plot, int& frames) {
    sentencePort_.texts.clear();
    sentencePort_.ops.clear();
    Hdr(plot).flags |= kObjSizeValid;
    DrawAtOrigin(plot);
    std::string all;
    for (const FixedWidthPort::Text& t : sentencePort_.texts) all += t.text + "|";
    frames = 0;
    for (const std::string& op : sentencePort_.ops) frames += op == "frame";
    return all;
  }
  SentencePort sentencePort_;
  std::vector<ObjHandle> plots_;
};

TEST_F(PlotSentenceTest, EveryKindPlacesItsExpressionsAndChoices) {
  struct Case {
    ObjType type;
    int choices;  // how many of choice[] its sentence shows
    bool colour;
    const char* drawnStart;
  } cases[] = {
      {'L', 1, true, " Curve at "},        {'X', 1, true, " Axis at "},
      {'R', 0, true, " Grid lines at "},   {'O', 1, false, " Contours at "},
      {'D', 3, true, " Surface at "},      {'Y', 2, false, " Tag placing the "},
      {'S', 1, true, " Scatter plot of "}, {'F', 4, true, " Vector field filled "},
  };
  for (const Case& c : cases) {
    ObjHandle plot = Plot(c.type);
    Size(plot);
    EXPECT_GT(Width(plot), 0) << c.type;
    for (int i = 1; i < ChildCount(plot); ++i)
      // A tag without a stem hides its stem; a solid surface its colouring expression.
      EXPECT_EQ(ChildPlaced(plot, i), !((c.type == 'Y' && i == 2) || (c.type == 'D' && i == 4)))
          << c.type << " child " << i;
    const PlotFields& f = PlotOf(plot);
    for (int i = 0; i < kPlotChoices; ++i)
      EXPECT_EQ(Placed(f.choice[i].zone), i < c.choices) << c.type << " choice " << i;
    EXPECT_EQ(Placed(f.colour.zone), c.colour) << c.type;
    int frames = 0;
    const std::string drawn = Drawn(plot, frames);
    EXPECT_EQ(drawn.find(c.drawnStart), 0u) << drawn;
    EXPECT_EQ(frames, c.choices + (c.colour ? 1 : 0)) << c.type;
  }
}

TEST_F(PlotSentenceTest, ATagWithAStemAddsTheStemSentenceBelowAndATagWithoutOneHidesIt) {
  ObjHandle tag = Plot('Y');
  Size(tag);
  const int oneSentence = Height(tag);
  SetChoiceByValue(PlotOf(tag).choice[1], kStemMenu, 1);
  Size(tag);
  EXPECT_GT(Height(tag), oneSentence);
  EXPECT_TRUE(ChildPlaced(tag, 2));
  EXPECT_GE(Hdr(ChildAt(tag, 2)).box.top, oneSentence);
  EXPECT_TRUE(Placed(PlotOf(tag).colour.zone));
  EXPECT_TRUE(PlotShowsExpr(tag, ChildAt(tag, 2)));
  // Taken away again: the stem's colour keeps no zone (no click finds it where it was) and where
  // the stem pointed is no longer shown.
  SetChoiceByValue(PlotOf(tag).choice[1], kStemMenu, 0);
  Hdr(tag).flags &= static_cast<uint8_t>(~kObjSizeValid);
  SizeAtLevel(tag, kNormalLevel);
  EXPECT_FALSE(Placed(PlotOf(tag).colour.zone));
  EXPECT_FALSE(PlotShowsExpr(tag, ChildAt(tag, 2)));
}

TEST_F(PlotSentenceTest, ASurfaceShowsTheSentenceOfItsColouringMode) {
  struct Case {
    int mode;
    bool colouring;  // the colouring expression is shown
    bool colour;
    bool companion;
  } cases[] = {
      {kMappingSolid, false, true, false},   {kMappingGradient, true, true, true},
      {kMappingCustom, true, false, true},   {4, false, false, false},
      {kMappingComplex, true, false, false}, {kMappingDirect, true, false, true},
  };
  for (const Case& c : cases) {
    ObjHandle surface = Plot('D');
    SetChoiceByValue(PlotOf(surface).choice[2], kColourMappingMenu, c.mode);
    SetChoiceByValue(PlotOf(surface).choice[3], kColourMenu, 0xFF);
    Size(surface);
    EXPECT_EQ(ChildPlaced(surface, 4), c.colouring) << c.mode;
    EXPECT_EQ(Placed(PlotOf(surface).colour.zone), c.colour) << c.mode;
    EXPECT_EQ(Placed(PlotOf(surface).choice[3].zone), c.companion) << c.mode;
  }
}

// A new colouring mode starts from its own colours: Solid white, Gradient black to white, Custom
// the third scheme, Direct the first model; Complex keeps the colours it does not use.
TEST_F(PlotSentenceTest, ANewColouringStartsFromItsOwnColours) {
  struct Case {
    int mode;
    uint32_t colour;
    int32_t companionItem;  // 0: the companion is left as it was
    int32_t companion;
  } cases[] = {
      {kMappingSolid, 0xFFFFFF, 0, 0},
      {kMappingGradient, 0x000000, MenuItemId(kColourMenu, 1), 0xFFFFFF},
      {kMappingCustom, 0x123456, MenuItemId(kCustomMappingMenu, 3), 3},
      {kMappingDirect, 0x123456, MenuItemId(kDirectMappingMenu, 1), 1},
      {kMappingComplex, 0x123456, 0, 0},
  };
  for (const Case& c : cases) {
    ObjHandle surface = Plot('D');
    PlotFields& f = PlotOf(surface);
    SetPlotColour(surface, 0x123456);
    SetChoiceByValue(f.choice[3], kColourMenu, 0x00FF00);
    SetChoiceByValue(f.choice[2], kColourMappingMenu, c.mode);
    StartSurfaceColouring(surface);
    EXPECT_EQ(ObjForeground(surface), c.colour) << c.mode;
    EXPECT_EQ(static_cast<uint32_t>(f.colour.value), c.colour) << c.mode;
    EXPECT_EQ(f.choice[3].item, c.companionItem != 0 ? c.companionItem : MenuItemId(kColourMenu, 9)) << c.mode;
    EXPECT_EQ(f.choice[3].value, c.companionItem != 0 ? c.companion : 0x00FF00) << c.mode;
  }
}

// Inside a graph a sentence is broken to the graph's width, not to the page's.
TEST_F(PlotSentenceTest, InsideAGraphTheSentenceTakesTheGraphsWidth) {
  ObjHandle alone = Plot('L');
  Size(alone);
  ObjHandle graph = NewGraphRecord('G');
  roots_.push_back(graph);
  ObjHandle inside = Plot('L');
  plots_.pop_back();  // the graph frees it
  InsertChild(graph, ChildCount(graph), inside);
  GraphOf(graph).box = Zone{0, 0, 10, 1, 0, 0};  // narrower than the least limit
  Size(inside);
  EXPECT_GT(Height(inside), Height(alone));
  const int narrow = Height(inside);
  GraphOf(graph).box.right = 4000;
  Size(inside);
  EXPECT_LT(Height(inside), narrow);
}

// A point in brackets takes the room of its brackets on its line, in every plot kind, whether the
// sentence stands on one line or a narrow graph breaks it into many: sized again with its pieces'
// sizes kept, and drawn (which lays the lines out again), it stays where it was. (The window's
// pixels show the brackets clear of the words beside them: the guided lessons' test.)
TEST_F(PlotSentenceTest, ABracketedPointTakesTheRoomOfItsBrackets) {
  for (const int32_t graphWidth : {4000, 10}) {
    for (const ObjType type : {'L', 'X', 'R', 'O', 'D', 'Y', 'S', 'F'}) {
      const std::string label = std::string(1, type) + " in a graph " + std::to_string(graphWidth);
      ObjHandle graph = NewGraphRecord('G');
      roots_.push_back(graph);
      GraphOf(graph).box = Zone{0, 0, graphWidth, 1, 0, 0};
      ObjHandle plot = Plot(type);
      plots_.pop_back();  // the graph frees it
      InsertChild(graph, ChildCount(graph), plot);
      DisposeObj(TakeChild(plot, 1));
      SetChild(plot, 1, Parse("[e1,e2]"));
      const ObjHandle point = ChildAt(plot, 1);
      ASSERT_TRUE(NeedsParens(plot, point)) << label;
      Size(plot);
      const Zone placed = Hdr(point).box;
      const int32_t room = ParenWidth(plot, point);
      ASSERT_GT(room, 0) << label;
      ASSERT_GT(placed.right - placed.left, 0) << label;
      // Laid out again as a relayout of the plot alone does, the point's size kept.
      Hdr(plot).flags &= static_cast<uint8_t>(~kObjSizeValid);
      SizeAtLevel(plot, kNormalLevel);
      EXPECT_EQ(Hdr(point).box, placed) << label;
      int frames = 0;
      Drawn(plot, frames);
      EXPECT_EQ(Hdr(point).box, placed) << label;
      // The sentence is as wide as the point's slot and the texts measured around it.
      EXPECT_GE(Width(plot), placed.right + room) << label;
    }
  }
}

}  // namespace
}  // namespace zv::test
