// The rich-text editor's state: the record of a tree open for editing (its root, its live list of
// ranges and the pending style) and the editor's one working context (the bound state, the
// command copy, the current range, the change hooks and the typing snapshot). The tree's nodes
// and the selection read them without the editor's commands.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "richtext/edit_range.h"
#include "richtext/text_style.h"

namespace zv {

struct EditorState {
  eExpr* root = nullptr;          // owned by the state's holder
  std::vector<EditRange> ranges;  // the live list
  TextStyle pendingStyle;
  int32_t pendingColour = -1;
  bool frameMode = false;
  bool doubleMode = false;
  bool showRulers = false;
  uint8_t caretPhase = 1;
};

// The editor's working state: the bound editor, the command copy, the current and last inserted
// ranges, the key being typed, the change state and the typing snapshot.
struct EditorContext {
  EditorState* bound = nullptr;
  std::vector<EditRange>* commandCopy = nullptr;
  EditRange current;
  EditRange lastInserted;
  uint16_t keyCode = 0;
  bool suspended = false;
  bool deferred = false;
  bool needsScroll = false;
  int lastKind = -1;
  bool pendingStyleUsed = false;
  // Called for every changed node after the tree has been invalidated (marks the document
  // modified; the view re-lays out and repaints).
  std::function<void(eExpr& node)> onChange;
  // Called when an Undo made a copy the root: the holder of the tree takes the new root in place
  // of the old one, which the editor then destroys.
  std::function<void(eExpr& root)> onRootReplaced;
  struct Snapshot {
    eExpr* root = nullptr;
    EditorState* state = nullptr;
    std::vector<EditRange> ranges;
    bool undone = false;  // the snapshot holds the text an Undo took back
  } snapshot;
};

EditorContext& Editor();

}  // namespace zv
