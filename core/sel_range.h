// What part of an object a selection entry selects. In memory a range is a typed value: the
// whole object (with or without its brackets), a caret before or after it, a run of children or
// characters, or a block of matrix cells. The signed 32-bit RangeCode exists only where a range
// is stored (step records, files): EncodeRange and DecodeRange convert at that edge, and a range
// that the code cannot hold is refused there instead of turning into another range.
#pragma once

#include <cstdint>
#include <optional>

#include "core/objects.h"

namespace zv {

enum class RangeKind : uint8_t {
  kWhole,        // the whole object
  kWholeOut,     // the whole object with the brackets drawn around it (Select Out)
  kCaretBefore,  // a caret at the object's left edge
  kCaretAfter,   // a caret at its right edge
  kRun,          // children of '+' or '*', or characters of a name or number: [start, end)
  kBlock,        // cells of a matrix
};

// A block of matrix cells; the ends are exclusive.
struct CellRange {
  int32_t firstCol = 0;
  int32_t firstRow = 0;
  int32_t endCol = 0;
  int32_t endRow = 0;
  bool operator==(const CellRange&) const = default;
};

struct SelRange {
  RangeKind kind = RangeKind::kWhole;
  // On a run of a name or number text: a space was typed at its edge, so the next character
  // starts a new object beside the text.
  bool edgeSpace = false;
  int32_t start = 0;  // run
  int32_t end = 0;
  CellRange cells;  // block
  bool operator==(const SelRange&) const = default;
};

inline constexpr SelRange kRangeWhole{RangeKind::kWhole, false, 0, 0, {}};
inline constexpr SelRange kRangeWholeOut{RangeKind::kWholeOut, false, 0, 0, {}};
inline constexpr SelRange kRangeCaretBefore{RangeKind::kCaretBefore, false, 0, 0, {}};
inline constexpr SelRange kRangeCaretAfter{RangeKind::kCaretAfter, false, 0, 0, {}};

constexpr SelRange RunRange(int32_t start, int32_t end, bool edgeSpace = false) {
  return {RangeKind::kRun, edgeSpace, start, end, {}};
}
constexpr SelRange BlockRange(const CellRange& cells) {
  return {RangeKind::kBlock, false, 0, 0, cells};
}
constexpr SelRange BlockRange(int32_t firstRow, int32_t firstCol, int32_t endRow, int32_t endCol) {
  return BlockRange(CellRange{firstCol, firstRow, endCol, endRow});
}

constexpr bool IsWholeRange(const SelRange& r) {
  return r.kind == RangeKind::kWhole || r.kind == RangeKind::kWholeOut;
}
constexpr bool IsCaretCode(const SelRange& r) {
  return r.kind == RangeKind::kCaretBefore || r.kind == RangeKind::kCaretAfter;
}

// ---- Lengths and decoding ----

// Whether the object's selections are runs: term lists '+' and '*', and the leaves edited in
// place (undeclared names, wildcards, number texts, declared names, integers, reals, '?').
bool TakesRuns(ObjHandle obj);
// Whether a caret in the object is an empty run (term lists and text leaves) rather than a
// caret code.
bool CaretIsRun(ObjHandle obj);
// What a run counts: the children of a term list, the characters of a name, wildcard or number
// text, the displayed characters of an integer or real, 1 for '?'; 0 for other objects.
int RangeLength(ObjHandle obj);

// The first and end index of a range over `length` items, each within 0..length and
// start <= end: 0 and length for the whole object, an empty range at 0 or at length for the
// carets, the run clamped otherwise (a block counts as the whole).
int RangeStart(const SelRange& range, int length);
int RangeEnd(const SelRange& range, int length);

// A caret at the start or end of obj in the form its kind takes: an empty run for term lists
// and text leaves, else a caret code.
SelRange RangeAtStart(ObjHandle obj);
SelRange RangeAtEnd(ObjHandle obj);

// The cells of a matrix that a range covers, clamped to its rows and columns with the first
// cell never past the end: the whole matrix for whole ranges, the empty first or last column
// for the carets (all rows), the block itself otherwise.
CellRange RangeToCells(ObjHandle matrix, const SelRange& range);
// Whether cells cover all of a matrix of rows x columns.
bool IsWholeMatrix(const CellRange& cells, int rows, int columns);

// ---- The stored form ----

// -1 whole, -2 whole with brackets, -3 caret before, -4 caret after; a run is
// start * 65536 + end with end in bits 0-14 and the edge-space mark in bit 15; a block is
// firstRow * 2^24 + firstCol * 2^16 + endRow * 2^8 + endCol. Codes -8 .. -1 are never runs or
// blocks.
using RangeCode = int32_t;
constexpr RangeCode kCodeWhole = -1;
constexpr RangeCode kCodeWholeOut = -2;
constexpr RangeCode kCodeCaretBefore = -3;
constexpr RangeCode kCodeCaretAfter = -4;
constexpr RangeCode kLowestNonRunCode = -8;
constexpr int32_t kMaxRunIndex = 0x7FFF;
constexpr int32_t kMaxBlockIndex = 0xFF;

// The stored code of a range, or nothing when the code cannot hold it: a run index outside
// 0..32767, a block index outside 0..255, or a block whose code would fall among -8 .. -1.
std::optional<RangeCode> EncodeRange(const SelRange& range);
// The range a stored code names on obj: a matrix reads the four bytes of a block (a first row
// of 128 or more makes the code negative, and it stays a block), term lists and run leaves read
// a run; a code that cannot be a range of obj's kind reads as the whole object. Indices are
// kept as stored; the decoders above clamp them to the object.
SelRange DecodeRange(ObjHandle obj, RangeCode code);

}  // namespace zv
