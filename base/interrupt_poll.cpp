#include "base/interrupt_poll.h"

#include "base/engine_stack.h"
#include "base/errors.h"
#include "base/host.h"
#include "base/work_budget.h"

namespace zv {

PollState& Poll() {
  static PollState state;
  return state;
}

void EndBusyStretch() { Poll().count = 0; }

namespace {

void PollCharging(bool charge) {
  PollState& poll = Poll();
  const bool heldOff = poll.currentDialog != 0 || poll.suppressed;
  if (charge) ChargeWorkBudget(heldOff);
  if (heldOff) return;
  CheckEngineStack();
  if (poll.failAfterPolls != 0 && --poll.failAfterPolls == 0) Fail(kErrUserInterrupt);
  Host& host = CurrentHost();
  uint32_t old = poll.count++;
  if (old == 0) {
    poll.startTicks = host.Ticks();
    poll.escapeReported = false;
    poll.keyWhilePolling = false;
    return;
  }
  // Unsigned difference, so a tick count that wraps still measures the stretch.
  if (host.Ticks() - poll.startTicks <= kPollInterval) return;
  host.BeginBusyCursor();
  uint32_t now = poll.count;
  if (poll.escapeReported) {
    if (now % 32 == 31) host.PeekAnyMessage();
    return;
  }
  switch (now % 16) {
    case 1: {
      KeyMessage key{};
      if (!host.PeekKeyMessage(key)) return;
      if (key.message != WM_KEYDOWN && key.message != WM_SYSKEYDOWN) return;
      if (key.virtualKey == VK_ESCAPE) {
        poll.escapeReported = true;
        Fail(kErrUserInterrupt);
      }
      poll.keyWhilePolling = true;
      return;
    }
    case 2:
      if (poll.serveWindows) host.ServeWindows();
      return;
    default:
      // Escape already down as of the last message handled was pressed before this work began.
      // Only the down bit counts: the toggle bit is set after every other press of the key, and
      // with it Escape would be found only on the calls that peek at the queue, where a key
      // queued before it (the release of the keys that started the work) hides it.
      if (host.KeyState(VK_ESCAPE) < 0) return;
      if (host.AsyncKeyState(VK_ESCAPE) & 0x8000) {
        poll.escapeReported = true;
        Fail(kErrUserInterrupt);
      }
  }
}

}  // namespace

void PollInterrupt() { PollCharging(true); }

void PollRecordStep() { PollCharging(++Poll().recordSteps % kRecordStepsPerCharge == 0); }

UserInput PendingUserInput() {
  Host& host = CurrentHost();
  if (!host.HasActivePane()) return UserInput::kNone;
  PollState& poll = Poll();
  const NewPress press = host.NewKeyOrButtonPress();
  if (press == NewPress::kEscape) return UserInput::kEscape;
  const bool noted = poll.keyWhilePolling;
  poll.keyWhilePolling = false;
  return noted || press == NewPress::kPress ? UserInput::kInput : UserInput::kNone;
}

bool UserInputPending() { return PendingUserInput() != UserInput::kNone; }

void RaiseEscapeInterrupt() {
  CurrentHost().ForgetEscape();
  Poll().escapeReported = true;
  Fail(kErrUserInterrupt);
}

}  // namespace zv
