// The graph commands interrupted at every poll they reach: each run leaves the record pool as it
// found it once the graph it may have made is gone.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "derive/encode.h"
#include "graphs/graph_creation.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

using GraphCommandFaults = GraphTest;

TEST_F(GraphCommandFaults, AnInterruptedGraphCommandLeavesNoRecordBehind) {
  struct Case {
    const char* statement;
    GraphKind kind;
  };
  // A plain curve; kinds that add definitions of their own to the graph (z = x + y i in a 3D
  // graph, the implicit difference) or a range over a logarithmic axis.
  const Case cases[] = {{"'y='x^2", kKindCurve},
                        {"'w='z^2", kKindComplexColour},
                        {"'x^2+'y^2=4", kKindImplicit},
                        {"'y=10^'x", kKindSemiLog}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const ObjHandle statement = Assume(c.statement);
    ReEncodeAll(Root());
    auto run = [&] {
      ClearSelection();
      Select(statement);
      host.AnswerNextGraphVariables([](GraphVariablesRequest&) { return true; });
      NewGraphCommand(c.kind);
    };
    // The notebook as it was: the statement last, no history.
    auto tidy = [&] {
      ClearAlertObj();
      ClearSelection();
      UndoReset();
      DeleteChildRange(Root(), IndexInParent(statement) + 1, ChildCount(Root()));
      UndoForgetHistory();
    };
    // Once through first, so that what the command builds once and keeps is there already.
    ASSERT_EQ(RunGuarded(run), 0);
    tidy();
    const uint32_t live = LiveRecords();
    const uint32_t interrupted = InjectInterrupts(run, [&](const InjectionRun& injected) {
      tidy();
      EXPECT_EQ(LiveRecords(), live)
          << "at poll " << injected.poll << " failure " << injected.failure;
      return LiveRecords() == live;
    });
    EXPECT_GT(interrupted, 0u);
    DeleteChildRange(Root(), IndexInParent(statement), ChildCount(Root()));
  }
}

}  // namespace
}  // namespace zv::test
