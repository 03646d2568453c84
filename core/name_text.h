// A bound name's declaration and the text a name shows, below the binding of names (which
// records into the journal and the change report) so that the selection's ranges can read it.
#pragma once

#include "base/errors.h"
#include "core/objects.h"

namespace zv {

// The declaration of a bound name ("getvardef" for a record that is not a 'v',
// "getvardef_notprop" for one without declaration). Inline: the algebra asks it of every name
// of every term.
inline ObjHandle getvardef(ObjHandle v) {
  if (!v || TypeOf(v) != 'v') AssertionFailure("getvardef");
  ObjHandle decl = Slot(v, 0).handle;
  if (!decl || TypeOf(decl) != 'V') AssertionFailure("getvardef_notprop");
  return decl;
}
// The text a name shows: its own for a ''' , its declaration's for a 'v'; null for others.
const char* NameText(ObjHandle nameObj);

}  // namespace zv
