/*
 * Carries pictures into comments and comment text out as pictures. On the way in, the picture is
 * searched for exprcode, and the text found, or else a picture character, is wrapped in a
 * paragraph and then in a comment object that joins the notebook as one undo step. On the way out,
 * the text is measured, drawn into a metafile port and given its exprcode as a picture comment,
 * which is what the way in looks for. Content passes from one owner to the next by release and
 * move.
 */
#include "ole/picture_comments.h"

#include <string>
#include <utility>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "ports/colours.h"
#include "ports/display.h"
#include "ports/pictures/clipboard_pictures.h"
#include "ports/pictures/expr_pictures.h"
#include "ports/pictures/picture_object.h"
#include "ports/port.h"
#include "ports/print_ports.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"
#include "richtext/edited_comment.h"
#include "richtext/exprcode.h"
#include "richtext/layout.h"
#include "richtext/paragraph.h"
#include "richtext/picture_char.h"
#include "richtext/rows.h"

namespace zv {

eExpr* PictureCommentContent(std::unique_ptr<PictureObject> picture) {
  const std::string code = ExprcodeOfPicture(picture.get());
  if (!code.empty()) {
    NodeOwner formula(FindExprCode(code.data(), code.size()));
    // Exprcode that reads but yields no children would leave nothing to show, so the picture
    // itself is used then.
    if (formula != nullptr && formula->childCount > 0) return formula.release();
  }
  return NewPictureChar(TextPictureOf(std::move(picture)), nullptr, 0);
}

ObjHandle InsertNewComment(eExpr* content, ObjHandle after) {
  // Owned at once, so that content is freed if a later step fails.
  NodeOwner owned(content);
  NodeOwner paragraph(NewParagraph(0, nullptr));
  static_cast<eParagraph*>(paragraph.get())->width =
      gCurSettings != nullptr ? gCurSettings->commentWidth : kDefaultCommentWidth;
  // The paragraph is given up to InsertIntoRow and the node it returns is kept instead: use
  // `paragraph` from here on, not a pointer taken earlier.
  paragraph.reset(
      InsertIntoRow(static_cast<eSequence*>(paragraph.release()), 0, 0, owned.release()));
  const ObjHandle anchor = after != kNoObj ? OwningProp(after) : kNoObj;
  OwnedObj comment(
      NewCommentObject(static_cast<eParagraph*>(paragraph.release()), kCommentKind, -1));
  ClearSelection();
  // The journal is reset before the insertion is recorded, so that Undo takes back this comment
  // and nothing older.
  UndoReset();
  const ObjHandle inserted = comment.release();
  InsertPropAfter(inserted, anchor);
  UndoSavePropIns(inserted);
  Select_Nowin(inserted, kRangeWhole);
  View().ReLayoutObj(inserted);
  View().ShowSelection();
  MarkNotebookChanged();
  return inserted;
}

ObjHandle NewPictureComment(std::unique_ptr<PictureObject> picture, ObjHandle after) {
  return InsertNewComment(PictureCommentContent(std::move(picture)), after);
}

std::unique_ptr<PictureObject> CommentTextPicture(eExpr& text, const RGBColour& background,
                                                  bool noErase) {
  {
    // Sizing comes first, because the zone below is built from the text's width and height.
    std::unique_ptr<oMeasurePort> measure(NewMeasurePort(ScreenTextScale(), false));
    SizeEObject(text, *measure);
  }
  const Zone zone{0, 0, text.width(), text.height(), 0, 0};
  if (zone.right <= 0 || zone.bottom <= 0) return nullptr;
  std::unique_ptr<MetafilePort> port(NewMetafilePort(zone, 0, 1, 0, 0));
  if (port == nullptr) return nullptr;
  port->setColors(nullptr, &background);
  if (!noErase) port->eraseZone(port->bounds);
  DrawEObjectInPort(text, *port, false, false, false, 0, 0);
  ExprCodeOptions options;
  options.background = background;
  options.noBackground = noErase;
  options.pictureNative = true;
  const std::string code = ExprCodeText(text, options);
  // The length written counts the closing zero byte. Exprcode at or over the limit is left out:
  // the picture is still made, but comes back as a picture only.
  if (code.size() < kMaxExprcodeComment)
    port->writeComment(static_cast<int>(code.size() + 1), code.c_str());
  return port->makePicture();
}

TextBackground EditedCommentBackground() {
  const ObjHandle comment = EditedComment();
  if (comment == kNoObj) return {};
  const RGBColour colour = UnpackRGBColor(static_cast<int32_t>(ObjBackground(comment)));
  // An alpha of 0 marks a comment without a colour of its own.
  return colour.alpha != 0 ? TextBackground{colour, false} : TextBackground{kWhiteColour, true};
}

bool NewPictureComment(ObjHandle after) {
  std::unique_ptr<PictureObject> picture = NewClipboardPicture(kWhiteColour, false);
  if (picture == nullptr) return false;
  NewPictureComment(std::move(picture), after);
  return true;
}

}  // namespace zv
