// 3D graphs: the surface the Surface command makes, drawn by depth through an offscreen port (the
// nearer of two planes covers the farther whichever way the view looks), the projection's fixed-
// point and floating paths agreeing, the depth sort, and the view turning under a drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <vector>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/comment_record.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "derive/encode.h"
#include "graphs/axis_plots.h"
#include "graphs/graph_additions.h"
#include "graphs/graph_building.h"
#include "graphs/graph_creation.h"
#include "graphs/scatter_creation.h"
#include "exprtext/expr_text.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_ranges.h"
#include "graphs/render_3d.h"
#include "graphs/surface_cells.h"
#include "graphs/tag_plots.h"
#include "graphs/theory_scope.h"
#include "graphs/view_rotation.h"
#include "ports/display.h"
#include "richtext/comments.h"
#include "tests/graphs/graph_fixture.h"
#include "numeric/builtin_ids.h"
#include "view/layout/layout_pass.h"

namespace zv::test {
namespace {

class Graph3DTest : public GraphTest {
 protected:
  // The graph command of the kind on the selected assumption; its failure, and the graph made
  // right after the assumption (null when none was).
  ObjHandle GraphAfter(ObjHandle statement, GraphKind kind, int& failure) {
    ReEncodeAll(Root());
    Select(statement);
    failure = RunGraphCommand(kind);
    const int index = IndexInParent(statement) + 1;
    ObjHandle next = index < ChildCount(Root()) ? ChildAt(Root(), index) : kNoObj;
    return next && IsGraph(next) ? next : kNoObj;
  }
};

void SetView(ObjHandle graph, const ViewMatrix& v) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) zv::GraphOf(graph).view[r][c] = static_cast<float>(v.m[r][c]);
  RedrawGraph(graph, false);
}

// Rows stay unit length and at right angles.
void ExpectOrthonormal(const ViewMatrix& v) {
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double dot = 0;
      for (int k = 0; k < 3; ++k) dot += v.m[a][k] * v.m[b][k];
      EXPECT_NEAR(dot, a == b ? 1 : 0, 1e-9) << a << "," << b;
    }
}

TEST_F(Graph3DTest, SurfaceCommandBuildsTheShadedSurfaceAndThreeAxes) {
  ObjHandle graph = GraphOf("'z='x*'y", kKindSurface);
  ASSERT_TRUE(graph);
  EXPECT_EQ(TypeOf(graph), 'Z');
  std::string plots;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) plots += static_cast<char>(TypeOf(ChildAt(graph, i)));
  EXPECT_EQ(plots, "QXXXVVVVVVD");
  ObjHandle surface = ChildAt(graph, ChildCount(graph) - 1);
  EXPECT_EQ(Print(ChildAt(surface, 1)), "[x,y,z]");
  EXPECT_EQ(Print(ChildAt(surface, 2)), "x=west:east");
  EXPECT_EQ(Print(ChildAt(surface, 3)), "y=south:north");
  EXPECT_EQ(Print(ChildAt(surface, 4)), "z=bottom:top");
  EXPECT_EQ(PlotOf(surface).choice[0].value, 2);  // mesh
  EXPECT_EQ(PlotOf(surface).choice[1].value, kOpticalApril);
  EXPECT_EQ(Print(ChildAt(ChildAt(graph, FirstProp(graph) + 1), 1)), "[x,south,bottom]");
  EXPECT_EQ(Print(ChildAt(ChildAt(graph, FirstProp(graph) + 3), 1)), "[west,south,z]");
  EXPECT_TRUE(host.boxes.empty());
}

// A point P = [1, 2, -3] as a 3D data plot: one blue marker in a 3D graph; a matrix of two
// columns has no third coordinate (837, no graph).
TEST_F(Graph3DTest, AMatrixOfThreeColumnsScattersInSpace) {
  NewDeclarationByName("k", kKindVariable, Root());
  NewDeclarationByName("P", kKindMatrix, Root());
  NewDeclarationByName("Q", kKindMatrix, Root());
  int failure = -1;
  ObjHandle graph = GraphAfter(Assume("'P=[1,2,-3]"), kKindScatter3D, failure);
  ASSERT_EQ(failure, 0);
  ASSERT_TRUE(graph);
  EXPECT_EQ(TypeOf(graph), 'Z');
  ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(plot), 'S');
  const std::string index = Print(ChildAt(ChildAt(plot, 2), 0));
  EXPECT_EQ(Print(ChildAt(plot, 1)), "[P_[" + index + ",1],P_[" + index + ",2],P_[" + index + ",3]]");
  auto image = Render(graph, &failure);
  EXPECT_EQ(failure, 0);
  EXPECT_GT(CountColour(*image, 0x0000FF), 0);
  EXPECT_FALSE(GraphAfter(Assume("'Q=[1,2]"), kKindScatter3D, failure));
  EXPECT_EQ(failure, kErrNothingToScatter);
}

