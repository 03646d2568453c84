// The main menu: its template built from the menu layout, the dispatcher that runs a chosen
// item's command through the command table, and the check marks and greying that follow the
// current notebook.
#pragma once

#include <memory>

#include "shell/app/menu_ids.h"
#include "shell/ui/menu.h"

namespace zv {

// The main menu template: File, Edit, Notebook, Compute, Graph, Examples and Help with their
// submenus, ids menu x 256 + position.
std::unique_ptr<Menu> BuildMainMenuTemplate();
// Runs the command of the item with this id (and a run-time item's callback) under an error
// frame (a failure shows its alert); false when no item has the id. Running out of memory shows
// the memory alert and ends the program in order.
bool DoMenuCommand(int id);
// Sets the check marks from the current notebook's settings and greys every item whose command
// cannot run now (no notebook, or a command this version does not have yet).
void UpdateMenuChecks();

}  // namespace zv
