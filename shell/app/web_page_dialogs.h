// The dialogs around opening a web page in the user's browser. "Surf the Web" asks whether to go
// to a page now, showing a message the caller stores beforehand. "Try it Yourself": when no
// browser opens a web address, the address is shown in an edit, all of it selected, so that the
// user can copy it into a browser of their own.
#pragma once

#include <string>

namespace zv {

constexpr int kSurfTheWebDialog = 4101;
constexpr int kSurfTheWebMessage = 1127;
constexpr int kTryItYourselfDialog = 4102;
constexpr int kTryItYourselfAddress = 1383;

// The message the next Surf the Web dialog shows.
void SetSurfTheWebText(const std::string& message);
// Asks with the stored message: 1 when the user chooses "Let's Go Surf There", 0 for "Not Now".
int RunSurfTheWebDialog();

// Shows the address (its first 239 characters) until the user closes the dialog with OK.
void RunTryItYourselfDialog(const std::string& address);

}  // namespace zv
