// The declarations of plain names among a theory's propositions are numbered from 0 in order:
// the name palette's buttons carry the number (codes 0x5600 + n).
#pragma once

#include "core/objects.h"

namespace zv {

// Whether a proposition is a declaration of a plain name (one that is numbered).
bool IsNumberedNameDecl(ObjHandle prop);
// The declaration numbered `number` among theory's propositions; none when there are fewer.
ObjHandle NumberedNameDecl(ObjHandle theory, int number);

}  // namespace zv
