// A table's values as plain text: one line per point, the value, or the real and imaginary parts
// separated by a tab. The same text goes to data files, the clipboard and the table records of
// notebooks. Reading accepts one, two or three values a line, an optional first column giving
// the domain values, and checks that the lines agree.
#pragma once

#include <cstdint>
#include <string>

#include "core/objects.h"

namespace zv {

class stream;
class oIStream;

constexpr int kErrThreeColumnsReal = 771;
constexpr int kErrTooManyColumns = 772;
constexpr int kErrUnevenLines = 773;
constexpr int kErrUnevenDomain = 774;
// The longest value token read; a longer one is refused.
constexpr int kMaxTableToken = 99;

// Stores a pending cell edit, then writes one line per point: each number with 17 significant digits and the exponent letter,
// '?' for NaN, 0xB0 for infinity; polls after each line.
void WriteTableCells(ObjHandle table, stream& out);
// The lines WriteTableCells writes, as a text.
std::string TableDataText(ObjHandle table);

// Reads data text into the table, which loses its points first. limit < 0 reads every line and
// reports bad lines with 773 (the offending token in the status message); limit >= 0, the
// point count of a notebook record, stops after that many points and reports any fault in the
// text as 617. 771 and 772 refuse more columns than the table takes, 726 a token longer than
// kMaxTableToken or a point count beyond the table limit. Evenly spaced domain values set the
// start and increment; unevenly spaced ones set both to 1 and show 774. What was read before a
// failure stays in the table.
void ReadTableData(ObjHandle table, int32_t limit, oIStream& in);

}  // namespace zv
