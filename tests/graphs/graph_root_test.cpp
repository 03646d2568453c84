// Find Graph Root on graphs the graph commands make: the root of a curve written after the graph
// as a case theory, found whether the function changes sign over the range or only dips between
// its ends; the crossing of two zero contours; and the alerts when there is nothing to find.
#include "graphs/graph_root.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/selection.h"
#include "graphs/graph_drawing.h"
#include "numeric/calc.h"
#include "tests/graphs/graph_fixture.h"

namespace zv::test {
namespace {

class GraphRootTest : public GraphTest {
 protected:
  // The case theory after the graph: its two assumptions' left sides and numbers.
  struct Found {
    std::string first, second;
    double firstValue = 0, secondValue = 0;
  };
  Found TheoryAfter(ObjHandle graph) {
    Found found;
    ObjHandle theory = ChildAt(ParentOf(graph), IndexInParent(graph) + 1);
    EXPECT_EQ(TypeOf(theory), 'T');
    if (TypeOf(theory) != 'T' || ChildCount(theory) - FirstProp(theory) < 2) return found;
    ObjHandle a = ChildAt(ChildAt(theory, FirstProp(theory)), 0);
    ObjHandle b = ChildAt(ChildAt(theory, FirstProp(theory) + 1), 0);
    found.first = Print(ChildAt(a, 0));
    found.second = Print(ChildAt(b, 0));
    found.firstValue = CalcReal(ChildAt(a, 1));
    found.secondValue = CalcReal(ChildAt(b, 1));
    return found;
  }
  int FindRoot() { return RunGuarded([] { FindGraphRoot(); }); }
  void SelectOnly(ObjHandle obj) {
    ClearSelection();
    Select(obj);
  }
};

// y = x^2 - 2 over 0...3 crosses zero at sqrt 2; over -3...3 it is positive at both ends and the
// windows find one of the two roots.
TEST_F(GraphRootTest, ACurvesRootComesAfterTheGraph) {
  ObjHandle graph = GraphOf("'y='x^2-2");
  SetRange(graph, 0, "0:3");
  SelectOnly(graph);
  ASSERT_EQ(FindRoot(), 0);
  Found found = TheoryAfter(graph);
  EXPECT_EQ(found.first, "x");
  EXPECT_NEAR(found.firstValue, std::sqrt(2.0), std::sqrt(2.0) * 1e-14);
  EXPECT_EQ(found.second, "y");
  EXPECT_NEAR(found.secondValue, 0, 1e-13);

  ObjHandle wide = GraphOf("'y='x^2-2");
  SelectOnly(wide);
  ASSERT_EQ(FindRoot(), 0);
  found = TheoryAfter(wide);
  EXPECT_NEAR(std::fabs(found.firstValue), std::sqrt(2.0), 1e-13);
}

// x^2 + y^2 = 2 and x = y cross at (1, 1) in 0...3 x 0...3.
TEST_F(GraphRootTest, TwoZeroContoursCross) {
  ObjHandle graph = GraphOf("'z='x^2+'y^2-2", kKindContour);
  SetRange(graph, 0, "0:3");
  SetRange(graph, 1, "0:3");
  ObjHandle circle = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(circle), 'O');
  ObjHandle line = DupObj(circle);
  SetChild(line, 4, Parse("'x-'y"));
  AppendProp(line, graph);
  SelectOnly(graph);
  ASSERT_EQ(FindRoot(), 0);
  const Found found = TheoryAfter(graph);
  EXPECT_EQ(found.first, "x");
  EXPECT_EQ(found.second, "y");
  EXPECT_NEAR(found.firstValue, 1, 1e-9);
  EXPECT_NEAR(found.secondValue, 1, 1e-9);

  SetChild(line, 2, Parse("'x=0:1"));
  EXPECT_EQ(FindRoot(), kErrNoDoubleRoot);
}

TEST_F(GraphRootTest, NothingToFindGivesTheAlerts) {
  EXPECT_EQ(FindRoot(), kErrNoSimpleRoot);  // no graph at all
  ObjHandle graph = GraphOf("'y='x^2+1");
  SelectOnly(graph);
  EXPECT_EQ(FindRoot(), kErrRootNotFound);
  EXPECT_EQ(ChildCount(ParentOf(graph)), IndexInParent(graph) + 1);  // nothing inserted
  ObjHandle surface = GraphOf("'z='x*'y", kKindSurface);
  SelectOnly(surface);
  EXPECT_EQ(FindRoot(), kErrNoSimpleRoot);
}

TEST(SecantRootSearch, BracketsAndGivesUp) {
  double root = 0, value = 0;
  ASSERT_TRUE(SecantRootSearch(0, 1.5, 3, [](double x) { return x * x - 2; }, root, value));
  EXPECT_NEAR(root, std::sqrt(2.0), 1e-14);
  ASSERT_TRUE(SecantRootSearch(-1, 0.3, 2, [](double x) { return std::cbrt(x - 0.25); }, root, value));
  EXPECT_NEAR(root, 0.25, 1e-12);
  EXPECT_FALSE(SecantRootSearch(1, 1, 1 + 1e-15, [](double x) { return x - 1; }, root, value));
  EXPECT_FALSE(SecantRootSearch(-3, 0, 3, [](double x) { return x * x + 1; }, root, value));
}

}  // namespace
}  // namespace zv::test
