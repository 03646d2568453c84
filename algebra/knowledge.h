// What the current theory knows about a declared name: a numeric binding, a definition, a
// declared order, bounds. The knowledge tables are built by the encoding of a notebook; until a
// theory has one, every name is unknown: no value, no definition, no order, no sign.
#pragma once

#include "core/objects.h"

namespace zv {

struct NameFacts {
  bool hasNumericValue = false;  // bound to a number for an evaluation
  bool stepIsZero = false;       // its increment is declared to be 0
  ObjHandle definition = kNoObj; // the right side of its definition (not owned)
  int order = 0;                 // declared order: powers at or above it vanish; 0 when none
  bool nonNegative = false;      // declared, or bounded, to be a real >= 0
};

// The facts of a name ('v' or '_') in the current theory.
NameFacts FactsOfName(ObjHandle name);

}  // namespace zv