// F = [t, t^2, t^3] as a space curve: the curve of F itself over t, drawn from F's definition
// (its ink beyond the axes'); a scalar left side gives no vector (841, no graph).
TEST_F(Graph3DTest, ASpaceCurveOfAVectorVariableDrawsItsDefinition) {
  NewDeclarationByName("t", kKindVariable, Root());
  NewDeclarationByName("F", kKindMatrix, Root());
  int failure = -1;
  ObjHandle graph = GraphAfter(Assume("'F=['t,'t^2,'t^3]"), kKindSpaceCurve, failure);
  ASSERT_EQ(failure, 0);
  ASSERT_TRUE(graph);
  ObjHandle curve = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(curve), 'L');
  EXPECT_EQ(Print(ChildAt(curve, 1)), "F");
  auto withCurve = Render(graph, &failure);
  EXPECT_EQ(failure, 0);
  const int ink = CountColour(*withCurve, 0x000000);
  DeleteChildRange(graph, ChildCount(graph) - 1, ChildCount(graph));
  RedrawGraph(graph, false);
  EXPECT_GT(ink, CountColour(*Render(graph), 0x000000) + 50);
  EXPECT_FALSE(GraphAfter(Assume("'y='t^2"), kKindSpaceCurve, failure));
  EXPECT_EQ(failure, kErrNoDependent);
}

// The saddle x y / 3: shaded cells (many tones of the white surface), the mesh, the axes; the
// centre of the range box lies on the surface at the middle of the plot area.
TEST_F(Graph3DTest, ASurfaceDrawsShadedCellsByDepth) {
  ObjHandle graph = GraphOf("'z='x*'y/3", kKindSurface);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_EQ(CountColour(*image, kFailureInk), 0);
  std::set<uint32_t> tones;
  ForEachPixel(*image, plotArea, 3, [&](uint32_t rgb) { tones.insert(rgb); });
  EXPECT_GT(tones.size(), 20u);
  int32_t cx = 0, cy = 0;
  ASSERT_TRUE(ProjectGraphPoint(0, 0, 0, cx, cy));
  EXPECT_NE(Pixel(*image, cx, cy), 0xFFFFFFu);
  // Nothing is drawn outside the graph's box.
  const Zone box = CurrentGraphCoords().box;
  EXPECT_EQ(InkIn(*image, box.right + 2, 0, kImageWidth, kImageHeight), 0);
  ExpectMatchesGolden(*image, "surface");
}

// Where the axes of a 3D graph meet, their end labels fall together: a label that would cover one
// drawn before is left out, the picture keeping the first; a label clear of it is drawn.
TEST_F(Graph3DTest, AnAxisLabelThatWouldCoverAnotherIsLeftOut) {
  const Zone area{0, 0, kImageWidth, kImageHeight, 0, 0};
  auto draw = [this, &area](const std::function<void(BitmapPort&, LabelBoxes&)>& labels) {
    std::unique_ptr<BitmapPort> image(NewBitmapPort(area, ScreenTextScale(), kRgbDepth));
    LayoutPass pass(*image, &Doc().settings);
    image->eraseZone(area);
    LabelBoxes taken;
    labels(*image, taken);
    return image;
  };
  auto first = [](BitmapPort& port, LabelBoxes& taken) { AxisTickLabel(port, -2, 40, 30, 0, 0, 0, &taken); };
  const auto alone = draw(first);
  const auto covered = draw([&first](BitmapPort& port, LabelBoxes& taken) {
    first(port, taken);
    AxisTickLabel(port, -20, 46, 33, 0, 0, 0, &taken);
  });
  EXPECT_EQ(DifferingPixels(*alone, *covered), 0);
  // Without the boxes taken, the second label would have been drawn over the first.
  const auto over = draw([&first](BitmapPort& port, LabelBoxes& taken) {
    first(port, taken);
    AxisTickLabel(port, -20, 46, 33, 0, 0, 0);
  });
  EXPECT_GT(DifferingPixels(*alone, *over), 0);
  const auto apart = draw([&first](BitmapPort& port, LabelBoxes& taken) {
    first(port, taken);
    AxisTickLabel(port, -20, 150, 30, 0, 0, 0, &taken);
  });
  EXPECT_GT(DifferingPixels(*alone, *apart), 0);
}

