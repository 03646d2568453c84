// The files behind fonts: which installed file draws a font (through fontconfig, which the
// graphics layer pins to the fonts the setup installs) and the PostScript name in a font file's
// name table (through FreeType).
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/gdi/gdi_objects.h"

namespace win {
namespace {

constexpr unsigned kPostScriptNameId = 6;

struct FontFile {
  std::string path;
  bool bold = false;
  bool italic = false;
};

// The files of a family, in path order so that every machine chooses alike.
std::vector<FontFile> FamilyFiles(const QString& family) {
  std::vector<FontFile> files;
  const QByteArray name = family.toUtf8();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || file == nullptr) continue;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
    files.push_back({reinterpret_cast<const char*>(file), weight >= FC_WEIGHT_BOLD, slant != FC_SLANT_ROMAN});
  }
  if (set != nullptr) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::sort(files.begin(), files.end(), [](const FontFile& a, const FontFile& b) { return a.path < b.path; });
  return files;
}

// Only fonts with outlines a PostScript interpreter takes: TrueType (00 01 00 00, "true") and
// OpenType with PostScript outlines ("OTTO").
bool HasOutlineSignature(const char* path) {
  std::ifstream in(path, std::ios::binary);
  char tag[4] = {};
  if (!in.read(tag, 4)) return false;
  static constexpr char kTrueType[4] = {0, 1, 0, 0};
  return std::memcmp(tag, kTrueType, 4) == 0 || std::memcmp(tag, "true", 4) == 0 || std::memcmp(tag, "OTTO", 4) == 0;
}

}  // namespace

int FindFontFile(HFONT handle, bool styleMode, std::string& path) {
  const Font* font = As<Font>(handle);
  if (font == nullptr) return 0;
  EnsureGuiApplication();
  const std::vector<FontFile> files = FamilyFiles(font->qfont.family());
  if (files.empty()) return 0;
  if (styleMode) {
    const bool bold = font->logFont.lfWeight >= FW_BOLD;
    const bool italic = font->logFont.lfItalic != 0;
    for (const FontFile& file : files) {
      if (file.bold == bold && file.italic == italic) {
        path = file.path;
        return 2;
      }
    }
  }
  path = files.front().path;
  return 1;
}

bool ReadPostScriptName(const char* path, std::string& name) {
  if (path == nullptr || !HasOutlineSignature(path)) return false;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool found = false;
  if (FT_New_Face(library, path, 0, &face) == 0) {
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count && !found; ++i) {
      FT_SfntName record;
      if (FT_Get_Sfnt_Name(face, i, &record) != 0 || record.name_id != kPostScriptNameId || record.string_len == 0)
        continue;
      std::string text;
      if (record.string[0] != 0) {
        text.assign(reinterpret_cast<const char*>(record.string), record.string_len);
      } else {
        // A two-byte name (big-endian): PostScript names are ASCII, so each high byte is 0.
        for (FT_UInt k = 0; k + 1 < record.string_len; k += 2) {
          if (record.string[k] != 0) {
            text.clear();
            break;
          }
          text += static_cast<char>(record.string[k + 1]);
        }
      }
      if (!text.empty() && text[0] != '\0') {
        name = text;
        found = true;
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return found;
}

}  // namespace win
