#include "richtext/editor.h"

#include <algorithm>

#include "base/interrupt_poll.h"
#include "ports/fonts.h"
#include "richtext/chars.h"
#include "richtext/editor_selection.h"
#include "richtext/rows.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

// The own style of the last character leaf of node (itself when it is one); null when it holds
// none.
const eChar* LastLeaf(const eExpr* node) {
  while (node != nullptr && !node->isCharLeaf()) {
    if (node->childCount == 0) return nullptr;
    node = node->child(node->childCount - 1);
  }
  return static_cast<const eChar*>(node);
}

// The style of the characters at the range: the first character selected, or the one before the
// caret.
TextStyle SelectionStyle(const EditRange& range) {
  TextStyle style;
  ResetTextStyle(style);
  const eExpr* node = range.node;
  if (node == nullptr) return style;
  const eChar* source = nullptr;
  if (node->isWord()) {
    source = static_cast<const eChar*>(node);
  } else if (node->isSequence()) {
    const int32_t start = std::min(range.start, range.end);
    if (range.isCaret()) {
      if (start > 0) source = LastLeaf(node->child(start - 1));
    } else {
      const eExpr* first = node->child(start);
      while (first != nullptr && !first->isCharLeaf() && first->childCount > 0)
        first = first->child(0);
      if (first != nullptr && first->isCharLeaf()) source = static_cast<const eChar*>(first);
    }
  }
  if (source != nullptr) UnpackTextStyle(style, source->ownStyle);
  return style;
}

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
  if (editor.suspended) return;
  TakeTypingSnapshot(kind);
  editor.needsScroll = false;
  static uint8_t pendingCounter = 0;
  editor.deferred = editor.bound != nullptr && editor.bound->ranges.size() >= 4;
  if (!editor.deferred && UserInputPending()) editor.deferred = (pendingCounter++ % 4) != 0;
}

void NoteNodeChanged(eExpr& node) {
  EditorContext& editor = Editor();
  editor.needsScroll = true;
  InvalidateUpwards(node);
  if (editor.onChange) editor.onChange(node);
}

void ShowEdit(eExpr& node) { NoteNodeChanged(node); }

void SuspendEditorDrawing() {
  BeginEditorChange(kAnyEdit);
  Editor().suspended = true;
}

void ResumeEditorDrawing() { Editor().suspended = false; }

void RunEditorFrame(int kind, const std::function<void(const EditRange& range)>& op) {
  EditorContext& editor = Editor();
  EditorState* state = editor.bound;
  if (state == nullptr || state->root == nullptr) return;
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
  if (editor.pendingStyleUsed) ResetPendingStyle();
}

bool EditorCommand(int command) {
  if (command == kCmdDeleteKey) command = kCmdBackspace;
  using Op = void (eExpr::*)(const EditRange&);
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
  Editor().keyCode = key;
  RunEditorFrame(kTypingEdit, [](const EditRange& r) { r.node->keystroke(); });
}

void EditorAddKey(uint16_t key) {
  RunEditorFrame(kTypingEdit, [key](const EditRange& r) { r.node->addKey(key); });
}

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
    mapped.node = CorrespondingNode(r.node, state->root, copy.get());
    ranges.push_back(mapped);
  }
  DiscardTypingSnapshot();
  editor.snapshot.root = copy.release();
  editor.snapshot.state = state;
  editor.snapshot.ranges = std::move(ranges);
  editor.snapshot.undone = false;
}

void RestoreTypingSnapshot() {
  EditorContext& editor = Editor();
  EditorState* state = editor.bound;
  if (editor.snapshot.root == nullptr || editor.snapshot.state != state || state == nullptr) return;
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
  // The present tree is the snapshot now: the next step takes it back the other way.
  editor.snapshot.undone = !undone;
  state->ranges.clear();
  // The copy becomes the root; its holder takes it in place of the present one.
  eExpr* present = state->root;
  state->root = copy.release();
  if (editor.onRootReplaced) editor.onRootReplaced(*state->root);
  DestroyNode(present);
  for (const EditRange& r : ranges) AddRangeRec(&r);
  ShowEdit(*state->root);
}

