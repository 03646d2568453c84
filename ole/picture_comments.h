// Pictures as comments: a picture stands in a comment's text as a picture character, unless it
// carries a formula's exprcode (an expression picture coming back), when the formula's rich
// text stands there instead. The other way, a comment's text drawn as a picture carries its
// exprcode, so that it comes back as the same text.
#pragma once

#include <memory>

#include "core/objects.h"
#include "ports/colours.h"

namespace zv {

class eExpr;
class PictureObject;

// The rich text a picture stands for in a comment (taken over; the caller owns the result).
eExpr* PictureCommentContent(std::unique_ptr<PictureObject> picture);
// A new comment whose paragraph holds content (taken over), inserted after the row of `after`
// (at the notebook's end when none) as one undo step, selected whole and shown.
ObjHandle InsertNewComment(eExpr* content, ObjHandle after);
// A new comment holding the picture (PictureCommentContent), inserted as InsertNewComment does.
ObjHandle NewPictureComment(std::unique_ptr<PictureObject> picture, ObjHandle after);
// The clipboard's picture as a new comment after `after`; false when the clipboard holds none.
bool NewPictureComment(ObjHandle after);
// What the edited comment's text is drawn on once it leaves the notebook (copied or dragged as a
// picture, copied as exprcode): the comment's background colour, white while no comment is
// edited; `none` when the comment has no background of its own.
struct TextBackground {
  RGBColour colour = kWhiteColour;
  bool none = false;
};
TextBackground EditedCommentBackground();
// The rich text drawn on the background (left unerased with noErase) as the screen shows it, with
// its exprcode in the picture's comments; null when it has no area.
std::unique_ptr<PictureObject> CommentTextPicture(eExpr& text, const RGBColour& background,
                                                  bool noErase);

}  // namespace zv
