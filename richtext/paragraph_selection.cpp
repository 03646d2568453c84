// Pointing into a paragraph: which children a press covers, line by line, a press on the ruler
// band, and the highlight of a range, which over several lines is notched at both ends.
#include <algorithm>

#include "base/errors.h"
#include "richtext/layout.h"
#include "richtext/paragraph.h"
#include "richtext/paragraph_ruler.h"

namespace zv {

using richtext::Layout;

namespace {

constexpr int32_t kSmallestCaret = 6;

// The last line whose entry passes the test (the first line when none does).
template <typename Test>
size_t LastLineWhere(const eParagraph& paragraph, Test passes) {
  size_t line = 0;
  const size_t count = paragraph.lines.size() - 1;
  while (line + 1 < count && passes(paragraph.lines[line + 1])) ++line;
  return line;
}

// The line of position i: the last whose first child is at most i.
size_t LineOfChild(const eParagraph& paragraph, int32_t i) {
  return LastLineWhere(paragraph, [i](const ParagraphLine& line) { return line.first <= i; });
}

// The line holding the height y from the paragraph's top; a height above the first line counts as
// the first line, one below the last as the last.
size_t LineAtHeight(const eParagraph& paragraph, int32_t y) {
  return LastLineWhere(paragraph, [y](const ParagraphLine& line) { return line.top <= y; });
}

// The position a point (relative to the paragraph) falls on: from the first child of its line, past
// every child of the line whose weighted middle lies left of it (`weight` 3 weighs the right edge,
// 1 the left). Below the last line and right of the last child's left edge: the end.
int32_t PositionAt(const eParagraph& paragraph, ZonePoint point, int weight) {
  const size_t line = LineAtHeight(paragraph, point.y);
  const int32_t first = std::min(paragraph.lines[line].first, paragraph.childCount);
  const int32_t end = std::min(paragraph.lines[line + 1].first, paragraph.childCount);
  int32_t position = first;
  for (int32_t i = first; i < end; ++i) {
    const Zone& z = paragraph.child(i)->zone;
    if ((weight * z.right + (4 - weight) * z.left) / 4 < point.x) position = i + 1;
  }
  return position;
}

}  // namespace

bool eParagraph::inRulerBand(ZonePoint point) const {
  return Layout().showRulers && point.y < Layout().current.top + RulerMetricsOf(layoutScale).band;
}

void eParagraph::click(ZonePoint anchor, ZonePoint current, EditRange& out) {
  if (inRulerBand(anchor)) {
    out = EditRange{};
    if (!inheritedRuler) ParagraphRulerClick(*this, anchor);
    return;
  }
  hitLines(anchor, current, out);
}

void eParagraph::rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) {
  if (inRulerBand(anchor)) {
    out = EditRange{};
    return;
  }
  hitLines(anchor, current, out);
}

void eParagraph::hitLines(ZonePoint anchor, ZonePoint current, EditRange& out) {
  if (lines.empty()) AssertionFailure("dxsInfoNull");
  out = EditRange{this, 0, childCount, 0, 1};
  if (DoubleClickFlag() || childCount == 0) return;
  const Zone& z = Layout().current;
  ZonePoint a{anchor.x - z.left, anchor.y - z.top};
  ZonePoint b{current.x - z.left, current.y - z.top};
  if (b.x < a.x) std::swap(a, b);
  const int32_t start = PositionAt(*this, a, 3);
  const int32_t end = PositionAt(*this, b, 1);
  out.start = std::min(start, end);
  out.end = std::max(start, end);
}

void eParagraph::getHiliteArea(const EditRange& range, Zone& area) {
  if (lines.empty()) AssertionFailure("dxsInfoNull");
  const int32_t left = area.left;
  const int32_t top = area.top;
  if (childCount == 0) {
    area.left = area.right = left + (area.right - left) * horizontalAlign / 2;
    if (Layout().showRulers && !inheritedRuler) area.top += RulerMetricsOf(layoutScale).band;
    if (area.bottom - area.top < kSmallestCaret) {
      const int32_t middle = (area.top + area.bottom) / 2;
      area.top = middle - kSmallestCaret / 2;
      area.bottom = middle + kSmallestCaret / 2;
    }
    return;
  }
  const int32_t start = std::clamp(std::min(range.start, range.end), 0, childCount);
  const int32_t end = std::clamp(std::max(range.start, range.end), 0, childCount);
  auto x = [this](int32_t i) {
    return i < childCount ? child(i)->zone.left : child(childCount - 1)->zone.right;
  };
  const size_t first = LineOfChild(*this, start);
  const size_t last = LineOfChild(*this, end);
  auto lineTop = [this, top](size_t line) { return top + lines[line].top; };
  if (first == last) {
    area.left = left + x(start);
    area.right = left + x(end);
    area.top = lineTop(first);
    area.bottom = lineTop(first + 1);
    return;
  }
  richtext::HiliteNotches& notches = Layout().notches;
  notches.firstIndent = x(start);
  notches.firstHeight = lines[first + 1].top - lines[first].top;
  notches.lastCut = (area.right - left) - x(end);
  notches.lastHeight = lines[last + 1].top - lines[last].top;
  area.top = lineTop(first);
  area.bottom = lineTop(last + 1);
}

}  // namespace zv
