// ObjList: a singly linked list of object handles (a document's recompute queue, taken last in,
// first out, and its graph redraw list; the pending graph work). It does not own the records.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/objects.h"

namespace zv {

class ObjList {
 public:
  ObjList() = default;
  ~ObjList() { Clear(); }
  ObjList(const ObjList&) = delete;
  ObjList& operator=(const ObjList&) = delete;

  bool IsEmpty() const { return head_ == nullptr; }
  // Constant time: the list keeps a count of each handle it holds.
  bool Contains(ObjHandle obj) const { return counts_.count(obj.value) != 0; }
  int Count() const;
  // The front handle, null when empty.
  ObjHandle Front() const { return head_ ? head_->obj : kNoObj; }
  // Adds obj at the front.
  void Push(ObjHandle obj);
  // Removes and returns the front handle, null when empty.
  ObjHandle Pop();
  // Removes every entry of obj; true when there was one.
  bool Remove(ObjHandle obj);
  void Clear();

 private:
  struct Node {
    ObjHandle obj;
    Node* next;
  };
  Node* head_ = nullptr;
  std::unordered_map<uint32_t, int> counts_;
};

}  // namespace zv
