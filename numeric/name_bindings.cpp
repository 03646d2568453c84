/*
 * Keeps a name's number in its knowledge entry as type, raw bytes and a flag; clearing drops only
 * the flag, leaving the entry in place.
 */
#include "numeric/name_bindings.h"

#include <cstring>

#include "base/errors.h"
#include "core/current_document.h"
#include "numeric/knowledge.h"
#include "numeric/value_stack.h"

namespace zv {

void SetNameReal(ObjHandle name, double x) {
  KnowledgeEntry* entry = GVK(name);
  entry->bindType = kRealElement;
  std::memcpy(entry->value, &x, sizeof x);
  entry->flags |= kKnowValueBound;
}

// Read on every point a loop binds and evaluates: the current notebook is looked up once.
KnowledgeStamp KnowledgeStamp::Now() {
  const CurrentNotebookState& current = CurrentNotebook();
  return {KnowledgeGeneration(), current.theory, current.root};
}

void NameSlot::FindEntry() {
  // Null first: if GVK raises, the slot stays invalid.
  entry_ = nullptr;
  KnowledgeEntry* entry = GVK(name_);
  // Stamped after GVK, which may add the entry: an earlier stamp could already be out of date.
  stamp_ = KnowledgeStamp::Now();
  entry_ = entry;
}

void NameSlot::Clear() {
  if (Valid())
    entry_->flags &= static_cast<uint8_t>(~kKnowValueBound);
  else ClearNameValue(name_);
}

void SetNameFromStack(ObjHandle name) {
  KnowledgeEntry* entry = GVK(name);
  const uint8_t* top = StackEntryAt(0);
  char type = static_cast<char>(top[0]);
  size_t size = ElementSize(type);
  if (size == 0) AssertionFailure("SetNameFromStack");
  entry->bindType = type;
  // The element starts 4 bytes into the stack entry; it is copied out before PopBytes drops that
  // entry.
  std::memcpy(entry->value, top + 4, size);
  entry->flags |= kKnowValueBound;
  PopBytes();
}

void ClearNameValue(ObjHandle name) {
  if (KnowledgeEntry* entry = FindKnowledgeEntry(name))
    entry->flags &= static_cast<uint8_t>(~kKnowValueBound);
}

}  // namespace zv
