// Graphs made by the Curve command and drawn through an offscreen port: the records the command
// builds, the pixels of axes, ticks and curves (golden images for a parabola, a pole and a
// jump), ranges the user got wrong, undefined points, and the user's interrupt.
#include "graphs/graph_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/table_record.h"
#include "derive/encode.h"
#include "graphs/curve_plots.h"
#include "graphs/curve_sampling.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_services.h"
#include "graphs/mesh_grid.h"
#include "graphs/point_evaluator.h"
#include "graphs/theory_scope.h"
#include "graphs/vector_field_plots.h"
#include "numeric/name_bindings.h"
#include "numeric/range_iter.h"
#include "ports/display.h"
#include "ports/picture_cache.h"
#include "tests/graphs/graph_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/layout_pass.h"
#include "view/layout/layout_services.h"
#include "view/layout/relayout.h"

namespace zv::test {
namespace {

using GraphDrawingTest = GraphTest;

// Pixel column and row of a graph point in a rendered image of the default graph (-3...3 on
// both axes).
struct Mapping {
  Zone area;
  int X(double x) const {
    return area.left + static_cast<int>(std::lround((x + 3) / 6 * (area.right - area.left)));
  }
  int Y(double y) const {
    return area.bottom - static_cast<int>(std::lround((y + 3) / 6 * (area.bottom - area.top)));
  }
};

TEST_F(GraphDrawingTest, NewGraphRecordsHaveTheCommandDefaults) {
  ObjHandle graph = NewGraph2D(DefaultAxisRange(), DefaultAxisRange());
  EXPECT_EQ(ChildCount(graph), 76);
  EXPECT_EQ(Print(ChildAt(graph, 71)), "-3:3");
  EXPECT_EQ(Print(ChildAt(graph, 75)), "10");
  EXPECT_EQ(zv::GraphOf(graph).flags, kGraphRedraw);
  EXPECT_EQ(zv::GraphOf(graph).resolution, 5);
  EXPECT_EQ(zv::GraphOf(graph).cropping.value, 4);
  EXPECT_EQ(zv::GraphOf(graph).box.right, 22 * 16);
  EXPECT_EQ(zv::GraphOf(graph).box.bottom, 10 * 16);
  DisposeObj(graph);
  graph = NewGraph3D(DefaultAxisRange(), DefaultAxisRange(), DefaultAxisRange());
  EXPECT_EQ(ChildCount(graph), 102);
  EXPECT_FLOAT_EQ(zv::GraphOf(graph).view[0][0], 0.907306075f);
  EXPECT_FLOAT_EQ(zv::GraphOf(graph).view[2][2], -0.1019805f);
  DisposeObj(graph);
}

TEST_F(GraphDrawingTest, CurveCommandBuildsBoundNamesAxesAndTheCurve) {
  ObjHandle graph = GraphOf("'y='x^2+1");
  ASSERT_TRUE(graph);
  ASSERT_TRUE(IsGraph(graph));
  std::string plots;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
    plots += static_cast<char>(TypeOf(ChildAt(graph, i)));
  // The folded building-blocks comment over the axes, the grid lines along x and along y and the
  // bound names; the curve; the vertical range is fitted to the curve.
  EXPECT_EQ(plots, "QXXRRVVVVL");
  ObjHandle curve = ChildAt(graph, ChildCount(graph) - 1);
  EXPECT_EQ(Print(ChildAt(curve, 1)), "[x,y]");
  EXPECT_EQ(Print(ChildAt(curve, 2)), "x=left:right");
  ObjHandle grid = ChildAt(graph, FirstProp(graph) + 3);
  EXPECT_EQ(Print(ChildAt(grid, 2)) + " " + Print(ChildAt(grid, 3)), "x=left:right y=bottom:top");
  EXPECT_EQ(Print(ChildAt(graph, FirstChildIndex(graph))), "-3:3");
  EXPECT_EQ(Print(ChildAt(graph, FirstChildIndex(graph) + 1)), "1:10");
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(GraphDrawingTest, ParabolaDrawsWithAxesAndTicks) {
  ObjHandle graph = GraphOf("'y='x^2+1");
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const Mapping m{plotArea};
  // The curve passes (0, 1), (1, 2) and (-1, 2); nothing lies at (0, -1).
  for (const auto& [x, y] : {std::pair{0.0, 1.0}, {1.0, 2.0}, {-1.0, 2.0}})
    EXPECT_GT(InkIn(*image, m.X(x) - 2, m.Y(y) - 2, m.X(x) + 3, m.Y(y) + 3), 0) << x << "," << y;
  EXPECT_EQ(InkIn(*image, m.X(0) - 3, m.Y(-1) - 3, m.X(0) + 4, m.Y(-1) + 4), 0);
  // The horizontal axis runs along the bottom, with tick labels under it; the vertical one on
  // the left with its labels before it.
  EXPECT_GT(InkIn(*image, m.X(-2.5), m.area.bottom, m.X(2.5), m.area.bottom + 1),
            m.X(2.5) - m.X(-2.5) - 2);
  EXPECT_GT(InkIn(*image, m.X(1) - 8, m.area.bottom - 14, m.X(1) + 8, m.area.bottom + 22), 0);
  EXPECT_GT(InkIn(*image, m.area.left - 30, m.Y(2) - 8, m.area.left - 4, m.Y(2) + 8), 0);
  ExpectMatchesGolden(*image, "parabola");
}

TEST_F(GraphDrawingTest, TangentBreaksAtItsPoles) {
  ObjHandle graph = GraphOf("'y=tan('x)");
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_EQ(CountColour(*image, kFailureInk), 0);
  const Mapping m{plotArea};
  // The curve's own pixels: on it, and nowhere off it inside the plot.
  for (double x : {-2.8, -2.0, -1.0, -0.5, 0.0, 0.5, 1.0, 2.0, 2.8})
    EXPECT_GT(InkNear(*image, x, std::tan(x)), 0) << x;
  for (const auto& [x, y] :
       {std::pair{0.0, 1.0}, {0.0, -1.0}, {1.0, 0.5}, {-1.0, -0.5}, {2.0, 0.0}, {-2.0, 0.0}})
    EXPECT_EQ(InkNear(*image, x, y, 3), 0) << x << "," << y;
  // Near a pole the curve runs steeply but the line never crosses the plot from top to bottom.
  for (double pole : {-M_PI / 2, M_PI / 2}) {
    const int x = m.X(pole);
    int column = 0;
    for (int dx = -1; dx <= 1; ++dx)
      column =
          std::max(column, InkIn(*image, x + dx, m.area.top + 4, x + dx + 1, m.area.bottom - 4));
    EXPECT_LT(column, (m.area.bottom - m.area.top) / 2) << pole;
  }
  ExpectMatchesGolden(*image, "tangent");
}

// "points only" draws squares spread along the curve, with white between them where "heavy"
// draws a line; a curve that leaves its ranges stops at the plot area's edge.
TEST_F(GraphDrawingTest, PointsOnlyDrawsSquaresAndCurvesStayInThePlotArea) {
  ObjHandle graph = GraphOf("'y='x");
  WithoutGridLines(graph);
  ObjHandle curve = kNoObj;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
    if (TypeOf(ChildAt(graph, i)) == 'L') curve = ChildAt(graph, i);
  ASSERT_TRUE(curve);
  PlotOf(curve).choice[0].value = kLineHeavy;
  auto heavy = Render(graph);
  PlotOf(curve).choice[0].value = kLinePointsOnly;
  auto points = Render(graph);
  const Mapping m{plotArea};
  int heavyColumns = 0, pointColumns = 0;
  for (int x = m.X(-2); x < m.X(2); ++x) {
    const int y = m.Y(-3 + 6.0 * (x - m.area.left) / (m.area.right - m.area.left));
    heavyColumns += InkIn(*heavy, x, y - 3, x + 1, y + 4) > 0;
    pointColumns += InkIn(*points, x, y - 3, x + 1, y + 4) > 0;
  }
  EXPECT_EQ(heavyColumns, m.X(2) - m.X(-2));
  EXPECT_GT(pointColumns, (m.X(2) - m.X(-2)) / 4);
  EXPECT_LT(pointColumns, heavyColumns * 9 / 10);

  // y = 4 x runs out of the range -3...3 above x = 0.75: nothing of it between the plot area and
  // the frame.
  ObjHandle steeper = GraphOf("'y=4*'x");
  WithoutGridLines(steeper);
  auto steep = Render(steeper);
  EXPECT_GT(InkNear(*steep, 0.5, 2), 0);
  EXPECT_EQ(InkIn(*steep, m.X(0.8), 2, m.X(0.9), m.area.top - 1), 0);
}

TEST_F(GraphDrawingTest, FloorDrawsItsSteps) {
  ObjHandle graph = GraphOf("'y=floor('x)");
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_EQ(CountColour(*image, kFailureInk), 0);
  // Each step is drawn at its level, nothing between the levels.
  for (int k = -2; k <= 2; ++k) {
    EXPECT_GT(InkNear(*image, k + 0.5, k, 1), 0) << k;
    EXPECT_EQ(InkNear(*image, k + 0.5, k + 0.5, 2), 0) << k;
  }
  ExpectMatchesGolden(*image, "floor");
}

TEST_F(GraphDrawingTest, UndefinedPointsLeaveGaps) {
  ObjHandle graph = GraphOf("'y=sqrt('x)");
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  EXPECT_EQ(failure, 0);
  const Mapping m{plotArea};
  EXPECT_GT(InkIn(*image, m.X(1) - 2, m.Y(1) - 2, m.X(1) + 3, m.Y(1) + 3), 0);
  EXPECT_EQ(InkIn(*image, m.X(-1) - 2, m.Y(0) - 8, m.X(-1) + 3, m.Y(0) + 8), 0);

  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(GraphDrawingTest, UserRangesGetTheirMessages) {
  ObjHandle graph = GraphOf("'y='x^2+1");
  const struct {
    const char* range;
    int failure;
  } cases[] = {{"1:1", kErrRangeTooNarrow},
               {"3:-3", 0},
               {"0:0/0", kErrUnusableBound},
               {"x", kErrRangeBoundsForm}};
  for (const auto& c : cases) {
    SetRange(graph, 0, c.range);
    int failure = -1;
    auto image = Render(graph, &failure);
    EXPECT_EQ(failure, c.failure) << c.range;
    if (c.failure != 0) {
      EXPECT_GT(CountColour(*image, 0xCF0020), 50) << c.range;
    }
  }
}

TEST_F(GraphDrawingTest, EscapeLeavesClickToRedrawAndAWholeImage) {
  ObjHandle graph = GraphOf("'y=sin('x)*exp(-'x^2/3)");
  Poll().suppressed = false;
  for (uint32_t n = 1; n < 40; n += 3) {
    RedrawGraph(graph, false);
    Poll().failAfterPolls = n;
    ImageOneGraph(graph);
    Poll().failAfterPolls = 0;
    BitmapPort* cached = GetCachedPict(KeyOf(graph));
    ASSERT_NE(cached, nullptr) << n;
    EXPECT_GT(cached->width, 300) << n;
  }
  RedrawGraph(graph, false);
  Poll().failAfterPolls = 2;
  int failure = -1;
  auto stopped = Render(graph, &failure);
  Poll().failAfterPolls = 0;
  EXPECT_EQ(failure, kErrUserInterrupt);
  EXPECT_GT(InkIn(*stopped, 0, 0, stopped->width, stopped->height), 0);
  // A click on the stopped graph with no image draws it again.
  UncachePict(KeyOf(graph));
  ClickInGraph(graph, ZonePoint{}, true);
  EXPECT_NE(zv::GraphOf(graph).flags & kGraphRedraw, 0);
  EXPECT_TRUE(Doc().graphRedrawList.IsEmpty() || Doc().graphRedrawList.Contains(graph));
  Poll().suppressed = true;
}

TEST_F(GraphDrawingTest, IdleRendersWaitingGraphsAndAnEditRedrawsThem) {
  ObjHandle statement = Assume("'y='x^2+1");
  Select(statement);
  ObjHandle graph = GraphOf("'v='u");
  Doc().graphRedrawList.Push(graph);
  EXPECT_TRUE(GraphIdleStep(Doc()));
  EXPECT_NE(GetCachedPict(KeyOf(graph)), nullptr);
  EXPECT_FALSE(GraphIdleStep(Doc()));
  Doc().editCount += 1;
  GraphIdleStep(Doc());
  EXPECT_EQ(GetCachedPict(KeyOf(graph)), nullptr);
}

// Contours of x^2 + y^2 over -3...3: values 0...18, so levels every 2 (18 / 8 rounded down); the
// circles of radius sqrt 2 and 2 are drawn, nothing lies between the levels.
TEST_F(GraphDrawingTest, ContoursOfASquareSumAreCirclesAroundTheOrigin) {
  ObjHandle graph = GraphOf("'z='x^2+'y^2", kKindContour);
  ASSERT_TRUE(graph);
  ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(plot), 'O');
  EXPECT_EQ(Print(ChildAt(plot, 1)), "[x,y]");
  EXPECT_EQ(Print(ChildAt(plot, 2)) + " " + Print(ChildAt(plot, 3)) + " " + Print(ChildAt(plot, 4)),
            "x=left:right y=bottom:top z");
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const double r = std::sqrt(2.0);
  for (const auto& [x, y] : {std::pair{r, 0.0}, {0.0, -r}, {-1.0, 1.0}, {2.0, 0.0}, {0.0, 2.0}, {-1.2, -1.6}})
    EXPECT_GT(InkNear(*image, x, y), 0) << x << "," << y;
  for (const auto& [x, y] : {std::pair{0.7, 0.7}, {-0.8, -0.6}, {1.7, 0.0}, {0.0, 2.35}})
    EXPECT_EQ(InkNear(*image, x, y), 0) << x << "," << y;
  ExpectMatchesGolden(*image, "contour");
}

// Where the function is undefined (x < 0 for sqrt x) the mesh's points are missing: no level line
// crosses the left half.
TEST_F(GraphDrawingTest, ContoursLeaveOutWhereTheFunctionIsUndefined) {
  ObjHandle graph = GraphOf("'z=sqrt('x)+'y", kKindContour);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const Mapping m{plotArea};
  EXPECT_EQ(InkIn(*image, m.X(-2.8), m.Y(2.8), m.X(-0.3), m.Y(-2.5)), 0);
  EXPECT_GT(InkIn(*image, m.X(0.3), m.Y(2.8), m.X(2.8), m.Y(-2.5)), 200);
}

// A density plot of sin x cos y from black (0 and below) to white (1 and above).
TEST_F(GraphDrawingTest, DensityShadesFromTheFirstColourToTheSecond) {
  ObjHandle graph = GraphOf("'z=sin('x)*cos('y)", kKindDensity);
  ASSERT_TRUE(graph);
  ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(plot), 'D');
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const Mapping m{plotArea};
  const double half = std::acos(0.0);
  EXPECT_GE(Pixel(*image, m.X(half), m.Y(0)), 0xF0F0F0u);  // white but for a cell's centre
  EXPECT_EQ(Pixel(*image, m.X(-half), m.Y(0)), 0x000000u);
  EXPECT_EQ(Pixel(*image, m.X(half), m.Y(2.5)), 0x000000u);  // cos 2.5 < 0
  const uint32_t grey = Pixel(*image, m.X(half / 3), m.Y(0));  // sin 30 degrees: half way
  EXPECT_NEAR(static_cast<int>(grey & 0xFF), 128, 24);
  EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
  ExpectMatchesGolden(*image, "density");
}

// Cells where the value is not a number (x < 0 for sqrt x) are drawn as frames only; values too
// large for a double (exp 400 y) are the second colour, never an overflow.
TEST_F(GraphDrawingTest, DensityFramesUndefinedCellsAndClampsHugeValues) {
  ObjHandle graph = GraphOf("'z=sqrt('x)*exp(400*'y)", kKindDensity);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const Mapping m{plotArea};
  // Cell centres of the 32 x 32 cells over -3...3.
  auto centre = [](int k) { return -3 + 6.0 / 32 * (k + 0.5); };
  EXPECT_EQ(Pixel(*image, m.X(centre(8)), m.Y(centre(16))), 0xFFFFFFu);  // frame only
  EXPECT_GT(InkIn(*image, m.X(centre(8)) - 12, m.Y(centre(16)) - 12, m.X(centre(8)) + 12, m.Y(centre(16)) + 12), 8);
  EXPECT_EQ(Pixel(*image, m.X(centre(24)), m.Y(centre(30))), 0xFFFFFFu);  // infinite: white
  EXPECT_EQ(Pixel(*image, m.X(centre(24)), m.Y(centre(2))), 0x000000u);   // 0: black
}

// "Complex" colours of z = x + i y: black at 0, the hue of the phase (yellow along the positive
// real axis, blue along the negative one, magenta-red up the imaginary axis) brighter with the
// modulus, fading toward white beyond 1.
TEST_F(GraphDrawingTest, ComplexColoursShowThePhaseAsHueAndTheModulusAsBrightness) {
  ObjHandle graph = GraphOf("'z='x+'y*i", kKindDensity);
  ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(plot), 'D');
  SetChoiceByValue(PlotOf(plot).choice[2], kColourMappingMenu, kMappingComplex);
  RedrawGraph(graph, false);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const Mapping m{plotArea};
  // Cell centres of the 32 x 32 cells over -3...3, and a cell's colour as red, green, blue.
  auto at = [&](int i, int j) {
    const uint32_t p = Pixel(*image, m.X(-3 + 6.0 / 32 * (i + 0.5)), m.Y(-3 + 6.0 / 32 * (j + 0.5)));
    return std::array<int, 3>{static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  };
  const auto middle = at(16, 16), right = at(24, 16), left = at(7, 16), up = at(16, 26), far = at(31, 16);
  for (int c : middle) EXPECT_LT(c, 40);  // |z| about 0.1
  EXPECT_GT(right[0], 200);               // z about 1.6: yellow toward white
  EXPECT_GT(right[1], 200);
  EXPECT_LT(right[2], right[1]);
  EXPECT_GT(left[2], 200);  // z about -1.6: blue toward white
  EXPECT_LT(left[0], left[2]);
  EXPECT_GT(up[0], 200);  // z about 1.9 i: magenta-red toward white
  EXPECT_LT(up[1], up[0]);
  EXPECT_GT(far[2], right[2]);  // farther out, whiter
}

// A grid row's points are evaluated together, the compiled programs running along the row; they
// must be the points evaluated one at a time, bit for bit: where the program stops (an integer
// value, a square root of a negative, a factorial it leaves to the tree walk), where a
// component fails, and the failure a plot defined nowhere raises.
TEST_F(GraphDrawingTest, PointsAlongARowAreThePointsOneAtATime) {
  const std::vector<double> at = {-2.5, -2, -1e-300, 0, 0.375, 1, 1.75, 2, 1e308, 3};
  const char* const points[] = {"'u=['x,'y,sqrt('y)*'x]", "'u=['y!,'x,'y^2]", "'u=[1/'y,sqrt(-1-'y^2),'x]",
                                "'u=[sqrt(-1-'y^2),1/0,'y]"};
  for (GraphKind kind : {kKindDensity, kKindSurface}) {
    ObjHandle graph = GraphOf("'z=sin('x)*cos('y)", kind);
    ASSERT_TRUE(graph);
    ASSERT_NE(Render(graph), nullptr);
    ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
    std::vector<ObjHandle> statements;
    for (const char* text : points) statements.push_back(Assume(text));
    ReEncodeAll(Root());
    CurrentTheoryScope theory(graph);  // the ranges' ends are the graph's names
    for (ObjHandle statement : statements) {
      ObjHandle point = ChildAt(ChildAt(statement, 0), 1);
      MeshVariables variables(ChildAt(plot, 2), ChildAt(plot, 3), 9, 9);
      variables.BindRow(3.5);
      PointEvaluator along(point), single(point);
      std::vector<FixedPoint> out(at.size());
      along.EvaluateAlong(variables.columnSlot(), at, out);
      for (size_t k = 0; k < at.size(); ++k) {
        variables.columnSlot().SetReal(at[k]);
        const FixedPoint p = single.Evaluate();
        EXPECT_EQ(std::tie(out[k].flags, out[k].x, out[k].y, out[k].z), std::tie(p.flags, p.x, p.y, p.z))
            << Print(point) << " at " << at[k] << " kind " << kind;
      }
      EXPECT_EQ(RunGuarded([&] { along.FailWhenNowhereDefined(point); }),
                RunGuarded([&] { single.FailWhenNowhereDefined(point); }))
          << Print(point);
    }
  }
}

// A curve's first samples are evaluated together along the range; every sample, first or
// refined, must be its point evaluated on its own, bit for bit: at integer values of the
// variable, at poles, where the curve is undefined, and on a polar curve.
TEST_F(GraphDrawingTest, CurveSamplesAreThePointsOneAtATime) {
  NewDeclarationByName("r", kKindVariable, Root());
  const std::pair<const char*, GraphKind> curves[] = {{"'y=floor('x)", kKindCurve},
                                                      {"'y=1/'x", kKindCurve},
                                                      {"'y=sqrt('x)*'x", kKindCurve},
                                                      {"'y=tan('x)", kKindCurve},
                                                      {"'r=1+cos('t)", kKindPolarCurve}};
  for (const auto& [equation, kind] : curves) {
    ObjHandle graph = GraphOf(equation, kind);
    ASSERT_TRUE(graph) << equation;
    ASSERT_NE(Render(graph), nullptr) << equation;
    ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
    ObjHandle point = ChildAt(plot, 1), range = ChildAt(plot, 2);
    CurrentTheoryScope theory(graph);
    const SampledCurve curve = SampleCurve(point, range, GetGraphResolution(plot));
    ASSERT_GT(curve.samples.size(), 2u) << equation;
    RangeIter iter;
    iter.InitFromSpec(range, kLastParameter, kStepByCount);
    const double start = iter.Start(), step = iter.Step();
    iter.Clear();
    ObjHandle variable = RangeVariable(range);
    NameBindingScope binding(variable);
    NameSlot slot(variable);
    PointEvaluator single(point);
    for (const CurveSample& s : curve.samples) {
      slot.SetReal(start + step * s.parameter);
      const FixedPoint p = single.Evaluate();
      EXPECT_EQ(std::tie(s.flags, s.x, s.y, s.z), std::tie(p.flags, p.x, p.y, p.z))
          << equation << " at parameter " << s.parameter;
    }
  }
}

// The field (y, -x): y is the first variable of the right side, so it runs along the horizontal
// axis and x up the vertical one; at (2.25, 0) the arrow points right, at (0, 2.25) down.
TEST_F(GraphDrawingTest, AVectorFieldDrawsArrowsAlongItsDirection) {
  ObjHandle graph = GraphOf("'v=['y,-'x]", kKindVectorField);
  ASSERT_TRUE(graph);
  ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(plot), 'F');
  EXPECT_EQ(Print(ChildAt(plot, 3)), "(y=left:right)*(x=bottom:top)");
  WithoutGridLines(graph);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const Mapping m{plotArea};
  // Density "normally": two ranges of width 6, a step of 6 / 8 = 0.75; arrows start at the
  // multiples of 0.75.
  EXPECT_GT(InkIn(*image, m.X(2.25) + 2, m.Y(0) - 1, m.X(2.25) + 8, m.Y(0) + 2), 3);
  EXPECT_EQ(InkIn(*image, m.X(2.25) - 8, m.Y(0) - 1, m.X(2.25) - 3, m.Y(0) + 2), 0);
  EXPECT_GT(InkIn(*image, m.X(0) - 1, m.Y(2.25) + 2, m.X(0) + 2, m.Y(2.25) + 8), 3);
  ExpectMatchesGolden(*image, "vector_field");
}

TEST(VectorFieldScaleTest, HalvesQuantaAndTheScaleOfTypicalMagnitudes) {
  EXPECT_EQ(HalfRound(3), 2);
  EXPECT_EQ(HalfRound(-3), -1);
  EXPECT_EQ(QuantiseComponent(0), 128);
  EXPECT_EQ(QuantiseComponent(std::nan("")), 0);
  EXPECT_EQ(QuantiseComponent(-2), 1);
  EXPECT_EQ(QuantiseComponent(1), 255);
  // 100 points: the three largest exponents are skipped, the next three averaged.
  MagnitudeHistogram h;
  for (int i = 0; i < 3; ++i) h.Record(1000);  // exponent 10
  for (int i = 0; i < 97; ++i) h.Record(3);    // exponent 2
  EXPECT_NEAR(h.Scale(100), 4, 1e-12);
  MagnitudeHistogram none;
  EXPECT_DOUBLE_EQ(none.Scale(10), 1);
}

// A graph freed takes its image out of the picture cache: a record made later under the same
// handle never finds it.
TEST_F(GraphDrawingTest, AFreedGraphLeavesNoImageInTheCache) {
  ObjHandle graph = GraphOf("'y='x^2+1");
  ImageOneGraph(graph);
  const PictKey key = KeyOf(graph);
  ASSERT_NE(GetCachedPict(key), nullptr);
  const int at = IndexInParent(graph);
  DeleteChildRange(Root(), at, at + 1);
  EXPECT_EQ(GetCachedPict(key), nullptr);
}

// The notebook as the window shows it: the equation with its graph under it, the graph's image
// copied from the cache. ZV_SCREENSHOT_DIR names a folder to write the picture into
// (docs/graph_notebook.png).
TEST_F(GraphDrawingTest, TheNotebookShowsTheGraphUnderItsEquation) {
  ObjHandle graph = GraphOf("'y='x^2+1");
  ImageOneGraph(graph);
  ASSERT_NE(GetCachedPict(KeyOf(graph)), nullptr);
  const Zone area{0, 0, 520, 270, 0, 0};
  std::unique_ptr<BitmapPort> page(NewBitmapPort(area, ScreenTextScale(), kRgbDepth));
  // The rows are laid out by the view's services, as in the window.
  LayoutServices rows;
  ViewServices* previous = InstallViewServices(&rows);
  {
    LayoutPass pass(*page, &Doc().settings);
    page->eraseZone(area);
    WalkTree(Root(), ClearLayoutFlags, [](ObjHandle) {});
    SizeAtLevel(Root(), kNormalLevel);
    // The page starts at the equation's row (the fixture's declarations above it are erased).
    ObjHandle statement = ChildAt(Root(), IndexInParent(graph) - 1);
    GetAbsBox(statement);
    OffsetObjBox(Root(), 12, 12 - Layout().drawBox.top);
    DrawAtOrigin(Root());
    GetAbsBox(graph);
    const Zone box = Layout().drawBox;
    GetAbsBox(statement);
    const Zone equation = Layout().drawBox;
    page->eraseZone(Zone{0, 0, area.right, equation.top, 0, 0});
    EXPECT_LE(equation.bottom, box.top);
    // The cached image fills the graph's box: it was drawn at the notebook's scale, so the
    // horizontal axis runs across the lowest quarter of the box.
    const int width = box.right - box.left, quarter = (box.bottom - box.top) / 4;
    EXPECT_GT(InkIn(*page, box.left + 4, box.bottom - quarter, box.right - 4, box.bottom - 4),
              width / 2);
    EXPECT_GT(InkIn(*page, equation.left, equation.top, equation.right, equation.bottom), 0);
  }
  InstallViewServices(previous);
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    WritePng(*page, std::string(docs) + "/graph_notebook.png");
}

// The plot kinds the graph commands make, side by side: each is drawn without a failure.
// ZV_SCREENSHOT_DIR names a folder to write the sheet into (docs/graph_kinds.png).
TEST_F(GraphDrawingTest, ContactSheetOfThePlotKinds) {
  const struct {
    const char* equation;
    GraphKind kind;
  } kinds[] = {{"'y='x^2+1", kKindCurve},
               {"'y=tan('x)", kKindCurve},
               {"'z='x^2+'y^2", kKindContour},
               {"'z=sin('x)*cos('y)", kKindDensity},
               {"'v=['y,-'x]", kKindVectorField},
               {"'z='x*'y/3", kKindSurface},
               {"'r=1+cos('t)", kKindPolarCurve}};
  NewDeclarationByName("r", kKindVariable, Root());
  const Zone sheet{0, 0, 2 * kImageWidth, 5 * kImageHeight, 0, 0};
  std::unique_ptr<BitmapPort> page(NewBitmapPort(sheet, ScreenTextScale(), kRgbDepth));
  page->eraseZone(sheet);
  int at = 0;
  for (const auto& k : kinds) {
    ClearSelection();
    ObjHandle graph = GraphOf(k.equation, k.kind);
    ASSERT_TRUE(graph) << k.equation;
    int failure = -1;
    auto image = Render(graph, &failure);
    EXPECT_EQ(failure, 0) << k.equation;
    EXPECT_GT(InkIn(*image, plotArea.left + 2, plotArea.top + 2, plotArea.right - 2, plotArea.bottom - 2), 100)
        << k.equation;
    page->restorePix((at % 2) * kImageWidth, (at / 2) * kImageHeight, *image);
    ++at;
  }
  // A scatter plot of a table of x^2 / 3 over -3...3.
  NewDeclarationByName("k", kKindVariable, Root());
  const double values[] = {3, 4.0 / 3, 1.0 / 3, 0, 1.0 / 3, 4.0 / 3, 3};
  ObjHandle table = NewRealTable(-3, 1, 7, values);
  SetChild(table, 0, NewCall(Parse("'y"), Parse("'x")));
  AppendProp(table, Root());
  ReEncodeAll(Root());
  Select(ChildAt(table, 0));
  ASSERT_EQ(RunGraphCommand(kKindScatter), 0);
  int failure = -1;
  auto scatter = Render(ChildAt(Root(), IndexInParent(table) + 1), &failure);
  EXPECT_EQ(failure, 0);
  page->restorePix((at % 2) * kImageWidth, (at / 2) * kImageHeight, *scatter);
  ++at;
  // A parametric graph of x = sin 3t and y = cos 2t.
  ObjHandle second = Assume("'y=cos(2*'t)");
  ClearSelection();
  Select(Assume("'x=sin(3*'t)"));
  Select(second);
  ReEncodeAll(Root());
  ASSERT_EQ(RunGraphCommand(kKindParametric), 0);
  ObjHandle graph = ChildAt(Root(), IndexInParent(second) + 1);
  ASSERT_TRUE(IsGraph(graph));
  auto parametric = Render(graph, &failure);
  EXPECT_EQ(failure, 0);
  page->restorePix((at % 2) * kImageWidth, (at / 2) * kImageHeight, *parametric);
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR")) WritePng(*page, std::string(docs) + "/graph_kinds.png");
}

}  // namespace
}  // namespace zv::test
