/*
 * Builds graph records complete with ranges, animation settings and a box, plus a view matrix in
 * 3D. The children start at FirstChildIndex in a fixed order: the axis ranges, then the
 * animation's specification, step and frame count. The two makers take over the range handles on
 * entry and hold them until the record receives them, and the default versions simply feed them
 * fresh ranges. Box sizes come from the layout metrics in force at the call.
 */
#include "graphs/graph_defaults.h"

#include <bit>
#include <cstdint>
#include <numbers>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "graphs/graph_metrics.h"

namespace zv {
namespace {

constexpr int kOutsideGraphResolution = 8;
// Ten frames of pi/5 add up to 2 pi, the whole default range, so this divisor and
// kDefaultFrameCount belong together.
constexpr int kAnimationStepDivisor = 5;

// The default view, as the bits of its 32-bit floats (row by row).
constexpr uint32_t kDefaultViewBits[3][3] = {
    {0x3F684536, 0x3ED7491A, 0x00000000},
    {0x3D2FA5AA, 0xBDBD807D, 0xBF7EAA0E},
    {0xBED6297A, 0x3F670EEB, 0xBDD0DB27},
};

// The right and bottom edges are measured from zero and not from the gap, so the box is one gap
// smaller than its units suggest. With a unit of 16 and a gap of 4, a 2D graph runs from 4 to 352
// across and from 4 to 160 down.
void SetBox(ObjHandle graph, int widthUnits, int heightUnits) {
  const GraphMetrics m = CurrentGraphMetrics();
  Zone& box = GraphOf(graph).box;
  box.left = box.top = m.gap;
  box.right = widthUnits * m.unit;
  box.bottom = heightUnits * m.unit;
}

// The animation children after the ranges: specification, step and frame count.
void SetAnimationChildren(ObjHandle graph, int first) {
  SetChild(graph, first, DefaultAnimationRange());
  SetChild(graph, first + 1, DefaultAnimationStep());
  SetChild(graph, first + 2, NewInt(kDefaultFrameCount));
}

}  // namespace

ObjHandle NewGraph2D(ObjHandle xRange, ObjHandle yRange) {
  // Owned before the record is allocated, so that a failure there still disposes of the ranges.
  OwnedObj x(xRange), y(yRange);
  OwnedObj graph(NewGraphRecord('G'));
  const int first = FirstChildIndex(graph.get());
  // The offset is the number of axes: 2 here and 3 in NewGraph3D, which leaves the slots before it
  // for the ranges.
  SetAnimationChildren(graph.get(), first + 2);
  SetBox(graph.get(), kGraph2DWidthUnits, kGraph2DHeightUnits);
  SetChild(graph.get(), first, x.release());
  SetChild(graph.get(), first + 1, y.release());
  return graph.release();
}

ObjHandle NewGraph3D(ObjHandle xRange, ObjHandle yRange, ObjHandle zRange) {
  OwnedObj x(xRange), y(yRange), z(zRange);
  OwnedObj graph(NewGraphRecord('Z'));
  const int first = FirstChildIndex(graph.get());
  SetAnimationChildren(graph.get(), first + 3);
  SetBox(graph.get(), kGraph3DSideUnits, kGraph3DSideUnits);
  DefaultViewMatrix(graph.get());
  SetChild(graph.get(), first, x.release());
  SetChild(graph.get(), first + 1, y.release());
  SetChild(graph.get(), first + 2, z.release());
  return graph.release();
}

ObjHandle NewDefaultGraph2D() {
  // Separate owners keep the first range from leaking if making the second fails.
  OwnedObj x(DefaultAxisRange()), y(DefaultAxisRange());
  return NewGraph2D(x.release(), y.release());
}

ObjHandle NewDefaultGraph3D() {
  OwnedObj x(DefaultAxisRange()), y(DefaultAxisRange()), z(DefaultAxisRange());
  return NewGraph3D(x.release(), y.release(), z.release());
}

void MakeBoxSquare(ObjHandle graph) { SetBox(graph, kGraph3DSideUnits, kGraph3DSideUnits); }

ObjHandle DefaultAxisRange() {
  OwnedObj low(NewInt(-3)), high(NewInt(3));
  ObjHandle range = BuiltFrom(NewRange, low, high).release();
  return range;
}

// The animation's default bounds and step are the numbers 2 pi and pi/5: a new notebook declares
// no name for pi, and naming it would ask the user to introduce one while a graph is made.
ObjHandle DefaultAnimationRange() {
  OwnedObj low(NewZero()), high(NewReal(2 * std::numbers::pi));
  OwnedObj range = BuiltFrom(NewRange, low, high);
  // The question mark stands in for the variable, so the default animation names none.
  OwnedObj variable(NewQuestion());
  ObjHandle equation = BuiltFrom(NewEquation, variable, range).release();
  return equation;
}

ObjHandle DefaultAnimationStep() { return NewReal(std::numbers::pi / kAnimationStepDivisor); }

void DefaultViewMatrix(ObjHandle graph) {
  GraphFields& g = GraphOf(graph);
  // Copying the bits gives exactly the stored floats, with no rounding from decimal text.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) g.view[row][column] = std::bit_cast<float>(kDefaultViewBits[row][column]);
}

int GetGraphResolution(ObjHandle obj) {
  // The search starts at obj itself, so a graph answers with its own resolution, and a null obj
  // skips the loop and gets the default.
  for (; obj; obj = ParentOf(obj))
    if (IsGraph(obj)) return GraphOf(obj).resolution;
  return kOutsideGraphResolution;
}

}  // namespace zv
