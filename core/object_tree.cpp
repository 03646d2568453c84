// Type predicates on records and the small tree helpers every part of the engine uses.
#include <vector>

#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/objects.h"

namespace zv {
namespace {

// Held apart from the current notebook's state, so setting another theory or root leaves it
// unchanged.
ObjHandle gDialogPreviewExpr;

// True when at least one of the given flags is set, not necessarily all of them.
bool HasFlagsA(ObjHandle obj, uint8_t flags) { return (TypeFlagsA(TypeOf(obj)) & flags) != 0; }
bool HasFlagsB(ObjHandle obj, uint8_t flags) { return (TypeFlagsB(TypeOf(obj)) & flags) != 0; }
bool TypeIn(ObjHandle obj, const char* types) {
  for (ObjType type = TypeOf(obj); *types; ++types)
    if (*types == type) return true;
  return false;
}

}  // namespace

ObjHandle CurrentTheory() { return CurrentNotebook().theory; }
// Only the handle in the current notebook's state is replaced; the record it named before is
// neither freed nor changed.
void SetCurrentTheory(ObjHandle container) { CurrentNotebook().theory = container; }
ObjHandle CurrentRoot() { return CurrentNotebook().root; }
void SetCurrentRoot(ObjHandle root) { CurrentNotebook().root = root; }
ObjHandle DialogPreviewExpr() { return gDialogPreviewExpr; }
void SetDialogPreviewExpr(ObjHandle expr) { gDialogPreviewExpr = expr; }

// The start comes from the type table, and ChildCount bounds the same index. Loops over children
// therefore run from here up to ChildCount, not from 0.
int FirstChildIndex(ObjHandle obj) { return TypeInfo(TypeOf(obj)).firstChild; }

bool IsStructuralObj(ObjHandle obj) { return IsStructuralType(TypeOf(obj)); }
bool IsContainer(ObjHandle obj) { return TypeIn(obj, kContainerTypes); }
bool IsGraph(ObjHandle obj) { return TypeIn(obj, "GZ"); }
bool IsStatement(ObjHandle obj) { return TypeIn(obj, "AC"); }
bool IsConclusionOrGraph(ObjHandle obj) { return TypeIn(obj, "CGZ"); }
bool IsPlot(ObjHandle obj) { return TypeIn(obj, kPlotTypes); }
bool IsBinaryOp(ObjHandle obj) { return HasFlagsA(obj, kTypeTwoChildren); }
bool IsUnaryOp(ObjHandle obj) { return HasFlagsA(obj, kTypeOneChild); }
bool IsNaryOp(ObjHandle obj) { return HasFlagsA(obj, kTypeNary); }
bool IsLeaf(ObjHandle obj) { return HasFlagsA(obj, kTypeLeaf); }
bool IsNumber(ObjHandle obj) { return HasFlagsB(obj, kTypeNumber); }
bool IsTextLeaf(ObjHandle obj) { return HasFlagsB(obj, kTypeTextLeaf); }
// The relation flag alone is not enough: the type must also have two children, so callers can rely
// on a left and a right side.
bool IsRelation(ObjHandle obj) {
  return HasFlagsB(obj, kTypeRelation) && HasFlagsA(obj, kTypeTwoChildren);
}
bool IsRowLayout(ObjHandle obj) { return HasFlagsB(obj, kTypeRowLayout); }
bool HasCachedPicture(ObjHandle obj) { return HasFlagsB(obj, kTypeCachedPicture); }

// Returns obj itself when it is already structural, and null when the climb runs out of parents.
ObjHandle OwningProp(ObjHandle obj) {
  while (obj && !IsStructuralObj(obj)) obj = ParentOf(obj);
  return obj;
}

ObjHandle OwningContainer(ObjHandle obj) {
  // For a structural obj this is its parent, never obj itself. The current theory, then the root,
  // stand in only when no structural record is found on the way up.
  if (ObjHandle prop = OwningProp(obj)) return ParentOf(prop);
  const CurrentNotebookState& current = CurrentNotebook();
  return current.theory ? current.theory : current.root;
}

NotebookDoc* DocOfObj(ObjHandle obj) {
  while (ObjHandle parent = ParentOf(obj)) obj = parent;
  // A tree whose top is not an 'M' record, or is too short to have the document slot, belongs to
  // no document. The length is checked before the slot is read.
  if (TypeOf(obj) != 'M' || ChildCount(obj) <= kRootDocWord) return nullptr;
  return static_cast<NotebookDoc*>(Slot(obj, kRootDocWord).pointer);
}

// obj itself counts as depth 1, so with limit 1 a childless record gives false and a record with a
// child gives true. A null obj gives false.
bool DeeperThan(ObjHandle obj, int limit) {
  struct Level {
    ObjHandle obj;
    int depth;
  };
  // Depth travels with each entry on an explicit stack, so measuring a very deep tree does not
  // itself recurse.
  std::vector<Level> pending;
  if (obj) pending.push_back({obj, 1});
  while (!pending.empty()) {
    Level level = pending.back();
    pending.pop_back();
    if (level.depth > limit) return true;
    for (int i = FirstChildIndex(level.obj), count = ChildCount(level.obj); i < count; ++i)
      if (ObjHandle child = ChildAt(level.obj, i)) pending.push_back({child, level.depth + 1});
  }
  return false;
}

bool IsSingleLetterName(const char* text) {
  if (text == nullptr || text[0] == '\0') return false;
  // Only primes may follow the first character: x and x'' pass, xy does not. The first character
  // may be anything.
  for (const char* p = text + 1; *p; ++p)
    if (*p != '\'') return false;
  return true;
}

}  // namespace zv
