// Simplify interrupted at every poll it reaches: each run ends with 594 or the result, and leaves
// the record pool as it found it.
#include "tests/support/fault_injection.h"

#include "algebra_test_support.h"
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

INSTANTIATE_TEST_SUITE_P(Expressions, SimplifyFaultTest,
                         ::testing::Values("(x+[1,2,3;4,5,6]_0)^2", "(x+y)^3*(x-y)",
                                           "2*x*3*y/x+x^2*x^3", "sqrt(72)+root(-8,3)*x",
                                           "abs(-x)*paren(y+2)-(x+1)^2/(x+1)",
                                           "[x,1;2,y]*[1,x;y,2]+x!", "1/2^30/0",
                                           "root(x^6,3)*sqrt(x)^3*sqrt(x)", "(x^2)^(1/2)+x^(-3/2)",
                                           "adj([x,y]*[1;2])+at(x^2+y,x=1,x=3)",
                                           "cond([x,0;y,1])+[1,2;3,4]_[1,2]", "f(x)^2*f(x)"));

}  // namespace
}  // namespace zv::test
