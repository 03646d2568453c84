#include "algebra/poly_entry.h"

#include "algebra/simp.h"

namespace zv {

ObjHandle PartialFractionsOf(ObjHandle, ObjHandle) { return kNoObj; }

bool DividePolynomials(ObjHandle, ObjHandle, PolyQuotient& out) {
  out = {kNoObj, kNoObj};
  return false;
}

// Without coefficient lists the sum is only simplified: like terms combine, in the canonical
// order.
ObjHandle CollectLikePowers(ObjHandle sum) { return SimpObj(sum); }

}  // namespace zv
