// A bound name's declaration and the text a name shows, below the binding of names (which
// records into the journal and the change report) so that the selection's ranges can read it.
#pragma once

#include "core/objects.h"

namespace zv {

// The declaration of a bound name ("getvardef" for a record that is not a 'v',
// "getvardef_notprop" for one without declaration).
ObjHandle getvardef(ObjHandle v);
// The text a name shows: its own for a ''' , its declaration's for a 'v'; null for others.
const char* NameText(ObjHandle nameObj);

}  // namespace zv
