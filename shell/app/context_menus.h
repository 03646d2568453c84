// The context menus' items as commands: each item of the editing and comment menus names one
// command code of the command table (or none: "Cancel", "Clarify" and the entries this version
// offers without an action), and an item whose command cannot run now is shown greyed.
#pragma once

namespace zv {

class Menu;
class NotebookView;

// The command code of a context-menu item, or 0 when the item does nothing.
int ContextItemCommand(int item);
// Greys the items of a context menu whose command cannot run now.
void EnableContextMenuItems(Menu& menu);
// Carries out a chosen context-menu item in view: the view is made current and the item's command
// goes to run (the notebook window passes the command table's entry that lays the notebook out
// after).
void DoContextCommand(NotebookView* view, int item, void (*run)(int code));

}  // namespace zv
