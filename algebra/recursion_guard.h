// A bound on the nesting of the algebra's recursive operations, so that a deeply nested
// expression raises 604 "Runaway recursion" instead of overflowing the stack: the nesting is
// counted, and the stack left below the caller is measured (base/engine_stack.h).
#pragma once

namespace zv {

constexpr int kMaxAlgebraDepth = 1000;

class RecursionGuard {
 public:
  // Raises 604 when the nesting exceeds kMaxAlgebraDepth or the engine's stack is low.
  RecursionGuard();
  ~RecursionGuard() { --depth_; }
  // How many guards are held.
  static int Depth() { return depth_; }
  RecursionGuard(const RecursionGuard&) = delete;
  RecursionGuard& operator=(const RecursionGuard&) = delete;

 private:
  static inline int depth_ = 0;
};

}  // namespace zv
