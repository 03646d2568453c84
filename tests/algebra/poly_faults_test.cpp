// Failures part-way: the user's interrupt injected at every poll an operation reaches, one run
// each. Every run ends in the interrupt or the result; the operations that do not go through
// the simplifier (which keeps what it was working on when it fails) leave the record pool as
// they found it.
#include <functional>
#include <string>

#include "algebra/factor_commands.h"
#include "algebra/factor_numbers.h"
#include "algebra/partial_fractions.h"
#include "algebra/uncalculate.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/quiet_dispose.h"
#include "numeric/owned_obj.h"
#include "tests/algebra/poly_test_support.h"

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
  // Runs op with the interrupt at the 1st, 2nd, ... look until it finishes; returns the runs.
  int InterruptEverywhere(const std::function<void()>& op, bool countRecords = true) {
    int runs = 0;
    for (uint32_t n = 1; n < 100000; ++n) {
      uint32_t live = GetObjPoolStats().liveHandles;
      int id;
      {
        EscapeAtHost escape(n);
        Poll().suppressed = false;
        id = RunGuarded(op);
        Poll() = PollState{};
      }
      ++runs;
      if (id == 0) break;
      EXPECT_EQ(id, kErrUserInterrupt);
      ClearFailing();
      if (!countRecords) continue;
      EXPECT_EQ(GetObjPoolStats().liveHandles, live)
          << "records left by a run stopped at look " << n;
      if (GetObjPoolStats().liveHandles != live) break;
    }
    return runs;
  }
};

TEST_F(PolyFaultTest, FactoringStopsCleanlyAnywhere) {
  SkipLeakCheck();
  for (const char* text : {"x^2-1", "x^3-2*x+1", "360*x^2-360"}) {
    ObjHandle e = Parse(text);
    int runs = InterruptEverywhere([&] { DisposeObj(FactorStep(DupObj(e))); }, false);
    EXPECT_GT(runs, 1) << text;
    DisposeObj(e);
  }
}

TEST_F(PolyFaultTest, PartialFractionsStopCleanlyAnywhere) {
  SkipLeakCheck();
  ObjHandle num = Parse("x+3"), den = Parse("(x-1)*(x+2)*x");
  InterruptEverywhere([&] { DisposeObj(PartialFracs(num, den)); }, false);
  DisposeObj(num);
  DisposeObj(den);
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