bool UndoTypingSnapshot() {
  EditorContext& editor = Editor();
  if (editor.snapshot.root == nullptr || editor.snapshot.state != editor.bound) return false;
  RestoreTypingSnapshot();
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

bool FindPlaceholder(EditRange& range) {
  eExpr* found = nullptr;
  int32_t position = 0;
  range.node->traverseSel(
      range, false, true, nullptr,
      [&found, &position](eExpr& leaf) {
        if (found != nullptr || !leaf.isWord()) return;
        const std::string& text = static_cast<eWord&>(leaf).text();
        const size_t at = text.rfind('?');
        if (at == std::string::npos) return;
        found = &leaf;
        position = static_cast<int32_t>(at);
      },
      nullptr);
  if (found == nullptr) return false;
  range = EditRange{found, position, position + 1};
  return true;
}

void ReplaceSelection(eExpr* node, bool fillPlaceholder) {
  EditorContext& editor = Editor();
  NodeOwner inserted(node->isSequence() ? node : WrapInRow(node));
  const EditRange range = editor.current;
  NodeOwner old(range.node->extract(range));
  if (old != nullptr && fillPlaceholder) {
    EditRange placeholder = inserted->getSelfSel();
    if (FindPlaceholder(placeholder)) {
      // The placeholder's row may be rebuilt: the top of the tree that holds it afterwards is
      // what is inserted.
      static_cast<void>(inserted.release());
      placeholder.node->insert(placeholder, old.release());
      inserted.reset(RootOf(*editor.lastInserted.node));
    }
  }
  range.node->insert(range, inserted.release());
  EditRange placed = editor.lastInserted;
  if (FindPlaceholder(placed)) {
    AddRangeRec(&placed);
  } else {
    const EditRange caret{editor.lastInserted.node, editor.lastInserted.end,
                          editor.lastInserted.end};
    AddRangeRec(&caret);
  }
  ShowEdit(*editor.lastInserted.node);
}

void MergeWordsInSequence(eExpr& sequence) {
  auto* seq = static_cast<eSequence*>(&sequence);
  std::vector<EditRange>* work = Editor().commandCopy;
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
          range = EditRange{joined, range.start + a, range.end + a};
        } else if (range.node == seq) {
          ShiftRangeAfterMerge(range, joined, i, a, c);
        }
      }
    }
    seq = seq->resize(i, i + 1, 0);
    NoteNodeChanged(*seq);
  }
}

void MergeAdjacentWords() {
  std::vector<EditRange>* work = BuildEditorSelectionList();
  for (size_t k = 0; k < work->size(); ++k) {
    eExpr* node = (*work)[k].node;
    if (node == nullptr) continue;
    eExpr* seq = node->isSequence() ? node : node->parent;
    if (seq != nullptr && seq->isSequence()) MergeWordsInSequence(*seq);
  }
  for (const EditRange& r : *work) AddRangeRec(&r);
  FreeEditorSelectionList(work);
}

uint8_t EditorColourOfSelection(const EditRange& range) {
  EditorState* state = Editor().bound;
  if (state != nullptr && state->pendingColour >= 0)
    return static_cast<uint8_t>(state->pendingColour);
  eExpr* node = range.node;
  if (node == nullptr) return 0;
  const int32_t start = std::min(range.start, range.end);
  if (range.isCaret()) {
    if (node->isWord()) {
      if (start > 0 || node->parent == nullptr || node->index == 0) return node->colour;
      return node->parent->child(node->index - 1)->colour;
    }
    if (node->childCount == 0) return 0;
    return node->child(std::max(0, start - 1))->colour;
  }
  if (node->isWord()) return node->colour;
  const eExpr* first = node->child(start);
  return first != nullptr ? first->colour : 0;
}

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

TextStyle StyleForTyping(uint8_t& colour) {
  EditorContext& editor = Editor();
  TextStyle style = SelectionStyle(editor.current);
  NormalizeTextStyle(style);
  if (editor.bound != nullptr) MergeTextStyle(style, editor.bound->pendingStyle);
  const int code = editor.keyCode;
  if ((code & 0x7000) == 0x1000 || (code & 0x7000) == 0x2000) {
    const int n = ((code >> 8) - 16) & 31;
    if (n == 0) {
      style = NoChangeStyle();
    } else {
      MergeTextStyle(style, StyleRecord(n));
    }
  }
  colour = EditorColourOfSelection(editor.current);
  editor.pendingStyleUsed = true;
  return style;
}

eExpr* NewTypedChar() {
  uint8_t colour = 0;
  const TextStyle style = StyleForTyping(colour);
  return CharFromTextChar(static_cast<uint8_t>(Editor().keyCode & 0xFF), &style, colour);
}

}  // namespace zv
