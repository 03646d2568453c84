// An interrupt at any poll of a derivative leaves no record behind.
#include "algebra/deriv.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "tests/algebra/calculus_test_support.h"

namespace zv::test {
namespace {

constexpr uint32_t kLongAgo = 1000000;

class CalculusInterruptTest : public CalculusTest {
 protected:
  void SetUp() override {
    CalculusTest::SetUp();
    Poll().suppressed = false;
  }
  void TearDown() override {
    host.HoldEscape(false);
    host.PressEscapeAfter(0);
    Poll() = PollState{};
    CalculusTest::TearDown();
  }

  // Runs the operation on a copy of text with Escape going down at the n-th look, n = 1, 2, ...
  // until it finishes; after every interrupted run the pool is as before.
  template <class Operation>
  void InterruptEverywhere(const std::string& text, Operation operation) {
    ObjHandle input = Keep(Parse(text));
    uint32_t live = GetObjPoolStats().liveHandles;
    int n = 1;
    for (; n < 20000; ++n) {
      ObjHandle e = DupObj(input);
      Poll() = PollState{};
      Poll().suppressed = false;
      PollInterrupt();
      host.Advance(kLongAgo);
      host.HoldEscape(false);
      host.PressEscapeAfter(n);
      ObjHandle result = kNoObj;
      int id = RunGuarded([&] { result = operation(e); });
      host.PressEscapeAfter(0);
      if (id == 0) {
        DisposeObj(result);
        break;
      }
      ASSERT_EQ(id, kErrUserInterrupt);
      ASSERT_EQ(GetObjPoolStats().liveHandles, live) << text << " interrupted at look " << n;
    }
    EXPECT_GT(n, 5) << "the operation polls too rarely to be interrupted";
  }
};

// The product, power and name rules (the rules that simplify a part on the way, and Taylor
// series and integration by parts, which simplify throughout, inherit the simplifier's own
// handling of an interrupt).
TEST_F(CalculusInterruptTest, DerivativesLeaveNothingBehind) {
  InterruptEverywhere("x^3*t+x*t^2*y+(x^5+t)*x*(y+x)^2", [](ObjHandle e) {
    return Deriv(NewProduct(NewUnary('p', Parse("x")), e));
  });
}

}  // namespace
}  // namespace zv::test
