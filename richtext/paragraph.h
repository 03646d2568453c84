// Paragraphs: the sequence that holds running text. A paragraph breaks its children (each an
// unbreakable item) into lines no wider than its width, places items by its ten tab stops of
// five kinds, aligns lines left, centred or right, and keeps the lines in a line table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "richtext/rows.h"

namespace zv {

class ParagraphImage;  // the paragraph's drawing kept for the next paint (paragraph_image.h)

enum class VerticalAlign : uint8_t { kTop = 0, kCentre = 1, kBottom = 2, kAxis = 3, kBaseline = 4 };
enum TabKind : uint16_t { kTabLeft = 0, kTabCentre = 1, kTabRight = 2, kTabDecimal = 3, kTabRelation = 4 };

// The notebook's ruler units.
enum RulerUnit : int32_t { kInchUnits = 0, kCentimetreUnits = 1, kPointUnits = 2, kPicaUnits = 3 };

constexpr int kTabStops = 10;
constexpr uint16_t kUnusedTabStop = 0xFFF8;  // position 8191, kind left
constexpr int32_t kUnusedTabPosition = 8191;
constexpr int32_t kDefaultParagraphWidth = 300;
constexpr int32_t kParagraphRightMargin = 20;

// A tab stop: bits 3-15 its position in points from the paragraph's left edge, bits 0-2 its kind.
using TabStop = uint16_t;

inline int32_t TabPosition(uint16_t stop) { return stop >> 3; }
inline uint16_t TabKindOf(uint16_t stop) { return stop & 7; }
inline uint16_t MakeTabStop(uint16_t kind, int32_t position) {
  return static_cast<uint16_t>((kind & 7) | (position << 3));
}

struct ParagraphLine {
  int32_t first;  // index of the line's first child
  int32_t top;    // from the paragraph's top, in device units
};
// The lines of a layout, closed by {child count + 1, total height}.
using ParagraphLineTable = std::vector<ParagraphLine>;

class eParagraph : public eSequence {
 public:
  explicit eParagraph(int32_t count);
  ~eParagraph() override;
  void exportText() const override;
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  // The ruler band, while the notebook shows rulers and the ruler is the paragraph's own.
  void drawAfterChildren() override;
  // Through the paragraph's image cache (paragraph_image.h).
  bool beginDraw() override;
  void endDraw() override;
  // Also drops the image cache, so the paragraph is drawn again.
  void unmark() override;
  void writeExprCode(ExprCodeWriter& writer) const override;
  bool isParagraph() const override { return true; }
  eSequence* emptyLike(int32_t count) const override;
  // A press on the ruler band goes to the ruler and selects nothing; elsewhere it selects by
  // lines: from the anchor's line and column to the pointer's.
  void click(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  // Within one line the range's columns; over several, the lines it spans with the notches of its
  // first and last line (the layout context's notches).
  void getHiliteArea(const EditRange& range, Zone& area) override;

  // Takes alignment, ruler link, width, tab stops and colour from another paragraph.
  void copyRuler(const eParagraph& other);

  VerticalAlign verticalAlign = VerticalAlign::kAxis;
  uint8_t horizontalAlign = 0;  // 0 left, 1 centre, 2 right
  bool rulerLink = false;
  bool inheritedRuler = false;
  int32_t width = kDefaultParagraphWidth;  // points
  std::array<TabStop, kTabStops> tabs{};
  ParagraphLineTable lines;  // the lines of the last layout
  int32_t layoutScale = 16;  // the text scale of the last layout
  std::unique_ptr<ParagraphImage> imageCache;  // the last drawing, or none

 private:
  // Whether a point (absolute, the paragraph's zone the current one) lies on the ruler band.
  bool inRulerBand(ZonePoint point) const;
  void hitLines(ZonePoint anchor, ZonePoint current, EditRange& out);
};

// A paragraph of `count` empty slots; with a template, its ruler; without one, the default ruler
// (axis alignment, left, width 300, six left stops one inch apart, or 2.5 cm apart when the
// ruler unit of the layout context is centimetres).
eParagraph* NewParagraph(int32_t count, const eParagraph* ruler);
// The paragraph's ruler band over the current zone of the layout context's drawing port.
void DrawParagraphRuler(const eParagraph& paragraph);
// A press at point (absolute; the paragraph's zone is the layout context's current zone) on the
// paragraph's ruler band: a tab kind dragged out of the icon row makes a new stop, a stop dragged
// moves (or, dropped off the band, goes), the right-margin bar dragged sets the width, an
// alignment icon sets the alignment. The drag follows the pointer in the layout context's press
// window until the button is released (without a window it ends where it began). Each change is
// an editor change: the caret goes to the paragraph's start and the comment is laid out again.
void ParagraphRulerClick(eParagraph& paragraph, ZonePoint point);
// Sets the horizontal alignment (0 left, 1 centre, 2 right) as an editor change.
void SetParagraphAlignment(eParagraph& paragraph, uint8_t alignment);

}  // namespace zv
