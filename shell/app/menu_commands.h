// The main menu's items and what each runs: commands that edit or move through the notebook go
// to the command router with their command number, computations are called directly.
#pragma once

#include <memory>

#include "platform/win/win.h"
#include "shell/ui/menu.h"

namespace zv {

constexpr int kMenuSimplify = 3842;
constexpr int kMenuApply = 4098;
constexpr int kMenuSubstitute = 4102;
constexpr int kMenuAutoSimplify = 6657;
constexpr int kMenuAutoCasing = 6658;
constexpr int kMenuExit = 273;
constexpr int kMenuSaveAs = 264;
constexpr int kMenuSave = 263;
constexpr int kMenuSelectOut = 770;
constexpr int kMenuUndo = 513;
constexpr int kMenuRedo = 514;
constexpr int kAboutCommand = 15999;

// The main menu template: File, Edit, Notebook, Compute and Help, ids menu x 256 + position.
std::unique_ptr<Menu> BuildMainMenuTemplate();
// Runs the item with this id under an error frame (a failure shows its alert); false when no
// item has the id. Running out of memory shows the memory alert.
bool DoMenuCommand(int id);
// Checks and enables the items for the front notebook (display digits, AutoSave, Undo).
void UpdateMenuChecks();

}  // namespace zv
