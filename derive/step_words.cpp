/*
 * Collects the words of the running computation in one shared buffer, gWords, in the order they
 * are remembered. That order is the format the replays read back, so a path has to go in before
 * the source references that follow it. RecordStep empties the buffer through TakeRemembered, and
 * SaveRemember and RestoreRemember bracket a nested computation.
 */
#include "derive/step_words.h"

#include <optional>
#include <utility>

#include "core/constructors.h"
#include "base/errors.h"

namespace zv {
namespace {

std::vector<int32_t> gWords;
constexpr RangeCode kWholeCode = -1;

bool IsSumOrProduct(ObjHandle obj) { return TypeOf(obj) == '+' || TypeOf(obj) == '*'; }

}  // namespace

int32_t TypeCode(ObjHandle obj) {
  // A sum of 3 terms gives 43 * 256 + 3 = 11011. Counts wrap at 256, so 259 terms give the same
  // code.
  return static_cast<int32_t>(static_cast<unsigned char>(TypeOf(obj))) * 256 +
         (ChildCount(obj) & 0xFF);
}

RangeCode NormalizeRange(ObjHandle obj, RangeCode range) {
  if (range >= -8 && range <= -1) return range;
  if (TypeOf(obj) == 'm') {
    int rows, columns;
    GetDimensions(obj, rows, columns);
    // The whole of a 2 by 3 matrix is 0x0203: start row and column 0, end row 2, end column 3.
    bool whole = (range & ~0xFFFF) == 0 && ((range >> 8) & 0xFF) == (rows & 0xFF) &&
                 (range & 0xFF) == (columns & 0xFF);
    return whole ? kWholeCode : range;
  }
  if (IsSumOrProduct(obj)) {
    bool whole = (range >> 16) == 0 && (range & 0x7FFF) == ChildCount(obj);
    return whole ? kWholeCode : range;
  }
  return kWholeCode;
}

void RememberWords(const int32_t* words, int n) { gWords.insert(gWords.end(), words, words + n); }

void RememberWord(int32_t word) { gWords.push_back(word); }

void RememberSelPath(ObjHandle statement, ObjHandle obj, RangeCode range) {
  if (TypeOf(statement) != 'A' && TypeOf(statement) != 'C') return;
  if (obj) {
    range = NormalizeRange(obj, range);
    ObjHandle root = ChildAt(statement, 0);
    std::vector<ObjHandle> chain;  // obj up to the root
    // The climb from obj has to meet the statement's root, and it is finished before the first
    // word goes in.
    for (ObjHandle at = obj; at != root; at = ParentOf(at)) {
      if (!at) AssertionFailure("RememberSelPath");
      chain.push_back(at);
    }
    RememberWord(TypeCode(root));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      RememberWord(IndexInParent(*it));
      RememberWord(TypeCode(*it));
    }
  } else if (range < -8 || range > -1) {
    AssertionFailure("RememberSelPath");
  }
  // Unsigned, so that the halves come out as plain 16-bit values: range -1 is stored as 65535 and
  // 65535.
  uint32_t bits = static_cast<uint32_t>(range);
  RememberWord(kPathEnd);
  RememberWord(static_cast<int32_t>(bits >> 16));
  RememberWord(static_cast<int32_t>(bits & 0xFFFF));
}

void RememberSelPath(ObjHandle statement, ObjHandle obj, const SelRange& range) {
  std::optional<RangeCode> code = EncodeRange(range);
  if (!code) Fail(kErrUnstorableRange);
  RememberSelPath(statement, obj, *code);
}

void ClearRemember() { std::vector<int32_t>().swap(gWords); }

const std::vector<int32_t>& RememberedWords() { return gWords; }

std::vector<int32_t> TakeRemembered() { return std::exchange(gWords, {}); }

SavedWords SaveRemember() { return {TakeRemembered()}; }

void RestoreRemember(SavedWords saved) {
  if (!gWords.empty()) AssertionFailure("RestoreRemember");
  gWords = std::move(saved.words);
}

}  // namespace zv
