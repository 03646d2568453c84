// A budget of work for one computation that may run away (an integral the methods keep
// rewriting): counted in polls, so that it ends the same way on every machine and in every
// build, and bounded in wall time as well, so that a slow machine or a route whose polls cost
// more does not keep the person waiting past a few seconds. The outermost WorkBudget owns the
// budget; the polls under it charge it, and once it is spent every poll that is not held off
// raises kErrWorkBudget, so a handler on the way that swallows the failure meets it again at its
// next poll. The owner catches it (RunWithinBudget) and gives its input back as it was.
//
// The clock only ends work past a sure share of the polls: whatever finishes within that share
// finishes on every machine, however loaded, so that an answer never depends on the machine's
// speed unless the computation is already a long one that the poll count might end too.
#pragma once

#include <cstdint>

namespace zv {

// Raised by a poll once the running budget is spent; RunWithinBudget catches it.
constexpr int kErrWorkBudget = 912;

// A monotonic clock in milliseconds, which may wrap.
using BudgetClock = uint32_t (*)();
// The host's tick count (base/host.h), the budget's clock unless a test puts its own: the
// program's steady clock, and in tests the scripted host's, which moves only when told to, so
// that an answer there never depends on how loaded the machine is.
uint32_t HostTicks();

// How much work a budget allows: at most `polls` polls; and, when millis is not 0, no more than
// millis milliseconds of its clock from its start, except that its first surePolls polls are
// always allowed.
struct WorkLimit {
  uint64_t polls = 0;
  uint64_t surePolls = 0;
  uint32_t millis = 0;
};

// The polls an integral may take: a second or two of integration on any of its paths (the polls
// are spread so that one costs about the same time on each), far beyond what any integral that
// answers needs; and three seconds of wall time, of which the first eighth of its polls is
// never cut short.
constexpr uint64_t kIntegralBudgetPolls = 1500000;
constexpr WorkLimit kIntegralWorkLimit{kIntegralBudgetPolls, kIntegralBudgetPolls / 8, 3000};

// The clock is read at every this many polls once the sure polls are spent.
constexpr uint64_t kPollsPerClockReading = 16;

// The running budget; single instance.
struct WorkBudgetState {
  uint64_t left = 0;       // polls left in the running budget
  uint64_t sureLeft = 0;   // polls left before the clock may end the running budget
  uint32_t started = 0;    // the clock's reading when the running budget began
  uint32_t millis = 0;     // the running budget's time; 0: no time bound
  BudgetClock clock = HostTicks;  // read at polls; tests may put their own
  bool sharingTime = false;  // a SharedBudgetTime lives
  bool sharedStarted = false;  // and a budget under it has begun, at sharedStart
  uint32_t sharedStart = 0;
  bool running = false;    // a budget is running
  bool spent = false;      // the running budget ran out
  uint32_t endings = 0;    // computations ended by a spent budget since the program started
  uint32_t timeEndings = 0;  // of those, the ones its clock ended
  uint64_t charged = 0;    // polls charged to budgets since the program started
};
WorkBudgetState& WorkBudgets();

// Whether a failure ends the whole computation, so that code that tries another way when a step
// fails passes it on instead: the user's interrupt and a spent budget.
bool EndsComputation(int failure);

// Charges one poll to the running budget; raises kErrWorkBudget when it is spent and the poll
// may raise (held off means it may not: the poll is counted, and the next one raises).
void ChargeWorkBudget(bool heldOff);

// Runs body under a budget of `limit` when none is running, and returns true when it finished;
// false when the budget ran out (the failure is cleared). Under a running budget the body runs
// on it, and a spent budget goes on to that budget's owner.
template <class Body>
bool RunWithinBudget(const WorkLimit& limit, Body&& body);
// The same with a bound in polls only.
template <class Body>
bool RunWithinBudget(uint64_t polls, Body&& body) {
  return RunWithinBudget(WorkLimit{polls}, static_cast<Body&&>(body));
}

// While one lives, the budgets run one after another share one time, counted from the start of
// the first: the integrations of one command (Expand's of an integral and the simplifying after
// it) end within the time of one, not of each. Each budget keeps its sure polls. Only the
// outermost one acts.
class SharedBudgetTime {
 public:
  SharedBudgetTime();
  ~SharedBudgetTime();
  SharedBudgetTime(const SharedBudgetTime&) = delete;
  SharedBudgetTime& operator=(const SharedBudgetTime&) = delete;

 private:
  bool owns_;
};

// The owner's side of a budget, for RunWithinBudget.
class BudgetOwner {
 public:
  explicit BudgetOwner(const WorkLimit& limit);
  ~BudgetOwner();
  bool owns() const { return owns_; }
  BudgetOwner(const BudgetOwner&) = delete;
  BudgetOwner& operator=(const BudgetOwner&) = delete;

 private:
  bool owns_;
};

}  // namespace zv

#include "base/errors.h"

namespace zv {

template <class Body>
bool RunWithinBudget(const WorkLimit& limit, Body&& body) {
  BudgetOwner owner(limit);
  if (!owner.owns()) {
    body();
    return true;
  }
  int failure = RunGuarded(body);
  if (failure == 0) return true;
  if (failure != kErrWorkBudget) Fail(failure);
  ClearFailing();
  ++WorkBudgets().endings;
  return false;
}

}  // namespace zv
