// Opening a file or a web address with what the desktop opens it with (the user's browser for a
// web page, their viewer for a local page).
#pragma once

#include <functional>
#include <string>

namespace zv {

// A path is opened as a local file; an address with a scheme ("https://...") as it stands. True
// when the desktop took it.
bool ShellOpen(const std::string& pathOrAddress);
// ShellOpen when the file exists; false, and nothing opened, when it does not.
bool OpenFileIfExists(const std::string& path);

// Takes the addresses (a local file as a file:// address) in place of the desktop while set, as
// a script that plays the user's browser does; null gives them to the desktop again.
using UrlOpenScript = std::function<bool(const std::string& url)>;
void SetUrlOpenScript(UrlOpenScript script);

}  // namespace zv