// The surface turned three eighths of a turn about its z axis brings that axis to the right edge:
// its labels stand inside the frame (no ink beside the frame's line) and left of the corner
// buttons (the top label's ink shows just left of them, not under them).
TEST_F(Graph3DTest, AxisLabelsOnTheRightStayInsideTheFrameAndLeftOfTheButtons) {
  ObjHandle graph = GraphOf("'z='x*'y", kKindSurface);
  ViewMatrix turned;
  const double t = 3 * std::numbers::pi / 4;
  const double about[3][3] = {
      {std::cos(t), -std::sin(t), 0}, {std::sin(t), std::cos(t), 0}, {0, 0, 1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      turned.m[r][c] = 0;
      for (int k = 0; k < 3; ++k) turned.m[r][c] += zv::GraphOf(graph).view[r][k] * about[k][c];
    }
  SetView(graph, turned);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const Zone box = CurrentGraphCoords().box;
  auto blackIn = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int black = 0;
    ForEachPixel(*image, Zone{left, top, right, bottom, 0, 0}, 1,
                 [&](uint32_t c) { black += (c & 0xFFFFFF) == 0; });
    return black;
  };
  // The buttons as they show: their grey face's leftmost column, and the row below their frames.
  int32_t buttonsLeft = box.right, buttonsBottom = box.top;
  for (int32_t py = box.top; py < kImageHeight; ++py) {
    int32_t px = box.left;
    ForEachPixel(*image, Zone{box.left, py, box.right, py + 1, 0, 0}, 1, [&](uint32_t c) {
      if ((c & 0xFFFFFF) == 0xC0C0C0) {
        buttonsLeft = std::min(buttonsLeft, px);
        buttonsBottom = py + 5;
      }
      ++px;
    });
  }
  ASSERT_LT(buttonsLeft, box.right);
  // The frame's right line, and nothing black just inside it below the buttons.
  const int32_t frame = box.right - 1;
  ASSERT_EQ(blackIn(frame, buttonsBottom, frame + 1, kImageHeight - 20),
            kImageHeight - 20 - buttonsBottom);
  EXPECT_EQ(blackIn(frame - 1, buttonsBottom, frame, kImageHeight - 20), 0);
  // The top label beside the buttons' lower half, left of the line round their column (four
  // pixels left of their faces), clear of the surface.
  EXPECT_GT(blackIn(buttonsLeft - 16, buttonsBottom / 2, buttonsLeft - 5, buttonsBottom), 0);
}

