// The list of declared names that dialogs offer (Taylor series, tables, graph variables, the
// arbitrary-name preferences): built from the current theory's knowledge table, shown in owner-
// drawn list boxes, with an optional first "none" row showing the box's title.
#pragma once

#include <memory>

#include "base/dialog_list_box.h"
#include "core/objects.h"
#include "numeric/knowledge.h"

namespace zv {

constexpr int kErrNoUserNames = 687;
constexpr int kMaxNameListBoxes = 7;

// Collects the declared variables, and with the switches the constants, the matrices and the
// subscripted uses of every listed name, in table order; 687 when the table has no names.
// Forgets the previous list and every box registration.
void BuildNameList(bool subscripts, bool constants, bool matrices, bool noneItem);
// The number of names listed; -1 before the first build.
int NameListCount();
// Frees the list's names (the list counts as never built again).
void FreeNameList();

// The subscript a sub-table code stands for: an integer (kind 1), or a copy of the name declared
// at that row of the table (kind 2). Any other kind stops the program ("GenSubAppear").
ObjHandle GenSubAppear(int32_t code);

// The list box of dialog item itemId: one row per name, after the "none" row when the list has
// one; the row of the first name equal to `selected` (when that is a variable) selected, else
// none. A title registers the box, so that its "none" row shows it; an eighth registration stops
// the program ("expand MAXLISTBOXES"), as does a list that was never built ("must call
// PrepVarListBox"). The dialog's window draws the rows with drawRow, from NameListRowOf.
std::unique_ptr<DialogListBox> PrepVarListBox(int itemId, ObjHandle selected, const char* title,
                                              DrawListRow drawRow);
// What one row of a name list box shows: the "none" row the box's title, drawn with a rule under
// it (a box without registration stops the program, "drawNameItem"); any other row its name,
// centred (the list's own record, not a copy; none outside the list).
struct NameListRow {
  const char* title = nullptr;
  ObjHandle name = kNoObj;
};
NameListRow NameListRowOf(const DialogListBox& box, int row);
// A copy of the name on a row; null for the "none" row or a row outside the list.
ObjHandle NameListItem(int row);
// The row of the list holding a name equal to x; -1 for none (and for a null x).
int FindNameListRow(ObjHandle x);

// Frees the name list when the scope ends, also when a failure passes, without polling (a
// destructor never raises).
class NameListScope {
 public:
  NameListScope() = default;
  ~NameListScope();
  NameListScope(const NameListScope&) = delete;
  NameListScope& operator=(const NameListScope&) = delete;
};

}  // namespace zv
