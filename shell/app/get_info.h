// Get Info: what each selected object is, shown in a dialog.
#pragma once

#include <string>

#include "core/objects.h"

namespace zv {

// What the Get Info dialog says about an object (a parenthesised expression is described by
// what it holds).
struct ObjectInfo {
  ObjHandle obj = kNoObj;
  std::string kindText;  // the name of its type
  std::string
      classText;  // its class ("Constant" .. "Function"); empty for structure and undeclared names
  int subexpressions = 0;
  int propositions = -1;      // for a container; -1 for anything else
  int rows = 0, columns = 0;  // for a matrix
  bool moreInfo = false;      // a declared name, or a conclusion or graph
};
ObjectInfo DescribeObject(ObjHandle obj);

// The dialog for one object; its result (1 OK, 2 "More Info").
int RunGetInfoDialog(const ObjectInfo& info);
// "More Info" on a declared name: its declaration and knowledge (a predefined name: its
// declaration); on a conclusion or graph: the first seven propositions it is derived from. A
// click on one of them selects it in the notebook.
void ShowNameFacts(ObjHandle name);
void ShowDerivationSources(ObjHandle conclusion);
// The command: a dialog for each selected object in turn, each followed by its "More Info" when
// asked for; nothing selected fails with the message that says to select something.
void GetInfoCommand();

}  // namespace zv
