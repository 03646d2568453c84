/*
 * Turns one mesh cell into level lines by folding away a missing corner, listing the level
 * crossings of the four edges in boundary order and matching them in pairs; nothing is kept
 * between cells.
 */
#include "graphs/contour_tracing.h"

#include <algorithm>
#include <cstdlib>

namespace zv {
namespace {

int32_t Interpolate(int32_t from, int32_t to, int64_t along, int64_t whole) {
  return static_cast<int32_t>((to * along + from * (whole - along)) / whole);
}

}  // namespace

void ContourEdgeCrossings(const ContourCorner& pa, const ContourCorner& pb,
                          std::vector<ContourCrossing>& out) {
  const int a = pa.code, b = pb.code;
  if (a == kMissingLevel || b == kMissingLevel || (a >> 8) == (b >> 8)) return;
  const int n = std::abs((b >> 8) - (a >> 8));
  const int d = b > a ? 1 : -1;
  // Going down starts at a's own level, going up at the next one above: 0x1080 to 0x1240 gives
  // 0x1100 and 0x1200, and the reverse edge gives the same two in the opposite order.
  const int first = d < 0 ? (a & 0xFF00) : ((a + 256) & 0xFF00);
  const int64_t whole = b - a;
  for (int i = 0; i < n && static_cast<int>(out.size()) < kMaxCellCrossings; ++i) {
    const int e = first + i * d * 256;
    const int64_t along = e - a;
    out.push_back({e >> 8, Interpolate(pa.x, pb.x, along, whole), Interpolate(pa.y, pb.y, along, whole)});
  }
}

void TraceContourCell(ContourCorner p00, ContourCorner p01, ContourCorner p11, ContourCorner p10,
                      std::vector<ContourSegment>& segments) {
  if (p00.code == kMissingLevel) {
    p00 = p01;
  } else if (p01.code == kMissingLevel) {
    p01 = p00;
  } else if (p11.code == kMissingLevel) {
    p11 = p10;
  } else if (p10.code == kMissingLevel) {
    p10 = p11;
  }
  if (!p00.onScreen || !p01.onScreen || !p11.onScreen || !p10.onScreen) return;
  std::vector<ContourCrossing> c;
  ContourEdgeCrossings(p00, p01, c);
  ContourEdgeCrossings(p01, p11, c);
  ContourEdgeCrossings(p11, p10, c);
  ContourEdgeCrossings(p10, p00, c);
  const int count = static_cast<int>(c.size());
  int moves = 0;
  for (int pos = 0; pos < count / 2; ++pos) {
    const int last = count - 1 - pos;
    // Levels 5 6 6 5 nest and pair at once; 5 5 6 6 do not, so the span is rotated left by one
    // until its ends agree. The limit on moves is shared by the whole cell.
    while (c[static_cast<size_t>(last)].level != c[static_cast<size_t>(pos)].level) {
      if (++moves > count / 2) return;
      std::rotate(c.begin() + pos, c.begin() + pos + 1, c.begin() + last + 1);
    }
    segments.push_back({c[static_cast<size_t>(pos)].level, c[static_cast<size_t>(pos)], c[static_cast<size_t>(last)]});
  }
}

}  // namespace zv
