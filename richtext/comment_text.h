// Rich text from plain text: the words and spaces of a comment typed or read as a string.
#pragma once

#include <cstdint>
#include <string_view>

#include "richtext/paragraph.h"
#include "richtext/text_style.h"

namespace zv {

// The width of a comment's paragraph where the notebook gives none.
constexpr int32_t kDefaultCommentWidth = 468;

// Appends the text to the paragraph: spaces become space characters, every other character
// joins the current word (a word is ended past 16 bytes). Returns the paragraph, which may have
// been replaced.
eParagraph* CommentTextFromString(eParagraph* paragraph, std::string_view text,
                                  const TextStyle& style, uint8_t colour);

}  // namespace zv
