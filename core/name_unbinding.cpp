/*
 * Turns bound names into plain ones in place, so whatever holds the record keeps its handle.
 * UnbindVar copies the text out of the declaration, so each function here must run while the
 * declarations still exist.
 */
#include "core/name_unbinding.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/change_report.h"
#include "core/declarations.h"
#include "core/name_text.h"

namespace zv {

void UnbindVar(ObjHandle v) {
  ObjHandle name = DeclName(getvardef(v));
  if (name && TypeOf(name) == '\'') {
    // The record gets its full text size first, because the copy writes kObjTextSize bytes however
    // short the name is.
    ResizeObjHandle(v, kObjHeaderSize + kObjTextSize);
    Hdr(v).type = '\'';
    std::memcpy(TextPayload(v), TextPayload(name), kObjTextSize);
    TextPayload(v)[kObjTextSize - 1] = '\0';
  } else {
    Hdr(v).type = '?';
    // Word 0 is cleared so that the '?' keeps no handle to the declaration.
    Slot(v, 0).bits = 0;
    Changes().Relayout(v);
  }
}

void UnbindVarsIn(ObjHandle tree) {
  WalkTree(
      tree,
      [](ObjHandle obj) {
        if (TypeOf(obj) == 'v') UnbindVar(obj);
      },
      [](ObjHandle) {});
}

void UnbindVarsOfDeclarationsIn(ObjHandle root, ObjHandle leaving) {
  std::vector<ObjHandle> declarations;
  WalkTree(
      leaving,
      [&](ObjHandle obj) {
        if (TypeOf(obj) == 'V') declarations.push_back(obj);
      },
      [](ObjHandle) {});
  if (declarations.empty()) return;
  WalkTree(
      root,
      [&](ObjHandle obj) {
        if (TypeOf(obj) != 'v') return;
        const ObjHandle decl = Slot(obj, 0).handle;
        if (std::find(declarations.begin(), declarations.end(), decl) == declarations.end()) return;
        UnbindVar(obj);
        InvalSizeUp(obj);
      },
      [](ObjHandle) {});
}

}  // namespace zv
