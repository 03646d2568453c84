// The command router's state: the code being applied and the flags that tell the Key handlers
// how edits are made. The flags change only for a span, through the scoped setters below, so a
// failure or an early return always puts them back.
#pragma once

#include "core/objects.h"

namespace zv {

class NotebookDoc;

struct RouterState {
  int currentKeyCode = 0;  // the code being applied to the selection, entry by entry
  bool scrollAfterCommand = false;
  bool multiSelection = false;
  // Edits come from the user one at a time: each is journalled for Undo and redrawn at once.
  // Clear, edits only invalidate and the caller lays out once at the end.
  bool userEditing = true;
  // A notebook body is being read and typed as keys.
  bool readingNotebook = false;
  bool fortranishMode = false;
  // The undo journal was emptied by the command running and holds its edits, so that a failed
  // command can be reversed (also where Undo will not keep them: several entries typed at once).
  bool journalOpen = false;
  // The journal filled up while only the reversal of a failure needed it.
  bool journalLost = false;
  // Counts the times a command emptied the journal to journal its own edits.
  unsigned journalEpoch = 0;
  int commandDepth = 0;  // DoCommand entered and not yet left
  // The template a closing bracket last left, and the slot it closed there: ':' typed with the
  // caret still after that template goes on to its following slot, so a keyword form written
  // root(x):(3) is typed back as it was written.
  ObjHandle closedTemplate = kNoObj;
  int closedSlot = 0;
  // The statement the user is typing in, and its notebook, until its edit ends
  // (view/edit/statement_edits.h).
  ObjHandle editedStatement = kNoObj;
  const NotebookDoc* editedDoc = nullptr;
  // A notebook an edit asked to encode again whole (a graph's animated variable renamed): it is
  // encoded as the command ends, once the Key handlers have let go of the records they made,
  // which encoding may replace.
  NotebookDoc* reEncodeAfterCommand = nullptr;
};

RouterState& Router();

// Sets a flag for the lifetime of the object, then restores its earlier value.
class ScopedFlag {
 public:
  ScopedFlag(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~ScopedFlag() { flag_ = saved_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

// The editing mode of a span: whether the user edits, whether a notebook is being read.
class ScopedEditMode {
 public:
  ScopedEditMode(bool userEditing, bool readingNotebook)
      : editing_(Router().userEditing, userEditing),
        reading_(Router().readingNotebook, readingNotebook) {}

 private:
  ScopedFlag editing_;
  ScopedFlag reading_;
};

// What the notebook reader holds while it types a body as keys: no user editing, reading.
class ReadingNotebookScope : public ScopedEditMode {
 public:
  ReadingNotebookScope() : ScopedEditMode(false, true) {}
};

}  // namespace zv
