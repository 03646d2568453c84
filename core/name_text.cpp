/*
 * Reads a bound name's text through its declaration, so one whose declaration has no ''' for a
 * name gives null.
 */
#include "core/name_text.h"

#include "core/constructors.h"
#include "core/declarations.h"

namespace zv {

const char* NameText(ObjHandle nameObj) {
  if (!nameObj) return nullptr;
  if (TypeOf(nameObj) == '\'') return TextPayload(nameObj);
  if (TypeOf(nameObj) != 'v') return nullptr;
  ObjHandle name = DeclName(getvardef(nameObj));
  return name && TypeOf(name) == '\'' ? TextPayload(name) : nullptr;
}

}  // namespace zv
