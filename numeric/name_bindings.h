// Numeric bindings of names: while a range, sum, evaluate-at, integral or graph evaluates with a
// name standing for a number, the number is kept in the name's knowledge entry and takes
// precedence over every definition of the name.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/objects.h"
#include "numeric/knowledge.h"
#include "numeric/value_stack.h"

namespace zv {

// Binds the real x to the variable `name` (659 when it is not one).
void SetNameReal(ObjHandle name, double x);
// Pops the top value into the binding: its type and its first element (a matrix binds its
// first element).
void SetNameFromStack(ObjHandle name);
// Removes the binding; never raises (nothing happens for a name without an entry).
void ClearNameValue(ObjHandle name);

// Where a knowledge entry found once stays valid: the same generation of the tables and the same
// current theory and root.
struct KnowledgeStamp {
  uint32_t generation = 0;
  ObjHandle theory, root;
  static KnowledgeStamp Now();
  bool operator==(const KnowledgeStamp&) const = default;
};

// The binding of one variable for a loop that binds it to point after point: SetReal and Clear
// do what SetNameReal and ClearNameValue do, finding the entry only again when the tables have
// changed.
class NameSlot {
 public:
  explicit NameSlot(ObjHandle name) : name_(name) {}
  // Inline: a loop binds its variable at each point.
  void SetReal(double x) {
    if (!Valid()) FindEntry();
    entry_->bindType = kRealElement;
    std::memcpy(entry_->value, &x, sizeof x);
    entry_->flags |= kKnowValueBound;
  }
  void Clear();
  // The entry the slot binds: null before its first binding or after the tables changed.
  const KnowledgeEntry* entry() const { return Valid() ? entry_ : nullptr; }

 private:
  bool Valid() const { return entry_ != nullptr && stamp_ == KnowledgeStamp::Now(); }
  // Finds the variable's entry (making it) in the tables as they are now.
  void FindEntry();

  ObjHandle name_;
  KnowledgeEntry* entry_ = nullptr;
  KnowledgeStamp stamp_;
};

// Binds a NameSlot's variable to x for the length of a scope, and clears it after, also when a
// failure unwinds.
class NameSlotBinding {
 public:
  NameSlotBinding(NameSlot& slot, double x) : slot_(slot) { slot.SetReal(x); }
  ~NameSlotBinding() { slot_.Clear(); }
  NameSlotBinding(const NameSlotBinding&) = delete;
  NameSlotBinding& operator=(const NameSlotBinding&) = delete;

 private:
  NameSlot& slot_;
};

// Clears the binding of a name when the scope ends, also when a failure unwinds through it.
class NameBindingScope {
 public:
  explicit NameBindingScope(ObjHandle name) : name_(name) {}
  ~NameBindingScope() { ClearNameValue(name_); }
  NameBindingScope(const NameBindingScope&) = delete;
  NameBindingScope& operator=(const NameBindingScope&) = delete;

 private:
  ObjHandle name_;
};

}  // namespace zv
