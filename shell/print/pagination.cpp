/*
 * Divides the laid-out notebook into printed pages and draws one of them on request.
 * PreparePrinting lays the rows out at the print scale and builds a table of slices, each at most
 * one usable page high and as many pages wide as its rows need. PrintPage finds a page's slice and
 * column in that table, then draws the header and the part of the notebook that falls on the page.
 * Both work on CurrentPagination, so PreparePrinting has to run first.
 */
#include "shell/print/pagination.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>

#include "base/app_strings.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "core/outline_edit.h"
#include "core/selection.h"
#include "ports/display.h"
#include "ports/fonts.h"
#include "ports/port.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/layout_pass.h"
#include "view/layout/math_style.h"
#include "view/layout/relayout.h"
#include "view/select/page_marks.h"

namespace zv {
namespace {

bool Shown(ObjHandle row) { return (Hdr(row).flags & kObjHidden) == 0; }

int32_t RowTop(ObjHandle root, int i) {
  return i < ChildCount(root) ? Hdr(ChildAt(root, i)).box.top : Hdr(root).box.bottom;
}

// The rows [start, end) that the next page or pages hold.
void FindPageChunk(ObjHandle root, int start, int usable, int& end) {
  const int count = ChildCount(root);
  end = start;
  // The end moves on while the next shown row starts less than the usable height below the first.
  // With usable 700 and tops 0, 300, 650 and 900, the rows at 0 and 300 are taken and the one at
  // 650 begins the next chunk. A page break stays as the last row of the chunk it ends.
  for (int a = start; a < count;) {
    a = NextShownRow(root, a);
    if (RowTop(root, a) - RowTop(root, start) >= usable) break;
    if (end < count && TypeOf(ChildAt(root, end)) == 'B') {
      end = a;
      break;
    }
    end = a;
  }
  // A first row too tall for a page still gets a chunk of its own, which AddPageSlices cuts up.
  if (end == start) end = NextShownRow(root, start);
}

int32_t ChunkHeight(ObjHandle root, int start, int end) {
  int32_t bottom = RowTop(root, start);
  for (int i = start; i < end && i < ChildCount(root); ++i) {
    ObjHandle row = ChildAt(root, i);
    if (!Shown(row)) continue;
    if (TypeOf(row) == 'B' && Hdr(row).outlineLevel == kOutlineInline) {
      ClearSelection();
      Select_Nowin(row, kRangeWhole);
      Fail(kErrInlinePageBreak);
    }
    bottom = std::max(bottom, Hdr(row).box.bottom);
  }
  return bottom - RowTop(root, start);
}

bool ChunkReachesX(ObjHandle root, int start, int end, int32_t x) {
  for (int i = start; i < end && i < ChildCount(root); ++i) {
    ObjHandle row = ChildAt(root, i);
    if (Shown(row) && x < Hdr(row).box.right + Hdr(root).box.left) return true;
  }
  return false;
}

void AddPageSlices(ObjHandle root, int start, int end, int32_t height, int32_t& offset,
                   int& pageCounter, Pagination& pagination) {
  const PageMetrics& m = pagination.metrics;
  // Height 1500 with usable 700 gives slices of 700, 700 and 100. If the rows reach to 1300 and a
  // page is 600 wide, each slice takes 3 pages, so counting from 0 their first pages are 0, 3 and
  // 6.
  while (height > 0) {
    const int32_t slice = std::min(height, m.usable);
    pagination.table.push_back({start, pageCounter, offset});
    for (int32_t x = 0; ChunkReachesX(root, start, end, x + m.width); x += m.width) ++pageCounter;
    ++pageCounter;
    offset += slice;
    ++pagination.slices;
    height -= slice;
  }
}

std::string LocalTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  const size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

}  // namespace

Pagination& CurrentPagination() {
  static Pagination pagination;
  return pagination;
}

PageMetrics PageMetricsFor(int resolution, int32_t width, int32_t height) {
  PageMetrics m;
  m.width = width;
  m.height = height;
  // Two ninths of the resolution, rounded to nearest: 300 gives 604 / 9 = 67. This much of the
  // height is kept free of rows for the header.
  m.unit = (2 * resolution + 4) / 9;
  m.usable = height - m.unit;
  return m;
}

void BuildPageTable(ObjHandle root, Pagination& pagination) {
  pagination.table.clear();
  pagination.slices = 0;
  int32_t offset = 0;
  int pageCounter = 0;
  int start = FirstProp(root), end = start;
  const int count = ChildCount(root);
  for (;;) {
    FindPageChunk(root, start, pagination.metrics.usable, end);
    AddPageSlices(root, start, end, ChunkHeight(root, start, end), offset, pageCounter, pagination);
    if (end >= count) break;
    start = end;
  }
  // A closing entry that is no slice itself: LocatePage gets the last slice's height from the
  // offset stored here.
  pagination.table.push_back({end, pageCounter, offset});
  pagination.pageCount = pageCounter;
}

void SetPageMetrics(const PageMetrics& metrics) {
  CurrentPagination().metrics = metrics;
  // The page width carried over to the screen's scale: width 2400, unit 67 and a text scale of 16
  // give 573. The 64-bit product and the cap keep a very wide page from overflowing.
  const int64_t screenWidth =
      static_cast<int64_t>(metrics.width) * ScreenTextScale() / std::max(metrics.unit, 1);
  SetScreenPageWidth(static_cast<int32_t>(std::min<int64_t>(screenWidth, INT32_MAX)));
}

void PreparePrinting(NotebookDoc& doc, const PageMetrics& metrics, const std::string& title) {
  Pagination& pagination = CurrentPagination();
  SetPageMetrics(metrics);
  pagination.title = title;
  std::unique_ptr<oMeasurePort> measure(NewMeasurePort(metrics.unit, false));
  LayoutPass pass(*measure, &doc.settings);
  UsePrintedIcons();
  // The boxes have to be in print measure before the width and the page table are read from them.
  ResizeAll(&doc);
  SizeAtLevel(doc.root, kNormalLevel);
  const int32_t wide = Hdr(doc.root).box.right - Hdr(doc.root).box.left;
  pagination.pagesAcross = (wide + metrics.width - 1) / metrics.width;
  BuildPageTable(doc.root, pagination);
}

// Finds the last slice whose first page is not after p, which counts from 0 and has to be below
// pageCount. With first pages 0, 3 and 6, page 4 is slice 1, column 1. Rounding mid up keeps the
// search moving when low becomes mid.
void LocatePage(Pagination& pagination, int p) {
  int low = 0, high = pagination.slices;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (p < pagination.table[static_cast<size_t>(mid)].firstPage)
      high = mid - 1;
    else
      low = mid;
  }
  const PageEntry& entry = pagination.table[static_cast<size_t>(low)];
  const PageEntry& next = pagination.table[static_cast<size_t>(low) + 1];
  pagination.slice = low;
  pagination.page = p;
  pagination.column = p - entry.firstPage;
  const PageMetrics& m = pagination.metrics;
  pagination.pageZone = Zone{0, m.unit, m.width, m.unit + next.offset - entry.offset, 0, 0};
}

