// Writing new bounds into a graph's range children, as zooming, panning and cutting with the knife
// do: each bound is simplified and its numbers rounded to a 1-2-5 step below a thirtieth of the
// range's span, so the ranges read as the user would type them.
#pragma once

#include "core/objects.h"

namespace zv {

// Sets the range child's bounds to lo and hi (taken over), simplified and rounded; bounds that
// cannot be evaluated are stored simplified but unrounded.
void SetRangeChild(ObjHandle lo, ObjHandle hi, ObjHandle rangeChild);
// Sets the graph's x and y ranges from the first two rows of bounds and flags the notebook as
// changed. Every bound is taken over (a z row, if any, is freed unread).
void SetGraphRanges(ObjHandle graph, ObjHandle (&bounds)[3][2]);
// The same for a 3D graph's x, y and z ranges (only x and y for a 2D graph, which has no z).
void SetGraphRanges3D(ObjHandle graph, ObjHandle (&bounds)[3][2]);
// Widens low ... high to the nearest multiples outside it of the rounding step that the widened
// span has, so that the rounding of SetRangeChild keeps both ends and the range holds all it held.
void RoundRangeOutward(double& low, double& high);
// A number record of v: an integer when v is whole and fits one.
ObjHandle NumberRecord(double v);
// A copy of the bound expression plus a number.
ObjHandle BoundPlus(ObjHandle bound, double delta);
// Moves a 2D graph's x and y ranges by the amounts, under the graph's theory.
void ShiftGraphRanges(ObjHandle graph, double dx, double dy);

}  // namespace zv
