// Random actions on the running program's notebook window, taken as a person takes them, through
// real Qt events: typing statements, computing, Undo and Redo, deleting, copying and pasting,
// graphing, comments, and saving, closing and opening the notebook again. After every action the
// notebook is checked against its saved text: written, read back and written again, the text is
// the same (a save keeps everything the user made, as it stands), and a notebook saved to a file
// and opened again comes back with that text. No internal check may fire.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace zv::test {

// Which actions are drawn: those of the notebook's statements and menus (typing, computing, Undo
// and Redo, deleting, copying, graphs, comments), or every kind, also the editor's keys,
// Shift-clicks, drags, the Compute menu's other items and numbers near the arithmetic's limits.
enum class ActionKinds { kStatements, kEvery };

// Starts the program, takes `count` actions chosen by `seed` in its first notebook and ends
// it; failures are reported through GoogleTest with the seed and the action's number. Files go
// into folder. With progress, each action's number, kind and start time (seconds since the seed
// began) is written there before the action is taken, so a long run shows where it stands.
void RunRandomActions(uint32_t seed, int count, const std::filesystem::path& folder,
                      ActionKinds kinds = ActionKinds::kStatements,
                      std::ostream* progress = nullptr);

// How long AnsweringDialogs lets its body run before it fails it and asks the program to quit.
std::chrono::milliseconds& ActionPatience();
// Runs body, answering every dialog it brings up as a person in a hurry does: Return takes what
// the dialog proposes, and a dialog still up after that is left with Escape, as is every dialog
// after the first ten of body (a person gives up on a dialog offered again and again). A dialog
// still up half a minute later fails the test (where names the action) and is closed as Cancel
// closes it. A body still running after ActionPatience (the program's loop never ends) fails the
// test and asks the program to quit, which ends its loops; the answer is then false.
bool AnsweringDialogs(const std::function<void()>& body, const std::string& where);

// The check after every action: the front notebook's text, read back into a notebook of its own
// and written again, is the same text (where names the action in the failure).
void ExpectReadsBackAsSaved(const std::string& where);
// Clicks below the front notebook's last row, where typing starts a new statement.
void ClickBelowTheRows();

}  // namespace zv::test
