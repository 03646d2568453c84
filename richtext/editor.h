// The rich-text editor: the record of the one tree open for editing, the frame every edit runs in
// (begin, show each changed node, finish), its one-step undo (the typing snapshot), and the edits
// that work across every range of the selection.
//
// Every command runs in the edit frame: the selection is moved into a command copy, each range
// becomes the current range in turn and its node's operation adds the resulting ranges back. The
// interrupt poll runs before each range, so an Escape lands between whole edits: a range's edit is
// done completely or not at all, and the ranges not reached stay selected.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "richtext/edit_changes.h"
#include "richtext/editor_context.h"
#include "richtext/enode.h"
#include "richtext/text_style.h"

namespace zv {

// Edit kinds: a run of edits of one kind shares one snapshot.
constexpr int kAnyEdit = 0;
constexpr int kTypingEdit = 1;
constexpr int kBackspaceEdit = 2;
constexpr int kNewLineEdit = 3;

// Editor commands (the numbers of the keystroke table and the menus).
constexpr int kCmdCut = 24851;
constexpr int kCmdClear = 24854;
constexpr int kCmdSelectIn = 25344;
constexpr int kCmdSelectOut = 25345;
constexpr int kCmdSelectFirst = 25347;
constexpr int kCmdTab = 25348;
constexpr int kCmdExitToEnd = 25349;
constexpr int kCmdCaretLeft = 25360;
constexpr int kCmdCaretRight = 25361;
constexpr int kCmdCaretUp = 25362;
constexpr int kCmdCaretDown = 25363;
constexpr int kCmdBackspace = 26114;
constexpr int kCmdDeleteKey = 24838;
constexpr int kCmdNewLine = 26115;
constexpr int kCmdNewField = 26116;


void InitEditorState(EditorState& state, eExpr* root);
// Binds the state for editing (unbinding discards the snapshot when it belongs to another tree).
void BindEditor(EditorState* state);
void ResetPendingStyle();

// The edit frame.
void BeginEditorChange(int kind);
void SuspendEditorDrawing();
void ResumeEditorDrawing();
// Runs op on every range of the selection (the caret at the end of the root's first child when
// the selection is empty) inside the frame.
void RunEditorFrame(int kind, const std::function<void(const EditRange& range)>& op);
// The editor's command entry for the commands of this layer; false for a command it does not know.
bool EditorCommand(int command);
// Types one key (its low byte the character; bits 8-14 may carry a comment style).
void EditorTypeKey(uint16_t key);
// Double-byte key input.
void EditorAddKey(uint16_t key);

// The typing snapshot. Restoring it swaps it with the present tree: an Undo, or with `redo` the
// Redo of what an Undo took back.
void TakeTypingSnapshot(int kind);
void SaveTypingSnapshot();
void RestoreTypingSnapshot(bool redo = false);
bool UndoTypingSnapshot(bool redo = false);
void DiscardTypingSnapshot();

void MergeAdjacentWords();
void MergeWordsInSequence(eExpr& sequence);
void SetEditorColour(const EditRange& range, int command);

}  // namespace zv
