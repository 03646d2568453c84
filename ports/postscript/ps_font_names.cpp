/*
 * Works out the PostScript name, style, size and class of a font and remembers them per font
 * number. PSFontInfo answers from the caller's cache or readies the font and asks
 * PostScriptFontName, whose lookups in font files run guarded so that a failure still ends in a
 * usable name. Each name passes through SanitisePSName last.
 */
#include "ports/postscript/ps_font_names.h"

#include <cstring>

#include "base/errors.h"
#include "ports/display.h"
#include "ports/fonts.h"

namespace zv {
namespace {

bool IsPSNameCharacter(unsigned char c) {
  // The range test comes first because strchr would also match the zero byte, as the string's
  // terminator.
  return c > 32 && c < 127 && std::strchr("()<>[]{}/%", c) == nullptr;
}

// The name in the file of the font; 0 none, 1 a file of the face, 2 a file of exactly the style.
int NameFromFile(win::HFONT font, std::string& name) {
  std::string path;
  const int found = win::FindFontFile(font, true, path);
  if (found == 0) return 0;
  // A file whose name can't be read counts as not found, so the caller goes on to its fallback.
  return win::ReadPostScriptName(path.c_str(), name) ? found : 0;
}

}  // namespace

void PostScriptFontName(win::HFONT font, int face, int style, std::string& name, bool& bold, bool& italic) {
  bold = (style & kFontBold) != 0;
  italic = (style & kFontItalic) != 0;
  const char* faceName = face >= 0 && face < FaceCount() ? FaceRecord(face).lfFaceName : "";
  name.clear();
  int found = 0;
  const int failure = RunGuarded([&] {
    found = NameFromFile(font, name);
    if (found == 0) {
      win::LOGFONT times;
      times.lfWeight = bold ? win::FW_BOLD : win::FW_NORMAL;
      times.lfItalic = italic ? 1 : 0;
      times.lfCharSet = win::DEFAULT_CHARSET;
      std::snprintf(times.lfFaceName, sizeof times.lfFaceName, "%s", "Times");
      win::HFONT timesFont = win::CreateFontIndirect(&times);
      found = NameFromFile(timesFont, name);
      win::DeleteObject(timesFont);
    }
  });
  if (failure != 0) {
    // Replaces whatever the broken-off lookup left in the name. With found at 1 the style flags
    // survive, and an empty face name still falls through to the standard name below.
    name = faceName;
    found = 1;
  }
  if (found == 2) bold = italic = false;
  if (found == 0 || name.empty()) {
    char standard[64];
    StandardPSFontName(font, style, faceName, standard);
    name = standard;
  }
  name = SanitisePSName(name);
}

std::string SanitisePSName(const std::string& name) {
  std::string safe;
  for (char c : name)
    if (IsPSNameCharacter(static_cast<unsigned char>(c)) && safe.size() < kPSFontNameLimit) safe += c;
  return safe.empty() ? std::string("Times-Roman") : safe;
}

bool PSFontInfo(int font, PSFontFacts& facts, PSFontFactsCache& known) {
  // Finding a name reads font files: each font number is looked up once.
  if (auto it = known.find(font); it != known.end()) {
    facts = it->second;
    return true;
  }
  // Has to come before the entry is read, since its font handle and size are used below.
  EnsureFontObject(font, ScreenTextScale(), 0);
  const FontSpec& spec = FontEntryOf(font).spec;
  facts.classLetter = FontSymbolClass(spec.face);
  PostScriptFontName(spec.font, spec.face, spec.style, facts.name, facts.bold, facts.italic);
  facts.underline = (spec.style & kFontUnderline) != 0;
  facts.size = FontEntryOf(font).size;
  known[font] = facts;
  return true;
}

}  // namespace zv
