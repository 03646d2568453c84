/*
 * Refuses another nesting level at the depth or stack limit.
 */
#include "algebra/recursion_guard.h"

#include "base/engine_stack.h"
#include "base/errors.h"

namespace zv {

RecursionGuard::RecursionGuard() {
  // Tested before counting, because a constructor that raises gets no matching destructor call.
  if (depth_ >= kMaxAlgebraDepth || EngineStackLow()) Fail(kErrRunawayRecursion);
  ++depth_;
}

}  // namespace zv
