#include "core/quiet_dispose.h"

#include "base/interrupt_poll.h"
#include "core/dup_dispose.h"

namespace zv {

void DisposeObjQuietly(ObjHandle obj) noexcept {
  PollState& poll = Poll();
  bool suppressed = poll.suppressed;
  poll.suppressed = true;
  DisposeObj(obj);
  poll.suppressed = suppressed;
}

}  // namespace zv
