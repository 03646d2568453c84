// The 3D graph kinds made from a selected equation and drawn by the 3D renderer: surfaces in
// spherical and cylindrical coordinates, a vector field in space, a complex function coloured by
// its phase, a parametric surface of a vector variable; and the logarithmic data plots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/graph_records.h"
#include "core/name_binding.h"
#include "derive/encode.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_creation.h"
#include "graphs/scatter_creation.h"
#include "graphs/space_curve_graphs.h"
#include "numeric/builtin_ids.h"
#include "numeric/calc.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/builtin_test_names.h"

namespace zv::test {
namespace {

// Which sixth of the colour circle a clearly coloured pixel's hue lies in (0 from red to yellow,
// 1 from yellow to green, ...); -1 for greys.
int HueSextant(uint32_t rgb) {
  const int c[3] = {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)};
  const int top = std::max({c[0], c[1], c[2]}), bottom = std::min({c[0], c[1], c[2]});
  if (top - bottom < 80) return -1;
  double hue = 0;  // in sixths
  if (top == c[0])
    hue = static_cast<double>(c[1] - c[2]) / (top - bottom);
  else if (top == c[1])
    hue = 2 + static_cast<double>(c[2] - c[0]) / (top - bottom);
  else
    hue = 4 + static_cast<double>(c[0] - c[1]) / (top - bottom);
  return static_cast<int>(std::floor(hue < 0 ? hue + 6 : hue)) % 6;
}

class GraphKinds3DTest : public GraphTest {
 protected:
  // How many of the graph's propositions are of the type.
  static int Count(ObjHandle graph, ObjType type) {
    int count = 0;
    for (int i = FirstProp(graph); i < ChildCount(graph); ++i) count += TypeOf(ChildAt(graph, i)) == type;
    return count;
  }
  // The graph's last proposition (its plot).
  static ObjHandle LastPlot(ObjHandle graph) { return ChildAt(graph, ChildCount(graph) - 1); }
  // The ends of a range child of the graph (0 x, 1 y, 2 z).
  static std::pair<double, double> Range(ObjHandle graph, int axis) {
    ObjHandle range = ChildAt(graph, FirstChildIndex(graph) + axis);
    return {CalcReal(ChildAt(range, 0)), CalcReal(ChildAt(range, 1))};
  }
  // Whether the graph point (x, y, z) is drawn on in the image.
  static bool InkAt(BitmapPort& image, double x, double y, double z) {
    int32_t px = 0, py = 0;
    return ProjectGraphPoint(x, y, z, px, py) && Ink(image, px, py);
  }
};

// A surface of r in curvilinear coordinates: the command's plot over its two ranges, coloured by
// |r / radius|; the graph fitted to the surface (x and y over -reach...reach, z over
// -height...height), three axes, and the surface covering the origin's pixel and a good share of
// the plot area.
struct CurvilinearCase {
  const char* equation;
  GraphKind kind;
  const char* point;
  const char* over[2];
  double reach, height;
};

class CurvilinearSurfaceTest : public GraphKinds3DTest {
 protected:
  void Check(const CurvilinearCase& k) {
    NewDeclarationByName("r", kKindVariable, Root());
    DeclareTestName("FromSpherical", kKindFunction, kBuiltinFromSpherical);
    DeclareTestName("FromCylindrical", kKindFunction, kBuiltinFromCylindrical);
    ObjHandle graph = GraphOf(k.equation, k.kind);
    ASSERT_TRUE(graph);
    ASSERT_EQ(TypeOf(graph), 'Z');
    EXPECT_EQ(Count(graph, 'X'), 3);
    ObjHandle surface = LastPlot(graph);
    ASSERT_EQ(TypeOf(surface), 'D');
    EXPECT_EQ(Print(ChildAt(surface, 1)), k.point);
    EXPECT_EQ(Print(ChildAt(surface, 2)), k.over[0]);
    EXPECT_EQ(Print(ChildAt(surface, 3)), k.over[1]);
    EXPECT_EQ(Print(ChildAt(surface, 4)), "abs(r/radius)");
    for (int axis = 0; axis < 3; ++axis) {
      const auto [low, high] = Range(graph, axis);
      const double reach = axis == 2 ? k.height : k.reach;
      EXPECT_NEAR(low, -reach, reach * 0.1) << "axis " << axis;
      EXPECT_NEAR(high, reach, reach * 0.1) << "axis " << axis;
    }
    int failure = -1;
    auto image = Render(graph, &failure);
    ASSERT_EQ(failure, 0);
    EXPECT_TRUE(InkAt(*image, 0, 0, 0));
    EXPECT_GT(InkIn(*image, plotArea.left, plotArea.top, plotArea.right, plotArea.bottom),
              (plotArea.right - plotArea.left) * (plotArea.bottom - plotArea.top) / 10);
  }
};

// r = 2 in spherical coordinates: a sphere of radius 2, θ from the z axis.
TEST_F(CurvilinearSurfaceTest, ASphereInSphericalCoordinates) {
  Check({"'r=2+0*'u*'v", kKindSpherical, "FromSpherical(r,u,v)", {"u=0:pi", "v=0:2*pi"}, 2, 2});
}

// r = 1 in cylindrical coordinates: a cylinder of radius 1 along z over the graph's z range.
TEST_F(CurvilinearSurfaceTest, ACylinderInCylindricalCoordinates) {
  Check({"'r=1+0*'u*'z", kKindCylindrical, "FromCylindrical(r,u,z)", {"u=0:2*pi", "z=bottom:top"}, 1, 3});
}

// F = [y, -x, z]: arrows from the points of the three ranges, the first variable of the right
// side along the first axis; drawn in the plot's colour among the axes.
TEST_F(GraphKinds3DTest, AVectorFieldInSpace) {
  NewDeclarationByName("F", kKindVariable, Root());
  ObjHandle graph = GraphOf("'F=['y,-'x,'z]", kKindVectorField3D);
  ASSERT_TRUE(graph);
  EXPECT_EQ(TypeOf(graph), 'Z');
  EXPECT_EQ(Count(graph, 'X'), 3);
  ObjHandle field = LastPlot(graph);
  ASSERT_EQ(TypeOf(field), 'F');
  EXPECT_EQ(Print(ChildAt(field, 1)), "[y,x,z]");
  EXPECT_EQ(Print(ChildAt(field, 2)), "F");
  EXPECT_EQ(Print(ChildAt(field, 3)), "(y=west:east)*(x=south:north)*(z=bottom:top)");
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_GT(CountColour(*image, kDefaultPlotColour), 300);
}

// w = z^2 over the plane of z = real + imaginary i: the graph declares both parts and assumes z
// from them; the surface rises to |w| = real^2 + imaginary^2 (fitted up to 18 at the corners) over
// grid lines on the floor and is coloured by w's phase, which goes round twice: every hue shows.
TEST_F(GraphKinds3DTest, AComplexFunctionColouredByItsPhase) {
  ObjHandle graph = GraphOf("'w='z^2", kKindComplexColour);
  ASSERT_TRUE(graph);
  EXPECT_EQ(TypeOf(graph), 'Z');
  std::string made;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) {
    ObjHandle prop = ChildAt(graph, i);
    if (TypeOf(prop) == 'V') made += std::string(NameText(ChildAt(prop, 0))) + ";";
    if (TypeOf(prop) == 'A') made += Print(ChildAt(prop, 0)) + ";";
  }
  EXPECT_NE(made.find("real;"), std::string::npos) << made;
  EXPECT_NE(made.find("imaginary;"), std::string::npos) << made;
  EXPECT_NE(made.find("z=real+imaginary*i;"), std::string::npos) << made;
  ObjHandle surface = LastPlot(graph);
  EXPECT_EQ(Print(ChildAt(surface, 1)), "[real,imaginary,abs(w)]");
  EXPECT_EQ(Print(ChildAt(surface, 4)), "w");
  EXPECT_EQ(PlotOf(surface).choice[2].value, kMappingComplex);
  EXPECT_NEAR(Range(graph, 2).second, 18, 2);
  EXPECT_EQ(Count(graph, 'R'), 2);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  // The grid lines on the floor, drawn by depth with the surface: major ones in the plot colour,
  // the others paler.
  EXPECT_GT(CountColour(*image, kDefaultPlotColour) + CountColour(*image, 0xC0A0C0), 200);
  std::set<int> hues;
  ForEachPixel(*image, plotArea, 2, [&](uint32_t rgb) {
    if (const int sextant = HueSextant(rgb); sextant >= 0) hues.insert(sextant);
  });
  EXPECT_EQ(hues.size(), 6u);
}

