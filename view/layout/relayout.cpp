#include "view/layout/relayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/change_report.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "core/outline_edit.h"
#include "ports/port.h"
#include "view/layout/cached_rows.h"
#include "view/layout/graph_props.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/select/highlight.h"

namespace zv {
namespace {

PaneInvalidator gInvalidator = nullptr;
PanePortSource gPanePorts = nullptr;

void ClearDrawn(ObjHandle obj) { Hdr(obj).flags &= static_cast<uint8_t>(~kObjDrawn); }

void ClearDrawnFrom(ObjHandle obj, int index) {
  for (int i = std::max(index, 0); i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) ClearDrawn(child);
}

Zone AbsBox(ObjHandle obj) {
  GetAbsBox(obj);
  return Layout().drawBox;
}

// The current pane's bounds; the given box when nothing is drawn into.
Zone PaneBounds(const Zone& fallback) {
  const oGr* port = Layout().drawPort;
  return port ? port->bounds : fallback;
}

// Types whose children stand in a row: a change of height moves the whole parent.
bool IsRowLike(ObjHandle obj) {
  const char c = static_cast<char>(TypeOf(obj));
  return c != '\0' && std::strchr("*+,:;<=>[\\]_ACDFHILNOPRSVXY", c) != nullptr;
}

struct ChainEntry {
  ObjHandle obj;
  Zone box;
};

// Compares the old and new boxes of the chain from the root's child down to the object and
// invalidates what moved.
void InvalidateMoved(const ChainEntry* chain, int n) {
  for (int k = n - 2; k >= 0; --k) {
    const ObjHandle obj = chain[k].obj;
    const ObjHandle parent = chain[k + 1].obj;
    const Zone& old = chain[k].box;
    const Zone& now = Hdr(obj).box;
    const bool rightMoved = now.right != old.right, bottomMoved = now.bottom != old.bottom;
    const int index = IndexInParent(obj);
    if (IsRowLike(parent)) {
      if (bottomMoved) {
        InvalObj(parent);
        return;
      }
      if (rightMoved) InvalFromChild(parent, index);
    } else if (IsStructuralObj(obj)) {
      if (rightMoved) InvalRowsBelow(parent, index, true);
      if (bottomMoved) InvalRowsBelow(parent, index, false);
    } else if (rightMoved || bottomMoved) {
      InvalObj(parent);
    }
  }
}

}  // namespace

void SetPaneInvalidator(PaneInvalidator invalidator) { gInvalidator = invalidator; }

void InvalidatePane(NotebookView* view, const Zone* zone) {
  if (gInvalidator != nullptr) gInvalidator(view, zone);
}

void SetPanePortSource(PanePortSource source) { gPanePorts = source; }

oGr* PanePort(NotebookView* view) { return gPanePorts != nullptr ? gPanePorts(view) : nullptr; }

namespace {

// Invalidates obj's box in every view of the current document; whether obj is a name
// declaration or inside one (the caller re-sizes the whole notebook).
bool InvalBoxOf(ObjHandle obj) {
  ClearDrawn(obj);
  UncacheRowsUp(obj);
  NotebookDoc* doc = gCurDoc;
  if (doc != nullptr) {
    for (int i = 0; i < doc->viewCount; ++i) {
      if (obj == doc->root) {
        InvalidatePane(doc->views[i], nullptr);
        continue;
      }
      const Zone box = AbsBox(obj);
      if (box.right > box.left && box.bottom > box.top) InvalidatePane(doc->views[i], &box);
    }
  }
  for (ObjHandle o = obj; o; o = ParentOf(o))
    if (TypeOf(o) == 'V') return true;
  return false;
}

// A changed declaration changes how every use of its name is measured, and the names the
// palette lists.
void ResizeForDeclarations() {
  ResizeAll(gCurDoc);
  View().RebuildNamePalette();
}

}  // namespace

void InvalObj(ObjHandle obj) {
  if (InvalBoxOf(obj)) ResizeForDeclarations();
}

void ReLayoutObj(ObjHandle obj) { ReLayoutObjs(&obj, 1); }

void ReLayoutObjs(const ObjHandle* objs, size_t count) {
  // Every chain keeps its boxes from before the measuring, which all chains share.
  std::vector<std::vector<ChainEntry>> chains;
  bool tooDeep = false;
  // However many declarations changed, the notebook is re-sized once.
  bool declarations = false;
  for (size_t i = 0; i < count; ++i) {
    const ObjHandle obj = objs[i];
    if (!obj) continue;
    declarations = InvalBoxOf(obj) || declarations;
    const ObjHandle parent = ParentOf(obj);
    if (parent && TypeOf(parent) == 'N' && IndexInParent(obj) == 1) continue;
    std::vector<ChainEntry>& chain = chains.emplace_back();
    for (ObjHandle o = obj; o && chain.size() < kMaxRelayoutChain; o = ParentOf(o)) {
      Hdr(o).flags &= static_cast<uint8_t>(~kObjSizeValid);
      chain.push_back({o, Hdr(o).box});
    }
    tooDeep = tooDeep || chain.size() == kMaxRelayoutChain;
  }
  if (declarations) ResizeForDeclarations();
  NotebookDoc* doc = gCurDoc;
  oMeasurePort* port = Layout().layoutPort;
  if (chains.empty() || port == nullptr || doc == nullptr) return;
  if (tooDeep) {
    ResizeAll(doc);
    return;
  }
  const ObjHandle root = doc->root;
  const Zone rootBox = Hdr(root).box;
  {
    LayoutContextScope scope;
    SetMathStyle(&doc->settings);
    SetLayoutPort(port);
    SizeAtLevel(root, kNormalLevel);
  }
  OffsetObjBox(root, rootBox.left - Hdr(root).box.left, rootBox.top - Hdr(root).box.top);
  for (const std::vector<ChainEntry>& chain : chains)
    if (chain.back().obj == root) InvalidateMoved(chain.data(), static_cast<int>(chain.size()));
}

void InvalFromChild(ObjHandle row, int index) {
  ClearDrawn(row);
  Zone box = AbsBox(row);
  if (index >= 0 && index < ChildCount(row))
    if (ObjHandle child = ChildAt(row, index)) box.left = AbsBox(child).left;
  InvalidatePane(nullptr, &box);
  ClearDrawnFrom(row, index);
}

void InvalRowsBelow(ObjHandle container, int index, bool onlyThisRow) {
  ClearDrawn(container);
  Zone box = AbsBox(container);
  const ObjHandle row =
      index >= 0 && index < ChildCount(container) ? ChildAt(container, index) : kNoObj;
  const Zone rowBox = row ? Hdr(row).box : Zone{};
  const Zone pane = PaneBounds(box);
  if (onlyThisRow) {
    if (IsContainer(container)) {
      const int next = NextShownRow(container, index);
      if (next < ChildCount(container))
        if (ObjHandle nextRow = ChildAt(container, next))
          box.bottom = box.top + Hdr(nextRow).box.top;
    }
    box.top += rowBox.top;
    box.left += rowBox.left;
    box.right = std::max(pane.right, box.right + rowBox.left);
  } else {
    box.top += rowBox.top;
    box.left = pane.left;
    box.right = pane.right;
    box.bottom = std::max(pane.bottom, box.top);
  }
  InvalidatePane(nullptr, &box);
  ClearDrawnFrom(container, index);
}

void InvalAllPanes(NotebookDoc* doc) {
  if (doc == nullptr) return;
  UncacheNotebookRows(doc->root);
  for (int i = 0; i < doc->viewCount; ++i) InvalidatePane(doc->views[i], nullptr);
}

// A variable's name is measured with its declaration, which may stand outside the tree (a
// variable made by the program before its declaration is put in): that one is measured again too.
void ClearLayoutFlags(ObjHandle obj) {
  Hdr(obj).flags &= static_cast<uint8_t>(~(kObjSizeValid | kObjDrawn));
  if (TypeOf(obj) == 'V') Decl(obj).measured = 0;
  if (TypeOf(obj) == 'v') {
    const ObjHandle decl = ChildAt(obj, 0);  // kept in word 0 but not counted as a child
    if (decl && TypeOf(decl) == 'V') Decl(decl).measured = 0;
  }
}

void ResizeAll(NotebookDoc* doc) {
  if (doc == nullptr) return;
  InvalAllPanes(doc);
  WalkTree(doc->root, ClearLayoutFlags, [](ObjHandle) {});
}

void NotebookViewServices::ReLayoutObj(ObjHandle obj) {
  if (Changes().Deferred()) {
    InvalSizeUp(obj);
    UncacheRowsUp(obj);
  } else {
    zv::ReLayoutObj(obj);
  }
}
void NotebookViewServices::InvalObj(ObjHandle obj) { zv::InvalObj(obj); }
void NotebookViewServices::StopGraphMotion() {
  if (GraphBodies* bodies = InstalledGraphBodies()) bodies->stopMotion();
}
void NotebookViewServices::InvalAllPanes(NotebookDoc* doc) { zv::InvalAllPanes(doc); }
void NotebookViewServices::ResizeAll(NotebookDoc* doc) { zv::ResizeAll(doc); }

void InstallNotebookViewServices() {
  static NotebookViewServices services;
  InstallViewServices(&services);
  Changes().Listen(true);
}

}  // namespace zv
