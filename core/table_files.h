// A table's values in a text file of their own: the Save and Load buttons of the table view.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kStrDataFileName = 139;
constexpr int kStrSaveDataPrompt = 140;
constexpr int kStrLoadDataPrompt = 151;

// Asks for a text file (proposing "Data") and writes the table's data text to it; a failure is
// shown and leaves no file behind. Nothing happens when the dialog is cancelled.
void SaveTableDataFile(ObjHandle table);
// Asks for a text file and reads it into the table; a failure of the read is shown and the table
// keeps what was read. The change is reported and the table laid out again.
void LoadTableDataFile(ObjHandle table);

}  // namespace zv
