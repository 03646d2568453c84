#include "core/quiet_dispose.h"

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/dup_dispose.h"

namespace zv {

namespace {

// Polling is off for its lifetime.
class QuietPolls {
 public:
  QuietPolls() : saved_(Poll().suppressed) { Poll().suppressed = true; }
  ~QuietPolls() { Poll().suppressed = saved_; }
  QuietPolls(const QuietPolls&) = delete;
  QuietPolls& operator=(const QuietPolls&) = delete;

 private:
  bool saved_;
};

}  // namespace

void DisposeObjQuietly(ObjHandle obj) noexcept {
  QuietPolls quiet;
  DisposeObj(obj);
}

ObjHandle UnwrapQuietly(ObjHandle node) {
  QuietPolls quiet;
  return UnwrapTrivial(node);
}

}  // namespace zv
