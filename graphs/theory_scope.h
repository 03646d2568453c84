// Makes a container the current theory for the length of a scope and puts the previous one back,
// also when a failure unwinds.
#pragma once

#include "core/current_objects.h"

namespace zv {

class CurrentTheoryScope {
 public:
  explicit CurrentTheoryScope(ObjHandle theory) : saved_(CurrentTheory()) { SetCurrentTheory(theory); }
  ~CurrentTheoryScope() { SetCurrentTheory(saved_); }
  CurrentTheoryScope(const CurrentTheoryScope&) = delete;
  CurrentTheoryScope& operator=(const CurrentTheoryScope&) = delete;

 private:
  ObjHandle saved_;
};

}  // namespace zv
