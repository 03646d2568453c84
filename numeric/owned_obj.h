// An expression owned by a local scope: freed when the scope ends, also when a failure unwinds
// through it, unless it was released to a new owner first. Freeing never polls, so it never
// raises.
#pragma once

#include "core/quiet_dispose.h"
#include "core/objects.h"

namespace zv {

class OwnedObj {
 public:
  explicit OwnedObj(ObjHandle obj = kNoObj) : obj_(obj) {}
  ~OwnedObj() { DisposeObjQuietly(obj_); }
  OwnedObj(const OwnedObj&) = delete;
  OwnedObj& operator=(const OwnedObj&) = delete;

  ObjHandle get() const { return obj_; }
  // Frees the held expression and holds obj.
  void reset(ObjHandle obj) {
    if (obj != obj_) DisposeObjQuietly(obj_);
    obj_ = obj;
  }
  ObjHandle release() {
    ObjHandle obj = obj_;
    obj_ = kNoObj;
    return obj;
  }

 private:
  ObjHandle obj_;
};

}  // namespace zv
