// PostScript names of fonts: the name in the font's file, else in the file of a "Times" font of
// the same style, else the standard PostScript name of the face.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/gdi/gdi.h"

namespace zv {

// PostScript names are cut to this many characters.
constexpr size_t kPSFontNameLimit = 50;

struct PSFontFacts {
  std::string name;        // sanitised, at most 50 characters
  int size = 0;            // points
  bool bold = false;       // cleared when the name already carries the style
  bool italic = false;
  bool underline = false;
  char classLetter = '?';  // 's' Symbol, 'i' another valid face, '?' otherwise
};

// The name for the GDI font of face number `face` in `style` (kFontBold, kFontItalic).
void PostScriptFontName(win::HFONT font, int face, int style, std::string& name, bool& bold, bool& italic);
// The facts found for each font number so far (the PostScript output's context keeps them).
using PSFontFactsCache = std::unordered_map<int, PSFontFacts>;
// The facts of a font number, looked up once and then taken from `known`.
bool PSFontInfo(int font, PSFontFacts& facts, PSFontFactsCache& known);

// A PostScript name made safe to write after a slash: only the printable characters other than
// blanks and the delimiters ()<>[]{}/% remain, at most kPSFontNameLimit of them; an empty result
// becomes "Times-Roman".
std::string SanitisePSName(const std::string& name);

}  // namespace zv
