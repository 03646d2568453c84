// The expression an alert shows with its message. The engine records it here; the alert that
// follows typesets it under the text and clears it.
#pragma once

#include "core/objects.h"

namespace zv {

// Records obj (not owned; null for none) for the next alert and returns it.
ObjHandle SetAlertObj(ObjHandle obj);
ObjHandle AlertObj();
// Records obj for the alert and raises id like Fail.
[[noreturn]] void FailWithObj(int id, ObjHandle obj);

}  // namespace zv
