// Vector-field plots ('F'): an arrow at every base point of the plot's ranges (on
// multiples of a step the plot's density chooses) along its direction expression. All directions
// are scaled by one factor taken from the spread of their components' magnitudes, so typical
// arrows have a similar length whatever the units; the size choice scales them on screen. In a 3D
// graph the directions are 3-vectors and the renderer draws each arrow at its base's depth.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "graphs/graph_coords.h"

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

// One arrow: where it starts and its direction as components over the common scale (c only in a
// 3D graph), each quantised.
struct Arrow {
  FixedPoint base;
  uint8_t a = 0, b = 0, c = 0;
};
// The plot's arms (kTwoArms, kUnitArms bits), arrowhead and the shift its size and density give.
struct ArrowStyle {
  int arms = 0;
  bool head = false;
  int shift = 0;
};

// The arrows at the plot's base points, directions scaled by one common factor.
std::vector<Arrow> ComputeVectorField(ObjHandle plot);
ArrowStyle ArrowStyleOf(ObjHandle plot);
// One arrow in the plot's colour and style (3D: turned by the view, shrunk by the perspective).
void DrawVectorArrow(oGr& port, ObjHandle plot, const Arrow& arrow);
// The 2D pass entry of a vector-field plot.
void DrawVectorFieldPlot(oGr& port, ObjHandle plot);

}  // namespace zv
