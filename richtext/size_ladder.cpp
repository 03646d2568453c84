#include "richtext/size_ladder.h"

#include <algorithm>
#include <utility>

#include "richtext/style_table.h"

namespace zv {
namespace {

// The ladder, and the fixed sizes S1, S2 and S3 above the natural size S0 it is built from.
struct LadderState {
  std::vector<int32_t> sizes;
  int32_t fixed[3] = {14, 18, 20};
};

LadderState& Ladder() {
  static LadderState state;
  return state;
}

// A size above the ladder's top as a ladder size v and the factor c with v * c about the size
// (halving v until it is on the ladder's scale).
std::pair<int32_t, int32_t> IntoLadder(int32_t n);

}  // namespace

void BuildFontSizeLadder() {
  const LadderState& ladder = Ladder();
  const int32_t s0 = std::max<int32_t>(1, StyleRecord(kNaturalStyle).size);
  const int32_t base[4] = {s0, ladder.fixed[0], ladder.fixed[1], ladder.fixed[2]};
  // How far below S0 the ladder reaches, walking S0, S3, S2, S1, S0, ... down.
  int32_t a = 6;
  int i = 0;
  while (a < base[((i % 4) + 4) % 4]) {
    if (((i % 4) + 4) % 4 == 0) a *= 2;
    --i;
  }
  const int m = -i;
  std::vector<int32_t> p(static_cast<size_t>(5 + m));
  p[static_cast<size_t>(m + 4)] = 2 * s0;
  p[static_cast<size_t>(m + 3)] = base[3];
  p[static_cast<size_t>(m + 2)] = base[2];
  p[static_cast<size_t>(m + 1)] = base[1];
  int j = m;
  for (; j >= 0; --j) {
    const auto at = static_cast<size_t>(j);
    p[at] = p[at + 4] / 2;
    if (p[at] >= p[at + 1]) p[at] = p[at + 1] - 1;
    if (p[at] <= 6) {
      p[at] = 6;
      break;
    }
  }
  if (j > 0) p.erase(p.begin(), p.begin() + j);
  Ladder().sizes = std::move(p);
}

namespace {

std::pair<int32_t, int32_t> IntoLadder(int32_t n) {
  const int32_t top = SizeLadder().back();
  int32_t c = 1;
  int32_t v = n;
  while (v > top) {
    v /= 2;
    c *= 2;
  }
  return {v, c};
}

}  // namespace

const std::vector<int32_t>& SizeLadder() {
  if (Ladder().sizes.empty()) BuildFontSizeLadder();
  return Ladder().sizes;
}

int32_t FontSizeUp(int32_t n) {
  if (n >= kLargestFontSize) return kLargestFontSize;
  const std::vector<int32_t>& p = SizeLadder();
  const auto [v, c] = IntoLadder(n);
  for (int32_t size : p)
    if (size > v) {
      const int32_t r = c * size;
      return r > 0 && r < kLargestFontSize ? r : kLargestFontSize;
    }
  return std::min(kLargestFontSize, 2 * c * p[p.size() - 4]);
}

int32_t FontSizeDown(int32_t n) {
  const std::vector<int32_t>& p = SizeLadder();
  const auto [v, c] = IntoLadder(n);
  for (auto it = p.rbegin(); it != p.rend(); ++it)
    if (*it < v) return std::max(6, c * *it);
  return n > 6 ? n - 1 : 6;
}

void RescaleFixedLadderSizes(int32_t oldSize, int32_t newSize) {
  const int32_t old = std::max<int32_t>(1, oldSize);
  for (int32_t& s : Ladder().fixed) s = (newSize * s * 2 / old + 1) / 2;
  BuildFontSizeLadder();
}

}  // namespace zv
