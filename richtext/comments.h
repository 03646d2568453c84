// Comment propositions: the rich-text content of a 'Q' record (its comment box and paragraph),
// making comments (also from plain text), and the comment records of the notebook text ("~Q" with
// the content's exprcode, and the 'm' records of old files, which fill the font table of
// comment_scrap.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/comment_record.h"
#include "richtext/boxes.h"
#include "richtext/comment_scrap.h"
#include "richtext/paragraph.h"

namespace zv {

struct SelEntry;

// A new comment holding paragraph (taken over) of the kind and value given.
ObjHandle NewCommentObject(eParagraph* paragraph, int32_t kind, int32_t value);
// The comment's box; its only child is the content paragraph.
eCommentBox& CommentBoxOf(ObjHandle comment);
eParagraph& CommentParagraphOf(ObjHandle comment);
// A new comment of the kind holding the text in a paragraph `width` points wide (0: the
// document's comment width).
ObjHandle NewCommentFromString(std::string_view text, int32_t width, int32_t kind);

// The record handlers 'Q' and 'm' of the notebook reader.
void ReadCommentRecord(const SelEntry& entry);
void ReadCommentFontTable(const SelEntry& entry);
// Registers both with the reader, and comments from plain text with the core (start-up).
void RegisterCommentRecords();

}  // namespace zv
