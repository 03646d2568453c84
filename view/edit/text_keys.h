// Editing the text of names and number texts in place: typing a character over the selected
// run, deleting characters, and a space that splits the text into a product or marks its edge.
#pragma once

#include "core/selection.h"

namespace zv {

constexpr int kMaxTextChars = 31;
constexpr int kErrNameTooLong = 801;

// Where a key goes that is typed over no run of a text: the Key operation's insertion
// (KeyInsert), which its handlers pass down.
using TextKeyFallback = void (*)(const SelEntry& entry);

// Types `character` over the entry's run; a text that would pass 31 characters is selected whole
// and 801 raised. A whole or caret range, or a run at a spaced edge, goes to `insert`.
void KeyInText(const SelEntry& entry, int character, TextKeyFallback insert);
void DeleteInText(const SelEntry& entry);
void SpaceInText(const SelEntry& entry);

}  // namespace zv