namespace {

// The header line in the band of height `unit` above the page zone, in the notebook's text font
// at its smallest size: its baseline half a unit and 4 pixels down, raised where the font's
// descent would reach the rows and lowered where its ascent would leave the paper.
void DrawPageHeader(oGr& port, const std::string& header, int32_t unit) {
  const int font = Layout().style.fonts[kTextFonts][kScriptScriptLevel];
  const FontMetrics& metrics = FontMetricsAtSize(font, port.textScale).metrics;
  const int32_t top = port.bounds.top;
  const int32_t baseline = std::max(top + metrics.ascent,
                                    std::min(top + unit / 2 + 4, top + unit - metrics.descent - 1));
  port.drawString(header.c_str(), font, port.bounds.left + port.textScale / 4, baseline);
}

}  // namespace

void PrintPage(oGr& port, int n) {
  Pagination& pagination = CurrentPagination();
  NotebookDoc* doc = gCurDoc;
  if (doc == nullptr) return;
  LayoutPass pass(port, &doc->settings);
  UsePrintedIcons();
  LocatePage(pagination, n - 1);
  const PageMetrics& m = pagination.metrics;
  // The pattern needs the slice and column LocatePage has just set, and the line is drawn before
  // the clip because it lies above the page zone.
  DrawPageHeader(port, ExpandHeaderPattern(doc->settings.printHeader, pagination), m.unit);
  const PageEntry& entry = pagination.table[static_cast<size_t>(pagination.slice)];
  ResizeAll(doc);
  port.clipToZone(&pagination.pageZone);
  // Rows outside the page are not drawn at all (a PDF would keep their clipped text).
  Layout().updateRect = pagination.pageZone;
  // Column 1 of 600-wide pages, with offset 700 and unit 67, puts the notebook's origin at -600,
  // -633.
  SizeDrawAt(doc->root, ZonePoint{-m.width * pagination.column, m.unit - entry.offset});
  port.clipToZone(nullptr);
}

// Columns 0, 25, 26 and 129 give a, z, aa and zzzzz; from there on a number is used, 130 giving
// -131.
std::string PageLetters(int column) {
  if (column >= 130) return "-" + std::to_string(column + 1);
  return std::string(static_cast<size_t>(column / 26 + 1), static_cast<char>('a' + column % 26));
}

// With title "Notes", slice 1 and column 1, "?n ?p?a" becomes "Notes 2b". A '?' at the very end
// and unknown escapes stay as typed.
std::string ExpandHeaderPattern(const std::string& pattern, const Pagination& pagination) {
  std::string line;
  for (size_t k = 0; k < pattern.size() && k < 256 && pattern[k] != '\0'; ++k) {
    if (pattern[k] != '?' || k + 1 >= pattern.size()) {
      line += pattern[k];
      continue;
    }
    const char escape = pattern[++k];
    switch (escape) {
      case '?':
        line += '?';
        break;
      case 'a':
        line += PageLetters(pagination.column);
        break;
      case 'd':
        line += LocalTime("%x");
        break;
      case 'n':
        line += pagination.title;
        break;
      case 'p':
        line += std::to_string(pagination.slice + 1);
        break;
      case 't':
        line += LocalTime("%X");
        break;
      default:
        line += '?';
        line += escape;
    }
  }
  if (line.size() > 255) line.resize(255);
  return line;
}

}  // namespace zv
