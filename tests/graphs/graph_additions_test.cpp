// Adding plots to a graph that is there (Add Curve Plot, Add Surface Plot) and a graph's header
// lines: the plot made for the selected equation over the graph's own axis variables, in the
// next colour and line style; the graph remembered as the last one a graph command worked on;
// the refusals; and the header's range lines and plot sentences laid out under the box.
#include "graphs/graph_additions.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/comment_record.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "derive/encode.h"
#include "graphs/current_graph.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_header.h"
#include "graphs/graph_root.h"
#include "graphs/surface_cells.h"
#include "graphs/title_tag.h"
#include "ports/display.h"
#include "richtext/comments.h"
#include "tests/graphs/graph_fixture.h"
#include "view/layout/layout_pass.h"

namespace zv::test {
namespace {

class GraphAdditionsTest : public GraphTest {
 protected:
  // The statement of the equation selected with the graph, as a user Shift-clicks the graph
  // after selecting the equation; the Add action run; its failure id.
  int AddFor(const char* equation, ObjHandle graph, int action) {
    ObjHandle statement = Assume(equation);
    ReEncodeAll(Root());
    ClearSelection();
    Select(statement);
    if (graph) Select(graph);
    return RunGuarded([action] { NewGraph(action, 0); });
  }
  static ObjHandle LastChild(ObjHandle graph) { return ChildAt(graph, ChildCount(graph) - 1); }
  static int PlotCount(ObjHandle graph, ObjType type) {
    int count = 0;
    for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
      count += TypeOf(ChildAt(graph, i)) == type;
    return count;
  }
};

// A comment dropped into a graph becomes a tag placing a copy of it: one step, which Undo takes
// back whole (the history kept, Redo offered) and Redo makes again.
TEST_F(GraphAdditionsTest, ADroppedCommentTagIsOneStepOfUndoAndRedo) {
  RegisterCommentRecords();
  ObjHandle graph = GraphOf("'y='x^2");
  ObjHandle comment = NewCommentFromText("Parabola");
  AppendProp(comment, Root());
  const int before = ChildCount(graph);
  AddDroppedCommentTag(graph, comment, 0.5, 0.5);
  ASSERT_EQ(ChildCount(graph), before + 2);
  EXPECT_EQ(TypeOf(LastChild(graph)), 'Q');
  EXPECT_EQ(Hdr(LastChild(graph)).outlineLevel, Hdr(ChildAt(graph, before)).outlineLevel + 1);
  ASSERT_TRUE(UndoPerform());
  EXPECT_EQ(ChildCount(graph), before);
  EXPECT_TRUE(CanRedo());
  ASSERT_TRUE(RedoPerform());
  ASSERT_EQ(ChildCount(graph), before + 2);
  EXPECT_EQ(TypeOf(ChildAt(graph, before)), 'Y');
  EXPECT_TRUE(CanUndo());
}

TEST_F(GraphAdditionsTest, AddCurvePlotDrawsTheSelectedEquationInTheGraphInTheNextColour) {
  ObjHandle graph = GraphOf("'y='x^2");
  WithoutGridLines(graph);  // ranges -3...3, where InkNear finds (1, 3)
  GraphCommands().curGraph = kNoObj;
  ASSERT_EQ(AddFor("'w=2*'x+1", graph, kActionAddCurve), 0);
  ASSERT_EQ(PlotCount(graph, 'L'), 2);
  ObjHandle curve = LastChild(graph);
  ASSERT_EQ(TypeOf(curve), 'L');
  EXPECT_EQ(Print(ChildAt(curve, 1)), "[x,w]");
  EXPECT_EQ(Print(ChildAt(curve, 2)), "x=left:right");
  EXPECT_EQ(PlotOf(curve).colour.value, 0xFF0000);
  EXPECT_EQ(PlotOf(curve).choice[0].value, kLineHeavy);
  EXPECT_EQ(GraphCommands().curGraph, graph);
  EXPECT_EQ(CurGraphOfFrontNotebook(), graph);
  // The new curve is drawn, red, through (1, 3) where the parabola is not (on the default ranges,
  // the graph fitted to the parabola otherwise).
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  EXPECT_EQ(failure, 0);
  EXPECT_GT(CountColour(*image, 0xFF0000), 50);
  EXPECT_GT(InkNear(*image, 1, 3), 0);
}

TEST_F(GraphAdditionsTest, CurvesTakeTheColoursAndLineStylesInTurnAndStartAgainAfterTen) {
  constexpr std::array<uint32_t, 10> kColours = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00, 0xFF8000,
                                                 0x9900FF, 0x804000, 0x00FFFF, 0xFFAA55, 0xFFFF00};
  ObjHandle graph = GraphOf("'y='x");
  for (int k = 1; k <= 10; ++k) {
    ASSERT_EQ(AddFor("'w='x+1", graph, kActionAddCurve), 0) << k;
    ObjHandle curve = LastChild(graph);
    EXPECT_EQ(static_cast<uint32_t>(PlotOf(curve).colour.value),
              kColours[static_cast<size_t>(k % 10)])
        << k;
    EXPECT_EQ(PlotOf(curve).choice[0].value, k % 4 + 1) << k;
  }
}

TEST_F(GraphAdditionsTest, ACurveOverTheVerticalAxisRunsFromBottomToTop) {
  ObjHandle graph = GraphOf("'y='x^2");
  ASSERT_EQ(AddFor("'w=sin('y)", graph, kActionAddCurve), 0);
  EXPECT_EQ(Print(ChildAt(LastChild(graph), 1)), "[w,y]");
  EXPECT_EQ(Print(ChildAt(LastChild(graph), 2)), "y=bottom:top");
}

TEST_F(GraphAdditionsTest, WithoutAGraphOrAxisVariablesNothingIsAdded) {
  // No graph in the notebook: 834 is raised.
  EXPECT_EQ(AddFor("'w='x", kNoObj, kActionAddCurve), kErrNoGraphNearby);
  // The graph is found without being selected; an equation in none of its axis variables, or
  // with nothing on its left, is refused with the alert that says so.
  ObjHandle graph = GraphOf("'y='x^2");
  const int plots = ChildCount(graph);
  struct Case {
    const char* equation;
    const char* alertWords;
  };
  for (const Case& c : {Case{"'w='t+1", "independent"}, Case{"2='x", "dependent"}}) {
    host.boxes.clear();
    EXPECT_EQ(AddFor(c.equation, kNoObj, kActionAddCurve), 0) << c.equation;
    EXPECT_EQ(ChildCount(graph), plots) << c.equation;
    ASSERT_FALSE(host.boxes.empty()) << c.equation;
    EXPECT_NE(host.boxes.back().text.find(c.alertWords), std::string::npos) << host.boxes.back().text;
  }
}

TEST_F(GraphAdditionsTest, AddSurfacePlotShadesTheSecondSurfaceInTheNextLight) {
  ObjHandle graph = GraphOf("'z='x^2+'y^2", kKindSurface);
  ASSERT_EQ(AddFor("'w='x-'y", graph, kActionAddSurface), 0);
  ASSERT_EQ(PlotCount(graph, 'D'), 2);
  ObjHandle surface = LastChild(graph);
  EXPECT_EQ(Print(ChildAt(surface, 1)), "[x,y,w]");
  EXPECT_EQ(Print(ChildAt(surface, 2)), "x=west:east");
  EXPECT_EQ(Print(ChildAt(surface, 3)), "y=south:north");
  EXPECT_EQ(PlotOf(surface).choice[1].value, kOpticalJuly);
  int failure = -1;
  Render(graph, &failure);
  EXPECT_EQ(failure, 0);
}

TEST_F(GraphAdditionsTest, HeaderLinesLayTheRangesAndPlotsOutUnderTheBox) {
  ObjHandle graph = GraphOf("'y='x^2");
  std::unique_ptr<BitmapPort> port(NewBitmapPort(Zone{0, 0, 1, 1, 0, 0}, ScreenTextScale(), kRgbDepth));
  LayoutPass pass(*port, &Doc().settings);
  int32_t width = 0, height = 0, baseline = 0;
  MeasureGraph(graph, width, height, baseline);
  const int32_t closedHeight = height;
  ObjHandle xRange = ChildAt(graph, FirstChildIndex(graph));
  ObjHandle curve = LastChild(graph);
  EXPECT_NE(Hdr(curve).flags & kObjHidden, 0);

  SetGraphHeaderShown(graph, true);
  MeasureGraph(graph, width, height, baseline);
  EXPECT_GT(height, closedHeight + 40);
  EXPECT_EQ(Hdr(xRange).flags & kObjHidden, 0);
  EXPECT_GT(Hdr(xRange).box.top, closedHeight);
  // Every plot has its sentence's box below the range lines, one under the other.
  EXPECT_EQ(Hdr(curve).flags & kObjHidden, 0);
  EXPECT_GT(Hdr(curve).box.top, Hdr(xRange).box.bottom);
  EXPECT_LE(Hdr(curve).box.bottom, height);

  SetGraphHeaderShown(graph, false);
  MeasureGraph(graph, width, height, baseline);
  EXPECT_EQ(height, closedHeight);
  EXPECT_NE(Hdr(curve).flags & kObjHidden, 0);
}

// Measuring a graph, as a relayout does while another graph draws, leaves the coordinates that
// drawing uses as they were.
TEST_F(GraphAdditionsTest, MeasuringAGraphKeepsTheCoordinatesOfTheGraphBeingDrawn) {
  ObjHandle drawn = GraphOf("'y='x^2");
  ObjHandle measured = GraphOf("'y='x^3");
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, 1, 1, 0, 0}, ScreenTextScale(), kRgbDepth));
  LayoutPass pass(*port, &Doc().settings);
  SetupGraphTransform(drawn, 0, 0);
  const GraphCoords before = CurrentGraphCoords();
  ASSERT_GT(before.span[0], 0);
  int32_t width = 0, height = 0, baseline = 0;
  MeasureGraph(measured, width, height, baseline);
  EXPECT_GT(width, 0);
  EXPECT_EQ(CurrentGraphCoords().graph, drawn);
  EXPECT_EQ(CurrentGraphCoords().low[0], before.low[0]);
  EXPECT_EQ(CurrentGraphCoords().span[0], before.span[0]);
}

}  // namespace
}  // namespace zv::test
