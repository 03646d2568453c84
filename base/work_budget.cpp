#include "base/work_budget.h"

#include "base/errors.h"

namespace zv {

WorkBudgetState& WorkBudgets() {
  static WorkBudgetState state;
  return state;
}

bool EndsComputation(int failure) {
  return failure == kErrUserInterrupt || failure == kErrWorkBudget;
}

void ChargeWorkBudget(bool heldOff) {
  WorkBudgetState& budget = WorkBudgets();
  if (!budget.running) return;
  ++budget.charged;
  if (budget.left > 0) --budget.left;
  if (budget.left == 0) budget.spent = true;
  if (budget.spent && !heldOff) Fail(kErrWorkBudget);
}

BudgetOwner::BudgetOwner(uint64_t polls) : owns_(!WorkBudgets().running) {
  if (!owns_) return;
  WorkBudgetState& budget = WorkBudgets();
  budget.running = true;
  budget.spent = false;
  budget.left = polls;
}

BudgetOwner::~BudgetOwner() {
  if (!owns_) return;
  WorkBudgetState& budget = WorkBudgets();
  budget.running = false;
  budget.spent = false;
  budget.left = 0;
}

}  // namespace zv
