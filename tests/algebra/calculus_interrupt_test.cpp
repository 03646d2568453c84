// An interrupt at any poll of a derivative or a Taylor series leaves no record behind.
#include "algebra/deriv.h"
#include "algebra/taylor.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/owned_obj.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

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

  // Runs the operation on a copy of text with Escape going down at the n-th look, for the n that
  // PollSchedule gives, until it finishes; after every interrupted run the pool is as before.
  template <class Operation>
  void InterruptEverywhere(const std::string& text, Operation operation) {
    ObjHandle input = Keep(Parse(text));
    uint32_t live = GetObjPoolStats().liveHandles;
    PollSchedule schedule;
    uint32_t n = schedule.First();
    for (; n < 20000; n = schedule.Next(n)) {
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
    EXPECT_GT(n, 5u) << "the operation polls too rarely to be interrupted";
  }
};

// The product, power and name rules (the rules that simplify a part on the way, and Taylor
// series and integration by parts, which simplify throughout, inherit the simplifier's own
// handling of an interrupt).
TEST_F(CalculusInterruptTest, DerivativesLeaveNothingBehind) {
  InterruptEverywhere("x^3*t+x*t^2*y+(x^5+t)*x*(y+x)^2",
                      [](ObjHandle e) { return Deriv(NewProduct(NewUnary('p', Parse("x")), e)); });
}

ObjHandle DerivativeInX(ObjHandle e) { return Deriv(NewProduct(NewUnary('p', Parse("x")), e)); }
ObjHandle SeriesInX(ObjHandle e) {
  OwnedObj x(Parse("x"));
  return TaylorStep(e, 4, x.get(), kNoObj);
}
ObjHandle SeriesAroundC(ObjHandle e) {
  OwnedObj x(Parse("x")), c(Parse("c"));
  return TaylorStep(e, 4, x.get(), c.get());
}

class CalculusFaultTest : public CalculusTest,
                          public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CalculusFaultTest, EveryInterruptLeavesThePoolAsItWas) {
  ExpectInterruptsLeaveThePool(GetParam().operation, GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, CalculusFaultTest,
    ::testing::Values(FaultCase{"deriv", DerivativeInX, "x^x*sin(x)/(1+x^2)"},
                      FaultCase{"deriv", DerivativeInX, "sqrt(x)*root(x,3)*abs(x)*ln(x)"},
                      FaultCase{"deriv", DerivativeInX, "arctan(x*y)^2+exp(-x^2)*t+M*x"},
                      FaultCase{"deriv", DerivativeInX,
                                        "pd(t)*(x*t)+sum(x*k,k,1,3)+integral(x*t)"},
                      FaultCase{"deriv", AutoSimplify, "pd(x)*(x^3*sin(x)+cos(x)^2/x)"},
                      FaultCase{"taylor", SeriesInX, "sin(x)*exp(x)"},
                      FaultCase{"taylor", SeriesInX, "1/(1-x)+ln(1+x)*a"},
                      FaultCase{"taylor", SeriesInX, "x^2*cos(x)+tan(x)"},
                      FaultCase{"taylor", SeriesAroundC, "x^4+sin(x)"},
                      FaultCase{"taylor", SeriesInX, "pd(y)*x+f(x)"}));

}  // namespace
}  // namespace zv::test
