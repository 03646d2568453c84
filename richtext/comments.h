// Comment propositions: the rich-text content of a 'Q' record (its comment box and paragraph),
// making comments, and the comment records of the notebook text ("~Q" with the content's
// exprcode, and the 'm' font table of old files).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/comment_record.h"
#include "richtext/boxes.h"
#include "richtext/paragraph.h"

namespace zv {

struct SelEntry;

constexpr int32_t kDefaultCommentWidth = 468;

// A new comment holding paragraph (taken over) of the kind and value given.
ObjHandle NewCommentObject(eParagraph* paragraph, int32_t kind, int32_t value);
// A new comment of the kind holding the text in a paragraph `width` points wide (0: the
// document's comment width).
ObjHandle NewCommentFromString(std::string_view text, int32_t width, int32_t kind);
// The comment's box; its only child is the content paragraph.
eCommentBox& CommentBoxOf(ObjHandle comment);
eParagraph& CommentParagraphOf(ObjHandle comment);
// Puts box (taken over) in place of the comment's box, which is returned to the caller to free.
eCommentBox* SetCommentBox(ObjHandle comment, eCommentBox* box);

// The forms in which comments written into a notebook file keep their pictures, besides the
// picture's size: the PNG image (for web pages) and the picture's own record (bitmap or
// metafile). The user's choice in Comment Prefs, an application preference (the file records
// no choice). A picture written without a PNG image always keeps its own record, so that it
// reads back.
struct CommentPictureForms {
  bool png = true;
  bool native = true;
};
CommentPictureForms& NotebookCommentPictureForms();

// The record handlers 'Q' and 'm' of the notebook reader.
void ReadCommentRecord(const SelEntry& entry);
void ReadCommentFontTable(const SelEntry& entry);
// Registers both with the reader, and comments from plain text with the core (start-up).
void RegisterCommentRecords();

}  // namespace zv
