// The animation line kept whole after an edit, interrupted at every poll it reaches: each run
// leaves the record pool as it found it.
#include "graphs/animation_spec.h"

#include <gtest/gtest.h>

#include <string>

#include "core/child_ops.h"
#include "core/graph_records.h"
#include "exprtext/expr_text.h"
#include "graphs/animation_control.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

using AnimationSpecTest = GraphTest;

TEST_F(AnimationSpecTest, AnInterruptedEditLeavesNoRecordBehind) {
  struct Case {
    const char* range;
    int edited;  // the animation child edited: 0 the range, 1 the step, 2 the count
    bool oneWay;
  };
  // A bare name, a bare value and a value without its end are made whole; a whole range, step
  // or count gives the others, cycling and one way.
  const Case cases[] = {{"b", 0, false},     {"3", 0, false},     {"b=3", 0, false},
                        {"x=0:2", 0, false}, {"x=0:2", 1, false}, {"x=0:2", 2, true}};
  ObjHandle graph = GraphOf("'y=2*'x");
  ASSERT_TRUE(graph);
  const int first = AnimationChildIndex(graph);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range << ", child " << c.edited);
    zv::GraphOf(graph).upTo.value = c.oneWay ? 0 : 1;
    auto reset = [&] {
      SetChild(graph, first, Parse(c.range));
      SetChild(graph, first + 1, Parse("1/2"));
      SetChild(graph, first + 2, Parse("4"));
    };
    reset();
    const uint32_t live = LiveRecords();
    const uint32_t interrupted = InjectInterrupts(
        [&] { SyncAnimationSpec(graph, ChildAt(graph, first + c.edited)); },
        [&](const InjectionRun& run) {
          reset();
          EXPECT_EQ(LiveRecords(), live) << "at poll " << run.poll << " failure " << run.failure;
          return LiveRecords() == live;
        });
    EXPECT_GT(interrupted, 0u);
  }
}

}  // namespace
}  // namespace zv::test
