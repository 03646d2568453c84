// Editing a comment: the one comment whose text the editor holds, making comments from text, the
// keys and commands a comment's text takes, a click into it, and the comment's layout, drawing and
// editor highlight at a point of the pane.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/zone.h"
#include "core/objects.h"
#include "richtext/comment_text.h"
#include "richtext/comments.h"
#include "richtext/edited_comment.h"
#include "richtext/editor.h"
#include "richtext/editor_drawing.h"
#include "richtext/paragraph.h"

namespace zv {

class oGr;
class oMeasurePort;
class oWidget;

// Makes comment the edited one (ending the edit of another); every change of its text re-lays
// the comment out and marks the document changed.
void BeginCommentEdit(ObjHandle comment);
// The same with the caret after the last child of the comment's paragraph.
void BeginCommentEditAtEnd(ObjHandle comment);
// No comment is edited any more (nothing happens when none was); the edit of its text is
// journalled as one change of the comment.
void EndCommentEdit(EditJournal journal = EditJournal::kOwnStep);
// The edit goes on, but what it changed so far is no longer the journal's to take back: the
// journal's copy is taken again from the comment as it stands and the typing snapshot dropped
// (the undo journal was reset).
void RestartCommentEditBaseline();
// Undo (or Redo when `redo`) of the last run of typing in the edited comment (the editor's typing
// snapshot); false when there is none to take, or, for Redo, when no Undo took one back.
bool StepCommentTyping(bool redo);
bool CanStepCommentTyping(bool redo);

// What a key or command did in the edited comment, beyond changing its text.
enum class CommentKeyResult {
  kDone,           // the text took it
  kNotHandled,     // the text has no use for it: the caller beeps
  kNewStatement,   // a new statement goes after the comment
  kSelectComment,  // the editing ends with the whole comment selected
  kEndEdit,        // the editing ends
  kSplit,          // the comment divides in two at the caret
  kJoinPrevious,   // a Backspace at the very start: the text joins the comment before
  kCancelled,      // the user cancelled the command's dialog: nothing changed
};
// A key or command code sent to the edited comment: typed characters, caret and selection moves
// (Shift as ShiftDown says), Delete, Tab, comment styles and colours.
CommentKeyResult CommentEditorKey(int code);

// A copy of the node in place of each range of the edited comment (a row or paragraph gives its
// children), the caret after it.
void InsertIntoComment(const eExpr& node);
// At each range of the edited comment, the number of the matrix cell the range is in, counting
// `level` matrices out, as a word: number(row, column) gives it. False, nothing changed, when a
// range is in no such matrix.
bool InsertCellNumberIntoComment(int32_t level,
                                 const std::function<int64_t(int32_t row, int32_t column)>& number);
// The text typed into the edited comment as keys; a line end types a space.
void PasteTextIntoComment(std::string_view text);

// Whether every range of the edited comment lies in its own text, outside every formula.
bool SelectionInCommentText();
// The caret of the edited comment, after the last child of its paragraph when it has none.
EditRange EditedCommentCaret();
// The edited comment's caret moves to the start of its text, or to the join of its paragraph
// at `index` (the first child that was appended).
void PlaceCommentCaret(int32_t index);
// The edited comment's caret is the range (a caret in its text).
void PlaceCommentCaret(const EditRange& caret);

// A press at point in the edited comment's text, the comment's box drawn with its top-left at
// origin, in window (none: a press without a window to drag in): the caret goes where the press
// fell, and true is returned (moving the pointer with the button held then selects, see
// DragInCommentText); on a ruler band the ruler takes the press and its drag (false).
bool ClickInCommentText(ZonePoint origin, ZonePoint point, oWidget* window);
// The pointer at point with the button held since the press: the selection runs from the press
// to the pointer.
void DragInCommentText(ZonePoint origin, ZonePoint point);

// The comment's text laid out on port: its width, height and baseline.
void MeasureCommentText(ObjHandle comment, oMeasurePort& port, int32_t& width, int32_t& height,
                        int32_t& baseline);
// Draws the comment's text with its top-left at origin.
void DrawCommentText(ObjHandle comment, oGr& port, ZonePoint origin);
// The highlight of the edited comment's ranges, its box at origin.
std::vector<EditorHilite> CommentEditorHilites(ZonePoint origin);

}  // namespace zv
