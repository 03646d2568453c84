// Tables as functions: a table headed y(x) defines y, and looking y up at an argument
// interpolates between the sampled points (a Catmull-Rom cubic where both outer neighbours
// exist, a parabola where one does, a line between two points). Arguments outside the sampled
// domain give the undefined value.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kErrTabulateNeedsArgument = 769;

// Pushes the table's value at the argument's value. A null argument stands for the variable of
// the table's header y(x) (769 when the header has not that form); a value that is not a scalar
// raises 707 showing the argument's parent.
void TableLookup(ObjHandle argument, ObjHandle table);

// The value at x of n evenly spaced points (start, increment) of width 1 (real) or 2 (complex,
// interleaved): real and imaginary part. NaN outside the domain; an increment of 0 or a
// non-finite position never reaches an integer conversion. x within 1e-10 of a step past the
// last point gives the last point's value.
struct TableValue {
  double re, im;
};
TableValue InterpolateTable(const double* cells, int32_t n, int width, double start,
                            double increment, double x);

}  // namespace zv
