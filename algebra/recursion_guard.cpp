#include "algebra/recursion_guard.h"

#include "base/errors.h"

namespace zv {

RecursionGuard::RecursionGuard() {
  if (depth_ >= kMaxAlgebraDepth) Fail(kErrRunawayRecursion);
  ++depth_;
}

}  // namespace zv
