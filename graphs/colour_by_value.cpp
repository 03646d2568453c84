/*
 * Turns plot values into opaque colours. Levels and blend weights pass through ClampUnit before
 * they become integers, while hues are wrapped to one turn instead. Two of the colour models and
 * the complex mapping mix a hue with grey, white or black through BlendColours; the schemes
 * interpolate in a constant table.
 */
#include "graphs/colour_by_value.h"

#include <cmath>
#include <numbers>

#include "view/select/colour_ramp.h"

namespace zv {
namespace {

constexpr int kSchemeCount = 7;
constexpr uint8_t kSchemeStops[kSchemeCount][5][3] = {
    {{0, 0, 0}, {64, 64, 0}, {255, 0, 0}, {255, 255, 0}, {255, 255, 255}},
    {{0, 0, 0}, {0, 0, 255}, {128, 0, 128}, {255, 0, 0}, {255, 255, 255}},
    {{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 0}, {255, 255, 255}},
    {{0, 0, 0}, {0, 192, 0}, {240, 240, 0}, {255, 16, 16}, {255, 255, 255}},
    {{0, 0, 0}, {192, 0, 96}, {255, 0, 0}, {255, 128, 0}, {255, 255, 255}},
    {{0, 0, 0}, {128, 64, 0}, {96, 96, 96}, {48, 0, 208}, {255, 255, 255}},
    {{64, 0, 128}, {0, 0, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}},
};

// The factor 255.99 gives 1 the byte 255 and cannot reach 256, which would wrap to 0; 0.5 gives
// 127.
uint8_t UnitByte(double x) { return static_cast<uint8_t>(ClampUnit(x) * 255.99); }

RGBColour Grey(double level) {
  const uint8_t v = UnitByte(level);
  return RGBColour{v, v, v, 255};
}

}  // namespace

double ClampUnit(double x) {
  // The negated test also catches NaN, which x <= 0 would let through to the integer casts of the
  // callers.
  if (!(x > 0)) return 0;
  return x > 1 ? 1 : x;
}

RGBColour BlendColours(double t, const RGBColour& c1, const RGBColour& c2) {
  const int k = static_cast<int>(ClampUnit(t) * 255.99);
  auto mix = [k](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * (255 - k) + k * b) / 255); };
  return RGBColour{mix(c1.red, c2.red), mix(c1.green, c2.green), mix(c1.blue, c2.blue), 255};
}

RGBColour SchemeColour(double t, int scheme) {
  const auto& stops = kSchemeStops[scheme < 0 || scheme >= kSchemeCount ? 0 : scheme];
  // The top two bits of c pick the segment between two stops, the low eight the place in it. For t
  // = 0.5, c is 511, so the segment is 1 and e = 255 + 1 = 256, which gives exactly stop 2.
  const int c = static_cast<int>(ClampUnit(t) * 1023.99);
  const int at = c >> 8;
  const uint8_t* a = stops[at];
  const uint8_t* b = stops[at < 4 ? at + 1 : 4];
  const int e = (c & 255) + ((c & 128) != 0 ? 1 : 0);
  auto mix = [e](uint8_t from, uint8_t to) { return static_cast<uint8_t>((e * to + from * (256 - e)) >> 8); };
  return RGBColour{mix(a[0], b[0]), mix(a[1], b[1]), mix(a[2], b[2]), 255};
}

RGBColour HueToRgb(double h) {
  constexpr double kTurn = 2 * std::numbers::pi;
  h = std::fmod(h, kTurn);
  if (h < 0) h += kTurn;
  if (!std::isfinite(h)) h = 0;
  // Adding a turn to a tiny negative h can round to a full turn; the cap keeps the sector at 5 or
  // below.
  const double s = std::min(h / (std::numbers::pi / 3), 5.999999);
  const int sector = static_cast<int>(std::floor(s));
  const auto f = static_cast<uint8_t>((s - sector) * 255.99);
  const auto g = static_cast<uint8_t>(255 - f);
  switch (sector) {
    case 0: return {255, f, 0, 255};
    case 1: return {g, 255, 0, 255};
    case 2: return {0, 255, f, 255};
    case 3: return {0, g, 255, 255};
    case 4: return {f, 0, 255, 255};
    default: return {255, 0, g, 255};
  }
}

RGBColour ComplexColour(double re, double im) {
  constexpr RGBColour kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};
  // On the imaginary axis the ramp's limits: magenta-red above, green-cyan below.
  RGBColour hue = RampColour(re, im, false);
  if (re == 0) hue = im > 0 ? RGBColour{255, 0, 127, 255} : RGBColour{0, 255, 127, 255};
  const double m = std::hypot(re, im);
  // The reciprocal brings large moduli back into 0...1: at 4 the hue has about a quarter of the
  // weight and white the rest.
  return m >= 1 ? BlendColours(1 / m, kWhite, hue) : BlendColours(m, kBlack, hue);
}

RGBColour DirectColour(int model, double a, double b, double c) {
  switch (model) {
    case 2: return {UnitByte(1 - a), UnitByte(1 - b), UnitByte(1 - c), 255};
    case 3: {
      // The weight of the hue peaks at b = 0.5 and falls to 0 at b = 0 and b = 1, leaving black
      // and white there.
      const double t = b < 0.5 ? 2 * c * b : 2 * c * (1 - b);
      return BlendColours(t, Grey(b), HueToRgb(a));
    }
    case 4: return BlendColours(c * b, Grey(c), HueToRgb(a));
    case 5:
      return {UnitByte(a + 0.95 * b + 0.62 * c), UnitByte(a - 0.28 * b - 0.64 * c),
              UnitByte(a - 1.1 * b + 1.72 * c), 255};
    default: return {UnitByte(a), UnitByte(b), UnitByte(c), 255};
  }
}

}  // namespace zv
