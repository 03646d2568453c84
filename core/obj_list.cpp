/*
 * Keeps a linked list of handles beside a map of how often each one occurs. Both must change
 * together in Push, Pop and Remove, because Contains asks the map alone.
 */
#include "core/obj_list.h"

#include "base/errors.h"
#include "base/memory.h"

namespace zv {

int ObjList::Count() const {
  int count = 0;
  for (Node* node = head_; node; node = node->next) ++count;
  return count;
}

void ObjList::Push(ObjHandle obj) {
  Node* node = AllocClearAs<Node>();
  if (node == nullptr) AssertionFailure("ObjList");
  *node = {obj, head_};
  head_ = node;
  ++counts_[obj.value];
}

ObjHandle ObjList::Pop() {
  if (head_ == nullptr) return kNoObj;
  Node* node = head_;
  ObjHandle obj = node->obj;
  head_ = node->next;
  FreePtr(node);
  // The key must go at zero, since Contains tests for its presence, not its count. A handle pushed
  // twice stays contained after one Pop.
  if (--counts_[obj.value] == 0) counts_.erase(obj.value);
  return obj;
}

bool ObjList::Remove(ObjHandle obj) {
  if (!Contains(obj)) return false;
  counts_.erase(obj.value);
  bool found = false;
  // link addresses the pointer leading to the current node, so removing the head needs no special
  // case.
  for (Node** link = &head_; *link;) {
    if ((*link)->obj == obj) {
      Node* node = *link;
      *link = node->next;
      FreePtr(node);
      found = true;
    } else {
      link = &(*link)->next;
    }
  }
  return found;
}

void ObjList::Clear() {
  while (head_) Pop();
}

}  // namespace zv
