// The fault expression: the expression an error is about. The engine records the record it was
// working on (the evaluator keeps it up to date as it descends, and reads it back to tell which
// variable failed); the alert, and a graph that fails to draw, show the fault expression's own
// copy, taken when the failure is raised, so that a record freed while the failure unwinds is
// never drawn. The fault expression has no part in the status message.
#pragma once

#include "core/objects.h"

namespace zv {

// Records obj (not owned; null for none) and returns it. The copy of an earlier expression is
// dropped.
ObjHandle SetAlertObj(ObjHandle obj);
// The recorded expression; null when none, or when its record has been freed since.
ObjHandle AlertObj();
// Drops the recorded expression and its copy.
void ClearAlertObj();
// The copy that alerts and failure views draw (owned here, valid until the next SetAlertObj or
// ClearAlertObj). Taken now when there is none yet and the recorded record is alive; else null.
ObjHandle AlertObjCopy();

// Records obj, copies it and raises id like Fail; the record stays set.
[[noreturn]] void FailWithObj(int id, ObjHandle obj);
// The same with a new name made from text.
[[noreturn]] void FailWithName(int id, const char* text);
// Shows the alert of id with obj, then clears the record.
void AlertWithObj(int id, ObjHandle obj);
// The same with a name made from text, freed afterwards.
void AlertWithObjDispose(int id, const char* text);

}  // namespace zv
