#include "core/declaration_index.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "core/containers.h"
#include "core/declarations.h"

namespace zv {
namespace {

// The declarations of one container by name: the first in row order for each name.
using Declarations = std::unordered_map<std::string, ObjHandle>;

// The index in use: how many scopes are open, and the containers indexed so far.
struct DeclarationIndex {
  int scopes = 0;
  std::unordered_map<uint32_t, Declarations> byContainer;
};

// At namespace scope, so that the check every change of children makes is one load, with no
// guard of a function's static before it; zero scopes until the first scope opens.
DeclarationIndex gIndex;

DeclarationIndex& Index() { return gIndex; }

Declarations BuildDeclarations(ObjHandle container) {
  Declarations declarations;
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (!prop || TypeOf(prop) != 'V') continue;
    ObjHandle name = DeclName(prop);
    if (name && TypeOf(name) == '\'') declarations.emplace(TextPayload(name), prop);
  }
  return declarations;
}

}  // namespace

DeclarationIndexScope::DeclarationIndexScope() { ++Index().scopes; }

DeclarationIndexScope::~DeclarationIndexScope() {
  if (--Index().scopes == 0) Index().byContainer.clear();
}

std::optional<ObjHandle> IndexedDeclaration(ObjHandle container, const char* text) {
  DeclarationIndex& index = Index();
  if (index.scopes == 0) return std::nullopt;
  auto it = index.byContainer.find(container.value);
  if (it == index.byContainer.end())
    it = index.byContainer.emplace(container.value, BuildDeclarations(container)).first;
  auto found = it->second.find(text);
  if (found == it->second.end()) return kNoObj;
  // A declaration's name may be retyped in place: an entry that no longer matches is rebuilt.
  const ObjHandle declaration = found->second;
  const ObjHandle name = IsLiveHandle(declaration) && ParentOf(declaration) == container
                             ? DeclName(declaration)
                             : kNoObj;
  if (name && TypeOf(name) == '\'' && std::strcmp(TextPayload(name), text) == 0)
    return declaration;
  index.byContainer.erase(it);
  return IndexedDeclaration(container, text);
}

void NoteChildrenChanging(ObjHandle obj) {
  DeclarationIndex& index = Index();
  if (index.scopes == 0 || index.byContainer.empty()) return;
  // Only the declarations of the container whose propositions change, or of the container of
  // the declaration whose name may change, are affected; the others' stay (a container's handle
  // carries its generation, so one freed and made again is another key).
  if (IsContainer(obj)) {
    index.byContainer.erase(obj.value);
  } else if (TypeOf(obj) == 'V') {
    if (const ObjHandle container = ParentOf(obj)) index.byContainer.erase(container.value);
  }
}

}  // namespace zv
