// "About Zorvanta" and "Acknowledgements": the program's picture and version, and what the
// program is built with.
#pragma once

namespace zv {

constexpr int kAboutDialog = 4307;
constexpr int kAboutVersionText = 53862;
constexpr int kAcknowledgementsButton = 53865;
constexpr int kAcknowledgementsDialog = 4120;

// 1 for OK, 2 for "Acknowledgements"; Escape does not close it.
int RunAboutDialog();
// Puts the program's version text into the About dialog that is up.
void SetAboutVersionText();
// 1 for OK; Escape does not close it.
int RunAcknowledgementsDialog();
// The About command: the About dialog, then the acknowledgements when asked for.
void ShowAboutBox();

}  // namespace zv
