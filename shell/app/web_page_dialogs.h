// "Try it Yourself": when no browser opens a web address, the address is shown in an edit, all
// of it selected, so that the user can copy it into a browser of their own.
#pragma once

#include <string>

namespace zv {

constexpr int kTryItYourselfDialog = 4102;
constexpr int kTryItYourselfAddress = 1383;

// Shows the address (its first 239 characters) until the user closes the dialog with OK.
void RunTryItYourselfDialog(const std::string& address);

}  // namespace zv
