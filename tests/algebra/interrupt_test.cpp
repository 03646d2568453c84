// An interrupt at any poll of a commutative match or a sparse product leaves no record behind.
#include "algebra/equiv.h"
#include "algebra/pattern.h"
#include "algebra/sparse_poly.h"
#include "base/interrupt_poll.h"
#include "core/owned_obj.h"
#include "tests/algebra/algebra_test_support.h"
#include "tests/support/poll_schedule.h"

namespace zv::test {
namespace {

class InterruptTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    Poll().suppressed = false;
  }
  void TearDown() override {
    host.HoldEscape(false);
    host.PressEscapeAfter(0);
    Poll() = PollState{};
    AlgebraTest::TearDown();
  }

  // Runs the operation with Escape going down at the n-th poll that looks at it, for the n that
  // PollSchedule gives, until the operation finishes; after every interrupted run the pool is as
  // before.
  template <class Operation>
  void InterruptEverywhere(const std::string& text, Operation operation) {
    ObjHandle input = Parse(text);
    if (extra_) DisposeObj(Parse(extra_));  // names the operation parses, declared first
    uint32_t live = GetObjPoolStats().liveHandles;
    PollSchedule schedule;
    uint32_t n = schedule.First();
    for (; n < 5000; n = schedule.Next(n)) {
      ObjHandle e = DupObj(input);
      Poll() = PollState{};
      Poll().suppressed = false;
      PollInterrupt();  // the busy stretch starts now, and has lasted long enough to look
      host.Advance(kLongAgo);
      host.HoldEscape(false);
      host.PressEscapeAfter(n);
      ObjHandle result = kNoObj;
      int id = RunGuarded([&] { result = operation(e); });
      host.PressEscapeAfter(0);
      if (id == 0) {
        DisposeObj(result);
        ResetPatternBindings();
        break;
      }
      ASSERT_EQ(id, kErrUserInterrupt);
      ResetPatternBindings();
      ASSERT_EQ(GetObjPoolStats().liveHandles, live) << text << " interrupted at look " << n;
    }
    EXPECT_GT(n, 5u) << "the operation polls too rarely to be interrupted";
    DisposeObj(input);
  }

  const char* extra_ = nullptr;
};

TEST_F(InterruptTest, MatchingLeavesNothingBehind) {
  extra_ = "`p+`q+`o+a";
  InterruptEverywhere("a+b+c+d+e+f+g+u+v+w", [](ObjHandle e) {
    OwnedObj expr(e), pattern(Parse("`p+`q+`o+a"));
    MatchPattern(expr.get(), pattern.get());
    return expr.release();
  });
}

TEST_F(InterruptTest, SparseProductsLeaveNothingBehind) {
  InterruptEverywhere("x^2+2*x*y+y^2+3*z+1", [](ObjHandle e) {
    OwnedObj sum(e);
    ObjHandle factors[] = {e, e, e};
    return SparseProduct(factors, 3);
  });
}

}  // namespace
}  // namespace zv::test
