#include "core/name_unbinding.h"

#include <cstring>

#include "core/change_report.h"
#include "core/declarations.h"
#include "core/name_text.h"

namespace zv {

void UnbindVar(ObjHandle v) {
  ObjHandle name = DeclName(getvardef(v));
  if (name && TypeOf(name) == '\'') {
    ResizeObjHandle(v, kObjHeaderSize + kObjTextSize);
    Hdr(v).type = '\'';
    std::memcpy(TextPayload(v), TextPayload(name), kObjTextSize);
    TextPayload(v)[kObjTextSize - 1] = '\0';
  } else {
    Hdr(v).type = '?';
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

}  // namespace zv
