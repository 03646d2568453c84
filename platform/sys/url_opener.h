// Opening an address with the desktop's opener (xdg-open: the user's browser, or the program for
// a local file). The address goes to the opener as one argument, never through a shell. The
// opener runs on its own; while it is watched (kOpenerWatchMs) an exit with an error (no browser
// could be started) is reported to the caller's failure function, run from the message loop.
#pragma once

#include <functional>
#include <string>

namespace zv {

// How long an opener is watched for a failure; one still running then has done its work (a
// browser started in its place).
constexpr unsigned kOpenerWatchMs = 10000;
// The opener the desktop provides, found in PATH.
constexpr const char* kDesktopOpener = "xdg-open";

// Told the address whose opener failed after ShellOpen had started it.
using OpenFailure = void (*)(const std::string& address);

// Opens an http, https or file address; any other address is refused. False when it was refused
// or no opener could be started; when the opener later exits with an error, `failed` (unless
// null) is told.
bool ShellOpen(const std::string& address, OpenFailure failed = nullptr);
// Whether ShellOpen accepts the address: an http or https address with a host, or a file
// address with an absolute path; no control characters or blanks.
bool OpenableAddress(const std::string& address);

// The file address of an absolute path, its characters escaped as addresses need.
std::string FileAddress(const std::string& path);

// Replaces the desktop's opener (tests record the addresses instead; its answer is whether the
// address opened); null brings it back.
void SetUrlOpener(std::function<bool(const std::string&)> opener);

}  // namespace zv
