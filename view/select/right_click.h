// The right click over a laid-out notebook: it walks the boxes like the left click, and at the
// object under the pointer opens a context menu (the editing menu over expressions and
// statements, the comment menu over comments). A right click never changes the selection: the
// chosen item is handed back, and the command it stands for acts on the current selection.
#pragma once

#include "base/popup_choice.h"
#include "base/zone.h"
#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

class NotebookView;
class oWidget;

// The context menus: the editing menu and the comment menu.
constexpr int kContextMenuEditing = 91;
constexpr int kContextMenuComment = 94;

// What the right click chose: the item id of the context menu, or 0 (no menu shown, the menu
// dismissed, or its first item chosen).
struct ContextChoice {
  int item = 0;
};

using RClickHandler = void (*)(ObjHandle obj, ZonePoint anchor, ZonePoint point,
                               ContextChoice& out);
// The right click of each type; records of a type no notebook shows stop with "UnRClick".
const OpTable<void(ObjHandle, ZonePoint, ZonePoint, ContextChoice&)>& RClickOps();

// The choice for the two points over a root (view coordinates), starting from an all-zero box.
ContextChoice RClickRoot(ObjHandle root, ZonePoint anchor, ZonePoint point);
// Whether obj takes the click; the type's handler fills out.
bool RClickObj(ObjHandle obj, ZonePoint anchor, ZonePoint point, ContextChoice& out);

// Shows context menu `menu` at point (view coordinates) with its first item current (or none);
// out.item becomes the item chosen when it is another one.
void OpenContextMenu(int menu, ZonePoint point, ContextChoice& out, bool firstItemCurrent = true);

// A right click at point in view, whose window is port: the menu's choice (0 for none). The
// selection is left as it was.
int NotebookRightClick(NotebookView* view, oWidget& port, ZonePoint point);

}  // namespace zv
