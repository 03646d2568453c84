/*
 * Maps plot values to ramp colours and works out how many decimals a value needs beside others.
 */
#include "view/select/colour_ramp.h"

#include <algorithm>
#include <cmath>

#include "core/number_text.h"

namespace zv {
namespace {

// A channel value as a byte: truncated toward zero after clamping; NaN gives 0.
uint8_t Channel(double x) {
  if (!(x > 0)) return 0;
  return static_cast<uint8_t>(std::min(x, 255.0));
}

RGBColour Rgb(double red, double green, double blue) {
  return {Channel(red), Channel(green), Channel(blue), 255};
}

}  // namespace

RGBColour RampColour(double a, double v, bool soft) {
  if (a == 0 || std::isnan(a) || std::isnan(v)) return kBlackColour;
  // At scale 3 the value 5 gives w = 3, which is already pure red; value 10 gives w = 6 and adds
  // 127.5 * (1 - 3/6), a blue of 63.
  const double w = 0.6 * v;
  const double t = w / a;
  if (w > 0) {
    if (w < a) return soft ? Rgb(51 * (t + 4), 204 * (1 - t), 0) : Rgb(255, 255 * (1 - t), 0);
    if (w < -a) return Rgb(-255 * t, 0, 255);
    return Rgb(255, 0, 127.5 * (1 - a / w));
  }
  if (-w < a) return soft ? Rgb(204 * (t + 1), 51 * (4 - t), 0) : Rgb(255 * (t + 1), 255, 0);
  if (-w < -a) return Rgb(0, 255 * t, 255);
  return Rgb(0, 255, w == 0 ? 0 : 127.5 * (1 + a / w));
}

int RelativeSizeClass(double x, double u, double w) {
  const double r = x / (std::fabs(u) + std::fabs(w));
  // A zero or non-finite r keeps e = 3, which ends as 1 decimal.
  int e = 3;
  if (r != 0 && std::isfinite(r)) std::frexp(r, &e);
  // 77/256 approximates log10 2: r = 0.01 has e = -6, and 7 * 77 >> 8 gives 2.
  const int decimals = ((1 - e) * 77) >> 8;
  return std::clamp(decimals, 1, std::max(1, DisplayDigits()));
}

}  // namespace zv
