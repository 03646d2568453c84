// Failures part-way: the user's interrupt injected at every poll an operation reaches, one run
// each. Every run ends in the interrupt or the result and leaves the record pool as it found
// it.
#include <functional>
#include <string>

#include "algebra/factor_commands.h"
#include "algebra/factor_numbers.h"
#include "algebra/partial_fractions.h"
#include "algebra/poly_divide.h"
#include "algebra/uncalculate.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "tests/algebra/poly_test_support.h"
#include "tests/support/poll_schedule.h"

namespace zv::test {
namespace {

// A host whose Escape key goes down at its n-th look at the clock, the clock moving on at
// every look so that each poll looks at the key.
class EscapeAtHost : public ScriptedHost {
 public:
  explicit EscapeAtHost(uint32_t n) : n_(n) {}
  uint32_t Ticks() override {
    if (++looks_ == n_) HoldEscape(true);
    return looks_ * 400;
  }

 private:
  uint32_t n_;
  uint32_t looks_ = 0;
};

class PolyFaultTest : public PolyTest {
 protected:
  // Runs op with the interrupt at the looks PollSchedule gives until it finishes; returns the
  // runs.
  // Every interrupted run leaves the pool as it found it (the copy an alert keeps of its
  // expression, one at a time, aside).
  int InterruptEverywhere(const std::function<void()>& op) {
    int runs = 0;
    PollSchedule schedule;
    for (uint32_t n = schedule.First(); n < 100000; n = schedule.Next(n)) {
      ClearAlertObj();
      uint32_t live = GetObjPoolStats().liveHandles;
      int id;
      {
        EscapeAtHost escape(n);
        Poll().suppressed = false;
        id = RunGuarded(op);
        Poll() = PollState{};
      }
      ClearAlertObj();
      ++runs;
      if (id == 0) break;
      EXPECT_EQ(id, kErrUserInterrupt);
      ClearFailing();
      EXPECT_EQ(GetObjPoolStats().liveHandles, live)
          << "records left by a run stopped at look " << n;
      if (GetObjPoolStats().liveHandles != live) break;
    }
    return runs;
  }
};

TEST_F(PolyFaultTest, FactoringStopsCleanlyAnywhere) {
  for (const char* text : {"x^2-1", "x^3-2*x+1", "360*x^2-360"}) {
    ObjHandle e = Parse(text);
    int runs = InterruptEverywhere([&] { DisposeObj(FactorStep(DupObj(e))); });
    EXPECT_GT(runs, 1) << text;
    DisposeObj(e);
  }
}

TEST_F(PolyFaultTest, FactorVariantsStopCleanlyAnywhere) {
  struct Case {
    ObjHandle (*step)(ObjHandle);
    const char* text;
  } cases[] = {
      {FactorStep, "2*x^3+4*x^2+2*x+a*x"},     {FactorNiceStep, "x^3-2*x^2-x+2"},
      {FactorRootBaseStep, "x^2-2"},           {FactorOverRealsStep, "x^3-3*x+1"},
      {FactorStep, "(x^2-1)*(x^2-4)+y*(x-1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ObjHandle e = Parse(c.text);
    int runs = InterruptEverywhere([&] { DisposeObj(c.step(DupObj(e))); });
    EXPECT_GT(runs, 1) << c.text;
    DisposeObj(e);
  }
}

TEST_F(PolyFaultTest, PartialFractionsStopCleanlyAnywhere) {
  struct Case {
    const char* num;
    const char* den;
  } cases[] = {{"x+3", "(x-1)*(x+2)*x"},
               {"x^2+1", "(x-1)^2*(x+3)"},
               {"1", "(x^2+1)*(x-2)"},
               {"x", "(x-1)*(x+2)*(x+3)*(x-4)"}};
  for (const Case& c : cases) {
    ObjHandle num = Parse(c.num), den = Parse(c.den);
    InterruptEverywhere([&] { DisposeObj(PartialFracs(num, den)); });
    DisposeObj(num);
    DisposeObj(den);
  }
}

TEST_F(PolyFaultTest, DivisionAndGcdStopCleanlyAnywhere) {
  UseVar("x");
  ObjHandle a = CoeffList(Parse("x^4-1")), b = CoeffList(Parse("x^3+2*x^2-x-2"));
  InterruptEverywhere([&] { DisposeObj(PolyGcd(a, b)); });
  InterruptEverywhere([&] {
    OwnedObj num(DupObj(a));
    ObjHandle den = DupObj(b);
    ObjHandle quotient = kNoObj, remainder = kNoObj;
    PolyDivide(num.release(), den, quotient, remainder);
    OwnedObj q(quotient), r(remainder);
  });
  DisposeObj(a);
  DisposeObj(b);
}

TEST_F(PolyFaultTest, NumbersListsAndUnCalculateLeaveNothingBehind) {
  SetAutoSimplify(true);  // coefficient sums are left to the caller to simplify
  UseVar("x");
  ObjHandle a = CoeffList(Parse("x^3-2*x+1")), b = CoeffList(Parse("x^2+x+5"));
  ObjHandle reals = Parse("0.75*x+1.4142135623730951+sqrt(0.5)");
  // Each copy owned before the next is made, so only the operation's own records count.
  InterruptEverywhere([&] {
    OwnedObj left(DupObj(a));
    ObjHandle right = DupObj(b);
    DisposeObjQuietly(PolyMul(left.release(), right));
  });
  InterruptEverywhere([&] {
    OwnedObj left(DupObj(a));
    ObjHandle right = DupObj(b);
    DisposeObjQuietly(PolyAdd(left.release(), right));
  });
  InterruptEverywhere([&] { DisposeObjQuietly(FactorStep(NewInt(360))); });
  InterruptEverywhere([&] { DisposeObjQuietly(FactorReal(NewReal(1009.0 * 1013.0))); });
  InterruptEverywhere([&] { DisposeObjQuietly(UnCalculateStep(DupObj(reals))); });
  for (ObjHandle h : {a, b, reals}) DisposeObj(h);
}

}  // namespace
}  // namespace zv::test
