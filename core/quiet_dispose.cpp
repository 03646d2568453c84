#include "core/quiet_dispose.h"

#include "core/dup_dispose.h"
#include "shell/interrupt_poll.h"

namespace zv {

void DisposeObjQuietly(ObjHandle obj) noexcept {
  PollState& poll = Poll();
  bool suppressed = poll.suppressed;
  poll.suppressed = true;
  DisposeObj(obj);
  poll.suppressed = suppressed;
}

}  // namespace zv