// A contour plot over the surface's ranges in the same 3D graph: its level lines of x y are drawn
// by depth among the surface's cells (over the cells they lie on) in black, on the surface's
// shaded side of the picture.
TEST_F(Graph3DTest, AContourPlotInA3DGraphDrawsItsLevelLinesOverTheSurface) {
  ObjHandle graph = GraphOf("'z='x*'y", kKindSurface);
  ObjHandle surface = ChildAt(graph, ChildCount(graph) - 1);
  PlotOf(surface).choice[0].value = 1;  // no mesh lines: the black ink is the contours'
  int failure = -1;
  auto plain = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  ObjHandle contour = NewPlotRecord('O');
  for (int k = 1; k <= 4; ++k) SetChild(contour, k, DupObj(ChildAt(surface, k)));
  AppendProp(contour, graph);
  RedrawGraph(graph, false);
  auto lined = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  auto pixels = [](BitmapPort& image) {
    const uint8_t* rows = nullptr;
    int stride = 0;
    image.getRows(rows, stride, true);
    return [rows, stride](int x, int y) {
      const uint8_t* p = rows + y * stride + x * 4;
      return (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    };
  };
  const auto before = pixels(*plain), after = pixels(*lined);
  int added = 0, inside = 0;
  for (int y = plotArea.top; y < plotArea.bottom; ++y)
    for (int x = plotArea.left; x < plotArea.right; ++x) {
      if (after(x, y) != 0 || before(x, y) == 0) continue;
      ++added;
      inside += before(x, y) != 0xFFFFFFu;  // on the surface, not the background
    }
  EXPECT_GT(added, 200);
  EXPECT_GT(inside, added * 9 / 10);
}

// A vector field in a 3D graph, its base points over the surface's x and y ranges at z = 0, seen
// from straight above: arrows along [-y, x, 0] show as red strokes, arrows along [0, 0, 1] point at
// the eye and shrink to their bases.
TEST_F(Graph3DTest, AVectorFieldInA3DGraphTurnsItsArrowsWithTheView) {
  ObjHandle graph = GraphOf("'z='x*'y", kKindSurface);
  // The surface is taken out: the arrows alone are drawn.
  ObjHandle surface = TakeChild(graph, ChildCount(graph) - 1);
  DeleteChildRange(graph, ChildCount(graph) - 1, ChildCount(graph));
  auto redInk = [&](const char* direction) {
    ObjHandle field = NewPlotRecord('F');
    SetChild(field, 1, Parse("['x,'y,0]"));
    SetChild(field, 2, Parse(direction));
    SetChild(field, 3, NewProduct(DupObj(ChildAt(surface, 2)), DupObj(ChildAt(surface, 3))));
    SetPlotColour(field, 0xFF0000);
    AppendProp(field, graph);
    ReEncodeAll(Root());
    SetView(graph, ViewMatrix{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}});
    int failure = -1;
    auto image = Render(graph, &failure);
    EXPECT_EQ(failure, 0);
    const int red = CountColour(*image, 0xFF0000);
    DeleteChildRange(graph, ChildCount(graph) - 1, ChildCount(graph));
    return red;
  };
  const int across = redInk("[-'y,'x,0]"), up = redInk("[0,0,1]");
  EXPECT_GT(across, 100);
  EXPECT_LT(up * 10, across);
  DisposeObj(surface);
}

