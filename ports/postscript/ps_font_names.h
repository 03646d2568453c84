// PostScript names of fonts: the name in the font's file, else in the file of a "Times" font of
// the same style, else the standard PostScript name of the face.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"

namespace zv {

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
// The facts of a font number.
bool PSFontInfo(int font, PSFontFacts& facts);

}  // namespace zv
