// Vector-field plots ('F') in a 2D graph: an arrow at every base point of the plot's ranges (on
// multiples of a step the plot's density chooses) along its direction expression. All directions
// are scaled by one factor taken from the spread of their components' magnitudes, so typical
// arrows have a similar length whatever the units; the size choice scales them on screen.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

class oGr;

// A halved integer, rounded away from zero for positive values (3 gives 2, -3 gives -1).
constexpr int32_t HalfRound(int32_t a) { return a >= 0 ? (a + 1) / 2 : a / 2; }
// A direction component over the common scale as a byte: 0 for no value, else 1...255 for
// -1...1 (clamped).
uint8_t QuantiseComponent(double v);

// Keeps the five largest binary exponents of the components' magnitudes with their counts, and
// gives the scale: skipping the k largest, 2 to the mean of the next k.
class MagnitudeHistogram {
 public:
  void Record(double x);
  double Scale(int pointCount) const;

 private:
  struct Entry {
    int exponent = 0, count = 0;
  };
  Entry entries_[5];
  int size_ = 0;
};

// The 2D pass entry of a vector-field plot.
void DrawVectorFieldPlot(oGr& port, ObjHandle plot);

}  // namespace zv
