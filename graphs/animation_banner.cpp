/*
 * Paints a notice of two text lines beside a small picture into the bottom-left corner of the
 * current graph's box. Both texts are measured first, because the wider line and the summed height
 * fix the banner's size; only then is the area erased and the picture and the runs placed. Picture
 * coordinates are sixteenths of a square, so the drawing scales with the icon size from the graph
 * metrics.
 */
#include "graphs/animation_banner.h"

#include <algorithm>
#include <string>

#include "base/app_strings.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "ports/colours.h"
#include "ports/port.h"
#include "ports/zone_utils.h"
#include "view/layout/layout_context.h"
#include "view/layout/math_style.h"

namespace zv {
namespace {

// Zone from fractions (in 16ths) of the square's side.
Zone Part(const Zone& square, int left, int top, int right, int bottom) {
  const int32_t side = square.right - square.left;
  // The right and bottom edges stay at least one unit past the left and top, so a tiny square
  // loses no part: with side 5 the fractions 1 and 3 both give 0, and the edge becomes 1.
  return Zone{square.left + side * left / 16, square.top + side * top / 16,
              square.left + std::max(side * right / 16, side * left / 16 + 1),
              square.top + std::max(side * bottom / 16, side * top / 16 + 1), 0, 0};
}

// The film strip: a black square with four sprocket holes along its top and its bottom and a
// light frame between them.
void DrawFilmPicture(oGr& port, const Zone& square) {
  port.paintZone(square, kBlackColour);
  for (int hole = 0; hole < 4; ++hole) {
    const int left = 4 * hole + 1;
    port.paintZone(Part(square, left, 1, left + 2, 3), kWhiteColour);
    port.paintZone(Part(square, left, 13, left + 2, 15), kWhiteColour);
  }
  port.paintZone(Part(square, 2, 5, 14, 11), kWhiteColour);
}

}  // namespace

void DrawAnimationBanner(oGr& port, int firstLine, int secondLine) {
  const Zone& box = CurrentGraphCoords().box;
  const GraphMetrics m = CurrentGraphMetrics();
  const std::string lines[] = {LoadAppString(firstLine), LoadAppString(secondLine)};
  Zone runs[2]{};
  int32_t textWidth = 0, textHeight = 0;
  for (int i = 0; i < 2; ++i) {
    SizeTextBox(kNormalLevel, kTextFontSet, lines[i].c_str(), runs[i]);
    textWidth = std::max(textWidth, runs[i].right - runs[i].left);
    textHeight += runs[i].bottom - runs[i].top;
  }
  const int32_t pad = 2 * m.gap + m.rule;
  const int32_t inner = std::max(m.icon, textHeight);
  // One pad stands left of the picture, one between picture and text and one on the right, hence 3
  // * pad.
  const Zone banner{box.left + m.rule, box.bottom - m.rule - inner - 2 * pad,
                    box.left + m.rule + 3 * pad + m.icon + textWidth, box.bottom - m.rule, 0, 0};
  port.clipToZone(&box);
  port.eraseZone(banner);
  const int32_t pictureTop = banner.top + pad + (inner - m.icon) / 2;
  DrawFilmPicture(port, Zone{banner.left + pad, pictureTop, banner.left + pad + m.icon,
                             pictureTop + m.icon, 0, 0});
  int32_t y = banner.top + pad + (inner - textHeight) / 2;
  for (int i = 0; i < 2; ++i) {
    Zone& run = runs[i];
    OffsetZone(run, banner.left + 2 * pad + m.icon - run.left, y - run.top);
    DrawRun(kNormalLevel, kTextFontSet, lines[i].c_str(), run);
    // OffsetZone has moved the run by now, so its bottom is where the next line starts.
    y = run.bottom;
  }
  port.clipToZone(nullptr);
}

}  // namespace zv
