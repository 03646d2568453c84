// Escape held during a computation or a recompute: the computation is abandoned with 594 and
// its copy withdrawn, a recompute stores 594 in the conclusion, and no record is left behind
// (the fixture counts them).
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/statement_record.h"
#include "derive/commands.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

// A clock that runs a second per reading, with Escape held: the third poll of a busy stretch
// raises 594.
class EscapeHost : public ScriptedHost {
 public:
  EscapeHost() {
    HoldEscape(true);
    Poll() = PollState{};
    Poll().suppressed = false;
  }
  ~EscapeHost() override { Poll() = PollState{}; }
  uint32_t Ticks() override {
    Advance(1000);
    return ScriptedHost::Ticks();
  }
};

using InterruptTest = DeriveTest;

TEST_F(InterruptTest, InterruptedComputationLeavesTheNotebookAsItWas) {
  ObjHandle a = Assume("y=x+x+x*x+x^2");
  Select(Rhs(a));
  int failure;
  {
    EscapeHost escape;
    failure = RunGuarded(SimplifyCommand);
  }
  EXPECT_EQ(failure, kErrUserInterrupt);
  EXPECT_EQ(PropCount(), 1);
  EXPECT_EQ(Text(a), "y=x+x+x*x+x^2");
}

TEST_F(InterruptTest, InterruptedRecomputeStoresTheInterrupt) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c = Derive(a, 1);
  ASSERT_EQ(Recompute(), 0);
  Edit(a, "y=x+x+x");
  int failure;
  {
    EscapeHost escape;
    failure = Recompute();
  }
  EXPECT_EQ(failure, 0);
  EXPECT_EQ(StatementError(c), kErrUserInterrupt);
  EXPECT_FALSE(StatementFlags(c) & kStatementDirty);
  EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
}  // namespace zv::test
