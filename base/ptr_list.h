// A doubly linked list of item pointers, for the program's short registries (windows, regions,
// offscreen ports, pictures). The list owns its nodes, not its items; an item may stand twice.
#pragma once

#include <cstdint>

namespace zv {

class PtrList {
 public:
  PtrList() = default;
  ~PtrList() { clear(); }
  PtrList(const PtrList&) = delete;
  PtrList& operator=(const PtrList&) = delete;

  // Appends item; returns 1, or 0 when no node could be had (the list is then unchanged).
  int append(void* item);
  // Starts a walk: the first item, null for an empty list.
  void* first();
  // The next item of the walk; null past the end (and for every later call).
  void* next();
  // Stops on the n-th node holding item (n = 0 counts as 1); true when found.
  bool find(const void* item, int n = 1);
  // Unlinks the n-th node holding item; 1 when done, 0 when not found. The item is not freed.
  int remove(const void* item, int n = 1);
  // Frees every node; items are not freed.
  void clear();
  // Frees every node after handing each non-null item to `destroy`. Each node is unlinked before
  // its item is destroyed, so an item whose destructor removes itself from the list is safe.
  template <class DeleteItem>
  void deleteAll(DeleteItem destroy) {
    while (first_ != nullptr) {
      void* item = first_->item;
      remove(item, 1);
      if (item != nullptr) destroy(item);
    }
    clear();
  }

  uint16_t count() const { return count_; }
  bool empty() const { return first_ == nullptr; }

 private:
  struct Node {
    void* item;
    Node* previous;
    Node* next;
  };
  Node* found_ = nullptr;
  Node* iter_ = nullptr;
  Node* last_ = nullptr;
  Node* first_ = nullptr;
  uint16_t count_ = 0;
};

// The registries of live objects; at shutdown regions, offscreen ports and pictures are deleted
// in that order.
PtrList& WindowList();
PtrList& RegionList();
PtrList& BitmapPortList();
PtrList& PictureList();

}  // namespace zv
