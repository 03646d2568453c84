// Comments of the old record form: the text with a style scrap, a list of runs each giving the
// font, faces, size and colour from its start offset on. Lines of the text become paragraphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/paragraph.h"

namespace zv {

// The font table that 'm' records of old files fill: font numbers and names, which the runs of
// old comments name their fonts by.
struct CommentFont {
  int16_t number;
  std::string name;
};
std::vector<CommentFont>& CommentFontTable();
void ClearCommentFontTable();

// The content of an old comment, `width` points wide: each run's text in its style (the font by
// the comment font table, "*" for the notebook's comment font), a new paragraph at each line end
// (a paragraph list when there are several); a tab parts words as a space, other control bytes
// are dropped. A scrap shorter than its run count says is a data
// error (617); without runs the text takes the natural style.
eParagraph* CommentFromStyleScrap(std::string_view text, std::string_view scrap, int32_t width);

}  // namespace zv
