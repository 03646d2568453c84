// The Add actions that put a plot of the selection into a graph that is there (contour, vector
// field, implicit and scatter plots, axes and grid lines), Graph > 2D Graph > Implicit, and the
// graphs and plots of "with blank slots": the records made, and the pixels of the implicit curve
// as it follows its equation.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/conclusions.h"
#include "derive/encode.h"
#include "graphs/contour_plots.h"
#include "graphs/graph_additions.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_variables.h"
#include "graphs/implicit_graphs.h"
#include "graphs/scatter_creation.h"
#include "graphs/scatter_plots.h"
#include "numeric/builtin_ids.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/builtin_test_names.h"

namespace zv::test {
namespace {

class GraphAddActionsTest : public GraphTest {
 protected:
  // The statements selected, as a user selects them, and the Add action run; its failure id.
  int Add(int action, std::initializer_list<ObjHandle> selected) {
    ReEncodeAll(Root());
    ClearSelection();
    for (ObjHandle obj : selected) Select(obj);
    return RunGuarded([action] { NewGraph(action, 0); });
  }
  static int Count(ObjHandle container, ObjType type) {
    int count = 0;
    for (int i = FirstProp(container); i < ChildCount(container); ++i)
      count += TypeOf(ChildAt(container, i)) == type;
    return count;
  }
  // The first (or last) proposition of the type in the graph, or null.
  static ObjHandle Find(ObjHandle graph, ObjType type, bool last = false) {
    ObjHandle found = kNoObj;
    for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
      if (TypeOf(ChildAt(graph, i)) == type && (last || !found)) found = ChildAt(graph, i);
    return found;
  }
  static std::string Range(ObjHandle graph, int axis) {
    return Print(ChildAt(graph, FirstChildIndex(graph) + axis));
  }
};

// w = x y on the graph of y = x^2: the plot ((x, y), x = left...right, y = bottom...top, w); u =
// t - x, its variables in the other order, on the graph of t = x^2: arrows over (x, t). Both are
// drawn without a failure.
TEST_F(GraphAddActionsTest, ContourAndVectorFieldPlotTheEquationOverTheGraphsAxes) {
  const struct {
    int action;
    ObjType type;
    const char* graphed;
    const char* added;
    const char* point;
    int valueChild;
  } cases[] = {{kActionAddContour, 'O', "'y='x^2", "'w='x*'y", "[x,y]", 4},
               {kActionAddVectorField, 'F', "'t='x^2", "'u='t-'x", "[x,t]", 2}};
  for (const auto& c : cases) {
    ClearSelection();
    ObjHandle graph = GraphOf(c.graphed);
    ASSERT_EQ(Add(c.action, {Assume(c.added), graph}), 0) << c.added;
    ASSERT_EQ(Count(graph, c.type), 1) << c.added;
    ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
    ASSERT_EQ(TypeOf(plot), c.type);
    EXPECT_EQ(Print(ChildAt(plot, 1)), c.point);
    EXPECT_EQ(Print(ChildAt(plot, c.valueChild)), std::string(c.added).substr(1, 1));
    int failure = -1;
    Render(graph, &failure);
    EXPECT_EQ(failure, 0) << c.added;
  }
  // An equation over other variables is refused with the alert that says so; nothing is added.
  ClearSelection();
  ObjHandle graph = GraphOf("'v='x^2");
  const int before = ChildCount(graph);
  host.boxes.clear();
  EXPECT_EQ(Add(kActionAddContour, {Assume("'w='t*'u"), graph}), 0);
  EXPECT_EQ(ChildCount(graph), before);
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_NE(host.boxes.back().text.find("independent"), std::string::npos);
}

// Add Axes and Add Grid Lines follow the graph's coordinates: plain, logarithmic or polar; the
// new plots come first in the graph. A space graph takes three axes, and grid lines on its floor.
TEST_F(GraphAddActionsTest, AxesAndGridLinesFollowTheGraphsCoordinates) {
  const struct {
    const char* equation;
    GraphKind kind;
    int action;
    ObjType type;
    const char* first;  // the point of the first plot added
  } cases[] = {
      {"'y='x^2", kKindCurve, kActionAddAxes, 'X', "[x,bottom]"},
      {"'y='x^2", kKindCurve, kActionAddGridLines, 'R', "[x,y]"},
      {"'y=10^'x", kKindSemiLog, kActionAddAxes, 'X', "[x,bottom]"},
      {"'y=10^'x", kKindSemiLog, kActionAddGridLines, 'R', "[x,log(y)]"},
      {"'r=1+cos('t)", kKindPolarCurve, kActionAddAxes, 'X', "FromPolar(r,0)"},
      {"'r=1+cos('t)", kKindPolarCurve, kActionAddGridLines, 'R', "FromPolar(r,t)"},
      {"'z='x*'y", kKindSurface, kActionAddAxes, 'X', "[x,south,bottom]"},
      {"'z='x*'y", kKindSurface, kActionAddGridLines, 'R', "[x,y,bottom]"},
  };
  NewDeclarationByName("r", kKindVariable, Root());
  for (const auto& c : cases) {
    ClearSelection();
    ObjHandle graph = GraphOf(c.equation, c.kind);
    ASSERT_TRUE(graph) << c.equation;
    const int before = Count(graph, c.type);
    ASSERT_EQ(Add(c.action, {graph}), 0) << c.equation << " " << c.action;
    const bool threeAxes = c.kind == kKindSurface && c.action == kActionAddAxes;
    EXPECT_EQ(Count(graph, c.type), before + (threeAxes ? 3 : 2)) << c.equation;
    EXPECT_EQ(Print(ChildAt(Find(graph, c.type), 1)), c.first) << c.equation << " " << c.action;
    int failure = -1;
    Render(graph, &failure);
    EXPECT_EQ(failure, 0) << c.equation << " " << c.action;
  }
}

// With the notebook's "axes through the origin" setting, a new graph's axes and those Add Axes
// adds cross at max(low, min(0, high)): through the origin of a graph over -3...3.
TEST_F(GraphAddActionsTest, AxesThroughTheOriginWithTheNotebooksSetting) {
  DeclareTestName("min", kKindFunction, kBuiltinMin);
  DeclareTestName("max", kKindFunction, kBuiltinMax);
  Doc().settings.centreAxes = 1;
  ObjHandle graph = GraphOf("'y='x^2");
  ASSERT_TRUE(graph);
  EXPECT_EQ(Print(ChildAt(Find(graph, 'X'), 1)), "[x,max(bottom,min(0,top))]");
  ClearSelection();
  ASSERT_EQ(Add(kActionAddAxes, {graph}), 0);
  EXPECT_EQ(Count(graph, 'X'), 4);
  EXPECT_EQ(Print(ChildAt(Find(graph, 'X'), 1)), "[x,max(bottom,min(0,top))]");
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_GT(InkNear(*image, -2.5, 0), 0);
  EXPECT_GT(InkNear(*image, 0, -2.5), 0);
}

// Graph > 2D Graph > Implicit on x^2 + y^2 = 4: the graph holds ImplicitDifference_0 = the
// difference of the sides as a conclusion of the equation and draws its zero line, the circle of
// radius 2. Edited to x^2 + y^2 = 1, the difference and the circle follow.
TEST_F(GraphAddActionsTest, ImplicitGraphDrawsTheCurveWhereTheEquationHolds) {
  ObjHandle graph = GraphOf("'x^2+'y^2=4", kKindImplicit);
  ASSERT_TRUE(graph);
  ObjHandle difference = Find(graph, 'C');
  ASSERT_TRUE(difference);
  EXPECT_EQ(Text(difference), "ImplicitDifference_0=(x^2+y^2)-4");
  ObjHandle contour = Find(graph, 'O');
  ASSERT_TRUE(contour);
  EXPECT_EQ(Print(ChildAt(contour, 1)), "[x,y]");
  EXPECT_EQ(Print(ChildAt(contour, 4)), "ImplicitDifference_0");
  EXPECT_EQ(PlotOf(contour).choice[0].value, kSpacingZeroOnly);
  EXPECT_EQ(Count(graph, 'R'), 2);
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  for (const auto& [x, y] : {std::pair{2.0, 0.0}, {0.0, 2.0}, {-2.0, 0.0}, {0.0, -2.0}})
    EXPECT_GT(InkNear(*image, x, y), 0) << x << "," << y;
  EXPECT_EQ(InkNear(*image, 0, 0), 0);
  EXPECT_EQ(InkNear(*image, 0, -1), 0);

  Edit(ChildAt(Root(), IndexInParent(graph) - 1), "'x^2+'y^2=1");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(difference), "ImplicitDifference_0=(x^2+y^2)-1");
  RedrawGraph(graph, false);
  image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_GT(InkNear(*image, 0, -1), 0);
  EXPECT_EQ(InkNear(*image, 0, -2), 0);
  EXPECT_TRUE(NotebookWholeAndSaves());
}

// Without an equation Implicit raises 835 and makes no graph; the equation is a condition, so
// it is not switched on as a definition.
TEST_F(GraphAddActionsTest, ImplicitWithoutAnEquationMakesNoGraph) {
  const int before = ChildCount(Root());
  EXPECT_EQ(RunGuarded([] { NewGraphCommand(kKindImplicit); }), kErrNoImplicitEquation);
  EXPECT_EQ(ChildCount(Root()), before);
  ObjHandle graph = GraphOf("'y='x^2");
  EXPECT_EQ(Add(kActionAddImplicit, {graph}), kErrNoImplicitEquation);
  EXPECT_EQ(Count(graph, 'O'), 0);
}

// Add Implicit Plot twice: ImplicitDifference_0 and _1, each with its zero line.
TEST_F(GraphAddActionsTest, AddImplicitPlotNumbersItsDifferences) {
  ObjHandle graph = GraphOf("'y='x^2");
  ObjHandle circle = Assume("'x^2+'y^2=4");
  ASSERT_EQ(Add(kActionAddImplicit, {circle, graph}), 0);
  ASSERT_EQ(Add(kActionAddImplicit, {Assume("'x*'y=1"), graph}), 0);
  ASSERT_EQ(Count(graph, 'O'), 2);
  ASSERT_EQ(Count(graph, 'C'), 2);
  EXPECT_EQ(Print(ChildAt(Find(graph, 'O', true), 4)), "ImplicitDifference_1");
  EXPECT_FALSE(HasStatementFlag(circle, kStatementDefinition));
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_GT(InkNear(*image, -2, 0), 0);   // the circle
  EXPECT_GT(InkNear(*image, -1, -1), 0);  // the hyperbola
  EXPECT_EQ(InkNear(*image, -1, 0.5), 0);
}

// Add Scatter Plot of A = [matrix] on a graph of y = x: markers at its rows, the next marker
// type of the graph's scatter plots (triangles for the first, squares for the second); with
// nothing to scatter, 837.
TEST_F(GraphAddActionsTest, AddScatterPlotMarksTheRowsOfAMatrix) {
  NewDeclarationByName("k", kKindVariable, Root());
  NewDeclarationByName("A", kKindMatrix, Root());
  ObjHandle graph = GraphOf("'y='x");
  WithoutGridLines(graph);
  ObjHandle matrix = Assume("'A=[1,2;-2,1]");
  ASSERT_EQ(Add(kActionAddScatter, {matrix, graph}), 0);
  ASSERT_EQ(Add(kActionAddScatter, {matrix, graph}), 0);
  ASSERT_EQ(Count(graph, 'S'), 2);
  ObjHandle first = Find(graph, 'S'), second = Find(graph, 'S', true);
  const std::string index = Print(ChildAt(ChildAt(first, 2), 0));
  EXPECT_EQ(Print(ChildAt(first, 1)), "[A_[" + index + ",1],A_[" + index + ",2]]");
  EXPECT_EQ(PlotOf(first).choice[0].value, kMarkerTriangles);
  EXPECT_EQ(PlotOf(second).choice[0].value, kMarkerSquares);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_GT(InkNear(*image, -2, 1), 0);
  EXPECT_EQ(InkNear(*image, -2, -1), 0);
  EXPECT_EQ(Add(kActionAddScatter, {Assume("'w='x"), graph}), kErrNothingToScatter);
  EXPECT_EQ(Count(graph, 'S'), 2);
}

// Add Curve Plot on a SemiLog graph of y = 10^x: the new curve takes log of its value too, so that
// w = 100^x draws the straight line log w = 2 x.
TEST_F(GraphAddActionsTest, AddCurvePlotOnALogarithmicGraphTakesLogOfItsCoordinate) {
  ObjHandle graph = GraphOf("'y=10^'x", kKindSemiLog);
  ASSERT_TRUE(graph);
  ClearSelection();
  ASSERT_EQ(Add(kActionAddCurve, {Assume("'w=100^'x"), graph}), 0);
  ObjHandle curve = Find(graph, 'L', true);
  EXPECT_EQ(Print(ChildAt(curve, 1)), "[x,log(w)]");
  EXPECT_EQ(Print(ChildAt(curve, 2)), "x=left:right");
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_GT(InkNear(*image, 1, 2), 0);
  EXPECT_GT(InkNear(*image, -1, -2), 0);
}

// In a space graph (of z = x y): Add Contour Plot draws the level lines of w = x - y on its bottom
// face, Add Scatter Plot the rows of a three-column matrix, Add Vector Field Plot the arrows of
// v = [-y, x, z] from the points of its box; w = x - y names too few variables for arrows.
TEST_F(GraphAddActionsTest, ContourAndScatterPlotsInASpaceGraph) {
  NewDeclarationByName("k", kKindVariable, Root());
  NewDeclarationByName("B", kKindMatrix, Root());
  ObjHandle graph = GraphOf("'z='x*'y", kKindSurface);
  ASSERT_TRUE(graph);
  ClearSelection();
  ObjHandle difference = Assume("'w='x-'y");
  ASSERT_EQ(Add(kActionAddContour, {difference, graph}), 0);
  ObjHandle contour = Find(graph, 'O');
  ASSERT_TRUE(contour);
  EXPECT_EQ(Print(ChildAt(contour, 1)), "[x,y,bottom]");
  EXPECT_EQ(Print(ChildAt(contour, 2)), "x=west:east");
  EXPECT_EQ(Print(ChildAt(contour, 4)), "w");
  ASSERT_EQ(Add(kActionAddVectorField, {Assume("'v=[-'y,'x,'z]"), graph}), 0);
  ObjHandle arrows = Find(graph, 'F');
  ASSERT_TRUE(arrows);
  EXPECT_EQ(Print(ChildAt(arrows, 1)), "[x,y,z]");
  EXPECT_EQ(Print(ChildAt(arrows, 3)), "(x=west:east)*(y=south:north)*(z=bottom:top)");
  host.boxes.clear();
  ASSERT_EQ(Add(kActionAddVectorField, {difference, graph}), 0);
  EXPECT_EQ(Count(graph, 'F'), 1);
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_NE(host.boxes.back().text.find("independent"), std::string::npos);
  ASSERT_EQ(Add(kActionAddScatter, {Assume("'B=[1,2,3;-1,0,1]"), graph}), 0);
  ObjHandle scatter = Find(graph, 'S');
  ASSERT_TRUE(scatter);
  const std::string index = Print(ChildAt(ChildAt(scatter, 2), 0));
  EXPECT_EQ(Print(ChildAt(scatter, 1)),
            "[B_[" + index + ",1],B_[" + index + ",2],B_[" + index + ",3]]");
  int failure = -1;
  Render(graph, &failure);
  EXPECT_EQ(failure, 0);
}

// "with blank slots": a new graph is its record, its bound names and '?' ranges, nothing more;
// the Add actions make plots of empty slots (a title tag too, without asking for its text).
TEST_F(GraphAddActionsTest, WithBlankSlotsGraphsAndPlotsAreEmptySlots) {
  Doc().settings.blankSlots = 1;
  ObjHandle graph = GraphOf("'y='x^2");
  ASSERT_TRUE(graph);
  EXPECT_EQ(Range(graph, 0), "?");
  EXPECT_EQ(Range(graph, 1), "?");
  for (ObjType plot : {'L', 'X', 'R', 'S', 'O'}) EXPECT_EQ(Count(graph, plot), 0) << plot;
  EXPECT_EQ(Count(graph, 'V'), 4);
  const struct {
    int action;
    ObjType type;
    int child;
    const char* text;
  } cases[] = {{kActionAddAxes, 'X', 1, "?"},        {kActionAddGridLines, 'R', 3, "?"},
               {kActionAddScatter, 'S', 1, "[?,?]"}, {kActionAddContour, 'O', 2, "?=left:right"},
               {kActionAddCurve, 'L', 1, "[?,?]"},   {kActionAddTitleTag, 'Y', 2, "?"}};
  for (const auto& c : cases) {
    ASSERT_EQ(Add(c.action, {graph}), 0) << c.action;
    ASSERT_EQ(Count(graph, c.type), 1) << c.action;
    EXPECT_EQ(Print(ChildAt(Find(graph, c.type), c.child)), c.text) << c.action;
  }
  EXPECT_TRUE(NotebookWholeAndSaves());
  // A blank polar graph is square, and declares `radius` for its plots to come.
  NewDeclarationByName("r", kKindVariable, Root());
  ClearSelection();
  ObjHandle polar = GraphOf("'r=1+cos('t)", kKindPolarCurve);
  ASSERT_TRUE(polar);
  EXPECT_EQ(zv::GraphOf(polar).box.right, zv::GraphOf(polar).box.bottom);
  EXPECT_EQ(Count(polar, 'V'), 5);
}

}  // namespace
}  // namespace zv::test
