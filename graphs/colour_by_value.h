// The colour of a density or surface point from the plot's "Colour Mapping": one solid colour, a
// blend between two colours, one of seven colour schemes, a complex value's phase and modulus, or
// three components in one of five colour models. Values outside 0...1 (and infinities) are clamped; a value that is not a number
// leaves the colour undefined.
#pragma once

#include <cstdint>

#include "ports/colours.h"

namespace zv {

// x clamped to 0...1: negative values and NaN give 0, values above 1 and infinities 1.
double ClampUnit(double x);
// The blend t of the way from c1 to c2 (t clamped).
RGBColour BlendColours(double t, const RGBColour& c1, const RGBColour& c2);
// The colour at t of a scheme (index 0-6: "Arizona" ... "Kansas").
RGBColour SchemeColour(double t, int scheme);
// The colour of hue h (radians, any value).
RGBColour HueToRgb(double h);
// Components a, b, c in a colour model (1 RGB, 2 CMY, 3 HLS, 4 HSV, 5 YIQ).
RGBColour DirectColour(int model, double a, double b, double c);
// The colour of a complex value: the plot ramp's hue of its phase, black at modulus 0, the pure
// hue at 1, fading to white for larger moduli.
RGBColour ComplexColour(double re, double im);

}  // namespace zv
