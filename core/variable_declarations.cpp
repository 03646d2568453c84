/*
 * Looks the name up first; one found declared as another kind still gets a new variable
 * declaration.
 */
#include "core/variable_declarations.h"

#include "core/declarations.h"
#include "core/name_binding.h"

namespace zv {

void EnsureVariable(const char* text, ObjHandle container) {
  ObjHandle decl = FindDeclByName(container, text);
  if (!decl || DeclKind(decl) != kKindVariable)
    NewDeclarationByName(text, kKindVariable, container);
}

}  // namespace zv
