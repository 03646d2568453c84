/*
 * Links items in order of arrival and keeps the walk's and the search's positions in the list
 * itself, so a list carries one walk at a time. Removal goes through the search, which leaves the
 * matching node for it. The registries are function-local lists, each built at its first call.
 */
#include "base/ptr_list.h"

#include "base/memory.h"

namespace zv {

int PtrList::append(void* item) {
  Node* node = AllocClearAs<Node>();
  if (node == nullptr) return 0;
  // The node comes zero-filled, so its next is already null, as the last node's must be.
  node->item = item;
  node->previous = last_;
  if (last_ != nullptr)
    last_->next = node;
  else
    first_ = node;
  last_ = node;
  ++count_;
  return 1;
}

void* PtrList::first() {
  iter_ = first_;
  return iter_ ? iter_->item : nullptr;
}

void* PtrList::next() {
  // At the end iter_ stays on the last node.
  if (iter_ == nullptr || iter_->next == nullptr) return nullptr;
  iter_ = iter_->next;
  return iter_->item;
}

bool PtrList::find(const void* item, int n) {
  if (n < 1) n = 1;
  for (Node* node = first_; node != nullptr; node = node->next) {
    // n falls only on a match, so n = 2 passes over the first node holding item.
    if (node->item == item && --n == 0) {
      found_ = node;
      return true;
    }
  }
  return false;
}

int PtrList::remove(const void* item, int n) {
  if (!find(item, n)) return 0;
  Node* node = found_;
  if (node->previous != nullptr)
    node->previous->next = node->next;
  else
    first_ = node->next;
  if (node->next != nullptr)
    node->next->previous = node->previous;
  else
    last_ = node->previous;
  // A walk standing on the removed node goes on from its predecessor's place.
  if (iter_ == node) iter_ = node->previous ? node->previous : nullptr;
  found_ = nullptr;
  FreePtr(node);
  --count_;
  return 1;
}

void PtrList::clear() {
  for (Node* node = first_; node != nullptr;) {
    // Read before the node is freed, since its links go with it.
    Node* following = node->next;
    FreePtr(node);
    --count_;
    node = following;
  }
  first_ = last_ = iter_ = found_ = nullptr;
}

PtrList& WindowList() {
  static PtrList list;
  return list;
}
PtrList& RegionList() {
  static PtrList list;
  return list;
}
PtrList& BitmapPortList() {
  static PtrList list;
  return list;
}
PtrList& PictureList() {
  static PtrList list;
  return list;
}

}  // namespace zv
