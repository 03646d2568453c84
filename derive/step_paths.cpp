/*
 * Walks a recorded path down the present expression of a conclusion, one pair of type code and
 * child index at a time, and tolerates limited change on the way. StepPathMatch handles one level,
 * RemapChildIndex and RemapRange adjust positions when child counts differ, and each adjustment
 * adds to gPathMismatch. DecodeStepPath resets that score, runs the walk, and judges the total
 * only at the end, so several small differences can fail together. StepPathChild fetches the
 * sources that the words after a path refer to.
 */
#include "derive/step_paths.h"

#include <algorithm>

#include "core/alert_obj.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/statement_record.h"

namespace zv {
namespace {

int64_t gPathMismatch = 0;

// Scores stop growing long before they could overflow: any score past the limit fails.
void AddMismatch(int64_t amount) { gPathMismatch = std::min<int64_t>(gPathMismatch + amount, 1 << 30); }

int32_t WordAt(const std::vector<int32_t>& words, size_t pos, ObjHandle shown) {
  if (pos >= words.size()) FailWithObj(kErrSelectionGone, shown);
  return words[pos];
}

// Integer division with the recorded count r checked: r must be positive.
int64_t Rescale(int64_t index, int64_t n, int64_t r, ObjHandle shown) {
  if (r <= 0) FailWithObj(kErrSelectionGone, shown);
  // Rounds to the nearest position: index 3 of 4 children becomes (18 + 2) / 4 = 5 when there are
  // now 6.
  return (index * n + r / 2) / r;
}

// The index of a child recorded when the object had r children, now that it has n (< 200).
int64_t RemapChildIndex(ObjHandle obj, int64_t index, int64_t r) {
  int64_t n = ChildCount(obj);
  bool sum = TypeOf(obj) == '+', product = TypeOf(obj) == '*';
  // One child more or less is first explained by a numeric term that came or went. It is looked
  // for at the front of a product, where it shifts the other indexes by one, and at the end of a
  // sum, where it shifts none. The result may equal n, which the caller rejects.
  if ((r == n - 1 || r == n + 1) && (sum || product) && n > 0) {
    int64_t candidate = std::clamp<int64_t>(product ? index + n - r : index, 0, n);
    bool numeric = IsNumericFraction(ChildAt(obj, product ? 0 : static_cast<int>(n - 1)));
    if (r == n - 1 && numeric) {
      AddMismatch(2);
      return candidate;
    }
    if (r == n + 1 && !numeric) {
      AddMismatch(8);
      return candidate;
    }
  }
  index = Rescale(index, n, r, obj);
  // A guess near the middle costs more than one near an end: with 6 children, index 3 adds 6 and
  // index 5 adds 5.
  AddMismatch(index * (n - index) / 4 + 4);
  return index;
}

// One pair of the path: moves obj down to the recorded child. True when the path ends here.
bool StepPathMatch(ObjHandle& obj, char type, int32_t count, int64_t index) {
  bool match = TypeOf(obj) == type;
  // Another type here may mean that the recorded object was wrapped in a new one, so the first
  // direct child of the recorded type is taken instead.
  if (!match) {
    for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
      ObjHandle child = ChildAt(obj, i);
      if (child && TypeOf(child) == type) {
        obj = child;
        AddMismatch(2 * (i + 1));
        match = true;
        break;
      }
    }
  }
  if (!match) {
    if (index < 0) {
      AddMismatch(15);
      return true;
    }
    // The recorded level is treated as gone: obj stays where it is and the next pair is tried on
    // it.
    AddMismatch(4 * index + 4);
    return false;
  }
  if (index < 0) return true;
  int n = ChildCount(obj);
  // Counts are recorded modulo 256; only objects of fewer than 200 children are remapped.
  if (n < 200 && count != n) index = RemapChildIndex(obj, index, count);
  if (index >= n) FailWithObj(kErrSelectionGone, obj);
  ObjHandle child = ChildAt(obj, static_cast<int>(index));
  if (!child) FailWithObj(kErrSelectionGone, obj);
  obj = child;
  return false;
}

bool IsSumOrProduct(ObjHandle obj) { return TypeOf(obj) == '+' || TypeOf(obj) == '*'; }

void RemapRange(DecodedSelection& out, int32_t r) {
  if (out.range >= -8 && out.range <= -1) return;
  uint32_t code = static_cast<uint32_t>(out.range);
  // The four bytes of a matrix block are, from the top, first row, first column, end row and end
  // column. A block is checked against the present size but never rescaled.
  if (TypeOf(out.object) == 'm') {
    int rows, columns;
    GetDimensions(out.object, rows, columns);
    if (static_cast<int>(code >> 24) > rows || static_cast<int>((code >> 8) & 0xFF) > rows ||
        static_cast<int>((code >> 16) & 0xFF) > columns || static_cast<int>(code & 0xFF) > columns)
      FailWithObj(kErrSelectionGone, out.object);
    return;
  }
  if (!IsSumOrProduct(out.object)) return;
  int64_t n = ChildCount(out.object);
  int64_t start = code >> 16, end = code & 0x7FFF;
  if ((n & 0xFF) != r) {
    start = Rescale(start, n, r, out.object);
    end = Rescale(end, n, r, out.object);
    // A run from 1 to 3 of 4 terms becomes 2 to 6 of 8 and adds (12 + 12) / 4 + 8 = 14.
    AddMismatch(((n - start) * start + (n - end) * end) / 4 + 8);
  }
  if (start < 0 || start > n || end < 0 || end > n || start > 0x7FFF)
    FailWithObj(kErrSelectionGone, out.object);
  out.range = static_cast<int32_t>((start << 16) | end);
}

}  // namespace

