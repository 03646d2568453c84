// A record tree owned by a local scope: freed when the scope ends, also when a failure unwinds
// through it, unless it was released to a new owner first. Every free is quiet (no interrupt
// poll), so neither the destructor nor reset ever raises.
#pragma once

#include <utility>

#include "core/dup_dispose.h"
#include "core/objects.h"
#include "core/quiet_dispose.h"

namespace zv {

class OwnedObj {
 public:
  explicit OwnedObj(ObjHandle obj = kNoObj) : obj_(obj) {}
  // Most owners are released before they go: an empty one frees nothing and skips the call.
  ~OwnedObj() {
    if (obj_) DisposeObjQuietly(obj_);
  }
  OwnedObj(const OwnedObj&) = delete;
  OwnedObj& operator=(const OwnedObj&) = delete;
  OwnedObj(OwnedObj&& other) noexcept : obj_(other.release()) {}
  OwnedObj& operator=(OwnedObj&& other) noexcept {
    if (this != &other) {
      DisposeObjQuietly(obj_);
      obj_ = other.release();
    }
    return *this;
  }

  ObjHandle get() const { return obj_; }
  explicit operator bool() const { return static_cast<bool>(obj_); }
  // Holds obj from now on; the tree held before is freed quietly. A tree that was attached
  // elsewhere in the meantime must be release()d first.
  void reset(ObjHandle obj = kNoObj) {
    ObjHandle old = std::exchange(obj_, obj);
    if (old != obj) DisposeObjQuietly(old);
  }
  ObjHandle release() { return std::exchange(obj_, kNoObj); }

 private:
  ObjHandle obj_;
};

// The record make builds from the held parts; they pass to it only once it exists, so a failure
// while it is made leaves them with their owners, who free them.
template <class Make, class... Parts>
OwnedObj BuiltFrom(Make make, Parts&... parts) {
  OwnedObj built(make(parts.get()...));
  (parts.release(), ...);
  return built;
}

}  // namespace zv
