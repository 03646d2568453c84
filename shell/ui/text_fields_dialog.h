// Dialogs that only ask for texts: each edit item shows its text when the dialog opens, OK
// copies every edit back (at most 239 characters each) and gives 1, Cancel leaves the texts as
// they were and gives 0.
#pragma once

#include <string>
#include <vector>

namespace zv {

constexpr size_t kDialogFieldLimit = 239;

struct TextField {
  int id;             // the edit item
  std::string* text;  // in, and out on OK
};
int RunTextFieldsDialog(int templateId, const std::vector<TextField>& fields);

}  // namespace zv
