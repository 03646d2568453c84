// Editing the text of names and number texts in place: typing a character over the selected
// run, deleting characters, and a space that splits the text into a product or marks its edge.
#pragma once

#include "core/selection.h"

namespace zv {

constexpr int kMaxTextChars = 31;

// Types `character` over the entry's run; a text that would pass 31 characters is selected whole
// and 801 raised. A whole or caret range, or a run at a spaced edge, goes to KeyInsert.
void KeyInText(const SelEntry& entry, int character);
void DeleteInText(const SelEntry& entry);
void SpaceInText(const SelEntry& entry);

}  // namespace zv
