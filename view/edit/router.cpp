#include "view/edit/router.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/number_text.h"
#include "core/outline_edit.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "view/edit/code_maps.h"
#include "view/edit/command_codes.h"
#include "view/edit/comment_editing.h"
#include "view/edit/computed_insertions.h"
#include "view/edit/edit_bracket.h"
#include "view/edit/key_handlers.h"
#include "view/edit/navigation.h"
#include "view/edit/router_state.h"
#include "view/edit/statement_edits.h"
#include "view/layout/relayout.h"
#include "view/select/highlight.h"

namespace zv {
namespace {

constexpr int kMultiEntryThreshold = 4;
constexpr int kKeyTableSize = 2048;

KeyCommandLookup gKeyLookup = nullptr;

class CommandDepth {
 public:
  CommandDepth() { ++Router().commandDepth; }
  ~CommandDepth() { --Router().commandDepth; }
  CommandDepth(const CommandDepth&) = delete;
  CommandDepth& operator=(const CommandDepth&) = delete;
};

// What every step's error frame does with a failure.
void ReportFailure(int id) {
  AlertById(id);
  ClearAlertObj();
  Engine().FinishApply();
  ClearFailing();
}

// Runs a step under its own frame; false when it failed (the failure is reported).
template <class Step>
bool Guarded(Step&& step) {
  ErrorFrame frame;
  try {
    step();
    return true;
  } catch (const Failure& failure) {
    ReportFailure(failure.id);
    return false;
  }
}

// Where each selected entry stands in the notebook tree, by its path of slot indices from the
// root: the records of a restored tree are new, the paths are the same.
struct SavedEntry {
  std::vector<int> path;
  SelRange range;
};

std::vector<SavedEntry> SaveSelectionPaths(const Selection& selection, ObjHandle root) {
  std::vector<SavedEntry> saved;
  for (int i = 0; selection.entries[i].obj; ++i) {
    const SelEntry& entry = selection.entries[i];
    if (!IsLiveEntry(entry)) continue;
    SavedEntry item{{}, entry.range};
    ObjHandle obj = entry.obj;
    for (; obj && obj != root; obj = ParentOf(obj)) item.path.push_back(IndexInParent(obj));
    if (obj != root) continue;
    saved.push_back(std::move(item));
  }
  return saved;
}

void RestoreSelectionPaths(const std::vector<SavedEntry>& saved, ObjHandle root) {
  ClearSelection();
  for (const SavedEntry& item : saved) {
    ObjHandle obj = root;
    for (auto index = item.path.rbegin(); obj && index != item.path.rend(); ++index)
      obj = *index >= 0 && *index < ChildCount(obj) ? ChildAt(obj, *index) : kNoObj;
    if (obj) Select_Nowin(obj, item.range);
  }
}

// Puts the document back as it was before a failed command: the journal holds every edit the
// command made, so undoing it restores the tree, and the selection is restored by position.
void RollBack(const std::vector<SavedEntry>& saved, bool journalOpened) {
  RouterState& r = Router();
  const bool journalled = journalOpened && !r.journalLost && UndoEntryCount() > 0 &&
                          UndoOwner() == gCurDoc;
  ObjHandle root = gCurDoc->root;
  RunGuarded([&] {
    if (journalled) {
      ScopedFlag reading(r.readingNotebook, false);
      UndoRollBack();
      RestoreSelectionPaths(saved, root);
    } else if (CurrentSelection() && SelectionCount(*CurrentSelection()) == 0) {
      RestoreSelectionPaths(saved, root);
    }
    if (r.journalLost) UndoForgetHistory();
  });
  ClearFailing();
}

// The Key step of DoCommand.
void KeyStep(int code) {
  RouterState& r = Router();
  Selection* current = CurrentSelection();
  if (!current) return;
  const std::vector<SavedEntry> saved = SaveSelectionPaths(*current, gCurDoc->root);
  std::optional<ScopedFlag> journal;
  ScopedFlag lost(r.journalLost, false);
  const unsigned epoch = r.journalEpoch;
  ErrorFrame frame;
  try {
    if (code == kCmdClear || code == kCmdDelete || code == kCmdCut) CheckAdjacentQMarks();
    code = MapCodeToChar(code);
    r.fortranishMode = gCurSettings && gCurSettings->fortranish != 0;
    const int count = SelectionCount(*current);
    r.multiSelection = count >= 2;
    if (count >= kMultiEntryThreshold) {
      ScopedEditMode mode(false, false);
      UndoReset();
      ++r.journalEpoch;
      journal.emplace(r.journalOpen, true);
      KeyToSelection(code);
      // A command on many entries that filled the journal cannot be undone, nor anything before.
      if (r.journalLost) UndoForgetHistory();
      UndoReset();
      View().ReLayoutObj(gCurDoc->root);
      View().InvalAllPanes(gCurDoc);
    } else {
      ScopedEditMode mode(true, false);
      KeyToSelection(code);
    }
  } catch (const Failure& failure) {
    AlertById(failure.id);
    ClearAlertObj();
    Engine().FinishApply();
    ClearFailing();
    RollBack(saved, r.journalEpoch != epoch);
  }
}

// Hides the selection for the length of a command; it is shown again on every way out, so hides
// and shows (which nest) always pair up.
class HiddenSelection {
 public:
  explicit HiddenSelection(bool active) : active_(active) {
    if (active_) SetSelHilite(false);
  }
  ~HiddenSelection() {
    if (active_) SetSelHilite(true);
  }
  HiddenSelection(const HiddenSelection&) = delete;
  HiddenSelection& operator=(const HiddenSelection&) = delete;

