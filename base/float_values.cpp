#include "base/float_values.h"

#include <cfenv>
#include <cmath>

namespace zv {

void InitFloatConstants() {
  // Linux starts with every exception masked; make sure nothing traps.
  std::feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
}

void NextDoubleUp(double& x) {
  x = IsNotFinite(x) ? SmallestNormal : std::nextafter(x, PlusInfinity);
}

void NextDoubleDown(double& x) {
  x = IsNotFinite(x) ? SmallestNormal : std::nextafter(x, MinusInfinity);
}

}  // namespace zv
