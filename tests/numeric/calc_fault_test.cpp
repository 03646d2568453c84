// Calc interrupted at every poll it reaches: each run ends with 594 or the value, leaves the
// record pool as it found it and the expression intact.
#include "tests/support/fault_injection.h"

#include "core/owned_obj.h"
#include "numeric/calculate.h"
#include "text_calc_fixture.h"

namespace zv::test {
namespace {

class CalcFaultTest : public TextCalcTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CalcFaultTest, EveryInterruptLeavesPoolAndExpressionAsTheyWere) {
  ObjHandle expr = Expr(GetParam());
  std::string text = Print(expr);
  double expected = std::nan("");
  int expectedFailure = FailureOf([&] {
    BeginCalc(kCalcWithDefinitions);
    Calc(expr);
    expected = PopEntry().Re();
    EndCalc();
  });
  uint32_t before = LiveRecords();
  uint32_t runs = InjectInterrupts(
      [&] {
        BeginCalc(kCalcWithDefinitions);
        Calc(expr);
        double value = PopEntry().Re();
        EndCalc();
        EXPECT_DOUBLE_EQ(value, expected);
      },
      [&](InjectionRun run) {
        EXPECT_TRUE(run.failure == expectedFailure || run.failure == kErrUserInterrupt)
            << run.failure;
        EXPECT_EQ(LiveRecords(), before) << GetParam() << " interrupted at poll " << run.poll;
        EXPECT_TRUE(TreeIntact(expr));
        EXPECT_EQ(Print(expr), text);
        return LiveRecords() == before;
      });
  EXPECT_TRUE(runs > 0 || expectedFailure != 0);
}

// Calculate makes records of the values. It returns the value in place of a copy, or the copy
// with its parts calculated; when it fails the copy is still the caller's.
void CalculateACopy(ObjHandle expr) {
  OwnedObj copy(DupObj(expr));
  ObjHandle result = CalculateObj(copy.get());
  copy.release();
  DisposeObj(result);
}

void ExpectCalculateLeavesThePool(ObjHandle expr, const char* text) {
  CalculateACopy(expr);
  uint32_t before = LiveRecords();
  InjectInterrupts([&] { CalculateACopy(expr); },
                   [&](InjectionRun run) {
                     EXPECT_EQ(LiveRecords(), before) << text << " at poll " << run.poll;
                     return LiveRecords() == before;
                   });
}

TEST_P(CalcFaultTest, CalculateLeavesThePoolAsItWas) {
  ExpectCalculateLeavesThePool(Expr(GetParam()), GetParam());
}

// A limit Calculate cannot evaluate (y has no value) is kept whole, with a copy of the part that
// failed noted: the copy goes too, however far the calculation got.
using KeptLimitFaultTest = CalcFaultTest;

TEST_P(KeptLimitFaultTest, CalculateLeavesThePoolAsItWas) {
  ExpectCalculateLeavesThePool(Expr(GetParam()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Expressions, CalcFaultTest,
                         ::testing::Values("integral(x^2*d*x, 0, 1)",
                                           "integral(sin(x)*d*x, 0, pi)",
                                           "lim(x, 0, sin(x)/x)", "[1,2;3,4]^3*[1;2]",
                                           "(2+3*i)^(1/3)+abs(-4)!", "[1,2;3,4]^2*[y;1]+y"));
INSTANTIATE_TEST_SUITE_P(Limits, KeptLimitFaultTest,
                         ::testing::Values("lim(x, 0, y*x+sin(1))+2*3", "1+lim(x, y, x)"));

}  // namespace
}  // namespace zv::test
