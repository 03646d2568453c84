// The chain of name definitions the dependency and linearity tests are following, so that a
// circular definition gives an answer instead of endless recursion.
#pragma once

#include "core/objects.h"

namespace zv {

// Joins the chain for its lifetime when the definition is not already being followed.
class FollowDefinition {
 public:
  explicit FollowDefinition(ObjHandle definition);
  ~FollowDefinition();
  FollowDefinition(const FollowDefinition&) = delete;
  FollowDefinition& operator=(const FollowDefinition&) = delete;
  // False when the definition is already on the chain (the caller must not follow it).
  bool entered() const { return entered_; }

 private:
  bool entered_;
};

}  // namespace zv
