// Nodes made over copies of records. Copying polls, so a copy (or a record taken over) is held
// while the next copy is made: a failure in between frees it instead of losing it.
#pragma once

#include "core/dup_dispose.h"
#include "core/objects.h"
#include "core/owned_obj.h"

namespace zv {

// make(copy of a, copy of b), e.g. NodeOfCopies(NewProduct, x, y).
template <class Make>
ObjHandle NodeOfCopies(Make make, ObjHandle a, ObjHandle b) {
  OwnedObj first(DupObj(a));
  ObjHandle second = DupObj(b);
  return make(first.release(), second);
}

// make(taken, copy of original), taken being a detached record this call takes over.
template <class Make>
ObjHandle NodeWithCopy(Make make, ObjHandle taken, ObjHandle original) {
  OwnedObj held(taken);
  ObjHandle copy = DupObj(original);
  return make(held.release(), copy);
}

}  // namespace zv
