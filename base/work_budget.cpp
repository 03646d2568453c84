#include "base/work_budget.h"

#include <chrono>

#include "base/errors.h"

namespace zv {

uint64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

WorkBudgetState& WorkBudgets() {
  static WorkBudgetState state;
  return state;
}

bool EndsComputation(int failure) {
  return failure == kErrUserInterrupt || failure == kErrWorkBudget;
}

namespace {

// Whether the running budget's time is up: its clock starts once the sure polls are spent and
// is read every kPollsPerClockReading polls after that.
bool TimeIsUp(WorkBudgetState& budget) {
  if (budget.millis == 0) return false;
  if (budget.sureLeft > 0) {
    if (--budget.sureLeft == 0) budget.deadline = budget.clock() + budget.millis;
    return false;
  }
  if (budget.left % kPollsPerClockReading != 0) return false;
  return budget.clock() >= budget.deadline;
}

}  // namespace

void ChargeWorkBudget(bool heldOff) {
  WorkBudgetState& budget = WorkBudgets();
  if (!budget.running) return;
  ++budget.charged;
  if (budget.left > 0) --budget.left;
  if (!budget.spent) {
    if (TimeIsUp(budget)) {
      budget.spent = true;
      ++budget.timeEndings;
    }
    if (budget.left == 0) budget.spent = true;
  }
  if (budget.spent && !heldOff) Fail(kErrWorkBudget);
}

BudgetOwner::BudgetOwner(const WorkLimit& limit) : owns_(!WorkBudgets().running) {
  if (!owns_) return;
  WorkBudgetState& budget = WorkBudgets();
  budget.running = true;
  budget.spent = false;
  budget.left = limit.polls;
  budget.millis = limit.millis;
  budget.sureLeft = limit.surePolls;
  budget.deadline = 0;
  if (budget.millis != 0 && budget.sureLeft == 0) budget.deadline = budget.clock() + budget.millis;
}

BudgetOwner::~BudgetOwner() {
  if (!owns_) return;
  WorkBudgetState& budget = WorkBudgets();
  budget.running = false;
  budget.spent = false;
  budget.left = 0;
  budget.sureLeft = 0;
  budget.deadline = 0;
  budget.millis = 0;
}

}  // namespace zv
