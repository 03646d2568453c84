#include "derive/selected_copies.h"

#include <algorithm>
#include <vector>

#include "algebra/equiv.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/outline_rows.h"
#include "core/owned_obj.h"
#include "core/sel_range.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "derive/conclusions.h"
#include "derive/contingency_lists.h"
#include "derive/statement_flags.h"
#include "derive/step_nodes.h"

namespace zv {
namespace {

// The copy table of the last CopySelectedRoots.
struct CopyTable {
  std::vector<ObjHandle> sources;
  std::vector<ObjHandle> copies;
  std::vector<bool> relation;  // the copy is the source as it is (not e = e)
  std::vector<int> entryMap;   // per entry: its source's index, or -1 when computed in place
};

// The copies a computation on the selection works in, one set for the process (one computation
// runs at a time).
struct SelectedCopies {
  // Set when the computation starts: nothing is copied.
  bool computeInPlace = false;
  CopyTable table;
};
SelectedCopies gCopies;

int CopiedEntryCount(const SelEntry* entries) {
  int n = 0;
  while (n < kMaxSelEntries && entries[n].obj) ++n;
  return n;
}

// The object standing in a copy for the part of source i that is compared and mapped.
ObjHandle CopyRootOf(size_t i) {
  ObjHandle expr = ExpressionOf(gCopies.table.copies[i]);
  return gCopies.table.relation[i] ? gCopies.table.copies[i] : ChildAt(expr, 1);
}
ObjHandle SourceRootOf(size_t i) {
  const CopyTable& table = gCopies.table;
  return table.relation[i] ? table.sources[i] : ExpressionOf(table.sources[i]);
}

void PrepareCopies(const SelEntry* entries) {
  UndoReset();
  gCopies.table = {};
  std::vector<ObjHandle> inPlace;
  for (int j = 0, n = CopiedEntryCount(entries); j < n; ++j) {
    ObjHandle p = GetSelProp(entries[j]);
    if (TypeOf(p) == 'N' || TypeOf(p) == 'V') Fail(kErrTableOrDeclaration);
    if (!gCopies.computeInPlace && IsStatement(p)) {
      auto it = std::find(gCopies.table.sources.begin(), gCopies.table.sources.end(), p);
      gCopies.table.entryMap.push_back(static_cast<int>(it - gCopies.table.sources.begin()));
      if (it == gCopies.table.sources.end()) gCopies.table.sources.push_back(p);
      continue;
    }
    gCopies.table.entryMap.push_back(-1);
    if (std::find(inPlace.begin(), inPlace.end(), p) != inPlace.end()) continue;
    inPlace.push_back(p);
    UndoSave(ParentOf(p), IndexInParent(p));
  }
}

int32_t FirstStepFlag(ObjHandle source) {
  for (const StepNode* node = StepsOf(source); node != nullptr; node = node->next)
    if (node->flag != 0) return node->flag;
  return 0;
}

// Where a copy goes: after its source, one level deeper; or, when an extra source lies in a
// container inside the source's, at the end of that container.
void PlaceCopy(ObjHandle copy, ObjHandle source, const ObjHandle* extras, int extraCount) {
  ObjHandle s = ParentOf(source);
  for (int k = 0; k < extraCount; ++k) {
    ObjHandle other = OwningContainer(extras[k]);
    if (ObjHandle outer = AncestorOfPair(s, other)) s = outer == s ? other : s;
  }
  if (s != ParentOf(source)) return AppendProp(copy, s);
  InsertPropIndented(copy, source);
  ObjHandle head = StartOfRowProp(source);
  uint8_t& flags = Hdr(head).flags;
  if ((flags & kObjCollapsed) && !(flags & kObjLocked)) {
    flags &= static_cast<uint8_t>(~kObjCollapsed);
    Hdr(copy).flags &= static_cast<uint8_t>(~kObjCollapsed);
    Changes().RepaintAll(gCurDoc);
  }
}

void MakeCopies(const ObjHandle* extras, int extraCount, bool forceAsIs) {
  for (ObjHandle source : gCopies.table.sources) {
    OwnedObj copy(DupObj(source));
    SetStatementFlag(copy.get(), kStatementDefinition, false);
    bool relation = IsRelation(ExpressionOf(source)) || forceAsIs;
    gCopies.table.relation.push_back(relation);
    if (!relation) {
      OwnedObj right(DupObj(ExpressionOf(copy.get())));
      ObjHandle left = TakeChild(copy.get(), 0);
      SetChild(copy.get(), 0, NewEquation(left, right.release()));
    }
    txconc(copy.get(), source);
    if (StepNode* first = StepsOf(copy.get())) first->flag = FirstStepFlag(source);
    for (int k = 0; k < extraCount; ++k) AddContingency(copy.get(), OwningProp(extras[k]));
    PlaceCopy(copy.get(), source, extras, extraCount);
    gCopies.table.copies.push_back(copy.release());
    UndoSavePropIns(gCopies.table.copies.back());
  }
}

void MapIntoCopies(SelEntry* entries) {
  for (int j = 0, n = CopiedEntryCount(entries); j < n; ++j) {
    int k = gCopies.table.entryMap[static_cast<size_t>(j)];
    if (k < 0) continue;
    size_t i = static_cast<size_t>(k);
    SelEntry& entry = entries[j];
    if (!gCopies.table.relation[i] && entry.obj == gCopies.table.sources[i]) {
      entry = {CopyRootOf(i), kRangeWhole};
      continue;
    }
    entry.obj = InsideObj(SourceRootOf(i), entry.obj, CopyRootOf(i));
  }
}

// Maps the entries that point into withdrawn copies back into their sources and deletes those
// copies. `unchanged` says which copies go.
void WithdrawCopies(SelEntry* entries, const std::vector<bool>& unchanged) {
  for (int j = 0, n = CopiedEntryCount(entries); j < n; ++j) {
    for (size_t i = 0; i < gCopies.table.copies.size(); ++i) {
      if (!unchanged[i] || !IsWithin(entries[j].obj, CopyRootOf(i))) continue;
      entries[j].obj = InsideObj(CopyRootOf(i), entries[j].obj, SourceRootOf(i));
      break;
    }
  }
  for (size_t i = 0; i < gCopies.table.copies.size(); ++i) {
    if (!unchanged[i]) continue;
    ObjHandle copy = gCopies.table.copies[i];
    ObjHandle parent = ParentOf(copy);
    int index = IndexInParent(copy);
    UndoSavePropDel(copy);
    DeleteChildRange(parent, index, index + 1);
    if (index < ChildCount(parent)) Changes().Relayout(ChildAt(parent, index));
  }
  gCopies.table = {};
}

size_t RemoveUnchangedCopies(SelEntry* entries) {
  std::vector<bool> unchanged(gCopies.table.copies.size());
  size_t withdrawn = 0;
  for (size_t i = 0; i < gCopies.table.copies.size(); ++i) {
    const CopyTable& table = gCopies.table;
    ObjHandle now = table.relation[i] ? ExpressionOf(table.copies[i]) : CopyRootOf(i);
    unchanged[i] = ExprEqualNumeric(ExpressionOf(table.sources[i]), now);
    if (unchanged[i]) ++withdrawn;
  }
  WithdrawCopies(entries, unchanged);
  return withdrawn;
}

}  // namespace

void SetComputeInPlace(bool on) { gCopies.computeInPlace = on; }

ObjHandle InsideObj(ObjHandle sourceRoot, ObjHandle obj, ObjHandle copyRoot) {
  std::vector<int> path;
  for (; obj != sourceRoot; obj = ParentOf(obj)) {
    if (!obj || !ParentOf(obj)) AssertionFailure("InsideObj");
    path.push_back(IndexInParent(obj));
  }
  // The two trees have the same shape where this is used; should they differ, the deepest
  // object that exists stands for the position.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (*it < FirstChildIndex(copyRoot) || *it >= ChildCount(copyRoot) || !ChildAt(copyRoot, *it))
      break;
    copyRoot = ChildAt(copyRoot, *it);
  }
  return copyRoot;
}

void CopySelectedRoots(SelEntry* entries, const ObjHandle* extraSources, int extraCount,
                       bool forceAsIs) {
  PrepareCopies(entries);
  MakeCopies(extraSources, extraCount, forceAsIs);
  MapIntoCopies(entries);
}

void RetargetSelection(SelEntry* entries) {
  WithdrawCopies(entries, std::vector<bool>(gCopies.table.copies.size(), true));
}

size_t WithdrawUnchangedCopies(SelEntry* entries) { return RemoveUnchangedCopies(entries); }

size_t SelectedCopyCount() { return gCopies.table.copies.size(); }

}  // namespace zv
