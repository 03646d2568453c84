// The step word buffer: while a computation runs, the words that say where it acted (the path of
// the selected part, references to other propositions) collect here; recording the step moves
// them into the conclusion's step list.
//
// Path words name a part of a statement's expression: the type code of the root, then for each
// level down a child index and the child's type code, then -1, then the high and the low 16 bits
// of the normalised range. A type code is the type character * 256 + (child count & 0xFF).
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "core/sel_range.h"

namespace zv {

constexpr int32_t kPathEnd = -1;
constexpr int kErrUnstorableRange = 723;

int32_t TypeCode(ObjHandle obj);
// The range as steps record it: a run over all of a sum or product, or a block over all of a
// matrix, is the whole object (-1); the codes -1 to -8 stay; any other object is whole.
RangeCode NormalizeRange(ObjHandle obj, RangeCode range);

void RememberWords(const int32_t* words, int n);
void RememberWord(int32_t word);
// Appends the path of obj (with range) under the statement's expression, when the statement is
// an 'A' or 'C'. With no object only -1 and the range words are appended.
void RememberSelPath(ObjHandle statement, ObjHandle obj, RangeCode range);
// The same with a range as the selection holds it; a range no stored code can hold raises 723.
void RememberSelPath(ObjHandle statement, ObjHandle obj, const SelRange& range);
void ClearRemember();
// The words collected so far.
const std::vector<int32_t>& RememberedWords();
// Moves the words out, leaving the buffer empty.
std::vector<int32_t> TakeRemembered();

// A step's words kept aside while a command runs other computations.
struct SavedWords {
  std::vector<int32_t> words;
};
SavedWords SaveRemember();
// The buffer must be empty ("RestoreRemember").
void RestoreRemember(SavedWords saved);

}  // namespace zv