// S = [u, v, u v / 3] with two parameters is a parametric surface over u and v (their declared
// bounds, else -3...3), drawn from S's definition; a vector of one parameter has no surface (840,
// no graph).
TEST_F(GraphKinds3DTest, AParametricSurfaceOfAVectorVariable) {
  NewDeclarationByName("S", kKindMatrix, Root());
  ObjHandle graph = GraphOf("'S=['u,'v,'u*'v/3]", kKindParametricSurface);
  ASSERT_TRUE(graph);
  EXPECT_EQ(TypeOf(graph), 'Z');
  ObjHandle surface = LastPlot(graph);
  ASSERT_EQ(TypeOf(surface), 'D');
  EXPECT_EQ(Print(ChildAt(surface, 1)), "S");
  EXPECT_EQ(Print(ChildAt(surface, 2)), "u=-3:3");
  EXPECT_EQ(Print(ChildAt(surface, 3)), "v=-3:3");
  EXPECT_NEAR(Range(graph, 2).second, 3, 0.5);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_TRUE(InkAt(*image, 0, 0, 0));
  EXPECT_TRUE(InkAt(*image, 2.5, 2.5, 2.5 * 2.5 / 3));

  NewDeclarationByName("T", kKindMatrix, Root());
  ObjHandle line = Assume("'T=['u,1,2]");
  ReEncodeAll(Root());
  Select(line);
  EXPECT_EQ(RunGuarded([] { NewGraphCommand(kKindParametricSurface); }), kErrNoIndependent);
  EXPECT_FALSE(IsGraph(ChildAt(Root(), ChildCount(Root()) - 1)));
}

