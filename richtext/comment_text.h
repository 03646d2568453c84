// A comment's text built from a plain string, word by word, as it reads back once saved.
#pragma once

#include <cstdint>
#include <string_view>

#include "richtext/paragraph.h"
#include "richtext/text_style.h"

namespace zv {

// Appends the text to the paragraph: spaces become space characters, the text between them
// becomes the words it reads back as once written (ExprCodeWords), so that the comment is saved
// and opened again unchanged. Returns the paragraph, which may have been replaced.
eParagraph* CommentTextFromString(eParagraph* paragraph, std::string_view text,
                                  const TextStyle& style, uint8_t colour);

}  // namespace zv
