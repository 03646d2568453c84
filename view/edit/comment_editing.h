// What the router and the Key handlers ask of the comment editor: whether a comment is being
// edited, keys typed into it, new comments, editing a comment from its end, and comment styles.
// The comment editor installs its implementation; the base class is what runs without one: no
// comment is ever being edited, and the requests that need the editor beep.
#pragma once

#include <cstdint>
#include <vector>

#include "base/zone.h"
#include "core/objects.h"
#include "view/select/highlight.h"

namespace zv {

class CommentEditing {
 public:
  virtual ~CommentEditing() = default;

  // Whether a comment is being edited (the active text editor is set).
  virtual bool Active() { return false; }
  // Whether the selection of the comment being edited lies in its own text, outside every
  // formula.
  virtual bool SelectionInText() { return false; }
  // The colour (0xRRGGBB) of the edited comment's selection; black when none is edited.
  virtual uint32_t SelectionColour() { return 0; }
  // A command code typed into the comment being edited.
  virtual void KeyComment(int /*code*/) {}
  // A new comment of the kind given after `after` (none: after the first selected row),
  // journalled when `journal` is 1; it becomes the comment being edited.
  virtual void NewCommentCommand(ObjHandle /*after*/, int /*journal*/, int /*kind*/);
  // Starts editing comment at its end; false when it cannot be edited.
  virtual bool BeginCommentEditAtEnd(ObjHandle /*comment*/);
  // A comment style, colour or font code over the selected comments.
  virtual void ApplyStyleToComments(int /*code*/) {}
  // A click in a comment's text at point (view coordinates): editing starts there.
  virtual void ClickInComment(ObjHandle /*comment*/, ZonePoint /*point*/) {}
  // The highlight of the edited comment's text (view coordinates) when it lies in the document
  // whose root is given: carets and selected runs.
  virtual void AddEditorHilites(ObjHandle /*root*/, std::vector<HiliteRect>& /*rects*/) {}
};

CommentEditing& Comments();
// Whether a comment editor is installed (without one no comment can be made or styled).
bool CommentEditorInstalled();
// Installs `editing` (not owned; null for the base) and returns the one replaced.
CommentEditing* InstallCommentEditing(CommentEditing* editing);

// The kind letter of the comments made here.
constexpr int kNewCommentKind = 'c';

}  // namespace zv
