/*
 * Holds the shared style records and fills the first sixteen from a constant list of presets. The
 * table is built on first use, and callers get references into it, so a change made through one is
 * seen by all users of that record. Installing a text font rewrites the natural record and the
 * record that follows its name.
 */
#include "richtext/style_table.h"

#include <array>

namespace zv {
namespace {

struct Preset {
  const char* name;
  // Points, or -1000 plus ladder steps: -999 is one step up and -1001 one step down.
  int32_t size;
  // The single `extra` value is copied to all of the style's extra faces.
  uint8_t bold, italic, underline, extra, italicCode, squeeze;
  char sample;
  uint8_t inUse;
};

// The sixteen preset comment styles.
constexpr Preset kPresets[16] = {
    {"Times", 12, 0, 0, 0, 0, 0, 0, 'D', 0},     {"Symbol", -1000, 2, 1, 2, 2, 2, 2, 'W', 1},
    {"Symbol", -1000, 0, 0, 0, 0, 0, 2, 'w', 1}, {"*", -1000, 0, 0, 0, 0, 0, 2, 'P', 0},
    {"*", -1000, 1, 1, 2, 2, 2, 2, 'B', 0},      {"*", -1000, 2, 1, 2, 2, 1, 2, 'I', 0},
    {"*", -999, 2, 1, 2, 2, 2, 2, '+', 0},       {"*", -1001, 2, 1, 2, 2, 2, 2, '-', 0},
    {"*", -1000, 0, 1, 2, 2, 2, 2, 'b', 0},      {"*", -1000, 2, 0, 2, 2, 0, 2, 'i', 0},
    {"*", -1000, 2, 1, 2, 2, 2, 0, 'v', 0},      {"Times", -1000, 2, 1, 2, 2, 2, 2, 'T', 0},
    {"*", -1000, 2, 1, 1, 2, 2, 2, 'U', 0},      {"*", -1000, 1, 1, 2, 2, 1, 2, 'W', 1},
    {"*", -1000, 2, 1, 2, 2, 2, 2, ' ', 0},      {"*", -1000, 2, 1, 2, 2, 2, 2, ' ', 0},
};

std::array<TextStyle, kStyleTableSize> MakeTable() {
  std::array<TextStyle, kStyleTableSize> table{};
  for (int n = 0; n < 16; ++n) {
    const Preset& p = kPresets[n];
    TextStyle& s = table[static_cast<size_t>(n)];
    s.setName(p.name);
    s.size = p.size;
    s.bold = p.bold;
    s.italic = p.italic;
    s.underline = p.underline;
    for (uint8_t& face : s.extraFaces) face = p.extra;
    s.setItalicCode(p.italicCode);
    s.setSqueeze(p.squeeze);
    s.sampleChar = static_cast<uint8_t>(p.sample);
    s.inUse = p.inUse;
  }
  return table;
}

std::array<TextStyle, kStyleTableSize>& Table() {
  static std::array<TextStyle, kStyleTableSize> table = MakeTable();
  return table;
}

}  // namespace

// The mask wraps the number into the table instead of failing: 64 gives record 0 and -1 gives
// record 63.
TextStyle& StyleRecord(int n) { return Table()[static_cast<size_t>(n & (kStyleTableSize - 1))]; }

// Assigns in place, so references handed out earlier stay valid but now see the preset values.
void ResetStyleTable() { Table() = MakeTable(); }

bool IsNaturalFontName(std::string_view name) {
  return name == StyleRecord(kNaturalStyle).fontName;
}

void SetNaturalTextFont(const char* name, int32_t size) {
  StyleRecord(kNaturalStyle).setName(name);
  StyleRecord(kNaturalStyle).size = size;
  TextStyle& times = StyleRecord(11);
  times.setName(name);
  // "Palatino" gives 'P', while "arial" gives 'F' because its first letter is not a capital.
  times.sampleChar = static_cast<uint8_t>(name[0] >= 'A' && name[0] <= 'Z' ? name[0] : 'F');
}

}  // namespace zv
