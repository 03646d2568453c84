#include "core/statement_record.h"

#include <cstring>

#include "core/child_ops.h"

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
  Hdr(statement).childCount = 1;
  SetChild(statement, 0, expr);
  return statement;
}

bool DependsOn(ObjHandle holder, ObjHandle prop) {
  ObjHandle list = ContingencyList(holder);
  if (!list) return false;
  auto* block = static_cast<const std::byte*>(HandleBlock(list));
  size_t size = GetHandleSize(list);
  int32_t count;
  if (size < sizeof count) return false;
  std::memcpy(&count, block, sizeof count);
  // A count the block cannot hold is read only as far as the block goes.
  size_t room = (size - sizeof count) / sizeof(ObjHandle);
  size_t n = count < 0 ? 0 : static_cast<size_t>(count) < room ? static_cast<size_t>(count) : room;
  for (size_t i = 0; i < n; ++i) {
    ObjHandle entry;
    std::memcpy(&entry, block + sizeof count + i * sizeof(ObjHandle), sizeof entry);
    if (entry == prop) return true;
  }
  return false;
}

}  // namespace zv
