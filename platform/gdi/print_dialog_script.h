// Answers the print dialogs in place of the user, as tests do: the script is given the printer as
// the dialog shows it (the kept choice, or the default printer) and whether it is the page set-up,
// changes it as a user would in the dialog, and returns whether the dialog was confirmed.
#pragma once

#include <QPrinter>
#include <functional>

namespace win {

using PrintDialogScript = std::function<bool(QPrinter& printer, bool setup)>;
void SetPrintDialogScript(PrintDialogScript script);

}  // namespace win
