/*
 * Turns context-menu items into command codes through two tables of positions, then greys the
 * items or runs the chosen one. Greying and running both go through ContextItemCommand, so an item
 * is always greyed by the rule of the same command it would run. A position with no row in its
 * table gives 0, which leaves the item enabled but makes choosing it do nothing.
 */
#include "shell/app/context_menus.h"

#include "core/notebook_view.h"
#include "shell/app/command_table.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/menu.h"
#include "view/edit/command_codes.h"
#include "view/select/right_click.h"

namespace zv {
namespace {

// The position is compared with the low byte of an item id, so it must lie between 0 and 255. It
// must also be unique within its table, since the search stops at the first match.
struct ContextItem {
  int position;
  int command;
};

// The editing menu, by position.
constexpr ContextItem kEditingItems[] = {
    {4, kCmdCut},        {5, kCmdCopy},         {6, kCmdCopyAsPicture}, {7, kCmdCopyAsExprcode},
    {8, kCmdPaste},      {9, kCmdClear},        {11, 0x4203},  // subscript
    {12, 0x4202},                                              // superscript
    {13, 0x4304},                                              // square root
    {14, 0x4303},                                              // general root
    {15, 0x4004},                                              // absolute value
    {17, 0x4801},                                              // piecewise-defined
    {18, 0x4608},                                              // evaluate at
    {19, 0x4809},                                              // derivative
    {20, 0x4813},                                              // differential
    {22, 0x4600},                                              // definite integral
    {23, 0x4800},                                              // indefinite integral
    {25, 0x480E},                                              // limit, two-sided
    {26, 0x4811},                                              // limit from the right
    {27, 0x4812},                                              // limit from the left
    {29, 0x4806},                                              // dot product
    {30, 0x4805},                                              // cross product
    {32, 0x480A},                                              // summation
    {33, 0x480B},                                              // product
    {40, kCmdCalculate}, {41, kCmdUnCalculate}, {42, kCmdSimplify},     {43, kCmdMiniExpand},
    {45, kCmdFactor},    {46, kCmdCollect},     {48, kCmdIsolate},      {49, kCmdTransform},
    {50, kCmdMoveOver},
};

// The comment menu, by position; its colours are the Edit menu's comment colours.
constexpr ContextItem kCommentItems[] = {
    {3, kCmdCut},
    {4, kCmdCopy},
    {5, kCmdCopyAsPicture},
    {6, kCmdCopyAsExprcode},
    {7, kCmdPaste},
    {8, kCmdClear},
    {9, kCmdCommentFont},
    {10, kCmdStylePlain},
    {12, kCmdStyleBold},
    {13, kCmdStyleItalic},
    {14, kCmdStyleUnderline},
    {15, MenuOnlyCommand(kMenuColourWhite)},
    {16, MenuOnlyCommand(kMenuColourLightGray)},
    {17, MenuOnlyCommand(kMenuColourDarkGray)},
    {18, MenuOnlyCommand(kMenuColourBlack)},
    {20, MenuOnlyCommand(kMenuColourRed)},
    {21, MenuOnlyCommand(kMenuColourOrange)},
    {22, MenuOnlyCommand(kMenuColourYellow)},
    {23, MenuOnlyCommand(kMenuColourGreen)},
    {24, MenuOnlyCommand(kMenuColourCyan)},
    {25, MenuOnlyCommand(kMenuColourBlue)},
    {26, MenuOnlyCommand(kMenuColourPurple)},
    {27, MenuOnlyCommand(kMenuColourMagenta)},
    {29, MenuOnlyCommand(kMenuColourCamel)},
    {30, MenuOnlyCommand(kMenuColourBrown)},
    {32, MenuOnlyCommand(kMenuColourOther)},
    {34, 0x4304},  // square root
    {35, 0x4303},  // general root
};

template <size_t N>
int FindIn(const ContextItem (&items)[N], int position) {
  for (const ContextItem& entry : items)
    if (entry.position == position) return entry.command;
  // Zero can mean "no command" only as long as no row has 0 as its command code.
  return 0;
}

}  // namespace

int ContextItemCommand(int item) {
  // The low byte is the position and the bits above it name the menu, so 0x0205 is position 5 of
  // menu 2. The same position differs between menus: 5 is Copy in the editing menu but Copy as
  // Picture in the comment menu.
  const int menu = item >> 8, position = item & 0xFF;
  if (menu == kContextMenuEditing) return FindIn(kEditingItems, position);
  if (menu == kContextMenuComment) return FindIn(kCommentItems, position);
  return 0;
}

// The function is given no view, so the view an item is meant for plays no part here.
void EnableContextMenuItems(Menu& menu) {
  for (int i = 0; i < menu.Count(); ++i) {
    MenuItem* item = menu.ItemAt(i);
    if (item->flags & kMenuSeparator) continue;
    const int command = ContextItemCommand(item->id);
    const CommandEntry* entry = command != 0 ? FindCommand(command) : nullptr;
    // An item without a command stays enabled, a code that the command table does not hold is
    // greyed, and any other item follows its entry's rule.
    menu.EnableCommand(item->id, command == 0 || (entry != nullptr && CommandEnabled(*entry)));
  }
}

void DoContextCommand(NotebookView* view, int item, void (*run)(int code)) {
  const int command = ContextItemCommand(item);
  // Leaving before the activation means that an item without a command does not change which view
  // is current.
  if (command == 0) return;
  // The view must be current before the command runs, because run receives only the code and
  // cannot be told which notebook is meant.
  if (view != nullptr) view->activate();
  run(command);
}

}  // namespace zv
