// Opening an address with the desktop's opener (the user's browser, or the program for a local
// file). The address goes to the opener as one argument, never through a shell.
#pragma once

#include <functional>
#include <string>

namespace zv {

// Opens an http, https or file address; any other address is refused. False when it was
// refused or the opener failed.
bool ShellOpen(const std::string& address);
// Whether ShellOpen accepts the address: an http or https address with a host, or a file
// address with an absolute path; no control characters or blanks.
bool OpenableAddress(const std::string& address);

// The file address of an absolute path, its characters escaped as addresses need.
std::string FileAddress(const std::string& path);

// Replaces the desktop's opener (tests record the addresses instead); null brings it back.
void SetUrlOpener(std::function<bool(const std::string&)> opener);

}  // namespace zv
