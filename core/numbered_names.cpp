/*
 * Finds a declaration by its number: the theory's propositions are walked in order, and those that
 * IsNumberedNameDecl rejects use up no number.
 */
#include "core/numbered_names.h"

#include "core/containers.h"
#include "core/declarations.h"

namespace zv {

bool IsNumberedNameDecl(ObjHandle prop) {
  return prop && TypeOf(prop) == 'V' && DeclNameText(prop)[0] != '\0';
}

ObjHandle NumberedNameDecl(ObjHandle theory, int number) {
  if (!theory || number < 0) return kNoObj;
  for (int i = FirstProp(theory); i < ChildCount(theory); ++i) {
    ObjHandle prop = ChildAt(theory, i);
    if (IsNumberedNameDecl(prop) && number-- == 0) return prop;
  }
  return kNoObj;
}

}  // namespace zv
