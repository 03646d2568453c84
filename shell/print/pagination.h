// Cutting a notebook into printed pages. The notebook is laid out once at the printer's
// resolution; its top-level rows are grouped into chunks that fit the usable page height (a page
// break ends a chunk early), each chunk is cut into vertical slices of at most that height, and
// each slice is printed as one page or, for a notebook wider than the paper, several pages across.
// The page table records for every slice its first row, first page and vertical offset, so that
// any page can be drawn on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

class oGr;
class NotebookDoc;

constexpr int kErrInlinePageBreak = 818;
constexpr int kStrDefaultPageHeader = 553;

struct PageMetrics {
  int32_t width = 2150;   // W, printer pixels
  int32_t height = 3000;  // the whole page
  int32_t unit = 67;      // U: 16 points in printer pixels, (2r + 4) / 9
  int32_t usable = 2933;  // H: the page height less the header band U
};

struct PageEntry {
  int firstRow;
  int firstPage;
  int32_t offset;
};

// The pagination of the notebook being printed: the metrics, the page table and the page being
// drawn.
struct Pagination {
  PageMetrics metrics;
  std::vector<PageEntry> table;  // the slices, then a closing entry
  int slices = 0;
  int pagesAcross = 0;
  int pageCount = 0;
  std::string title;  // the notebook window's title, for the header
  // The page located last.
  int slice = 0;
  int page = 0;
  int column = 0;
  Zone pageZone{};
};
Pagination& CurrentPagination();

// Metrics for a printer of `resolution` dots per inch and a page of width x height pixels.
PageMetrics PageMetricsFor(int resolution, int32_t width, int32_t height);
// Keeps the metrics for the next pages, and shows their page width on the notebook views.
void SetPageMetrics(const PageMetrics& metrics);
// Lays the document out at the metrics' unit (icons as printed pages show them) and builds the
// page table; raises 818 (with the page break selected) for a page break inline with a row.
void PreparePrinting(NotebookDoc& doc, const PageMetrics& metrics, const std::string& title);
// The page table of root's rows as laid out.
void BuildPageTable(ObjHandle root, Pagination& pagination);
// Sets the page state for page p (from 0).
void LocatePage(Pagination& pagination, int p);
// Draws page n (from 1) of the current pagination on the port.
void PrintPage(oGr& port, int n);

// The header line of the located page from a pattern: ?? a question mark, ?a the column's letters,
// ?d the date, ?n the notebook's title, ?p the page number down the notebook, ?t the time.
std::string ExpandHeaderPattern(const std::string& pattern, const Pagination& pagination);
// a..z, aa..zz and so on to five letters for columns below 130; "-131" and on after.
std::string PageLetters(int column);

}  // namespace zv
