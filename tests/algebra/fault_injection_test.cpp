// Simplify interrupted at every poll it reaches: each run ends with 594 or the result, and leaves
// the record pool as it found it.
#include "tests/support/fault_injection.h"

#include "algebra_test_support.h"
#include "base/interrupt_poll.h"
#include "core/dup_dispose.h"

namespace zv::test {
namespace {

class SimplifyFaultTest : public AlgebraTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SimplifyFaultTest, EveryInterruptLeavesThePoolAsItWas) {
  // Without interrupts: the result, or the failure of the computation itself (the names the
  // text declares stay declared).
  std::string expected = Simplify(GetParam());
  uint32_t before = LiveRecords();
  uint32_t runs = InjectInterrupts(
      [&] {
        ObjHandle e = Parse(GetParam());
        e = AutoSimplify(e);
        std::string printed = Print(e);
        DisposeObj(e);
        EXPECT_EQ(printed, expected);
      },
      [&](InjectionRun run) {
        std::string outcome = run.failure == 0 ? expected : "fail " + std::to_string(run.failure);
        EXPECT_TRUE(outcome == expected || run.failure == kErrUserInterrupt) << outcome;
        EXPECT_EQ(LiveRecords(), before) << GetParam() << " interrupted at poll " << run.poll;
        return LiveRecords() == before;
      });
  EXPECT_GT(runs, 0u);
}

using HeldEscapeTest = AlgebraTest;

// Escape held down through Simplify of a product of 400 sums and 399 powers: 594, and nothing
// left.
TEST_F(HeldEscapeTest, SimplifyOfALargeProductEndsWith594AndFreesEverything) {
  std::string text = "(x+1)";
  for (int k = 2; k <= 400; ++k) text += "*(x+" + std::to_string(k) + ")*y^" + std::to_string(k);
  ObjHandle e = Parse(text);
  PollState& poll = Poll();
  poll.suppressed = false;
  poll.count = 1;
  poll.startTicks = 0;  // the busy stretch has lasted long enough to look at the keyboard
  host.HoldEscape(true);
  EXPECT_EQ(RunGuarded([&] { DisposeObj(AutoSimplify(e)); }), kErrUserInterrupt);
  host.HoldEscape(false);
  poll = PollState{};
  EXPECT_EQ(ErrorFrameDepth(), 0);  // the fixture then checks that every record was freed
}

INSTANTIATE_TEST_SUITE_P(Expressions, SimplifyFaultTest,
                         ::testing::Values("(x+[1,2,3;4,5,6]_0)^2", "(x+y)^3*(x-y)",
                                           "2*x*3*y/x+x^2*x^3", "sqrt(72)+root(-8,3)*x",
                                           "abs(-x)*paren(y+2)-(x+1)^2/(x+1)",
                                           "[x,1;2,y]*[1,x;y,2]+x!", "1/2^30/0",
                                           "root(x^6,3)*sqrt(x)^3*sqrt(x)", "(x^2)^(1/2)+x^(-3/2)",
                                           "adj([x,y]*[1;2])+at(x^2+y,x=1,x=3)",
                                           "cond([x,0;y,1])+[1,2;3,4]_[1,2]", "f(x)^2*f(x)", "[1,2,3;4,5,6]_2",
                                           "[1,2,3;4,5,6]_[1:2,2]",
                                           "3*x^2+5*y-3*x^2+2*x^3+4*sin(x)+2.5*y+x/2+3*x^2",
                                           "1/2*x*y-1/3*x*y+3/4*y^2+1/4*y^2+2*z+1/2*z"));

}  // namespace
}  // namespace zv::test
