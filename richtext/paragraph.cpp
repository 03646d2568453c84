#include "richtext/paragraph.h"

#include <algorithm>

#include "ports/port.h"
#include "ports/zone_utils.h"
#include "richtext/layout.h"

namespace zv {

using richtext::Layout;

namespace {

constexpr int kDefaultTabs = 6;

// The filling of one line.
struct LineFill {
  int32_t x = 0;         // advance so far
  int32_t trailing = 0;  // width of the spaces after the last item
  int32_t above = 0;
  int32_t below = 0;
  int32_t em = 6;
  eExpr* tab = nullptr;  // the current tab
  uint16_t tabKind = kTabLeft;
};

int32_t LineAlignOffset(const eExpr& item, VerticalAlign align) {
  switch (align) {
    case VerticalAlign::kTop: return 0;
    case VerticalAlign::kCentre: return item.height() / 2;
    case VerticalAlign::kBottom: return item.height();
    case VerticalAlign::kAxis: return item.zone.axis;
    case VerticalAlign::kBaseline: return item.zone.baseline;
  }
  return item.zone.axis;
}

// Where the item's text aligns with a decimal or relation stop: the x of the first of its
// characters found, or its width (and the stop stays in force) when it has none.
int32_t AlignPoint(const eExpr& item, uint16_t& kind) {
  static constexpr uint8_t kDecimal[] = {'.'};
  static constexpr uint8_t kRelations[] = {'=', '<', '>', 0xA3, 0xB3, 0xB9};
  const uint8_t* first = kind == kTabDecimal ? kDecimal : kRelations;
  const size_t count = kind == kTabDecimal ? std::size(kDecimal) : std::size(kRelations);
  for (size_t i = 0; i < count; ++i) {
    const int32_t x = item.whereChar(first[i]);
    if (x != kCharNotFound) {
      kind = kTabLeft;
      return x;
    }
  }
  return item.width();
}

void SetWidth(eExpr& item, int32_t width) { item.zone.right = item.zone.left + width; }

// What the lines of one layout share: the paragraph, its line width and the text scale.
struct LineContext {
  eParagraph& paragraph;
  int32_t width;
  int32_t scale;
};

// The first stop (in table order) whose position lies beyond x; none when that is an unused stop
// or there is none.
const TabStop* FindTabStop(const eParagraph& paragraph, int32_t x, int32_t scale) {
  for (const TabStop& stop : paragraph.tabs) {
    if (TabPosition(stop) == kUnusedTabPosition) return nullptr;
    if ((TabPosition(stop) * scale + 8) / 16 > x) return &stop;
  }
  return nullptr;
}

// Places child i on the line; false when it does not fit (never for a forced item). An item that
// does not count leaves the line's height alone.
bool PlaceLineItem(const LineContext& c, int32_t i, int32_t first, bool forced, bool counts,
                   LineFill& line) {
  eExpr& item = *c.paragraph.child(i);
  if (item.isTab()) {
    SetWidth(item, 0);
    const TabStop* stop = FindTabStop(c.paragraph, line.x, c.scale);
    int32_t advance = 0;
    if (stop != nullptr) {
      advance = (TabPosition(*stop) * c.scale + 8) / 16 - line.x;
      if (!forced && line.x + advance > c.width && i != first) return false;
    } else if (!forced) {
      return false;
    }
    SetWidth(item, advance);
    line.x += advance;
    line.tab = &item;
    line.tabKind = stop != nullptr ? TabKindOf(*stop) : static_cast<uint16_t>(kTabLeft);
  } else {
    const int32_t w = item.width();
    int32_t part = 0;
    switch (line.tabKind) {
      case kTabCentre:
        part = w / 2;
        break;
      case kTabRight:
        part = w;
        break;
      case kTabDecimal:
      case kTabRelation:
        part = AlignPoint(item, line.tabKind);
        break;
      default:
        break;
    }
    const int32_t rest = w - part;
    if (item.isSpace()) {
      line.trailing += rest;
    } else {
      line.x += rest + line.trailing;
      line.trailing = 0;
    }
    if (line.tab != nullptr && part > 0) {
      const int32_t left = line.tab->width() - part;
      if (left < 0) line.x -= left;
      SetWidth(*line.tab, std::max(0, left));
    }
    if (!forced && line.x > c.width && i != first) {
      line.x -= rest;
      return false;
    }
  }
  if (counts) {
    line.em = std::max(line.em, item.emSize);
    const int32_t o = LineAlignOffset(item, c.paragraph.verticalAlign);
    line.above = std::max(line.above, o);
    line.below = std::max(line.below, item.height() - o);
  }
  return true;
}

// A line lower than its em widened by the vertical alignment.
void WidenLine(VerticalAlign align, int32_t h, LineFill& line) {
  auto atLeast = [&line](int32_t above, int32_t below) {
    line.above = std::max(line.above, above);
    line.below = std::max(line.below, below);
  };
  switch (align) {
    case VerticalAlign::kTop:
      atLeast(h / 8, h);
      break;
    case VerticalAlign::kBottom:
      atLeast(h, h / 8);
      break;
    case VerticalAlign::kBaseline:
      atLeast(3 * h / 4, h / 4);
      break;
    default:
      atLeast(h / 2, h / 2);
      break;
  }
}

// Fills the line from child `first`; returns the index after its last child.
int32_t LayoutParagraphLine(const LineContext& c, int32_t first, LineFill& line) {
  const eParagraph& p = c.paragraph;
  const int32_t n = p.childCount;
  int32_t b = first;
  while (b < n && PlaceLineItem(c, b, first, false, true, line)) ++b;
  if (b == first) PlaceLineItem(c, b++, first, true, true, line);  // a tab that finds no stop
  int32_t e = b;
  while (e < n && (p.child(e)->isSpace() || p.child(e)->isPunctuation())) ++e;
  if (e == n) {
    for (int32_t i = b; i < n; ++i) PlaceLineItem(c, i, first, true, true, line);
    line.x += line.trailing;
  } else {
    // Spaces and punctuation after the last item that fits stay on this line even when they
    // overflow, without making it taller.
    for (int32_t i = b; i < e; ++i) PlaceLineItem(c, i, first, true, false, line);
  }
  const int32_t h = line.em + line.em / 8;
  if (line.above + line.below < h) WidenLine(p.verticalAlign, h, line);
  return e;
}

// Moves the line's children [first, end) into place at height y by the horizontal alignment;
// returns the line's bottom.
int32_t PlaceParagraphLine(const LineContext& c, int32_t first, int32_t end, int32_t y,
                           const LineFill& line) {
  eParagraph& p = c.paragraph;
  int32_t x0 = std::max(0, p.horizontalAlign * (c.width - line.x) / 2);
  for (int32_t i = first; i < end; ++i) {
    eExpr& item = *p.child(i);
    OffsetZone(item.zone, x0, y + line.above - LineAlignOffset(item, p.verticalAlign));
    x0 += item.width();
  }
  return y + line.above + line.below;
}

}  // namespace

eExpr* eParagraph::cloneNode() const {
  auto* paragraph = new eParagraph(childCount);
  paragraph->copyRuler(*this);
  paragraph->zone = zone;
  paragraph->emSize = emSize;
  return paragraph;
}

void eParagraph::copyRuler(const eParagraph& other) {
  verticalAlign = other.verticalAlign;
  horizontalAlign = other.horizontalAlign;
  rulerLink = other.rulerLink;
  width = other.width;
  tabs = other.tabs;
  colour = other.colour;
}

void eParagraph::sizeSelf() {
  const auto& context = Layout();
  const int32_t scale = context.measure->textScale;
  inheritedRuler = false;
  layoutScale = scale;
  if (rulerLink && parent != nullptr && parent->parent != nullptr && parent->parent->isParagraph()) {
    const auto& outer = static_cast<const eParagraph&>(*parent->parent);
    horizontalAlign = outer.horizontalAlign;
    width = outer.width;
    tabs = outer.tabs;
    inheritedRuler = true;
  }
  const int32_t lineWidth = width * scale / 16;
  const int32_t band = context.showRulers && !inheritedRuler ? 2 * scale : 0;
  lines.clear();
  flags |= kLaidOutFlag | kPositionedFlag;
  if (childCount == 0) {
    const int32_t text = (context.inherited.size * scale + 8) / 16;
    int32_t bottom = text;
    if (context.showRulers) bottom += band + 3;
    const int32_t axis = bottom / 2;
    zone = Zone{0, 0, horizontalAlign != 0 ? lineWidth : 0, bottom, axis, axis + axis / 2};
    emSize = text;
    lines = {{0, 0}, {1, bottom}};
    return;
  }
  int32_t y = band;
  int32_t widest = context.showRulers || horizontalAlign != 0 ? lineWidth : 0;
  const LineContext lineContext{*this, lineWidth, scale};
  LineFill line;
  lines.reserve(static_cast<size_t>(childCount / 8 + 3));
  for (int32_t first = 0; first < childCount;) {
    line = LineFill{};
    const int32_t end = LayoutParagraphLine(lineContext, first, line);
    lines.push_back({first, y});
    y = PlaceParagraphLine(lineContext, first, end, y, line);
    widest = std::max(widest, line.x);
    first = end;
  }
  const int32_t count = static_cast<int32_t>(lines.size());
  if (count > 1) widest = std::max(widest, lineWidth);
  lines.push_back({childCount + 1, y});
  emSize = line.em;
  int32_t axis;
  if (count % 2 == 1) {
    const eExpr& middle = *child(lines[static_cast<size_t>(count / 2)].first);
    axis = middle.zone.top + middle.zone.axis;
  } else {
    axis = lines[static_cast<size_t>(count / 2)].top;
  }
  int32_t baseline = 0;
  for (int32_t i = lines[static_cast<size_t>(count - 1)].first; i < childCount; ++i) {
    baseline = std::max(baseline, child(i)->zone.top + child(i)->zone.baseline);
  }
  zone = Zone{0, 0, widest + kParagraphRightMargin, y, axis, baseline};
}

eSequence* eParagraph::emptyLike(int32_t count) const { return NewParagraph(count, this); }

eParagraph* NewParagraph(int32_t count, const eParagraph* ruler) {
  auto* paragraph = new eParagraph(count);
  if (ruler != nullptr) {
    paragraph->copyRuler(*ruler);
    return paragraph;
  }
  const bool centimetres = Layout().rulerUnits == kCentimetreUnits;
  paragraph->tabs.fill(kUnusedTabStop);
  for (int i = 0; i < kDefaultTabs; ++i) {
    const int32_t position = centimetres ? ((i + 1) * 1063 + 7) / 15 : (i + 1) * 72;
    paragraph->tabs[static_cast<size_t>(i)] = MakeTabStop(kTabLeft, position);
  }
  return paragraph;
}

}  // namespace zv
