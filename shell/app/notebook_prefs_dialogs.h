// "Notebook Font" and "Keystroke Prefs": the front notebook's maths font and what its Return and
// Enter keys do, and the Set Maths Font... and Keystrokes... commands that open them.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

constexpr int kNotebookFontDialog = 4121;
constexpr int kFontFamilyList = 6249;
constexpr int kFontSizeEdits[3] = {6251, 6253, 6255};  // main, smaller, smallest
constexpr int kUseItalicsCheck = 6256;
constexpr int kKeystrokePrefsDialog = 4134;
constexpr int kKeyRoleCombos[4] = {9578, 9580, 9582, 9584};  // Return, Enter, shifted
constexpr int kHyphenSubtractsCheck = 9585;

struct NotebookFontRequest {
  int family = -1;  // the face chosen in the list (-1 for none); in: the notebook's face
  std::string sizes[3];
  bool useItalics = false;
};
struct KeystrokePrefsRequest {
  int32_t keyRoles[4] = {};  // the commands of Return, Enter, Shift+Return, Shift+Enter
  bool hyphenSubtracts = false;
};

// 1 for OK (or a double click on a face) with the request filled from the dialog, 0 for Cancel
// (the request as it was). While a size is typed the others follow it (UpdateFontSizeFields).
int RunNotebookFontDialog(NotebookFontRequest& request);
int RunKeystrokePrefsDialog(KeystrokePrefsRequest& request);

// The sizes after size `edited` (0 main, 1 smaller, 2 smallest) was typed: a size of 0 or less
// (or no number) becomes 6, one of 1 to 5 changes nothing (it is being typed), a main size is at
// most 127 and each smaller one at most the one above; the sizes below the edited one follow it.
// False when nothing changes.
bool UpdateFontSizeFields(int edited, int sizes[3]);

// The commands: the dialog over the front notebook's settings, applied on OK.
void EditNotebookFont(int code);
void EditKeystrokePrefs(int code);

}  // namespace zv
