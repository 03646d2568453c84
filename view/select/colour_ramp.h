// The colour ramp of plots and the number of decimals a value needs beside others.
#pragma once

#include "ports/colours.h"

namespace zv {

// The colour of value v on a ramp of scale a: with a positive scale from green through yellow
// (at 0) to red, with blue mixed in beyond the scale; the soft variant starts from olive
// instead of yellow. A scale of 0 or a value that is not a number gives black; every channel
// is clamped to 0..255 before it becomes a byte.
RGBColour RampColour(double a, double v, bool soft);

// The decimal places needed to show x beside numbers of the size of u and w: about
// (1 - log2 r) * log10 2 with r = x / (|u| + |w|), at least 1 and at most the display digits of
// reals.
int RelativeSizeClass(double x, double u, double w);

}  // namespace zv
