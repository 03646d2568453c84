#include "core/quiet_dispose.h"

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/dup_dispose.h"

namespace zv {

void DisposeObjQuietly(ObjHandle obj) noexcept {
  QuietPolls quiet;
  DisposeObj(obj);
}

ObjHandle UnwrapQuietly(ObjHandle node) {
  QuietPolls quiet;
  return UnwrapTrivial(node);
}

}  // namespace zv
