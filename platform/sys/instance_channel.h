// The hand-off between two copies of the program. The first copy listens on a local socket in
// the user's runtime folder, a folder no other user can enter; a copy started later sends the
// paths of its command line there and ends, and the first copy opens them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace zv {

constexpr const char* kInstanceSocketStem = "zorvanta";
// A path longer than this, or more paths than this in one hand-off, is not taken.
constexpr size_t kMaxHandedPathLength = 4096;
constexpr size_t kMaxHandedPaths = 64;

// The socket's path: in $XDG_RUNTIME_DIR when it names a folder of the user's own that only the
// user can enter, else in /tmp/zorvanta-<uid>, made with mode 0700 when missing and refused when
// it is not such a folder; empty when no safe folder is found. Its name carries the display the
// program's windows go to (`DisplayKey`), so that a copy started on another display opens its
// own windows there instead of handing its files to a copy the user cannot see.
std::string InstanceSocketPath();
// The Wayland and X displays the environment names (WAYLAND_DISPLAY, DISPLAY), joined by '+',
// as a part of a file name: any character other than a letter, a digit or one of . : - + becomes
// '_', and the text is cut at kMaxDisplayKeyLength. Empty when neither is named.
std::string DisplayKey();
constexpr size_t kMaxDisplayKeyLength = 48;

// Sends the paths to a copy that listens: true when one took them (also with no paths).
bool SendPathsToRunningInstance(const std::vector<std::string>& paths);

// Listens for copies started later: each path one sends is kept, and `message` is posted to
// `target` so that the program takes it from its own dispatch. False when the socket cannot be
// made (the program then runs without the hand-off).
bool ListenForOtherInstances(win::HWND target, win::UINT message);
void StopListening();
// The next path a later copy sent, oldest first.
std::optional<std::string> TakeHandedPath();

}  // namespace zv
