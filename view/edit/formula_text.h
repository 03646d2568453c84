// A formula's linear text read into a new expression, typed key by key as the notebook reader
// types a body, into an empty slot that stands in no notebook: no row is made or changed and
// nothing reaches the undo journal.
#pragma once

#include <string_view>

#include "core/objects.h"

namespace zv {

// Whether text holds a record mark ('~' or its alternative byte): such text is notebook text,
// not one formula.
bool HoldsRecordMark(std::string_view text);
// The expression text reads as, new and detached (the caller owns it); none when the text gives
// only an empty slot. Text holding a record mark is a data error (617); brackets nested deeper
// than the reader allows too. A failure leaves nothing behind.
ObjHandle ReadFormulaText(std::string_view text);

}  // namespace zv