// A = [1, 10; 2, 100; 3, 1000] as the logarithmic data plots: log of the logarithmic coordinates
// in the point, the graph fitted to their decades (x over 0...log 3, y over 1...3) and a marker at
// each point.
TEST_F(GraphKinds3DTest, LogarithmicDataPlotsOfAMatrix) {
  const struct {
    GraphKind kind;
    const char* point;  // with k for the index
  } kinds[] = {
      {kKindDataSemiLog, "[A_[k,1],log(A_[k,2])]"},
      {kKindDataSemiLogX, "[log(A_[k,1]),A_[k,2]]"},
      {kKindDataLogLog, "[log(A_[k,1]),log(A_[k,2])]"},
  };
  NewDeclarationByName("A", kKindMatrix, Root());
  NewDeclarationByName("k", kKindVariable, Root());
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    ObjHandle graph = GraphOf("'A=[1,10;2,100;3,1000]", k.kind);
    ASSERT_TRUE(graph);
    EXPECT_EQ(TypeOf(graph), 'G');
    ObjHandle plot = LastPlot(graph);
    ASSERT_EQ(TypeOf(plot), 'S');
    std::string point = Print(ChildAt(plot, 1));
    const std::string index = Print(ChildAt(ChildAt(plot, 2), 0));
    for (size_t at = point.find(index + ","); at != std::string::npos; at = point.find(index + ","))
      point.replace(at, index.size(), "k");
    EXPECT_EQ(point, k.point);
    if ((k.kind & kKindLogX) != 0) {
      EXPECT_NEAR(Range(graph, 0).first, 0, 1e-9);
      EXPECT_NEAR(Range(graph, 0).second, std::log10(3.0), 0.01);  // written rounded
    }
    if ((k.kind & kKindLogY) != 0) {
      EXPECT_NEAR(Range(graph, 1).first, 1, 1e-9);
      EXPECT_NEAR(Range(graph, 1).second, 3, 1e-9);
    }
    int failure = -1;
    auto image = Render(graph, &failure);
    EXPECT_EQ(failure, 0);
    EXPECT_GT(CountColour(*image, 0x0000FF), 10);
  }
}

}  // namespace
}  // namespace zv::test
