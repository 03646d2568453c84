/*
 * Turns built-in ids into name records and back through gNaming, a replaceable pair of functions
 * that starts out as the plain-table pair. NameForBuiltin and GetBuiltinId only forward to the
 * pair in force.
 */
#include "core/builtin_names.h"

#include <cstring>

#include "base/errors.h"
#include "core/bare_records.h"
#include "core/declarations.h"
#include "core/name_binding.h"

namespace zv {
namespace {

// The texts of the undeclared names used before any theory lookup is installed (0xA5 is the
// symbol font's infinity).
struct PlainName {
  int id;
  const char* text;
};
constexpr PlainName kPlainNames[] = {
    {kBuiltinPi, "pi"}, {kBuiltinE, "e"}, {kBuiltinInfinity, "\xA5"}, {kBuiltinImaginaryUnit, "i"},
    {kBuiltinDifferential, "d"}};

ObjHandle PlainNameFor(int id) {
  for (const PlainName& name : kPlainNames)
    if (name.id == id) return NewName(name.text);
  // An id outside the table, such as kBuiltinSin, raises 661.
  Fail(kErrBuiltinUnnamed);
}

int PlainIdOf(ObjHandle obj) {
  if (TypeOf(obj) == 'v') return DeclBuiltinId(getvardef(obj));
  // Undeclared names are matched by exact text, so "pi" gives 1 and "Pi" gives 0.
  if (TypeOf(obj) != '\'') return 0;
  for (const PlainName& name : kPlainNames)
    if (std::strcmp(TextPayload(obj), name.text) == 0) return name.id;
  return 0;
}

BuiltinNaming gNaming{PlainNameFor, PlainIdOf};

}  // namespace

BuiltinNaming InstallBuiltinNaming(BuiltinNaming naming) {
  // Checked before the swap, because the forwarding functions call both pointers without a null
  // test.
  if (naming.nameFor == nullptr || naming.idOf == nullptr) AssertionFailure("BuiltinNaming");
  BuiltinNaming old = gNaming;
  gNaming = naming;
  return old;
}

ObjHandle NameForBuiltin(int id) { return gNaming.nameFor(id); }

int GetBuiltinId(ObjHandle obj) { return gNaming.idOf(obj); }

}  // namespace zv
