// New ranges written into a graph as zooming and panning write them: simplified, their numbers
// rounded to a 1-2-5 step below a thirtieth of the span.
#include "graphs/graph_ranges.h"

#include <gtest/gtest.h>

#include "core/child_ops.h"
#include "core/containers.h"
#include "graphs/theory_scope.h"
#include "tests/graphs/graph_fixture.h"

namespace zv::test {
namespace {

using GraphRangesTest = GraphTest;

TEST_F(GraphRangesTest, BoundsAreRoundedToTheSpan) {
  ObjHandle graph = GraphOf("'y='x^2");
  auto range = [graph](int axis) { return Print(ChildAt(graph, FirstChildIndex(graph) + axis)); };
  const struct {
    const char* range;
    double dx;
    const char* shifted;
  } cases[] = {
      {"0:10", 2.4000001, "2.4:12.4"},
      {"-3:3", 0.4000003, "-2.6:3.4"},
      {"-3:3", -1.0000001, "-4:2"},
      {"1000:1001", 0.0201, "1000.02:1001.02"},
  };
  for (const auto& c : cases) {
    SetRange(graph, 0, c.range);
    CurrentTheoryScope theory(graph);
    ShiftGraphRanges(graph, c.dx, 0);
    EXPECT_EQ(range(0), c.shifted) << c.range << " + " << c.dx;
    EXPECT_EQ(range(1), "0:9");
  }
  // A zoom box from 50 to 100 pixels of a 200-pixel area over 0...10.
  SetRange(graph, 0, "0:10");
  CurrentTheoryScope theory(graph);
  ObjHandle x = ChildAt(graph, FirstChildIndex(graph)), y = ChildAt(graph, FirstChildIndex(graph) + 1);
  ObjHandle bounds[3][2] = {{BoundPlus(ChildAt(x, 0), 50 * 0.05000001), BoundPlus(ChildAt(x, 0), 100 * 0.05000001)},
                            {BoundPlus(ChildAt(y, 0), 0), BoundPlus(ChildAt(y, 1), 0)},
                            {kNoObj, kNoObj}};
  SetGraphRanges(graph, bounds);
  EXPECT_EQ(range(0), "2.5:5");
  EXPECT_EQ(range(1), "0:9");
}

// A 3D graph's ranges: SetGraphRanges writes x and y only and frees the z row it does not read;
// SetGraphRanges3D writes all three.
TEST_F(GraphRangesTest, OnlyTheThreeDimensionalSetterWritesTheZRange) {
  ObjHandle graph = GraphOf("'z='x*'y", kKindSurface);
  ASSERT_EQ(TypeOf(graph), 'Z');
  auto range = [graph](int axis) { return Print(ChildAt(graph, FirstChildIndex(graph) + axis)); };
  SetRange(graph, 2, "-1:1");
  CurrentTheoryScope theory(graph);
  ObjHandle bounds[3][2] = {{NumberRecord(0), NumberRecord(4)}, {NumberRecord(1), NumberRecord(2)},
                            {NumberRecord(5), NumberRecord(6)}};
  SetGraphRanges(graph, bounds);
  EXPECT_EQ(range(0), "0:4");
  EXPECT_EQ(range(1), "1:2");
  EXPECT_EQ(range(2), "-1:1");
  for (const auto& row : bounds) {
    EXPECT_EQ(row[0], kNoObj);
    EXPECT_EQ(row[1], kNoObj);
  }
  ObjHandle all[3][2] = {{NumberRecord(-2), NumberRecord(2)}, {NumberRecord(-3), NumberRecord(3)},
                         {NumberRecord(10), NumberRecord(20)}};
  SetGraphRanges3D(graph, all);
  EXPECT_EQ(range(0), "-2:2");
  EXPECT_EQ(range(1), "-3:3");
  EXPECT_EQ(range(2), "10:20");
}

}  // namespace
}  // namespace zv::test
