#include "examples/example_pause.h"

#include "base/host.h"
#include "base/interrupt_poll.h"

namespace zv {

void ExamplePause() {
  Host& host = CurrentHost();
  const uint32_t deadline = host.Ticks() / 1000 + 2;
  for (;;) {
    if (UserInputPending()) return;
    if (host.Ticks() / 1000 > deadline) return;
    PollInterrupt();
  }
}

}  // namespace zv
