// A record tree owned by a local scope: freed quietly (without polling) when the scope ends,
// also when a failure unwinds through it, unless it was released to a new owner first.
#pragma once

#include "core/objects.h"
#include "core/quiet_dispose.h"

namespace zv {

class ScopedObj {
 public:
  explicit ScopedObj(ObjHandle obj = kNoObj) : obj_(obj) {}
  ~ScopedObj() { DisposeObjQuietly(obj_); }
  ScopedObj(const ScopedObj&) = delete;
  ScopedObj& operator=(const ScopedObj&) = delete;

  ObjHandle get() const { return obj_; }
  // Holds obj from now on; the tree held before is freed quietly.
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
