// Names of built-in constants and functions (pi, e, infinity, i, d, sin, ...) as the current
// theory writes them. The theory code installs the lookup that finds a notebook's own
// declaration of each built-in; until then the engine writes the built-in constants it needs
// as plain undeclared names.
#pragma once

#include "core/builtin_ids.h"
#include "core/objects.h"

namespace zv {

// A built-in that cannot be named where it is needed ("can't be used in this way"): outside a
// notebook only the constants above have plain names.
constexpr int kErrBuiltinUnnamed = 661;

struct BuiltinNaming {
  ObjHandle (*nameFor)(int id);  // a new name standing for the built-in (may raise)
  int (*idOf)(ObjHandle obj);    // the built-in a record names, 0 when none
};
// Installs `naming`; both functions must be given. Returns the one it replaces.
BuiltinNaming InstallBuiltinNaming(BuiltinNaming naming);

// A new name for built-in `id` in the current theory.
ObjHandle NameForBuiltin(int id);
// The built-in id a record stands for: 0 for a user's name or any other record. A declared name
// stands for its declaration's predefined meaning.
int GetBuiltinId(ObjHandle obj);

}  // namespace zv
