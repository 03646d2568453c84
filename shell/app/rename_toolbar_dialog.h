// "Rename": the new name of a toolbar, asked from the toolbar's own pop-up.
#pragma once

#include <string>

#include "shell/ui/text_fields_dialog.h"

namespace zv {

constexpr int kRenameToolbarDialog = 4098;
constexpr int kRenameToolbarEdit = 360;

// 1 for OK with name replaced by the text typed (at most kDialogFieldLimit characters), 0 for Cancel with name
// as it was.
int RunRenameToolbarDialog(std::string& name);

}  // namespace zv
