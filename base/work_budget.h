// A budget of work for one computation that may run away (an integral the methods keep
// rewriting): counted in polls, so that it ends the same way on every machine and in every
// build. The outermost WorkBudget owns the budget; the polls under it charge it, and once it is
// spent every poll that is not held off raises kErrWorkBudget, so a handler on the way that
// swallows the failure meets it again at its next poll. The owner catches it
// (RunWithinBudget) and gives its input back as it was.
#pragma once

#include <cstdint>

namespace zv {

// Raised by a poll once the running budget is spent; RunWithinBudget catches it.
constexpr int kErrWorkBudget = 912;

// The polls an integral may take: a second or two of integration on any of its paths (the polls
// are spread so that one costs about the same time on each), far beyond what any integral that
// answers needs.
constexpr uint64_t kIntegralBudgetPolls = 1500000;

// The running budget; single instance.
struct WorkBudgetState {
  uint64_t left = 0;       // polls left in the running budget
  bool running = false;    // a budget is running
  bool spent = false;      // the running budget ran out
  uint32_t endings = 0;    // computations ended by a spent budget since the program started
  uint64_t charged = 0;    // polls charged to budgets since the program started
};
WorkBudgetState& WorkBudgets();

// Whether a failure ends the whole computation, so that code that tries another way when a step
// fails passes it on instead: the user's interrupt and a spent budget.
bool EndsComputation(int failure);

// Charges one poll to the running budget; raises kErrWorkBudget when it is spent and the poll
// may raise (held off means it may not: the poll is counted, and the next one raises).
void ChargeWorkBudget(bool heldOff);

// Runs body under a budget of `polls` when none is running, and returns true when it finished;
// false when the budget ran out (the failure is cleared). Under a running budget the body runs
// on it, and a spent budget goes on to that budget's owner.
template <class Body>
bool RunWithinBudget(uint64_t polls, Body&& body);

// The owner's side of a budget, for RunWithinBudget.
class BudgetOwner {
 public:
  explicit BudgetOwner(uint64_t polls);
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
bool RunWithinBudget(uint64_t polls, Body&& body) {
  BudgetOwner owner(polls);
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
