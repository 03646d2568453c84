// A comment's text built from a plain string, word by word, as typed text would be.
#pragma once

#include <cstdint>
#include <string_view>

#include "richtext/paragraph.h"
#include "richtext/text_style.h"

namespace zv {

// Appends the text to the paragraph: spaces become space characters, every other character
// joins the current word (a word is ended past 16 bytes). Returns the paragraph, which may have
// been replaced.
eParagraph* CommentTextFromString(eParagraph* paragraph, std::string_view text,
                                  const TextStyle& style, uint8_t colour);

}  // namespace zv
