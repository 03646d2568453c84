/*
 * Edits and queries the contingency list of a conclusion, the handle block whose count says how
 * many source propositions follow it. The readers go through one type check, so a record that is
 * not a 'C' simply has no sources. Adding a source grows the block, and replacing one rewrites
 * entries in place throughout a tree.
 */
#include "core/statement_record.h"

#include <cstring>
#include <vector>

#include "core/child_slots.h"

namespace zv {
namespace {

// The contingency-list word of a conclusion; graphs keep theirs in their own payload, which
// the graph records read.
ObjHandle ContingencyList(ObjHandle holder) {
  if (TypeOf(holder) != 'C') return kNoObj;
  return Slot(holder, kStatementContingencyWord).handle;
}

}  // namespace

ObjHandle NewAssumption(ObjHandle expr) {
  ObjHandle statement = NewObj('A', kStatementWords * sizeof(ObjSlot));
  // Only word 0 is a child. The words after it are plain data and must stay out of the child
  // count.
  Hdr(statement).childCount = 1;
  ExchangeChild(statement, 0, expr);
  return statement;
}

int ContingencyCount(ObjHandle conclusion) {
  ObjHandle list = ContingencyList(conclusion);
  if (!list) return 0;
  auto* block = static_cast<const std::byte*>(HandleBlock(list));
  size_t size = GetHandleSize(list);
  int32_t count;
  if (size < sizeof count) return 0;
  std::memcpy(&count, block, sizeof count);
  // A count the block cannot hold is read only as far as the block goes.
  size_t room = (size - sizeof count) / sizeof(ObjHandle);
  if (count < 0) return 0;
  // A count of 10 in a block with room for 3 entries gives 3, so loops over the count stay inside
  // the block.
  return static_cast<size_t>(count) < room ? count : static_cast<int>(room);
}

// Does no range check: i must be below ContingencyCount. The copy goes through memcpy because
// handles behind a 4-byte count need not be aligned.
ObjHandle ContingencyAt(ObjHandle conclusion, int i) {
  auto* block = static_cast<const std::byte*>(HandleBlock(ContingencyList(conclusion)));
  ObjHandle entry;
  std::memcpy(&entry, block + sizeof(int32_t) + static_cast<size_t>(i) * sizeof(ObjHandle),
              sizeof entry);
  return entry;
}

bool DependsOn(ObjHandle holder, ObjHandle prop) {
  for (int i = 0, n = ContingencyCount(holder); i < n; ++i)
    if (ContingencyAt(holder, i) == prop) return true;
  return false;
}

// The slot is read without a type check, so the record must be a 'C'. Duplicates are not looked
// for.
void AddStatementSource(ObjHandle conclusion, ObjHandle source) {
  int32_t count = ContingencyCount(conclusion);
  size_t size = sizeof count + (static_cast<size_t>(count) + 1) * sizeof(ObjHandle);
  ObjHandle list = Slot(conclusion, kStatementContingencyWord).handle;
  if (!list) {
    list = AllocObjHandle(size);
    Slot(conclusion, kStatementContingencyWord).handle = list;
  } else {
    ResizeObjHandle(list, size);
  }
  // The block address is taken only after the resize, which may move the block.
  auto* block = static_cast<std::byte*>(HandleBlock(list));
  std::memcpy(block + sizeof count + static_cast<size_t>(count) * sizeof(ObjHandle), &source,
              sizeof source);
  ++count;
  std::memcpy(block, &count, sizeof count);
}

// Walks with its own stack instead of recursion, so deep nesting costs heap, not call stack. Order
// and count of each list stay as they were, and every occurrence of from is replaced.
void ReplaceStatementSource(ObjHandle tree, ObjHandle from, ObjHandle to) {
  std::vector<ObjHandle> pending{tree};
  while (!pending.empty()) {
    const ObjHandle obj = pending.back();
    pending.pop_back();
    if (!obj) continue;
    for (int i = 0, n = ContingencyCount(obj); i < n; ++i) {
      if (ContingencyAt(obj, i) != from) continue;
      auto* block = static_cast<std::byte*>(HandleBlock(ContingencyList(obj)));
      std::memcpy(block + sizeof(int32_t) + static_cast<size_t>(i) * sizeof(ObjHandle), &to,
                  sizeof to);
    }
    // A container's children before its propositions are records of its own, never conclusions.
    if (IsContainer(obj))
      for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
        pending.push_back(ChildAt(obj, i));
  }
}

uint32_t StatementFlags(ObjHandle statement) {
  return Slot(statement, kStatementFlagsWord).uint32;
}

int32_t StatementError(ObjHandle statement) {
  return Slot(statement, kStatementErrorWord).int32;
}

}  // namespace zv
