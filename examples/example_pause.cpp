#include "examples/example_pause.h"

#include "base/host.h"
#include "base/interrupt_poll.h"

namespace zv {

void ExamplePause() {
  Host& host = CurrentHost();
  const uint32_t deadline = host.Ticks() / 1000 + 2;
  for (;;) {
    const UserInput input = PendingUserInput();
    // Escape ends the lesson here and now, whatever the lesson would do next.
    if (input == UserInput::kEscape) RaiseEscapeInterrupt();
    if (input != UserInput::kNone) return;
    if (host.Ticks() / 1000 > deadline) return;
    PollInterrupt();
  }
}

}  // namespace zv
