// Name declarations 'V' and the bound names 'v' that refer to them: the declaration's kind (the
// commutativity class of its name) and its built-in meaning, binding a name to its declaration,
// and the lookup of a declaration by text up the chain of containers.
//
// 'V' payload words: 0 the declared name (the one child slot), 1 the knowledge index, 2..4 the
// measured name boxes, 5 the kind, 6 the built-in id of the predefined meaning (0 for a user's
// declaration), 7 the measured byte. 'v' payload word 0: its declaration (a reference).
#pragma once

#include "core/objects.h"

namespace zv {

// Declaration kinds.
constexpr int kDeclConstant = 1;
constexpr int kDeclVariable = 2;
constexpr int kDeclMatrix = 3;
constexpr int kDeclOperator = 4;
constexpr int kDeclFunction = 5;

constexpr int32_t kNoKnowledgeIndex = -9999;

// A new 'V' declaring `name` (detached, owned) with `kind` as a user's declaration.
ObjHandle NewDeclaration(ObjHandle name, int kind);
int DeclKind(ObjHandle decl);
int DeclBuiltinId(ObjHandle decl);
void SetDeclBuiltinId(ObjHandle decl, int builtinId);
// The declared name's text, "" while the name is not a plain name.
const char* DeclNameText(ObjHandle decl);

// A new 'v' bound to decl.
ObjHandle NewBoundVar(ObjHandle decl);
// Retypes obj in place as a 'v' bound to decl.
void BindVar(ObjHandle obj, ObjHandle decl);
// The declaration of a bound name; anything else stops the program ("getvardef").
ObjHandle getvardef(ObjHandle var);

// The first declaration of `text` in container or, failing that, its enclosing containers.
ObjHandle FindDeclByName(ObjHandle container, const char* text);
// Binds an undeclared name in place to the declaration visible from where it stands (not the
// declaration that holds it); returns it, a 'v' when bound.
ObjHandle TryBindName(ObjHandle name);

}  // namespace zv
