/*
 * Lays out and draws a table proposition. SizeTableProp measures the title, thumbnail and value
 * width, stores them as metrics in the table's record and reports the box. The box functions
 * compute positions from those metrics, so drawing and hit-testing agree with the last layout, and
 * they must not be used before the table has been sized. DrawTableProp goes through the row cache
 * to DrawTableBody, which draws the title line, stops there for a collapsed table, and otherwise
 * draws buttons, header, cells and finally the cell editor. Positions are relative to the table's
 * origin until Absolute adds the draw box.
 */
#include "view/layout/table_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/app_strings.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "core/number_text.h"
#include "core/table_record.h"
#include "ports/colours.h"
#include "ports/port.h"
#include "view/layout/cached_rows.h"
#include "view/layout/layout.h"
#include "view/layout/propositions.h"
#include "view/layout/sentence.h"
#include "view/layout/sentence_props.h"

namespace zv {
namespace {

constexpr int kTitleTemplate = 294;     // "&1i Tabulate &2t with "
constexpr int kButtonLabels = 141;      // Save, Load, Copy, Paste
constexpr int kStrDomain = 145, kStrPoints = 146, kStrRange = 147, kStrEllipsis = 148, kStrInc = 149;
constexpr int kTableIcons[3] = {8210, 8209, 13840};
constexpr int kWorkingTableIcons[3] = {8212, 8211, 13856};
constexpr IconIds kExpandedIcons{8264, 14384, 14416};
constexpr IconIds kCollapsedIcons{8262, 14288, 14352};
// Nine characters cover an exponent, a sign and the leading digit; the point and the decimals
// follow. ValueWidth cuts the string to the display precision.
constexpr const char* kSampleValue = "xe+0000-9.123456789012345678";
// Points scanned between two polls for an interrupt.
constexpr int kScanPoll = 64;

// Metric slots of the record.
enum Metric { kThumbWidth, kThumbHeight, kTitleWidth, kButtonTop, kValueWidth, kExprWidth };

// Returns a reference into the table's record, so assigning to the result stores the metric.
int32_t& MetricOf(ObjHandle table, Metric m) { return TableOf(table).metrics[m]; }

int TextFont() { return Layout().style.fonts[kTextFonts][kScriptLevel]; }
int32_t TextUnit() { return Layout().levelSize[kNormalLevel]; }
int32_t PixelScale() { return std::max<int32_t>(Layout().lineWidth, 1); }

// Owns the argument array that Args() points into, so it must outlive the spans handed to the
// sentence functions.
struct TitleSentence {
  std::array<SentenceArg, 2> args;
  SentenceArgs Args() const { return SentenceArgs(args.data(), args.size()); }
};

// The arguments follow the tokens of the title template: &1i takes the icon, which differs while
// the table is working, and &2t the tabulated expression in slot 0.
TitleSentence TitleOf(ObjHandle table) {
  TitleSentence s;
  const bool working = (TableOf(table).flags & kTableWorking) != 0;
  s.args[0] = {SentenceArg::Kind::kIcon, working ? kWorkingTableIcons : kTableIcons, nullptr, {}};
  s.args[1] = {SentenceArg::Kind::kExpr, nullptr, nullptr, ChildAt(table, 0)};
  return s;
}

// The smallest and largest finite real value (real parts of a complex table); NaN when none.
void MeasureValueRange(ObjHandle table) {
  TableData& data = TableOf(table);
  double low = NotANumber, high = NotANumber;
  for (int32_t k = 0; k < data.count; ++k) {
    // Cell 0 of a point is its real part, or its sole value in a real table.
    double v = PointCells(table, k)[0];
    if (std::isfinite(v)) {
      // NaN means nothing found yet, so the first finite value replaces it instead of being
      // compared with it.
      low = std::isnan(low) ? v : std::min(low, v);
      high = std::isnan(high) ? v : std::max(high, v);
    }
    if (k % kScanPoll == kScanPoll - 1) PollInterrupt();
  }
  TableOf(table).minimum = low;
  TableOf(table).maximum = high;
}

// The width grows with the logarithm of the point count, so long tables keep a usable title line:
// an empty table gets 1 unit, 100 points about 13.5. The height goes by steps of the icon size: at
// size 32 and pixel scale 1 it is 50 - 4 = 46, but never less than a text unit.
void MeasureTableThumbnail(ObjHandle table) {
  const LayoutContext& c = Layout();
  MetricOf(table, kThumbWidth) =
      static_cast<int32_t>(c.unit * (1 + 2.7 * std::log(TableCount(table) + 1.0)));
  const int32_t scaled = c.iconSize <= 8 ? 13 : c.iconSize <= 16 ? 25 : c.iconSize <= 32 ? 50 : 100;
  MetricOf(table, kThumbHeight) = std::max(scaled * PixelScale() - 4, TextUnit());
  MeasureValueRange(table);
}

// Width of the widest number expected at the current precision. With 6 digits the sample is cut to
// 15 characters, "xe+0000-9.12345": six significant digits plus sign and exponent.
int32_t ValueWidth() {
  char sample[40];
  std::snprintf(sample, sizeof sample, "%.*s", DisplayDigits() + 9, kSampleValue);
  return Layout().layoutPort->stringWidth(sample, TextFont());
}

// The button row begins where the title ends, so one metric serves as both.
int32_t TitleHeight(ObjHandle table) { return MetricOf(table, kButtonTop); }
int32_t ButtonRowHeight() { return TableRowHeight() + 6 * PixelScale(); }
int32_t HeaderTop(ObjHandle table) {
  const LayoutContext& c = Layout();
  return MetricOf(table, kButtonTop) + ButtonRowHeight() + c.unit / 2 + 2 * PixelScale();
}
// The header takes three rows: domain, points with increment, and range.
int32_t CellsTop(ObjHandle table) {
  return HeaderTop(table) + 3 * TableRowHeight() + Layout().unit / 4;
}
// The space left of the cells holds each point's domain value, which DrawTableCells starts two
// units in.
int32_t CellsLeft(ObjHandle table) {
  return MetricOf(table, kValueWidth) + MetricOf(table, kExprWidth) + 4 * TextUnit();
}
// The widest of three parts: the cell columns, the header (a label column of 7 units and two
// fields) and the title line. An expanded table is therefore never narrower than a collapsed one.
int32_t BodyWidth(ObjHandle table) {
  const int32_t u = TextUnit(), w = MetricOf(table, kValueWidth);
  const int32_t cells = CellsLeft(table) + CellWidth(table) * w + 2 * u;
  const int32_t header = 7 * u + 2 * (w + 2 * u);
  return std::max({cells, header, MetricOf(table, kTitleWidth)});
}

}  // namespace

void SizeTableProp(ObjHandle table) {
  const LayoutContext& c = Layout();
  TitleSentence title = TitleOf(table);
  SentenceLine lines[kMaxSentenceLines];
  const SentenceBox sentence = SizeSentence(0, kTitleTemplate, kUnlimitedLine, 1, lines, title.Args());
  MeasureTableThumbnail(table);
  const int32_t thumbHeight = MetricOf(table, kThumbHeight);
  const int32_t titleHeight = std::max({sentence.height, thumbHeight + 2 * c.lineWidth, c.iconSize});
  // These terms run in drawing order: sentence, thumbnail, expand icon, with half a unit after
  // each. DrawTableBody places the thumbnail from the left and TableExpandBox the icon from the
  // right, so a change here must be made in both.
  MetricOf(table, kTitleWidth) =
      sentence.width + c.halfUnit + MetricOf(table, kThumbWidth) + c.halfUnit + c.iconSize + c.halfUnit;
  MetricOf(table, kButtonTop) = titleHeight;
  ObjHandle header = ChildAt(table, 0);
  // Without a tabulated expression the column gets no extra width.
  MetricOf(table, kExprWidth) = header ? BoxWidth(header) : 0;
  MetricOf(table, kValueWidth) = ValueWidth();
  ObjHandle editor = ChildAt(table, 1);
  const TableData& data = TableOf(table);
  const bool expanded = (data.flags & kTableExpanded) != 0;
  // This has to come after the metrics are stored, because TableCellBox reads them, and before
  // SetBoxResult, because sizing the editor leaves its own box in the same result registers.
  if (editor) {
    if (expanded && data.editIndex != kTableNoEdit) {
      Hdr(editor).flags &= static_cast<uint8_t>(~kObjHidden);
      SizeObj(editor);
      const Zone field = TableCellBox(table, data.editIndex);
      // Lines the editor's axis up with the field's: boxAxis is the axis SizeObj has just left. A
      // field at top 100 with axis 8 and an editor with axis 11 put the editor's top at 97.
      OffsetObjBox(editor, field.left, field.top + field.axis - Layout().boxAxis);
    } else {
      // A collapsed table, or one with nothing being edited, keeps its editor but hides it, and
      // DrawTableBody then passes over it.
      Hdr(editor).flags |= kObjHidden;
    }
  }
  if (!expanded) {
    SetBoxResult(MetricOf(table, kTitleWidth), titleHeight, sentence.axis);
    return;
  }
  const int32_t height = CellsTop(table) + data.count * TableRowHeight() + c.halfUnit;
  SetBoxResult(BodyWidth(table), height, sentence.axis);
}

namespace {

// ---- Drawing ----

oGr* Port() { return Layout().drawPort; }

void DrawText(const char* text, int32_t x, int32_t baseline) { Port()->drawString(text, TextFont(), x, baseline); }

// A number as the header and cells show it.
void DrawNumber(double x, int32_t left, int32_t baseline) {
  char text[kNumberBufferSize];
  FormatReal(x, text, true, 0);
  DrawText(text, left, baseline);
}

// Three quarters down the row: a row from 100 to 120 has its baseline at 115.
int32_t Baseline(const Zone& row) { return row.top + (row.bottom - row.top) * 3 / 4; }

// Moves the edges by the draw box. The axis and baseline are offsets within the zone and stay as
// they are.
Zone Absolute(const Zone& z) {
  const Zone box = Layout().drawBox;
  return Zone{z.left + box.left, z.top + box.top, z.right + box.left, z.bottom + box.top, z.axis, z.baseline};
}

void DrawTableThumbnail(ObjHandle table, const Zone& zone) {
  Port()->frameZone(zone, Layout().lineWidth, kBlackColour, kSolidPattern, kCopyMode);
  const TableData& data = TableOf(table);
  double low = data.minimum, high = data.maximum;
  if (std::isnan(low)) {
    low = -1;
    high = 1;
  } else {
    // The scale gets a tenth of margin and always takes in zero, where the bars start: values from
    // 2 to 10 give a scale from 0 to 11. If all values are zero, the line below widens it to 0..1
    // so that yOf never divides by zero.
    low = std::min(0.0, low - 0.1 * std::fabs(low));
    high = std::max(0.0, high + 0.1 * std::fabs(high));
    if (high == low) high = low + 1;
  }
  const int32_t inner = zone.right - zone.left - 2, height = zone.bottom - zone.top - 2;
  // An empty table or a zone with no room inside shows just the frame; this also keeps inner from
  // being a zero divisor.
  if (inner <= 0 || height <= 0 || data.count == 0) return;
  auto yOf = [&](double v) {
    // Maps low to the bottom pixel row inside the frame and high to the top one, as y grows
    // downwards.
    return zone.bottom - 1 - static_cast<int32_t>((v - low) / (high - low) * height);
  };
  const int32_t zero = yOf(0);
  const bool spaced = data.count < 25;
  const int width = CellWidth(table);
  for (int32_t column = 0; column < inner; ++column) {
    // Column i stands for the points from i * count / inner up to the next column's first. 1000
    // points in 100 columns give ten a column. The products are 64-bit so that a large count does
    // not overflow.
    int64_t first = int64_t{column} * data.count / inner, last = (int64_t{column} + 1) * data.count / inner;
    // With fewer points than columns some columns have none, which leaves gaps between bars: for
    // 10 points in 40 columns, columns 0 to 2 are empty and column 3 shows point 0.
    if (last <= first) continue;
    if (spaced && column > 0 && int64_t{column - 1} * data.count / inner != first) continue;
    double vmin = NotANumber, vmax = NotANumber;
    for (int64_t k = first; k < last; ++k) {
      double v = TableCells(table)[k * width];
      if (!std::isfinite(v)) continue;
      vmin = std::isnan(vmin) ? v : std::min(vmin, v);
      vmax = std::isnan(vmax) ? v : std::max(vmax, v);
    }
    if (std::isnan(vmin)) continue;
    const int32_t x = zone.left + 1 + column;
    Port()->startLine(1);
    // The bar runs from the zero line through both extremes of the column's points, so a column
    // with values on both sides of zero reaches both ways.
    Port()->moveTo(x, std::min(zero, yOf(vmax)));
    Port()->lineTo(x, std::max(zero, yOf(vmin)));
    Port()->endLine();
  }
}

void DrawTableButtons(ObjHandle table) {
  for (int i = 0; i < 4; ++i) {
    const Zone z = Absolute(TableButtonBox(table, i));
    Port()->frameZone(z, Layout().lineWidth, kBlackColour, kSolidPattern, kCopyMode);
    // The four labels have consecutive string numbers, in the order of the buttons.
    const char* label = LoadAppString(kButtonLabels + i);
    const int32_t width = Layout().layoutPort->stringWidth(label, TextFont());
    DrawText(label, (z.left + z.right - width) / 2, Baseline(z));
  }
}

void DrawTableHeader(ObjHandle table) {
  const TableData& data = TableOf(table);
  const int32_t u = TextUnit();
  const Zone start = Absolute(TableCellBox(table, kTableEditStart));
  const Zone end = Absolute(TableCellBox(table, kTableEditEnd));
  const Zone points = Absolute(TableCellBox(table, kTableEditPoints));
  const Zone inc = Absolute(TableCellBox(table, kTableEditIncrement));
  const int32_t labelLeft = Layout().drawBox.left + u;
  // The range cannot be edited and so has no field index; its row is derived from the points row,
  // and its two numbers stand under the start and end fields.
  const int32_t rangeTop = points.top + TableRowHeight();
  DrawText(LoadAppString(kStrDomain), labelLeft, Baseline(start));
  DrawText(LoadAppString(kStrEllipsis), start.right + u / 2, Baseline(start));
  DrawText(LoadAppString(kStrPoints), labelLeft, Baseline(points));
  DrawText(LoadAppString(kStrInc), inc.left - 3 * u, Baseline(inc));
  Zone range = points;
  range.top = rangeTop;
  range.bottom = rangeTop + TableRowHeight();
  DrawText(LoadAppString(kStrRange), labelLeft, Baseline(range));
  DrawText(LoadAppString(kStrEllipsis), start.right + u / 2, Baseline(range));
  auto field = [&](int32_t index, double value, const Zone& z) {
    // The field being edited is left blank because the editor is drawn on top of it.
    if (data.editIndex != index) DrawNumber(value, z.left, Baseline(z));
  };
  field(kTableEditStart, data.start, start);
  // The end is not stored but follows from the other values: start 0, increment 0.5 and 11 points
  // end at 5.
  field(kTableEditEnd, data.start + (data.count - 1) * data.increment, end);
  char count[16];
  std::snprintf(count, sizeof count, "%d", data.count);
  if (data.editIndex != kTableEditPoints) DrawText(count, points.left, Baseline(points));
  field(kTableEditIncrement, data.increment, inc);
  DrawNumber(data.minimum, start.left, Baseline(range));
  DrawNumber(data.maximum, end.left, Baseline(range));
}

void DrawTableCells(ObjHandle table) {
  const LayoutContext& c = Layout();
  const TableData& data = TableOf(table);
  const int32_t r = TableRowHeight();
  const int32_t top = c.drawBox.top + CellsTop(table);
  // Only the rows inside the area being drawn.
  int32_t first = std::max<int32_t>(0, (c.updateRect.top - top) / r - 1);
  int32_t last = static_cast<int32_t>(
      std::min<int64_t>(data.count, int64_t{c.updateRect.bottom - top} / r + 2));  // <= count
  // An empty update area sets no limit, so all rows are drawn.
  if (c.updateRect.bottom <= c.updateRect.top) {
    first = 0;
    last = data.count;
  }
  const int width = CellWidth(table);
  for (int32_t k = first; k < last; ++k) {
    const Zone row = Absolute(TableCellBox(table, k * width));
    // The domain value is worked out from the row number, since the cells hold just the results.
    DrawNumber(data.start + k * data.increment, c.drawBox.left + 2 * TextUnit(), Baseline(row));
    for (int p = 0; p < width; ++p) {
      if (data.editIndex == k * width + p) continue;
      const Zone cell = Absolute(TableCellBox(table, k * width + p));
      DrawNumber(PointCells(table, k)[p], cell.left, Baseline(cell));
    }
    PollInterrupt();
  }
}

void DrawTableBody(ObjHandle table) {
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  TitleSentence title = TitleOf(table);
  char text[256];
  const char* source = LoadAppString(kTitleTemplate);
  std::snprintf(text, sizeof text, "%s", source ? source : "");
  SentenceLine lines[kMaxSentenceLines];
  int32_t sentenceWidth;
  {
    LayoutContextScope scope;
    // Sizing does not keep the title's lines, so they are laid out again with the same limits as
    // in SizeTableProp; otherwise the title would not match the stored metrics.
    sentenceWidth = SizeSentenceText(0, text, kUnlimitedLine, 1, lines, title.Args()).width;
    InsetSentenceExprs(title.Args());
  }
  DrawSentenceLines(text, 1, lines, title.Args());
  const int32_t titleHeight = TitleHeight(table);
  const int32_t thumbHeight = MetricOf(table, kThumbHeight);
  const int32_t thumbLeft = box.left + sentenceWidth + c.halfUnit;
  const int32_t thumbTop = box.top + (titleHeight - thumbHeight) / 2;
  DrawTableThumbnail(table, Zone{thumbLeft, thumbTop, thumbLeft + MetricOf(table, kThumbWidth),
                                 thumbTop + thumbHeight, 0, 0});
  const bool expanded = (TableOf(table).flags & kTableExpanded) != 0;
  DrawIconPictEither(expanded ? kExpandedIcons : kCollapsedIcons, Absolute(TableExpandBox(table)));
  DrawPropMarks(table);
  if (!expanded) return;
  Zone body{box.left, box.top + titleHeight, box.right, box.bottom, 0, 0};
  // Erasing comes before everything inside the body, and the editor is drawn last so that it lies
  // over its field.
  Port()->eraseZone(body);
  Port()->frameZone(body, c.lineWidth, kBlackColour, kSolidPattern, kCopyMode);
  DrawTableButtons(table);
  DrawTableHeader(table);
  DrawTableCells(table);
  ObjHandle editor = ChildAt(table, 1);
  if (editor && TableOf(table).editIndex != kTableNoEdit && !(Hdr(editor).flags & kObjHidden))
    DrawObj(editor);
}

}  // namespace

void DrawTableProp(ObjHandle table) {
  // Until the table has been sized again its metrics may be out of date, so nothing is drawn.
  if (!(Hdr(table).flags & kObjSizeValid)) return;
  DrawCachedRow(table, [table] { DrawTableBody(table); });
}

int32_t TableRowHeight() { return TextUnit() + TextUnit() / 4; }

// Negative indexes are header fields, the others cells. End and increment are in the right column,
// points and increment one row down. In a complex table index 7 is the second part of point 3.
// Boxes are 15/16 of a row high, which leaves a small gap between rows.
Zone TableCellBox(ObjHandle table, int32_t index) {
  const int32_t u = TextUnit(), r = TableRowHeight(), w = MetricOf(table, kValueWidth);
  const int32_t height = 15 * r / 16;
  Zone z{};
  if (index < 0) {
    z.left = 7 * u;
    z.top = HeaderTop(table);
    if (index == kTableEditEnd || index == kTableEditIncrement) z.left += w + 2 * u;
    if (index == kTableEditPoints || index == kTableEditIncrement) z.top += r;
    z.right = z.left + w - u;
  } else {
    const bool complex = IsComplexTable(table);
    const int64_t point = complex ? index / 2 : index;
    z.left = CellsLeft(table) + (complex && (index & 1) ? w : 0);
    z.top = static_cast<int32_t>(CellsTop(table) + point * r);
    z.right = z.left + w;
  }
  z.bottom = z.top + height;
  z.axis = u / 2;
  z.baseline = z.axis;
  return z;
}

// Tests the point from the top down. The header's range row has no field of its own, so a point
// there counts as points or increment.
int32_t TableFieldAt(ObjHandle table, ZonePoint point) {
  const Zone start = TableCellBox(table, kTableEditStart);
  if (point.y < TableButtonBox(table, 0).bottom) return kTableNoEdit;
  if (point.y < CellsTop(table)) {
    const bool second = point.y >= start.bottom, right = point.x >= start.right;
    if (second) return right ? kTableEditIncrement : kTableEditPoints;
    return right ? kTableEditEnd : kTableEditStart;
  }
  const int32_t count = TableCount(table);
  const Zone first = TableCellBox(table, 0);
  if (count == 0 || point.x < first.left) return kTableNoEdit;
  // A point below the last row picks the last row. With rows 20 high from 200, y = 265 gives row
  // 3; in a complex table, right of the first column, that is index 7.
  const int32_t row = std::clamp<int32_t>((point.y - first.top) / TableRowHeight(), 0, count - 1);
  if (!IsComplexTable(table)) return row;
  return 2 * row + (point.x >= first.right ? 1 : 0);
}

// Measured back from the end of the title line, even when the expanded body is wider, so the box
// stays put when the table opens.
Zone TableExpandBox(ObjHandle table) {
  const LayoutContext& c = Layout();
  const int32_t right = MetricOf(table, kTitleWidth) - c.halfUnit;
  const int32_t top = (TitleHeight(table) - c.iconSize) / 2;
  return Zone{right - c.iconSize, top, right, top + c.iconSize, 0, 0};
}

// Each edge is rounded from the full width, so neighbouring buttons share an edge and the last
// ends exactly at the margin: a width of 402 gives edges at 0, 100, 201, 301 and 402.
Zone TableButtonBox(ObjHandle table, int button) {
  const int32_t width = BodyWidth(table) - 2 * Layout().halfUnit;
  const int32_t left = Layout().halfUnit + width * button / 4;
  const int32_t top = MetricOf(table, kButtonTop) + Layout().quarterUnit;
  return Zone{left, top, Layout().halfUnit + width * (button + 1) / 4, top + ButtonRowHeight(), 0, 0};
}

}  // namespace zv
