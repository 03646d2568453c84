/*
 * Runs deep copies and child replacement under a guard that suppresses interrupt polling.
 */
#include "algebra/quiet_ops.h"

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/dup_dispose.h"

namespace zv {
namespace {

// Polling is off for its lifetime.
struct NoPolls {
  PollState& poll = Poll();
  // Remembered so that an inner guard ending does not switch polling on under an outer one.
  bool suppressed = poll.suppressed;
  NoPolls() { poll.suppressed = true; }
  ~NoPolls() { poll.suppressed = suppressed; }
};

}  // namespace

ObjHandle QuietCopy(ObjHandle obj) {
  NoPolls quiet;
  return DupObj(obj);
}

void SetChildQuietly(ObjHandle obj, int i, ObjHandle child) {
  NoPolls quiet;
  SetChild(obj, i, child);
}

}  // namespace zv