// Two planes, z = 1 red and z = -1 blue, the blue one drawn last by the graph's order: seen from
// straight above the red one covers it, seen from straight below the blue one.
TEST_F(Graph3DTest, TheNearerSurfaceCoversTheFartherFromEitherSide) {
  ObjHandle graph = GraphOf("'z=1+0*'x*'y", kKindSurface);
  ObjHandle red = ChildAt(graph, ChildCount(graph) - 1);
  SetPlotColour(red, 0xFF0000);
  PlotOf(red).choice[0].value = 1;  // no mesh
  PlotOf(red).choice[1].value = kOpticalOpaque;
  ObjHandle blue = DupObj(red);
  SetPlotColour(blue, 0x0000FF);
  SetChild(ChildAt(blue, 1), 2, Parse("-1"));
  AppendProp(blue, graph);
  RedrawGraph(graph, false);
  const ViewMatrix above{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  const ViewMatrix below{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (const auto& [facing, colour] : {std::pair{above, 0xFF0000u}, std::pair{below, 0x0000FFu}}) {
    SetView(graph, facing);
    int failure = -1;
    auto image = Render(graph, &failure);
    ASSERT_EQ(failure, 0);
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(ProjectGraphPoint(0, 0, 0, cx, cy));
    EXPECT_EQ(Pixel(*image, cx, cy), colour);
    EXPECT_EQ(Pixel(*image, cx + 5, cy - 3), colour);
  }
}

// A title tag at the middle of the top face over a red plane z = 0: seen from above its comment
// stands over the plane; seen from below the plane is nearer and covers it, though the tag comes
// after the plane in the graph.
TEST_F(Graph3DTest, ATagCommentIsDrawnAtItsPointsDepth) {
  RegisterCommentRecords();
  ObjHandle graph = GraphOf("'z=0*'x*'y", kKindSurface);
  ObjHandle plane = ChildAt(graph, ChildCount(graph) - 1);
  SetPlotColour(plane, 0xFF0000);
  PlotOf(plane).choice[0].value = 1;  // no mesh
  PlotOf(plane).choice[1].value = kOpticalOpaque;
  ObjHandle tag;
  {
    CurrentTheoryScope theory(graph);  // where "top" names the graph's bound
    tag = NewTagPlot(Vector3(NumberRecord(0), NumberRecord(0), NameForBuiltin(kBuiltinTop)),
                     Vector3(NumberRecord(0), NumberRecord(0), NumberRecord(0)));
  }
  AppendProp(tag, graph);
  ObjHandle comment = NewCommentFromText("MMMM");
  AppendProp(comment, graph);
  Hdr(comment).outlineLevel = static_cast<uint8_t>(Hdr(tag).outlineLevel + 1);
  ReEncodeAll(Root());
  RedrawGraph(graph, false);
  // The dark pixels of the comment's text around the tag point, and whether the plane shows there.
  auto textNearTag = [&](const ViewMatrix& facing, bool& planeShows) {
    SetView(graph, facing);
    int failure = -1;
    auto image = Render(graph, &failure);
    EXPECT_EQ(failure, 0);
    int32_t tx = 0, ty = 0;
    EXPECT_TRUE(ProjectGraphPoint(0, 0, CurrentGraphCoords().high[2], tx, ty));
    int dark = 0;
    for (int y = ty - 6; y <= ty + 6; ++y)
      for (int x = tx - 12; x <= tx + 12; ++x) {
        const uint32_t rgb = Pixel(*image, x, y);
        dark += ((rgb >> 16) & 0xFF) < 96 && ((rgb >> 8) & 0xFF) < 96 && (rgb & 0xFF) < 96;
      }
    planeShows = Pixel(*image, tx, ty) == 0xFF0000u;
    return dark;
  };
  bool planeShows = false;
  EXPECT_GT(textNearTag(ViewMatrix{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, planeShows), 10);
  EXPECT_EQ(textNearTag(ViewMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, planeShows), 0);
  EXPECT_TRUE(planeShows);
}

// The fixed-point projection of the samples and the floating one of the wire box and the mouse
// agree for every perspective; "Infinitely Distant" projects flat, and a zoom of 0 (cropping
// values past the table) puts every point at the centre.
TEST_F(Graph3DTest, FixedAndFloatingProjectionsAgree) {
  ObjHandle graph = GraphOf("'z='x+'y", kKindSurface);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-3, 3);
  for (int perspective : {0, 1, 4, 7}) {
    zv::GraphOf(graph).perspective.value = perspective;
    Render(graph);
    SetupGraphTransform(graph, 0, 0);
    const GraphCoords& c = CurrentGraphCoords();
    EXPECT_EQ(c.eye == 0, perspective == 7);
    for (int k = 0; k < 200; ++k) {
      const double x = coordinate(random), y = coordinate(random), z = coordinate(random);
      FixedPoint p;
      GraphToFixedPoint(x, y, z, p);
      int32_t fx = 0, fy = 0, dx = 0, dy = 0;
      const bool fixed = ProjectToScreen(p, fx, fy), floating = ProjectGraphPoint(x, y, z, dx, dy);
      ASSERT_EQ(fixed, floating) << perspective;
      if (!fixed) continue;
      EXPECT_NEAR(fx, dx, 2) << perspective << " " << x << "," << y << "," << z;
      EXPECT_NEAR(fy, dy, 2) << perspective << " " << x << "," << y << "," << z;
    }
  }
  zv::GraphOf(graph).cropping.value = 9;
  SetupGraphTransform(graph, 0, 0);
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  FixedPoint a, b;
  GraphToFixedPoint(-3, -3, -3, a);
  GraphToFixedPoint(3, 2, 1, b);
  ASSERT_TRUE(ProjectToScreen(a, x0, y0));
  ASSERT_TRUE(ProjectToScreen(b, x1, y1));
  EXPECT_EQ(x0, x1);
  EXPECT_EQ(y0, y1);
}

// A cell's shade depends on how it is tilted to the eye, not on which of its sides shows (the
// back of a surface is lit as its front); "Opaque" keeps the colour.
TEST_F(Graph3DTest, ShadingFollowsTheTiltOfACellOnBothSides) {
  ObjHandle graph = GraphOf("'z='x*'y", kKindSurface);
  SetupGraphTransform(graph, 0, 0);
  GraphCoords& c = CurrentGraphCoords();
  const RGBColour white{255, 255, 255, 255};
  // Corners in slots 0, 1, 3, 2 of a square, its diagonals' depths rising by `tilt` to the right;
  // `side` -1 passes the corners the other way round (the cell seen from behind).
  auto cell = [&](int side, int tilt) {
    c.projected[0] = {100, 100, tilt};
    c.projected[3] = {0, 0, 0};
    c.projected[1] = side > 0 ? GraphCoords::Projected{0, 100, 0} : GraphCoords::Projected{100, 0, tilt};
    c.projected[2] = side > 0 ? GraphCoords::Projected{100, 0, tilt} : GraphCoords::Projected{0, 100, 0};
    return c.projected;
  };
  for (int optical : {kOpticalIlluminated, kOpticalApril, kOpticalJuly}) {
    cell(1, 0);
    const RGBColour front = SurfaceNormalShade(white, optical);
    cell(-1, 0);
    EXPECT_EQ(SurfaceNormalShade(white, optical), front) << optical;
    cell(1, 150);
    EXPECT_NE(SurfaceNormalShade(white, optical), front) << optical;
  }
  EXPECT_EQ(SurfaceNormalShade(white, kOpticalOpaque), white);
}

TEST(DepthSort, SortsFarthestFirstAndKeepsEveryItem) {
  std::mt19937 random(11);
  for (int size : {0, 1, 2, 3, 7, 1000}) {
    for (int distinct : {1, 3, 1000000}) {
      std::vector<DepthItem> items;
      std::uniform_int_distribution<int32_t> depth(0, distinct - 1);
      for (int k = 0; k < size; ++k) items.push_back(DepthItem{k, 0, depth(random)});
      std::vector<DepthItem> sorted = items;
      SortDepthItems(sorted.data(), 0, size);
      EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.depth > b.depth; }))
          << size << " " << distinct;
      std::vector<int32_t> before, after;
      for (const auto& i : items) before.push_back(i.plot);
      for (const auto& i : sorted) after.push_back(i.plot);
      std::sort(after.begin(), after.end());
      EXPECT_EQ(before, after) << size << " " << distinct;
    }
  }
}

