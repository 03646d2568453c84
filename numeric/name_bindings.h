// Numeric bindings of names: while a range, sum, evaluate-at, integral or graph evaluates with a
// name standing for a number, the number is kept in the name's knowledge entry and takes
// precedence over every definition of the name.
#pragma once

#include "core/objects.h"

namespace zv {

// Binds the real x to the variable `name` (659 when it is not one).
void SetNameReal(ObjHandle name, double x);
// Pops the top value into the binding: its type and its first element (a matrix binds its
// first element).
void SetNameFromStack(ObjHandle name);
// Removes the binding; never raises (nothing happens for a name without an entry).
void ClearNameValue(ObjHandle name);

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
