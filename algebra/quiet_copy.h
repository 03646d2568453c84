// Copies made without polling for the interrupt, for building one expression out of several
// copies: a poll that raised between two copies would leave the first one without an owner.
#pragma once

#include "core/objects.h"

namespace zv {

ObjHandle QuietCopy(ObjHandle obj);

}  // namespace zv
