// What one simplification pass gives back: the handlers of sums and products and the pass itself
// share it.
#pragma once

#include "core/objects.h"

namespace zv {

// A pass's result, and whether the handler knows, without reading the result again, that one
// more pass gives it back unchanged (see SimpSumKnowingFinal and SimpProductKnowingFinal).
struct SimplifiedExpr {
  ObjHandle result;
  bool knownFinal = false;
};

}  // namespace zv
