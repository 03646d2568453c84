// Finding a name's declaration by scanning a container's propositions costs a pass over the
// notebook; encoding a whole notebook looks up every name it holds, which made that quadratic in
// the rows. While a DeclarationIndexScope lives, each container's declarations are indexed by
// name at the first lookup in it, and the index is dropped as soon as the children of any
// container or declaration change. A scope spans work that types no declaration's name in
// place (a whole-notebook encoding); an entry whose name was retyped is still noticed.
#pragma once

#include <optional>

#include "core/objects.h"

namespace zv {

class DeclarationIndexScope {
 public:
  DeclarationIndexScope();
  ~DeclarationIndexScope();
  DeclarationIndexScope(const DeclarationIndexScope&) = delete;
  DeclarationIndexScope& operator=(const DeclarationIndexScope&) = delete;
};

// The first declaration named text among container's own propositions (kNoObj when none), or
// nothing when no index is in use and the caller must scan.
std::optional<ObjHandle> IndexedDeclaration(ObjHandle container, const char* text);

// Told by the child operations before obj's children change.
void NoteChildrenChanging(ObjHandle obj);

}  // namespace zv
