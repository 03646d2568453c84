// The questions graph creation asks: "Tag Text" (the title of a graph's tag) and "Graph
// Variables" (which declared variable each axis and parameter row stands for, and which are
// dependent), in one size for each number of rows from 2 to 5.
#pragma once

#include "base/host.h"

namespace zv {

constexpr int kTagTextDialog = 4142;
constexpr int kTagTextEdit = 11625;
constexpr int kGraphVariables2Dialog = 4143;
constexpr int kGraphVariables3Dialog = 4144;
constexpr int kGraphVariables4Dialog = 4145;
constexpr int kGraphVariables5Dialog = 4146;

// True for "OK" with the request filled from the dialog; false for "Cancel" (request untouched).
bool RunTagTextDialog(TagTextRequest& request);
// The dialog for request.rows (2 to 5; any other count is refused as a Cancel). Its lists are the
// engine's name list (algebra/name_list.h), built with its first "none" entry.
bool RunGraphVariablesDialog(GraphVariablesRequest& request);

}  // namespace zv
