/*
 * Turns a selection range into usable indices or cells for a given object, and converts ranges to
 * and from their 32-bit stored code. Ranges may be out of date or out of bounds, so RangeStart,
 * RangeEnd and RangeToCells clamp them at the point of use. The stored code does not say whether
 * it is a run or a block; DecodeRange settles that from the object's type, so a code must be read
 * against the right kind of object.
 */
#include "core/sel_range.h"

#include <algorithm>
#include <cstring>

#include "core/constructors.h"
#include "core/name_text.h"
#include "core/number_text.h"

namespace zv {
namespace {

bool IsTermList(ObjType type) { return type == '+' || type == '*'; }
bool IsTextLeafType(ObjType type) { return type == '\'' || type == '`' || type == 'n'; }

int TextLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

}  // namespace

bool TakesRuns(ObjHandle obj) {
  ObjType type = TypeOf(obj);
  return IsTermList(type) || IsTextLeafType(type) || type == 'v' || type == 'i' || type == 'r' ||
         type == '?';
}

// Narrower than TakesRuns: declared names, integers, reals and '?' accept runs, yet a caret on
// them stays a caret code.
bool CaretIsRun(ObjHandle obj) {
  ObjType type = TypeOf(obj);
  return IsTermList(type) || IsTextLeafType(type);
}

int RangeLength(ObjHandle obj) {
  char shown[kNumberBufferSize];
  switch (TypeOf(obj)) {
    case '+':
    case '*':
      return ChildCount(obj);
    case '\'':
    case 'n':
      // The bounded scan stops inside the payload even if its characters fill the field without a
      // terminator.
      return static_cast<int>(strnlen(TextPayload(obj), kObjTextSize - 1));
    case '`':
    case '?':
      return 1;
    case 'v':
      return TextLength(NameText(obj));
    case 'i':
      // Numbers are measured by formatting them, so run indices on them count the characters of
      // this text and not stored digits.
      FormatInt(IntPayload(obj), shown);
      return TextLength(shown);
    case 'r':
      FormatReal(RealPayload(obj), shown, false, 0);
      return TextLength(shown);
    default:
      return 0;
  }
}

int RangeStart(const SelRange& range, int length) {
  length = std::max(length, 0);
  switch (range.kind) {
    case RangeKind::kCaretAfter:
      return length;
    case RangeKind::kRun:
      // The start is held below the clamped end, not just the length, so it agrees with RangeEnd:
      // for length 5, the run 7..9 gives 5..5 and the run 4..2 gives 2..2.
      return std::clamp(range.start, 0, std::clamp(range.end, 0, length));
    default:
      return 0;
  }
}

int RangeEnd(const SelRange& range, int length) {
  length = std::max(length, 0);
  switch (range.kind) {
    case RangeKind::kCaretBefore:
      return 0;
    case RangeKind::kRun:
      return std::clamp(range.end, 0, length);
    default:
      return length;
  }
}

SelRange RangeAtStart(ObjHandle obj) {
  return CaretIsRun(obj) ? RunRange(0, 0) : kRangeCaretBefore;
}

SelRange RangeAtEnd(ObjHandle obj) {
  if (!CaretIsRun(obj)) return kRangeCaretAfter;
  int n = RangeLength(obj);
  return RunRange(n, n);
}

CellRange RangeToCells(ObjHandle matrix, const SelRange& range) {
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  switch (range.kind) {
    case RangeKind::kCaretBefore:
      return {0, 0, 0, rows};
    case RangeKind::kCaretAfter:
      return {columns, 0, columns, rows};
    case RangeKind::kBlock: {
      CellRange c = range.cells;
      // Ends are clamped before firsts, as they are the upper bounds of the firsts. In a matrix of
      // 4 columns, columns 6..9 become the empty 4..4.
      c.endCol = std::clamp(c.endCol, 0, columns);
      c.endRow = std::clamp(c.endRow, 0, rows);
      c.firstCol = std::clamp(c.firstCol, 0, c.endCol);
      c.firstRow = std::clamp(c.firstRow, 0, c.endRow);
      return c;
    }
    default:
      return {0, 0, columns, rows};
  }
}

bool IsWholeMatrix(const CellRange& cells, int rows, int columns) {
  return cells.firstCol == 0 && cells.firstRow == 0 && cells.endCol == columns &&
         cells.endRow == rows;
}

std::optional<RangeCode> EncodeRange(const SelRange& range) {
  switch (range.kind) {
    case RangeKind::kWhole:
      return kCodeWhole;
    case RangeKind::kWholeOut:
      return kCodeWholeOut;
    case RangeKind::kCaretBefore:
      return kCodeCaretBefore;
    case RangeKind::kCaretAfter:
      return kCodeCaretAfter;
    case RangeKind::kRun: {
      if (range.start < 0 || range.start > kMaxRunIndex || range.end < 0 ||
          range.end > kMaxRunIndex)
        return std::nullopt;
      // The run 2..5 gives 2 * 65536 + 5 = 131077, and 163845 with the edge space. The index limit
      // keeps bit 15 free for the mark and the sign bit clear, so a run's code is never negative.
      uint32_t bits = (static_cast<uint32_t>(range.start) << 16) |
                      static_cast<uint32_t>(range.end) | (range.edgeSpace ? 0x8000u : 0u);
      return static_cast<RangeCode>(bits);
    }
    case RangeKind::kBlock: {
      const CellRange& c = range.cells;
      for (int32_t index : {c.firstRow, c.firstCol, c.endRow, c.endCol})
        if (index < 0 || index > kMaxBlockIndex) return std::nullopt;
      uint32_t bits = (static_cast<uint32_t>(c.firstRow) << 24) |
                      (static_cast<uint32_t>(c.firstCol) << 16) |
                      (static_cast<uint32_t>(c.endRow) << 8) | static_cast<uint32_t>(c.endCol);
      auto code = static_cast<RangeCode>(bits);
      // Four large bytes can collide with the reserved codes: rows from 255, columns from 255, end
      // row 255 and end column 250 would give -6. With end column 247 the code is -9, which is
      // still a block.
      if (code >= kLowestNonRunCode && code < 0) return std::nullopt;
      return code;
    }
  }
  return std::nullopt;
}

SelRange DecodeRange(ObjHandle obj, RangeCode code) {
  switch (code) {
    case kCodeWholeOut:
      return kRangeWholeOut;
    case kCodeCaretBefore:
      return kRangeCaretBefore;
    case kCodeCaretAfter:
      return kRangeCaretAfter;
    default:
      break;
  }
  // This test must come before the matrix branch, which would otherwise read the reserved codes as
  // blocks.
  if (code >= kLowestNonRunCode && code < 0) return kRangeWhole;
  auto bits = static_cast<uint32_t>(code);
  if (TypeOf(obj) == 'm') {
    // Shifting the unsigned bits keeps a first row of 128 or more positive. The code 131077, a run
    // 2..5 on a sum, reads here as first row 0, first column 2, end row 0, end column 5.
    return BlockRange(static_cast<int32_t>(bits >> 24), static_cast<int32_t>((bits >> 16) & 0xFF),
                      static_cast<int32_t>((bits >> 8) & 0xFF), static_cast<int32_t>(bits & 0xFF));
  }
  if (code >= 0 && TakesRuns(obj)) {
    return RunRange(static_cast<int32_t>(bits >> 16), static_cast<int32_t>(bits & 0x7FFF),
                    (bits & 0x8000u) != 0);
  }
  return kRangeWhole;
}

}  // namespace zv
