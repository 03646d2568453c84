// The command table: the one place that says what every command code does. Each key of the
// keystroke table, each menu item, palette button and context-menu choice becomes a command code,
// and every code has exactly one entry here: its named constant, the layer whose function runs it,
// that function, and the rule that enables it. The menu dispatcher and the key route both run
// codes through RunCommand; commands that edit or move through the notebook go down to the
// command router (DoCommand), and nothing comes back up.
#pragma once

#include <span>

#include "shell/app/menu_ids.h"

namespace zv {

// Where a command's work is done.
enum class CommandLayer {
  kRouter,  // the command router: typing, selection moves, edits, the notebook toggles
  kEngine,  // a computation or derivation command called directly
  kShell,   // files, windows, the clipboard, settings and help
};

// When a command can be chosen.
enum class EnableRule {
  kAlways,    // even with no notebook open (files, help, Exit)
  kNotebook,  // a notebook is open and current
  kCanUndo,   // the current notebook has a step to undo
  kCanRedo,   // the current notebook has an undone step to do again
  kComments,  // a notebook is open and the comment editor exists (comment styles, colours, fonts)
  kUnlocked,  // a notebook without a lock is open and current
  kOpenedByAuthor,  // the current notebook has a lock but is open for editing
  kLocked,          // the current notebook is locked
  kNotBuilt,  // the command does not exist in this version yet: greyed, the status line says so
};

struct CommandEntry {
  int first;  // the code, or the first of a run of codes the same function takes
  int last;
  const char* name;  // the named constant (or the run's name), for messages and tests
  CommandLayer layer;
  void (*run)(int code);
  EnableRule enable;
};

// The status line's text for a command this version does not have yet.
constexpr int kStrCommandNotBuilt = 1391;

std::span<const CommandEntry> CommandTable();
// The entry whose run holds code, or null.
const CommandEntry* FindCommand(int code);
// Whether the command exists in this version (its part of the program is there).
bool CommandBuilt(const CommandEntry& entry);
// Whether the command can run now (its rule, and a current notebook where it needs one).
bool CommandEnabled(const CommandEntry& entry);
// Runs the command of code: an unknown code or one whose command is not built says so in the
// status line; a command that needs a notebook does nothing without one. Failures are shown as
// alerts by the layer that runs the command.
void RunCommand(int code);

}  // namespace zv
