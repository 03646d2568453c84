// The standard dialog controls, registered as window classes of the window layer.
#pragma once

#include "platform/win/win.h"

namespace win {

// Registers BUTTON, STATIC, EDIT, LISTBOX and COMBOBOX once.
void RegisterDialogControls();
// The group of a control: clicking an automatic radio button clears the others of its group.
void SetControlGroup(HWND control, int group);

}  // namespace win
