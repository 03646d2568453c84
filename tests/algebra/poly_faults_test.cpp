// Failures part-way: the user's interrupt injected at every poll an operation reaches, one run
// each; every run that fails must leave the record pool as it found it.
#include <functional>
#include <string>

#include "algebra/factor_commands.h"
#include "algebra/partial_fractions.h"
#include "algebra/uncalculate.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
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
  int InterruptEverywhere(const std::function<void()>& op) {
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
      EXPECT_EQ(GetObjPoolStats().liveHandles, live) << "records left by a run stopped at look " << n;
      if (GetObjPoolStats().liveHandles != live) break;
    }
    return runs;
  }
};

TEST_F(PolyFaultTest, FactoringLeavesNothingBehind) {
  for (const char* text : {"x^2-1", "x^5-7*x^4+19*x^3-25*x^2+16*x-4", "x^5-x-1", "360*x^2-360"}) {
    ObjHandle e = Parse(text);
    int runs = InterruptEverywhere([&] { DisposeObj(FactorStep(DupObj(e))); });
    EXPECT_GT(runs, 1) << text;
    DisposeObj(e);
  }
}

TEST_F(PolyFaultTest, PartialFractionsAndUnCalculateLeaveNothingBehind) {
  ObjHandle num = Parse("x+3"), den = Parse("(x-1)*(x+2)*x");
  InterruptEverywhere([&] { DisposeObj(PartialFracs(num, den)); });
  ObjHandle reals = Parse("0.75*x+1.4142135623730951");
  InterruptEverywhere([&] { DisposeObj(UnCalculateStep(DupObj(reals))); });
  for (ObjHandle h : {num, den, reals}) DisposeObj(h);
}

}  // namespace
}  // namespace zv::test