 private:
  bool active_;
};

}  // namespace

void SetKeyCommandLookup(KeyCommandLookup lookup) { gKeyLookup = lookup; }

int KeyCodeFromTable(int keyCode) {
  int command =
      gKeyLookup ? gKeyLookup(keyCode) : (keyCode >= 0 && keyCode < kKeyTableSize ? keyCode : 0);
  return command == kCmdKeyDelete ? kCmdDelete : command;
}

namespace {

void RouteCommandCode(int code) {
  RouterState& r = Router();
  // A command run from inside another leaves highlighting, scrolling and the flags to it.
  const bool outer = r.commandDepth == 0;
  CommandDepth depth;
  {
    HiddenSelection hidden(outer);
    // Undo or Redo during an Apply ends the Apply and does no more, as they end the editing of a
    // comment: the Apply's step is recorded on its conclusion as it ends, outside the journal,
    // and a journal step taken after it would leave a notebook Redo could not bring back.
    const bool endsApply = (code == kCmdUndo || code == kCmdRedo) && Engine().ApplyInProgress();
    if (Guarded([&] { Engine().ApplyKey(code); })) {
      if (endsApply) return;
      bool fileHandled = false;
      const bool fileOk = Guarded([&] { fileHandled = DoFileCommand(code); });
      if (fileOk && fileHandled) return;
      if (fileOk) {
        if (!gCurDoc) return;
        bool notebookHandled = false;
        if (Guarded([&] { notebookHandled = DoNotebookCommand(code); }) && !notebookHandled) {
          if (Comments().Active()) {
            // The comment being edited takes the code as it came; only a failure goes on to
            // the tail.
            std::optional<ScopedEditMode> mode;
            if (outer) mode.emplace(true, false);
            if (Guarded([&] { Comments().KeyComment(code); })) return;
          } else {
            if (outer) r.scrollAfterCommand = false;
            KeyStep(MapPaletteCode(code));
          }
        }
      }
    }
  }
  if (!outer) return;
  Selection* selection = CurrentSelection();
  if (r.scrollAfterCommand && code != kCmdClear && selection && selection->entries[0].obj) {
    const SelEntry& first = selection->entries[0];
    View().ScrollViewsToSelection(first.obj, first.range);
  }
}

}  // namespace

void DoCommand(int code) {
  RouterState& r = Router();
  const bool outer = r.commandDepth == 0;
  RouteCommandCode(code);
  if (!outer) return;
  // A command that took the selection out of the statement being typed in ends its edit.
  EndStatementEditIfLeft();
  if (NotebookDoc* doc = std::exchange(r.reEncodeAfterCommand, nullptr); doc && doc == gCurDoc)
    Guarded([doc] { Engine().ReEncodeAll(doc->root); });
}

void ReEncodeWhenCommandEnds(NotebookDoc& doc) {
  RouterState& r = Router();
  if (r.commandDepth > 0) {
    r.reEncodeAfterCommand = &doc;
    return;
  }
  Engine().ReEncodeAll(doc.root);
}

bool DoFileCommand(int code) {
  switch (code) {
    case kCmdExit:
      CurrentHost().CloseAllWindows(false);
      return true;
    default:
      return false;
  }
}

bool DoNotebookCommand(int code) {
  NotebookSettings* settings = gCurSettings;
  if (code >= kCmdDisplayPrecisionFirst && code <= kCmdDisplayPrecisionLast) {
    if (settings) settings->displayDigits = code & 0xF;
    SetDisplayDigits(code & 0xF);
    if (gCurDoc) View().ResizeAll(gCurDoc);
    return true;
  }
  switch (code) {
    case kCmdUndo:
      UndoPerform();
      return true;
    case kCmdRedo:
      RedoPerform();
      return true;
    case kCmdAutoSimplify:
      if (settings) gAutoSimplifyOn = settings->autoSimplify = !settings->autoSimplify;
      return true;
    case kCmdAutoCasing:
      if (settings) gAutoCasingOn = settings->autoCasing = !settings->autoCasing;
      return true;
    case kCmdCaseTheory:
      GroupIntoCaseTheory();
      return true;
    case kCmdExpose:
      ExposeCollapseSel(false);
      return true;
    case kCmdCollapse:
      ExposeCollapseSel(true);
      return true;
    // A setting of the notebook, also while a comment is edited: comments show or hide their
    // rulers, and every row is measured again.
    case kCmdShowRulers:
      if (settings) settings->showRulers = !settings->showRulers;
      View().ResizeAll(gCurDoc);
      return true;
    default:
      break;
  }
  // Commands of the application shell (files, windows, printing, Get Info, working statements,
  // recomputation) and of graphs reach it through the command table, never through here; sent
  // here anyway, they are claimed so that they type nothing.
  return CodeClass(code) == kClassGraph || CodeClass(code) == kClassNotebook;
}

bool DoSelectionCommand(int code) {
  const int cls = CodeClass(code);
  if (cls == kClassCommentStyle || cls == kClassCommentColour || code == kCmdCommentFont) {
    Comments().ApplyStyleToComments(code);
    return true;
  }
  Router().scrollAfterCommand = true;
  switch (code) {
    case 0:
      return true;
    case kCmdGenerateIndexNumber:
      return !GenerateIndexNumberCommand();
    // Cut reaches the router once the shell has copied the selection: here it only deletes.
    case kCmdCut:
      return false;
    // Copies and Paste are the shell's; here they do nothing.
    case kCmdCopy:
    case kCmdCopyAsPicture:
    case kCmdCopyAsExprcode:
    case kCmdPaste:
      return true;
    case kCmdClear:
      return false;
    default:
      break;
  }
  if (cls == kClassComputation && (code & 0xFF) >= 0x01 && (code & 0xFF) <= 0x10 &&
      (code & 0xFF) != 0x08) {
    if (!Engine().ApplyComputation(code & 0xFF)) CurrentHost().Beep();
    return true;
  }
  return false;
}

void KeyToSelection(int code) {
  if (DoSelectionCommand(code)) return;
  RouterState& r = Router();
  std::optional<ScopedFlag> journal;
  if (r.userEditing && !r.journalOpen) {
    UndoReset();
    ++r.journalEpoch;
    journal.emplace(r.journalOpen, true);
  }
  // Typed without a command around it (the notebook reader): the notebook's own mode.
  if (r.commandDepth == 0) r.fortranishMode = gCurSettings && gCurSettings->fortranish != 0;
  Selection taken;
  TakeSelection(taken);
  bool any = false;
  for (int i = 0; taken.entries[i].obj; ++i) {
    any = true;
    r.currentKeyCode = code;
    KeyObj(taken.entries[i]);
    PollInterrupt();
  }
  // A later entry's edit may have freed what an earlier one selected.
  SelDropFreed();
  if (any) return;
  if (KeyNavigate(code, kNoObj, kRangeWhole)) return;
  if (!IsTypingCode(code)) return;
  if (gCurSettings && gCurSettings->keyRoles[0] == kCmdTextComment) {
    Comments().NewCommentCommand(kNoObj, 0, kNewCommentKind);
    if (Comments().Active()) Comments().KeyComment(code);
    return;
  }
  NewMathStatement(kNoObj);
  Selection* selection = CurrentSelection();
  if (!selection || !selection->entries[0].obj) return;
  Selection again;
  TakeSelection(again);
  r.currentKeyCode = code;
  KeyObj(again.entries[0]);
}

void CheckAdjacentQMarks() {
  Selection* selection = CurrentSelection();
  if (!selection) return;
  for (int i = 0; selection->entries[i].obj; ++i) {
    const SelEntry& a = selection->entries[i];
    if (!IsLiveEntry(a) || TypeOf(a.obj) != '?') continue;
    for (int j = i + 1; selection->entries[j].obj; ++j) {
      const SelEntry& b = selection->entries[j];
      if (IsLiveEntry(b) && TypeOf(b.obj) == '?' && ParentOf(a.obj) == ParentOf(b.obj) &&
          ParentOf(a.obj))
        FailWithObj(kErrAdjacentQuestionMarks, ParentOf(a.obj));
    }
  }
}

void NotebookKey(NotebookDoc* doc, int keyCode) {
  if (!doc) return;
  if (doc != gCurDoc) SetCurrentNotebook(doc);
  DoCommand(KeyCodeFromTable(keyCode));
}

bool NotebookViewKey(NotebookView* view, int keyCode) {
  if (!view) return false;
  CountEdits(0);
  NotebookKey(view->doc, keyCode);
  return true;
}

bool NotebookViewDeadKey(NotebookView* view, int key, bool dead) {
  if (!dead || key != '^' || Comments().Active()) return false;
  return NotebookViewKey(view, '^');
}

bool NotebookViewServices::RouteCommand(int code) {
  DoCommand(code);
  return true;
}

}  // namespace zv