size_t DecodeStepPath(ObjHandle conclusion, const std::vector<int32_t>& words, size_t pos,
                      DecodedSelection& out) {
  ObjHandle obj = ChildAt(conclusion, 0);
  if (!obj) FailWithObj(kErrSelectionGone, conclusion);
  gPathMismatch = 0;
  int32_t lastCount = 0;
  for (;;) {
    int32_t code = WordAt(words, pos, obj);
    int32_t index = WordAt(words, pos + 1, obj);
    pos += 2;
    // A path stored without an object starts with -1 and so ends here.
    if (code < 0) FailWithObj(kErrSelectionGone, obj);
    lastCount = code & 0xFF;
    char type = static_cast<char>((code >> 8) & 0xFF);
    if (StepPathMatch(obj, type, lastCount, index)) break;
  }
  uint32_t hi = static_cast<uint32_t>(WordAt(words, pos, obj)) & 0xFFFF;
  uint32_t lo = static_cast<uint32_t>(WordAt(words, pos + 1, obj)) & 0xFFFF;
  pos += 2;
  out.object = obj;
  out.range = static_cast<int32_t>((hi << 16) | lo);
  RemapRange(out, lastCount);
  // A score of exactly 30 still passes.
  if (gPathMismatch > kMaxPathMismatch) FailWithObj(kErrSelectionGone, obj);
  return pos;
}

int64_t PathMismatch() { return gPathMismatch; }

ObjHandle StepPathChild(ObjHandle conclusion, int64_t index) {
  if (index < 0 || index >= ContingencyCount(conclusion))
    FailWithObj(kErrSelectionGone, ChildAt(conclusion, 0));
  ObjHandle source = ContingencyAt(conclusion, static_cast<int>(index));
  if (!source || !IsLiveHandle(source)) FailWithObj(kErrSelectionGone, ChildAt(conclusion, 0));
  if (TypeOf(source) == 'C' && StatementError(source) != 0)
    FailWithObj(kErrSourceHasError, ChildAt(source, 0));
  return source;
}

}  // namespace zv
