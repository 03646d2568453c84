/*
 * Keeps the selection as a list in which a new range either joins or knocks out the first listed
 * one on, above or below its node. Caret placement and the add functions all end in that toggle,
 * on whichever editor is bound at the time. A command takes the whole list over as its copy, can
 * add new ranges to the emptied live list while it works, and hands the copy back to be freed.
 */
#include "richtext/editor_selection.h"

#include <algorithm>

#include "base/errors.h"
#include "richtext/editor_context.h"

namespace zv {
namespace {

bool Related(const eExpr* a, const eExpr* b) {
  return IsAncestorOrSelf(a, b) || IsAncestorOrSelf(b, a);
}

// Climbs from node (with its span) at most three levels looking for target; on success the span
// is the one at target's level.
bool ClimbTo(const eExpr* node, EditRange span, const eExpr* target, EditRange& found) {
  // Each step up swaps the span for the one slot the node fills in its parent. If node is child 2
  // of target, found is 2 to 3, whatever the span inside node was.
  for (int level = 0; level <= 3 && node != nullptr; ++level) {
    if (node == target) {
      found = span;
      return true;
    }
    span = EditRange{node->parent, node->index, node->index + 1, node->index, node->index + 1};
    node = node->parent;
  }
  return false;
}

}  // namespace

bool& ShiftDown() {
  static bool shift = false;
  return shift;
}

const EditRange* ToggleRange(EditorState& state, const EditRange& range) {
  if (range.node == nullptr) return nullptr;
  std::vector<EditRange>& list = state.ranges;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (Related(it->node, range.node)) {
      // Copied to static storage before the erase, so the returned pointer stays readable until
      // the next removal overwrites it.
      static EditRange removed;
      removed = *it;
      list.erase(it);
      return &removed;
    }
  }
  list.push_back(range);
  return nullptr;
}

void AddRange(eExpr* node, int32_t start, int32_t end, int32_t firstRow, int32_t endRow) {
  const EditRange range{node, start, end, firstRow, endRow};
  AddRangeRec(&range);
}

void AddRangeRec(const EditRange* range) {
  EditorState* state = Editor().bound;
  if (range == nullptr || state == nullptr) return;
  ToggleRange(*state, *range);
}

void RemoveRangeOf(EditorState& state, const eExpr* node) {
  auto it = std::find_if(state.ranges.begin(), state.ranges.end(),
                         [node](const EditRange& r) { return r.node == node; });
  if (it != state.ranges.end()) state.ranges.erase(it);
}

std::vector<EditRange>* BuildEditorSelectionList() {
  EditorContext& editor = Editor();
  auto* list = new std::vector<EditRange>;
  if (editor.bound != nullptr) list->swap(editor.bound->ranges);
  // Registering the copy lets RedirectRanges reach its entries when a node is replaced or
  // destroyed during the command.
  editor.commandCopy = list;
  return list;
}

void FreeEditorSelectionList(std::vector<EditRange>* list) {
  EditorContext& editor = Editor();
  if (list == nullptr) return;
  if (list != editor.commandCopy) AssertionFailure("eDS");
  editor.commandCopy = nullptr;
  delete list;
}

void PlaceCaret(eExpr* node, int32_t p, int32_t row, const EditRange& old) {
  EditRange fresh{node, p, p, row, row};
  if (ShiftDown() && old.node != nullptr) {
    EditRange span;
    if (ClimbTo(old.node, old, node, span)) {
      // The old range only grows: with 2 to 5 selected, a caret at 7 gives 2 to 7, and one at 3
      // leaves 2 to 5.
      fresh = EditRange{node, std::min(span.start, p), std::max(span.end, p),
                        std::min(span.firstRow, row), std::max(span.endRow, row)};
    } else if (ClimbTo(node, fresh, old.node, span)) {
      fresh = EditRange{old.node, std::min(old.start, span.start), std::max(old.end, span.end),
                        std::min(old.firstRow, span.firstRow), std::max(old.endRow, span.endRow)};
    } else {
      AddRangeRec(&old);
    }
  }
  AddRangeRec(&fresh);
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
      // At the very start of a word the character before the caret belongs to the previous
      // sibling, so its colour is used when there is one.
      if (start > 0 || node->parent == nullptr || node->index == 0) return node->colour;
      return node->parent->child(node->index - 1)->colour;
    }
    if (node->childCount == 0) return 0;
    // A caret at 3 takes the colour of child 2; at 0 nothing precedes it, so child 0 serves.
    return node->child(std::max(0, start - 1))->colour;
  }
  if (node->isWord()) return node->colour;
  const eExpr* first = node->child(start);
  return first != nullptr ? first->colour : 0;
}

}  // namespace zv
