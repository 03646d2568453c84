// A scope owner of one detached record: freed quietly when the scope ends unless released, so a
// failure part-way through an operation leaks nothing.
#pragma once

#include "core/dup_dispose.h"
#include "core/objects.h"

namespace zv {

class Owned {
 public:
  explicit Owned(ObjHandle obj = kNoObj) : obj_(obj) {}
  ~Owned() { DisposeObj(obj_); }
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
