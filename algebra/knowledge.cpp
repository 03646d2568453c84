#include "algebra/knowledge.h"

namespace zv {

// No theory builds a knowledge table yet, so nothing is known of any name.
NameFacts FactsOfName(ObjHandle) { return {}; }

}  // namespace zv
