/*
 * Runs commands and typed keys on the bound tree through one frame, which takes the undo snapshot,
 * moves the selection out, hands each range to an operation and then joins words left side by
 * side. The operations put their resulting ranges back into the live list. A single snapshot, a
 * copy of the tree with its ranges, serves both Undo and Redo by changing places with the present
 * tree. A state has to be given a root and be bound before a command can change anything.
 */
#include "richtext/editor.h"

#include <algorithm>

#include "base/interrupt_poll.h"
#include "ports/fonts.h"
#include "richtext/chars.h"
#include "richtext/editor_selection.h"
#include "richtext/rows.h"
#include "richtext/typing.h"

namespace zv {
namespace {

// Adjusts a range after words i-1 and i, of lengths a and c, became one. If both ends lie at the
// edges of these two words, the range moves into the joined word: with i = 1, a = 3 and c = 2,
// children 0 to 2 become text 0 to 5. Otherwise it stays in the sequence, and an end between the
// two words moves so that the joined word is covered whole: with i = 2, 2 to 5 becomes 1 to 4,
// while 0 to 2 stays.
void ShiftRangeAfterMerge(EditRange& range, eExpr* joined, int32_t i, int32_t a, int32_t c) {
  auto near = [i](int32_t v) { return v >= i - 1 && v <= i + 1; };
  if (near(range.start) && near(range.end)) {
    auto map = [i, a, c](int32_t v) { return v < i ? 0 : v == i ? a : a + c; };
    range = EditRange{joined, map(range.start), map(range.end)};
    return;
  }
  if (range.start >= i) --range.start;
  if (range.end > i) --range.end;
}

}  // namespace

void InitEditorState(EditorState& state, eExpr* root) {
  state.root = root;
  state.ranges.clear();
  state.caretPhase = 1;
  ResetTextStyle(state.pendingStyle);
  state.pendingStyle = NoChangeStyle();
  state.pendingColour = -1;
}

void BindEditor(EditorState* state) {
  EditorContext& editor = Editor();
  if (editor.snapshot.state != state) DiscardTypingSnapshot();
  editor.bound = state;
  // No edit kind is -1, so the first edit after a binding takes its own snapshot, whatever was
  // done before.
  editor.lastKind = -1;
}

void ResetPendingStyle() {
  EditorState* state = Editor().bound;
  if (state == nullptr) return;
  ResetTextStyle(state->pendingStyle);
  state->pendingColour = -1;
}

void BeginEditorChange(int kind) {
  EditorContext& editor = Editor();
  // Edits made while suspended take no snapshot, so the one SuspendEditorDrawing took before
  // setting the flag covers them all.
  if (editor.suspended) return;
  TakeTypingSnapshot(kind);
  editor.needsScroll = false;
  static uint8_t pendingCounter = 0;
  editor.deferred = editor.bound != nullptr && editor.bound->ranges.size() >= 4;
  // With input waiting, one change in four is not deferred: the counter lets 0 through and holds
  // back 1, 2 and 3. Four or more ranges defer without touching the counter.
  if (!editor.deferred && UserInputPending()) editor.deferred = (pendingCounter++ % 4) != 0;
}

void SuspendEditorDrawing() {
  BeginEditorChange(kAnyEdit);
  Editor().suspended = true;
}

void ResumeEditorDrawing() { Editor().suspended = false; }

void RunEditorFrame(int kind, const std::function<void(const EditRange& range)>& op) {
  EditorContext& editor = Editor();
  EditorState* state = editor.bound;
  if (state == nullptr || state->root == nullptr) return;
  // The snapshot copies the live ranges, so it has to come before they are moved into the command
  // copy.
  BeginEditorChange(kind);
  editor.pendingStyleUsed = false;
  std::vector<EditRange>* copy = BuildEditorSelectionList();
  if (copy->empty()) copy->push_back(state->root->getEnclosingSel());
  size_t next = 0;
  try {
    for (; next < copy->size(); ++next) {
      PollInterrupt();
      const EditRange range = (*copy)[next];
      if (range.node == nullptr) continue;
      editor.current = range;
      op(range);
    }
  } catch (...) {
    // The ranges not reached stay selected as they were.
    for (; next < copy->size(); ++next) AddRangeRec(&(*copy)[next]);
    FreeEditorSelectionList(copy);
    throw;
  }
  FreeEditorSelectionList(copy);
  if (!editor.suspended) MergeAdjacentWords();
  // The reset waits until the last range is done, so that several carets can share one pending
  // style.
  if (editor.pendingStyleUsed) ResetPendingStyle();
}

bool EditorCommand(int command) {
  if (command == kCmdDeleteKey) command = kCmdBackspace;
  using Op = void (eExpr::*)(const EditRange&);
  // Moves count as kAnyEdit, so a caret move ends a run of typing: the next key finds a different
  // last kind and takes a new snapshot.
  auto moves = [](Op op) {
    ResetPendingStyle();
    RunEditorFrame(kAnyEdit, [op](const EditRange& r) { (r.node->*op)(r); });
  };
  switch (command) {
    case kCmdSelectIn:
      moves(&eExpr::selectIn);
      return true;
    case kCmdSelectOut:
      moves(&eExpr::selectOut);
      return true;
    case kCmdSelectFirst:
      moves(&eExpr::selectFirst);
      return true;
    case kCmdExitToEnd:
      moves(&eExpr::exitToEnd);
      return true;
    case kCmdCaretLeft:
      moves(&eExpr::caretLeft);
      return true;
    case kCmdCaretRight:
      moves(&eExpr::caretRight);
      return true;
    case kCmdCaretUp:
      moves(&eExpr::caretUp);
      return true;
    case kCmdCaretDown:
      moves(&eExpr::caretDown);
      return true;
    case kCmdBackspace:
      ResetPendingStyle();
      RunEditorFrame(kBackspaceEdit, [](const EditRange& r) { r.node->backspace(-1); });
      return true;
    // Unlike Backspace, these run as kAnyEdit, so two in a row do not share a snapshot.
    case kCmdCut:
    case kCmdClear:
      RunEditorFrame(kAnyEdit, [](const EditRange& r) { r.node->backspace(0); });
      return true;
    case kCmdNewLine:
      ResetPendingStyle();
      RunEditorFrame(kNewLineEdit, [](const EditRange& r) { r.node->nextLine(-1); });
      return true;
    case kCmdNewField:
      ResetPendingStyle();
      RunEditorFrame(kAnyEdit, [](const EditRange& r) { r.node->nextField(-1); });
      return true;
    case kCmdTab:
      RunEditorFrame(kAnyEdit, [](const EditRange&) {
        ResetPendingStyle();
        ReplaceSelection(NewSpecialChar('T', nullptr, 0), true);
      });
      return true;
    default:
      return false;
  }
}

void EditorTypeKey(uint16_t key) {
  // keystroke() is given no key, so the key is left in the context before the frame starts.
  Editor().keyCode = key;
  RunEditorFrame(kTypingEdit, [](const EditRange& r) { r.node->keystroke(); });
}

void EditorAddKey(uint16_t key) {
  RunEditorFrame(kTypingEdit, [key](const EditRange& r) { r.node->addKey(key); });
}

// Typing a, b and c takes one snapshot, before the a, so one Undo removes all three; a Backspace
// after them takes a new one. For kAnyEdit one is taken even when the last edit was of that kind
// too.
void TakeTypingSnapshot(int kind) {
  EditorContext& editor = Editor();
  if (kind == kAnyEdit || kind != editor.lastKind) SaveTypingSnapshot();
  editor.lastKind = kind;
}

void SaveTypingSnapshot() {
  EditorContext& editor = Editor();
  EditorState* state = editor.bound;
  if (state == nullptr || state->root == nullptr) return;
  NodeOwner copy(CopyEObject(*state->root));
  std::vector<EditRange> ranges;
  ranges.reserve(state->ranges.size());
  for (const EditRange& r : state->ranges) {
    EditRange mapped = r;
    // Ranges point at nodes, so each is moved to the matching node of the copy; otherwise a
    // restore would select nodes of the destroyed tree.
    mapped.node = CorrespondingNode(r.node, state->root, copy.get());
    ranges.push_back(mapped);
  }
  // The old snapshot goes only once the new copy is complete, so a failure while copying leaves it
  // in place.
  DiscardTypingSnapshot();
  editor.snapshot.root = copy.release();
  editor.snapshot.state = state;
  editor.snapshot.ranges = std::move(ranges);
  editor.snapshot.undone = false;
}

void RestoreTypingSnapshot(bool redo) {
  EditorContext& editor = Editor();
  EditorState* state = editor.bound;
  if (editor.snapshot.root == nullptr || editor.snapshot.state != state || state == nullptr) return;
  // The snapshot is taken out of the context first, because BeginEditorChange saves the present
  // tree there and discards what it finds, which would destroy the tree about to be restored.
  NodeOwner copy(editor.snapshot.root);
  std::vector<EditRange> ranges = std::move(editor.snapshot.ranges);
  const bool undone = editor.snapshot.undone;
  editor.snapshot.root = nullptr;
  editor.snapshot.state = nullptr;
  editor.snapshot.ranges.clear();
  try {
    BeginEditorChange(kAnyEdit);
  } catch (...) {
    editor.snapshot.root = copy.release();
    editor.snapshot.state = state;
    editor.snapshot.ranges = std::move(ranges);
    editor.snapshot.undone = undone;
    throw;
  }
  // The present tree is the snapshot now: the next step takes it back the other way. What an
  // Undo took back is Redo's to bring back, even when that Undo brought back typing an Undo
  // before it took (a second Undo redoes); what a Redo took back is not.
  editor.snapshot.undone = !redo;
  // These ranges point into the tree that is destroyed below.
  state->ranges.clear();
  // The copy becomes the root; its holder takes it in place of the present one.
  eExpr* present = state->root;
  state->root = copy.release();
  if (editor.onRootReplaced) editor.onRootReplaced(*state->root);
  // Destroyed only after the hook has run, so that the holder can let go of the old root first.
  DestroyNode(present);
  for (const EditRange& r : ranges) AddRangeRec(&r);
  ShowEdit(*state->root);
}

bool UndoTypingSnapshot(bool redo) {
  EditorContext& editor = Editor();
  if (editor.snapshot.root == nullptr || editor.snapshot.state != editor.bound) return false;
  RestoreTypingSnapshot(redo);
  return true;
}

void DiscardTypingSnapshot() {
  EditorContext& editor = Editor();
  DestroyNode(editor.snapshot.root);
  editor.snapshot.root = nullptr;
  editor.snapshot.state = nullptr;
  editor.snapshot.ranges.clear();
  editor.snapshot.undone = false;
}

void MergeWordsInSequence(eExpr& sequence) {
  auto* seq = static_cast<eSequence*>(&sequence);
  std::vector<EditRange>* work = Editor().commandCopy;
  // After a join i stays put, because the next child slides into its place: "ab", "c", "de" become
  // "abc", "de" and then "abcde", all with i = 1.
  for (int32_t i = 1; i < seq->childCount;) {
    eExpr* l = seq->child(i - 1);
    eExpr* r = seq->child(i);
    if (l == nullptr || r == nullptr || !l->isWord() || !r->isWord() ||
        !WordsJoinable(*static_cast<eWord*>(l), *static_cast<eWord*>(r))) {
      ++i;
      continue;
    }
    auto* right = static_cast<eWord*>(r);
    const int32_t a = static_cast<eWord*>(l)->length();
    const int32_t c = right->length();
    eWord* joined = static_cast<eWord*>(l)->replaceChars(a, a, right->text());
    if (work != nullptr) {
      for (EditRange& range : *work) {
        if (range.node == right) {
          // The right word's text now starts at a: with a = 3, a caret at 1 moves to 4.
          range = EditRange{joined, range.start + a, range.end + a};
        } else if (range.node == seq) {
          ShiftRangeAfterMerge(range, joined, i, a, c);
        }
      }
    }
    // The ranges were adjusted above, while the right word still existed to compare with. The loop
    // goes on with the sequence resize returns.
    seq = seq->resize(i, i + 1, 0);
    NoteNodeChanged(*seq);
  }
}

void MergeAdjacentWords() {
  std::vector<EditRange>* work = BuildEditorSelectionList();
  for (size_t k = 0; k < work->size(); ++k) {
    // Read afresh for each k, since a join made for an earlier range can move this one to another
    // node.
    eExpr* node = (*work)[k].node;
    if (node == nullptr) continue;
    eExpr* seq = node->isSequence() ? node : node->parent;
    if (seq != nullptr && seq->isSequence()) MergeWordsInSequence(*seq);
  }
  for (const EditRange& r : *work) AddRangeRec(&r);
  FreeEditorSelectionList(work);
}

// At a caret no node is coloured; the colour waits in the state as pending. Both paths add a range
// back, as the frame expects of an operation. Only the low byte counts: 0x1203 gives colour 3.
void SetEditorColour(const EditRange& range, int command) {
  const auto colour = static_cast<uint8_t>(command & 0xFF);
  if (range.isCaret()) {
    if (Editor().bound != nullptr) Editor().bound->pendingColour = colour;
    AddRangeRec(&range);
    return;
  }
  range.node->traverseSel(
      range, true, true,
      [colour](eExpr& n) {
        n.colour = colour;
        if (n.isParagraph()) InvalidateUpwards(n);
      },
      nullptr, nullptr);
  const EditRange done = Editor().lastInserted;
  AddRangeRec(&done);
  ShowEdit(*done.node);
}

}  // namespace zv
