/*
 * Each hold saves the flag it found and puts it back, so nested holds must end in reverse order.
 */
#include "core/typed_forms_hold.h"

namespace zv {
namespace {

bool gTypedFormsHeld = false;

}  // namespace

TypedFormsHold::TypedFormsHold() : saved_(gTypedFormsHeld) { gTypedFormsHeld = true; }
TypedFormsHold::~TypedFormsHold() { gTypedFormsHeld = saved_; }

bool TypedFormsHeld() { return gTypedFormsHeld; }

}  // namespace zv
