// The interrupt poll: every long loop calls PollInterrupt, which, once a busy stretch has lasted
// 350 ms, shows the wait cursor and looks now and then for Escape, raising 594 once per stretch;
// during an open it also lets the windows answer meanwhile.
// Each poll also charges the running work budget (base/work_budget.h; the poll of a record
// copied or freed charges an eighth of a poll) and, unless held off, raises 604 when the
// engine's stack is nearly used up (base/engine_stack.h).
#pragma once

#include <cstdint>

namespace zv {

constexpr uint32_t kPollInterval = 350;

// Poll state; single instances.
struct PollState {
  bool suppressed = true;       // off from load to the end of start-up, and while an alert is up
  intptr_t currentDialog = 0;   // the dialog that is up; -1 while a message box is shown
  uint32_t count = 0;           // calls in this busy stretch; 0 = no stretch started
  uint32_t startTicks = 0;
  bool escapeReported = false;
  bool keyWhilePolling = false; // a key other than Escape was seen queued
  // Set while an open runs: between its looks for Escape the poll lets the host serve the
  // windows (Host::ServeWindows), so that a long open leaves them answering.
  bool serveWindows = false;
  // Fault injection for tests: when not 0, the poll this many polls from now raises 594 as a
  // held Escape would (counting only polls that are not held off).
  uint32_t failAfterPolls = 0;
  uint32_t recordSteps = 0;     // PollRecordStep's calls, for charging the work budget
};
PollState& Poll();

// May raise 594 "Canceled by User Interrupt", 604 and kErrWorkBudget.
void PollInterrupt();
// The poll of one record copied or freed: PollInterrupt, except that only every
// kRecordStepsPerCharge-th call charges the work budget, since a record costs far less than the
// step of a computation another poll stands for, and a budget in polls should mean about the
// same time whichever way the computation goes.
constexpr uint32_t kRecordStepsPerCharge = 8;
void PollRecordStep();
// Holds the poll off for its lifetime: what runs under it always finishes.
class QuietPolls {
 public:
  QuietPolls() : saved_(Poll().suppressed) { Poll().suppressed = true; }
  ~QuietPolls() { Poll().suppressed = saved_; }
  QuietPolls(const QuietPolls&) = delete;
  QuietPolls& operator=(const QuietPolls&) = delete;

 private:
  bool saved_;
};
// Ends the busy stretch (the idle pass and menu opening call it).
void EndBusyStretch();
// What the user pressed since the last look: a key or mouse-button press posted to the queue
// since then (it stays queued for its own handling), or a key press the poll noted; Escape told
// apart. Nothing while no pane is active.
enum class UserInput { kNone, kInput, kEscape };
UserInput PendingUserInput();
// Whether PendingUserInput finds anything.
bool UserInputPending();
// Escape found pending: its key has done its job (its queued messages go) and the user's
// interrupt is raised (594), as the poll raises it.
[[noreturn]] void RaiseEscapeInterrupt();

}  // namespace zv
