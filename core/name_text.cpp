#include "core/name_text.h"

#include "base/errors.h"
#include "core/constructors.h"
#include "core/declarations.h"

namespace zv {

ObjHandle getvardef(ObjHandle v) {
  if (!v || TypeOf(v) != 'v') AssertionFailure("getvardef");
  ObjHandle decl = Slot(v, 0).handle;
  if (!decl || TypeOf(decl) != 'V') AssertionFailure("getvardef_notprop");
  return decl;
}

const char* NameText(ObjHandle nameObj) {
  if (!nameObj) return nullptr;
  if (TypeOf(nameObj) == '\'') return TextPayload(nameObj);
  if (TypeOf(nameObj) != 'v') return nullptr;
  ObjHandle name = DeclName(getvardef(nameObj));
  return name && TypeOf(name) == '\'' ? TextPayload(name) : nullptr;
}

}  // namespace zv
