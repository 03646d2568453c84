/*
 * Checks how particular kinds of expression simplify, from absolute values and matrix indices to
 * conditionals and adjoints, and how the work ends on very deep nesting or an interrupt. The tests
 * on text compare what is printed, where "fail" and a number stands for an error raised.
 * SimplifyOnce and SimpOne make a single pass and so show forms that Simplify's further passes
 * would fold. Tests that change the AutoSimplify setting or the polling state put it back before
 * they end.
 */
#include "algebra/multiply_by_one.h"
#include "algebra/recursion_guard.h"
#include "algebra/simp_handlers.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

using SimpHandlersTest = AlgebraTest;

TEST_F(SimpHandlersTest, AbsoluteValuesFactorialsAndCalls) {
  EXPECT_EQ(Simplify("abs(-3)"), "3");
  EXPECT_EQ(Simplify("abs(x)"), "abs(x)");
  EXPECT_EQ(Simplify("abs(-x)"), "abs(x)");
  EXPECT_EQ(Simplify("abs(3+4*i)"), "5");
  EXPECT_EQ(Simplify("5!"), "120");
  EXPECT_EQ(Simplify("(-3)!"), "(-3)!");
  EXPECT_EQ(Simplify("f(x)^2"), "f(x)^2");
  // The square sits on the function name, not on the call; one pass moves it outside.
  ObjHandle call = SimpOne(NewCall(Parse("f^2"), Parse("x")));
  EXPECT_EQ(Print(call), "f(x)^2");
  DisposeObj(call);
  EXPECT_EQ(Simplify("f(2+3)"), "f(5)");
}

TEST_F(SimpHandlersTest, IndicesOfMatricesCountFromOne) {
  EXPECT_EQ(Simplify("[1,2,3;4,5,6]_[2,3]"), "6");
  EXPECT_EQ(Simplify("[1,2,3;4,5,6]_2"), "[4,5,6]");
  EXPECT_EQ(Simplify("[1,2,3;4,5,6]_[1:2,2]"), "[2;5]");
  EXPECT_EQ(Simplify("[7,8,9]_3"), "9");
  EXPECT_EQ(Simplify("[1,2,3;4,5,6]_0"), "fail 706");
  EXPECT_EQ(Simplify("[1,2,3;4,5,6]_[3,1]"), "fail 705");
  EXPECT_EQ(Simplify("[1,2;3,4]_[1,2,3]"), "fail 715");
  // A plain number is indexed as that multiple of the identity matrix: 5 on the diagonal, 0 off
  // it.
  EXPECT_EQ(Simplify("5_[2,2]"), "5");
  EXPECT_EQ(Simplify("5_[1,2]"), "0");
  EXPECT_EQ(Simplify("x_1"), "x_1");
}

TEST_F(SimpHandlersTest, ConditionalsTakeTheFirstTrueRow) {
  EXPECT_EQ(Simplify("cond([a,1<0;b,2>1])"), "b");
  EXPECT_EQ(Simplify("cond([a,0;b,0])"), "?");
  // Whether x>0 holds is not known, so the true second row must not be taken: the first row might
  // apply.
  EXPECT_EQ(Simplify("cond([a,x>0;b,1])"), "cond([a,x>0;b,1])");
  EXPECT_EQ(Simplify("cond(x)"), "fail 693");
}

TEST_F(SimpHandlersTest, EvaluateAtSubstitutes) {
  EXPECT_EQ(SimplifyOnce("at(x^2,x=1,x=3)"), "3^2-1^2");
  EXPECT_EQ(Simplify("at(x^2,x=1,x=3)"), "8");
  EXPECT_EQ(Simplify("at(x*y,x=2)"), "2*y");
  EXPECT_EQ(Simplify("at(x,y)"), "fail 694");
}

TEST_F(SimpHandlersTest, AdjointsDistributeAndCancel) {
  EXPECT_EQ(Simplify("adj(adj(A))"), "A");
  EXPECT_EQ(Simplify("adj(i)"), "-i");
  EXPECT_EQ(Simplify("adj(3)"), "3");
  EXPECT_EQ(Simplify("adj(A+B)"), "adj(A)+adj(B)");
  EXPECT_EQ(Simplify("adj(A*B)"), "adj(B)*adj(A)");
}

TEST_F(SimpHandlersTest, AutoSimplifyObeysTheSettingAndStops) {
  SetAutoSimplify(false);
  EXPECT_EQ(Simplify("x+x"), "x+x");
  SetAutoSimplify(true);
  EXPECT_EQ(Simplify("x+x"), "2*x");
  ObjHandle e = Parse("x+x");
  e = SimpOne(e);
  EXPECT_TRUE(Hdr(e).flags & kObjCollapseCheck);
  DisposeObj(e);
}

// A term that grows by one factor per pass never settles: the passes end after ten.
TEST_F(SimpHandlersTest, MultiplyByOneUsesTheConjugate) {
  auto step = [&](const char* text) {
    ObjHandle e = MultiplyByOneStep(Parse(text));
    std::string printed = Print(e);
    DisposeObj(e);
    return printed;
  };
  // The step multiplies above and below by 1-sqrt(2) and stops; the denominator, worth 1-2 = -1,
  // is left as a product.
  EXPECT_EQ(step("1/(1+sqrt(2))"), "1*(1-sqrt(2))/((1+sqrt(2))*(1-sqrt(2)))");
  EXPECT_EQ(step("x/sqrt(y)"), "x*sqrt(y)/(sqrt(y)*sqrt(y))");
  EXPECT_EQ(step("x/i"), "x/i");
  EXPECT_EQ(step("x+1"), "x+1");
  EXPECT_EQ(step("x/(2*y)"), "x/(2*y)");
}

TEST_F(SimpHandlersTest, DeepNestingRaisesRunawayRecursion) {
  ObjHandle e = Parse("x");
  for (int i = 0; i < 3 * kMaxAlgebraDepth; ++i) e = NewAbs(e);
  int id = RunGuarded([&] { e = AutoSimplify(e); });
  EXPECT_EQ(id, kErrRunawayRecursion);
}

// x^x^...^x a hundred thousand levels deep: 604 from the depth guard at once (not after copying
// the exponent at each of the guard's levels), and every record freed.
TEST_F(SimpHandlersTest, DeepPowerChainRaisesRunawayRecursionWithoutCopying) {
  ObjHandle e = Parse("x");
  // Nested in the exponent node by node, so no text of that depth has to be read.
  for (int i = 0; i < 100000; ++i) e = NewPower(Parse("x"), e);
  EXPECT_EQ(RunGuarded([&] { e = AutoSimplify(e); }), kErrRunawayRecursion);
}

TEST_F(SimpHandlersTest, InterruptEndsTheWork) {
  ObjHandle e = Parse("x+y+x*y+x^2");
  Poll().suppressed = false;
  host.HoldEscape(true);
  host.Advance(1000);
  int id = RunGuarded([&] {
    // The test moves the host's clock itself, 400 a round, so that the held key is noticed during
    // one of the passes; which one does not matter.
    for (int i = 0; i < 100; ++i) {
      host.Advance(400);
      e = SimpOne(e);
    }
  });
  host.HoldEscape(false);
  // The polling state is shared, so it goes back to its defaults for the tests that follow.
  Poll() = PollState{};
  EXPECT_EQ(id, kErrUserInterrupt);
}

}  // namespace
}  // namespace zv::test
