// The editor's selection: the live list of ranges of the bound editor, how ranges are added (a
// range related to one already listed cancels it) and the placing of the caret by the caret moves.
// How ranges follow nodes that are replaced or destroyed is the nodes' own (enode.h).
#pragma once

#include <cstdint>
#include <vector>

#include "richtext/enode.h"

namespace zv {

struct EditorState;

// Adds the range to the state's list unless a listed range lies on the same node, an ancestor or
// a descendant: that one is removed instead and returned. A null node adds nothing.
const EditRange* ToggleRange(EditorState& state, const EditRange& range);
// The same on the bound editor.
void AddRange(eExpr* node, int32_t start, int32_t end, int32_t firstRow = 0, int32_t endRow = 0);
void AddRangeRec(const EditRange* range);
void RemoveRangeOf(EditorState& state, const eExpr* node);
// Moves the live list into a command copy and empties it.
std::vector<EditRange>* BuildEditorSelectionList();
void FreeEditorSelectionList(std::vector<EditRange>* list);
// The caret at position p (row) of node; with Shift down it extends the old range when the two
// meet within three levels.
void PlaceCaret(eExpr* node, int32_t p, int32_t row, const EditRange& old);
// The colour a key typed at the range gets: the bound editor's pending colour, else the colour of
// the character before the caret or of the first one selected.
uint8_t EditorColourOfSelection(const EditRange& range);
// Whether Shift is held for the command (set by the key entry and the tests).
bool& ShiftDown();

}  // namespace zv
