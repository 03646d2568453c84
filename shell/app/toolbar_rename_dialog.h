// "Rename": asks for a new name for a toolbar (from the toolbar's pop-up menu).
#pragma once

#include <string>

namespace zv {

constexpr int kRenameToolbarDialog = 4098;
constexpr int kRenameToolbarEdit = 360;
constexpr size_t kToolbarNameLimit = 239;

// Shows name (at most kToolbarNameLimit characters) for editing: 1 for OK with the text typed in
// name, 0 for Cancel with name as it was.
int RunRenameToolbarDialog(std::string& name);

}  // namespace zv
