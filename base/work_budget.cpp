/*
 * Charges polls to the one running budget and raises kErrWorkBudget once its polls or its time run
 * out. BudgetOwner fills the shared state at the start of a computation and resets it at the end;
 * SharedBudgetTime makes the budgets that start while it lives measure from the first one's start.
 */
#include "base/work_budget.h"

#include "base/errors.h"
#include "base/host.h"

namespace zv {

uint32_t HostTicks() { return CurrentHost().Ticks(); }

WorkBudgetState& WorkBudgets() {
  static WorkBudgetState state;
  return state;
}

bool EndsComputation(int failure) {
  return failure == kErrUserInterrupt || failure == kErrWorkBudget;
}

namespace {

// Whether the running budget's time is up: its clock is read every kPollsPerClockReading polls
// once the sure polls are spent.
bool TimeIsUp(WorkBudgetState& budget) {
  if (budget.millis == 0) return false;
  if (budget.sureLeft > 0) {
    --budget.sureLeft;
    return false;
  }
  // left has just been lowered by the caller, so the clock is read at 32 and 16 but not between.
  if (budget.left % kPollsPerClockReading != 0) return false;
  // Unsigned difference, so a clock that wraps still measures the time.
  return static_cast<uint32_t>(budget.clock() - budget.started) >= budget.millis;
}

}  // namespace

void ChargeWorkBudget(bool heldOff) {
  WorkBudgetState& budget = WorkBudgets();
  if (!budget.running) return;
  ++budget.charged;
  if (budget.left > 0) --budget.left;
  // Once spent, the clock is left alone, so timeEndings rises at most once per budget.
  if (!budget.spent) {
    if (TimeIsUp(budget)) {
      budget.spent = true;
      ++budget.timeEndings;
    }
    // With 3 polls allowed, the third brings left to 0 and already raises.
    if (budget.left == 0) budget.spent = true;
  }
  if (budget.spent && !heldOff) Fail(kErrWorkBudget);
}

SharedBudgetTime::SharedBudgetTime() : owns_(!WorkBudgets().sharingTime) {
  if (!owns_) return;
  WorkBudgets().sharingTime = true;
  WorkBudgets().sharedStarted = false;
}

SharedBudgetTime::~SharedBudgetTime() {
  if (!owns_) return;
  WorkBudgets().sharingTime = false;
  WorkBudgets().sharedStarted = false;
}

// Under a running budget nothing is set, so the inner limit has no effect.
BudgetOwner::BudgetOwner(const WorkLimit& limit) : owns_(!WorkBudgets().running) {
  if (!owns_) return;
  WorkBudgetState& budget = WorkBudgets();
  budget.running = true;
  budget.spent = false;
  budget.left = limit.polls;
  budget.sureLeft = limit.surePolls;
  budget.millis = limit.millis;
  budget.started = budget.millis != 0 ? budget.clock() : 0;
  if (budget.millis == 0 || !budget.sharingTime) return;
  // A 3000 ms budget begun 2000 ms after the first has 1000 ms left, though its sure polls are its
  // own.
  if (budget.sharedStarted) {
    budget.started = budget.sharedStart;
  } else {
    budget.sharedStarted = true;
    budget.sharedStart = budget.started;
  }
}

BudgetOwner::~BudgetOwner() {
  if (!owns_) return;
  WorkBudgetState& budget = WorkBudgets();
  budget.running = false;
  budget.spent = false;
  budget.left = 0;
  budget.sureLeft = 0;
  budget.millis = 0;
}

}  // namespace zv
