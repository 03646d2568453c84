// A scope owner of one detached record: freed quietly when the scope ends unless released, so a
// failure part-way through an operation leaks nothing.
#pragma once

#include "core/dup_dispose.h"
#include "core/objects.h"

namespace zv {

// Frees obj (null: nothing) without polling for an interrupt, so that freeing never raises:
// safe in destructors, while a failure unwinds, and between taking a record out of an owner and
// freeing it.
void DisposeQuietly(ObjHandle obj);
// UnwrapTrivial without polling: it never raises, so a node handed to it is never lost.
ObjHandle UnwrapQuietly(ObjHandle node);

class Owned {
 public:
  explicit Owned(ObjHandle obj = kNoObj) : obj_(obj) {}
  ~Owned() { DisposeQuietly(obj_); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  ObjHandle get() const { return obj_; }
  // Gives the record up to the caller.
  ObjHandle release() {
    ObjHandle obj = obj_;
    obj_ = kNoObj;
    return obj;
  }
  // Takes over a new record (the one held before is the caller's, already consumed).
  void reset(ObjHandle obj) { obj_ = obj; }

 private:
  ObjHandle obj_;
};

}  // namespace zv
