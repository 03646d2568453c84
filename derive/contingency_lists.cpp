/*
 * Keeps the list of propositions a conclusion depends on, stored as a count followed by handles in
 * one block. Entries are added while a step is recorded, or taken over in bulk from what
 * evaluation read. The proposition being computed is shared state that stands in when
 * AddContingency gets no holder.
 */
#include "derive/contingency_lists.h"

#include <cstring>

#include "numeric/contingencies.h"
#include "base/errors.h"
#include "core/statement_record.h"

namespace zv {
namespace {

// ComputeScope sets this for the length of one computation and clears it afterwards.
ObjHandle gComputingProp;

// One spare entry is included: a count of 2 gives the count word and three handles.
constexpr size_t ListSize(int count) {
  return sizeof(int32_t) + static_cast<size_t>(count + 1) * sizeof(ObjHandle);
}

void StoreCount(ObjHandle list, int32_t count) {
  std::memcpy(HandleBlock(list), &count, sizeof count);
}

void StoreEntry(ObjHandle list, int i, ObjHandle prop) {
  auto* block = static_cast<std::byte*>(HandleBlock(list));
  std::memcpy(block + sizeof(int32_t) + static_cast<size_t>(i) * sizeof(ObjHandle), &prop,
              sizeof prop);
}

}  // namespace

ObjHandle NewContingencyList(int n) {
  ObjHandle list = AllocObjHandle(ListSize(n));
  StoreCount(list, n);
  return list;
}

ObjHandle ContingencyListOf(ObjHandle holder) {
  return TypeOf(holder) == 'C' ? Slot(holder, kStatementContingencyWord).handle : kNoObj;
}

// The holder takes ownership of list, which must not be the block it already holds, since that one
// is freed first.
void SetContingencyList(ObjHandle holder, ObjHandle list) {
  ObjHandle& word = Slot(holder, kStatementContingencyWord).handle;
  if (word) DisposeHandle(word);
  word = list;
}

void ZeroContings(ObjHandle holder) {
  ObjHandle list = ContingencyListOf(holder);
  if (!list) AssertionFailure("ZeroContings");
  // Only the count is reset; the block keeps its size.
  StoreCount(list, 0);
}

void AddContingency(ObjHandle holder, ObjHandle obj) {
  if (!holder) holder = gComputingProp;
  if (!holder || !obj || TypeOf(holder) != 'C') return;
  ObjHandle prop = OwningProp(obj);
  if (!prop) prop = obj;
  // This check keeps a proposition from being entered twice.
  if (DependsOn(holder, prop)) return;
  ObjHandle list = ContingencyListOf(holder);
  if (!list) {
    list = NewContingencyList(0);
    Slot(holder, kStatementContingencyWord).handle = list;
  }
  int count = ContingencyCount(holder);
  // The block grows before the entry is written, and the count goes up last, so a failed resize
  // leaves the old list intact.
  ResizeObjHandle(list, ListSize(count + 1), 4 * sizeof(ObjHandle));
  StoreEntry(list, count, prop);
  StoreCount(list, count + 1);
}

int ContingencyIndex(ObjHandle holder, ObjHandle prop) {
  for (int i = 0, n = ContingencyCount(holder); i < n; ++i)
    if (ContingencyAt(holder, i) == prop) return i;
  return -1;
}

void TakeEvaluationContingencies(ObjHandle holder) {
  // Only propositions of the holder's own notebook can be followed when they change.
  for (ObjHandle prop : RecordedContingencies())
    if (holder && prop != holder && IsLiveHandle(prop) && DocOfObj(prop) == DocOfObj(holder))
      AddContingency(holder, prop);
  // The record is emptied even when there is no holder, so that nothing carries over into the next
  // computation.
  ClearContingencies();
}

ObjHandle ComputingProp() { return gComputingProp; }
void SetComputingProp(ObjHandle prop) { gComputingProp = prop; }

}  // namespace zv
