/*
 * Checks that duplicating and disposing graph objects handles the data blocks hanging off their
 * slots as well as their children. Each test builds a record by hand, stores int-sized marker
 * blocks in its slots, duplicates it with DupObj and compares handles and contents, then disposes
 * of both objects.
 */
#include "graphs/graph_record_ops.h"

#include <cstring>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "graphs/graph_motion.h"
#include "tests/core/object_test_support.h"

namespace zv {
namespace {

using test::Describe;

class GraphRecordOpsTest : public test::ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    InstallGraphMotionHook();
  }
  static ObjHandle NewBlock(int value) {
    ObjHandle block = AllocObjHandle(sizeof(int));
    *static_cast<int*>(HandleBlock(block)) = value;
    return block;
  }
  static int BlockValue(ObjHandle block) { return *static_cast<int*>(HandleBlock(block)); }
};

TEST_F(GraphRecordOpsTest, CopiedGraphsAndPlotsShareNoBlocks) {
  ObjHandle graph = NewNary('G', 73);
  // The markers differ, 5 for the settings and 9 for the plot data, so a mixed-up block would show
  // as a wrong value.
  Slot(graph, kGraphSettingsWord).handle = NewBlock(5);
  SetChild(graph, 71, NewRange(NewInt(0), NewInt(1)));
  ObjHandle plot = NewNary('L', 2);
  Slot(plot, kPlotDataWord).handle = NewBlock(9);
  SetChild(plot, 1, NewName("y"));
  SetChild(graph, 72, plot);

  ObjHandle copy = DupObj(graph);
  ObjHandle copiedPlot = ChildAt(copy, 72);
  EXPECT_NE(Slot(copy, kGraphSettingsWord).handle, Slot(graph, kGraphSettingsWord).handle);
  EXPECT_EQ(BlockValue(Slot(copy, kGraphSettingsWord).handle), 5);
  EXPECT_NE(Slot(copiedPlot, kPlotDataWord).handle, Slot(plot, kPlotDataWord).handle);
  EXPECT_EQ(BlockValue(Slot(copiedPlot, kPlotDataWord).handle), 9);
  EXPECT_EQ(Describe(ChildAt(copy, 71)), ":(i0,i1)");

  gAnimatingGraph = graph;
  gSpinningGraph = copy;
  // Disposing of graph must clear both globals, even though gSpinningGraph holds the copy, which
  // is still alive.
  DisposeObj(graph);
  EXPECT_FALSE(gAnimatingGraph);
  EXPECT_FALSE(gSpinningGraph);
  DisposeObj(copy);
}

TEST_F(GraphRecordOpsTest, GridPlotCopyStartsWithAnEmptyCache) {
  ObjHandle grid = NewNary('R', 1);
  // This block itself holds handles, so a plain byte copy would leave both grids owning one curve
  // block, freed twice by the disposals below.
  ObjHandle cache = AllocObjHandle(2 * sizeof(ObjHandle));
  static_cast<ObjHandle*>(HandleBlock(cache))[0] = NewBlock(1);
  Slot(grid, kPlotDataWord).handle = cache;
  ObjHandle copy = DupObj(grid);
  ObjHandle copiedCache = Slot(copy, kPlotDataWord).handle;
  EXPECT_NE(copiedCache, cache);
  EXPECT_FALSE(static_cast<ObjHandle*>(HandleBlock(copiedCache))[0]);
  DisposeObj(copy);
  DisposeObj(grid);  // frees the cached curve and the cache
}

}  // namespace
}  // namespace zv
