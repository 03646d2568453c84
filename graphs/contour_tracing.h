// Tracing level lines through one cell of a contour mesh. Every mesh point carries a 16-bit level
// code: (level index + 16) x 256 + the fraction of a step above that level, or kMissingLevel. A
// cell is traced on its own: the crossings of the levels along its four edges are interpolated
// between the corners' pixels and paired up by level, so no contour topology is ever kept.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

constexpr uint16_t kMissingLevel = 0xFFFF;
constexpr int kMaxCellCrossings = 99;

struct ContourCorner {
  uint16_t code = kMissingLevel;
  bool onScreen = false;  // the point projects to a pixel
  int32_t x = 0, y = 0;   // port pixels
};

// Where a level crosses a cell's edge: the level (code >> 8) and the interpolated pixel.
struct ContourCrossing {
  int level = 0;
  int32_t x = 0, y = 0;
};

// One line a cell draws: the level and its two ends.
struct ContourSegment {
  int level = 0;
  ContourCrossing from, to;
};

// The crossings of the levels between codes a and b along the edge from pa to pb, appended to
// `out` (up to kMaxCellCrossings in all); none when an end is missing or both lie between the
// same two levels.
void ContourEdgeCrossings(const ContourCorner& pa, const ContourCorner& pb,
                          std::vector<ContourCrossing>& out);

// Traces a cell from its corners in boundary order (row i column j, row i column j+1, row i+1
// column j+1, row i+1 column j): one missing corner folds the cell into the triangle of the other
// three; a corner then off the screen leaves the cell out; the crossings are paired by level, the pairs appended to `segments`. A cell whose
// crossings cannot be paired keeps the pairs found before it gave up.
void TraceContourCell(ContourCorner p00, ContourCorner p01, ContourCorner p11, ContourCorner p10,
                      std::vector<ContourSegment>& segments);

}  // namespace zv
