/*
 * Copies an expression with interrupt polling suppressed, then puts the earlier setting back, so
 * that calls can nest.
 */
#include "algebra/quiet_copy.h"

#include "base/interrupt_poll.h"
#include "core/dup_dispose.h"

namespace zv {

ObjHandle QuietCopy(ObjHandle obj) {
  struct Hold {
    PollState& poll = Poll();
    bool suppressed = poll.suppressed;
    Hold() { poll.suppressed = true; }
    ~Hold() { poll.suppressed = suppressed; }
  } hold;
  return DupObj(obj);
}

}  // namespace zv
