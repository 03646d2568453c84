// The help text of a palette button: a line saying what its command does, shown as a tooltip and
// in the status line when the pointer rests on a toolbar button.
#pragma once

namespace zv {

// The string-table id of the help of the button of code: its command's own help, the help of
// groups for a button that opens a group, or 0 for a code without help.
int PaletteButtonTipId(int code);

}  // namespace zv
