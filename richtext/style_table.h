// The process-wide table of 64 text styles: record 0 the natural text style, records 0-31 the
// comment styles that the style commands choose, and records 1-63 with `inUse` set the templates
// that reading a selection's style reduces against.
#pragma once

#include <string_view>

#include "richtext/text_style.h"

namespace zv {

constexpr int kStyleTableSize = 64;
constexpr int kCommentStyles = 32;
constexpr int kNaturalStyle = 0;
constexpr int kSymbolTextStyle = 2;
constexpr int kBoldItalicStyle = 13;

TextStyle& StyleRecord(int n);
// Puts the sixteen preset records back and clears the others (start-up and tests).
void ResetStyleTable();
// Installs a document's text font: record 0 takes name and size, record 11 the name with its
// first capital (or 'F') as sample.
void SetNaturalTextFont(const char* name, int32_t size);
// Whether a font named in text being read is the natural style's font: such text takes the
// natural style's name "*", so that it follows the natural font and is written as it reads.
bool IsNaturalFontName(std::string_view name);

}  // namespace zv