// A trackball drag across the whole box turns the view by one radian about the screen's
// vertical axis; a turntable drag keeps the z axis upright; either keeps the matrix a rotation.
TEST(ViewRotation, TrackballAndTurntable) {
  const Zone box{0, 0, 200, 100, 0, 0};
  ViewMatrix v{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  RotateView(v, box, 0, 50, 200, 50, true);
  EXPECT_NEAR(v.m[0][0], std::cos(1.0), 1e-12);
  EXPECT_NEAR(v.m[0][2], -std::sin(1.0), 1e-12);
  EXPECT_NEAR(v.m[2][0], std::sin(1.0), 1e-12);
  EXPECT_NEAR(v.m[1][1], 1, 1e-12);

  // z upright on the screen: the turntable.
  const double tilt = 0.4;
  const ViewMatrix upright{{{1, 0, 0}, {0, std::sin(tilt), -std::cos(tilt)}, {0, std::cos(tilt), std::sin(tilt)}}};
  ViewMatrix t = upright;
  RotateView(t, box, 20, 80, 60, 80, false);
  EXPECT_NEAR(t.m[0][2], 0, 1e-12);
  EXPECT_NE(t.m[0][0], 1);
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(t.m[r][2], upright.m[r][2], 1e-12) << r;  // about z only
  // Alt and Ctrl held: the trackball tips z over.
  ViewMatrix held = upright;
  RotateView(held, box, 20, 80, 60, 80, true);
  EXPECT_NEAR(held.m[0][2], -std::sin(0.2) * std::sin(tilt), 1e-12);

  std::mt19937 random(3);
  std::uniform_int_distribution<int> point(-50, 250);
  ViewMatrix walk = upright;
  for (int k = 0; k < 200; ++k)
    RotateView(walk, box, point(random), point(random), point(random), point(random), k % 3 == 0);
  ExpectOrthonormal(walk);
}

}  // namespace
}  // namespace zv::test
