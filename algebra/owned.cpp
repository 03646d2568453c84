/*
 * Frees and unwraps records with interrupt polling switched off for the length of each call. The
 * earlier value of the flag is put back afterwards, so a nested call leaves an outer suppression
 * in force.
 */
#include "algebra/owned.h"

#include "base/interrupt_poll.h"
#include "core/child_ops.h"

namespace zv {

namespace {

// Polling is off for its lifetime.
class QuietScope {
 public:
  QuietScope() : saved_(Poll().suppressed) { Poll().suppressed = true; }
  ~QuietScope() { Poll().suppressed = saved_; }
  QuietScope(const QuietScope&) = delete;
  QuietScope& operator=(const QuietScope&) = delete;

 private:
  bool saved_;
};

}  // namespace

void DisposeQuietly(ObjHandle obj) {
  if (!obj) return;
  QuietScope quiet;
  DisposeObj(obj);
}

ObjHandle UnwrapQuietly(ObjHandle node) {
  QuietScope quiet;
  return UnwrapTrivial(node);
}

}  // namespace zv
