// Turns resources/fonts.txt, palette.txt, line_patterns.txt and the icon files (row_icons.txt,
// frame_icons.txt) into the compiled drawing resources (resources/drawing_resources.h). Any malformed line is an error that names
// its file and line.
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Input {
  std::string path;
  std::ifstream in;
  int lineNo = 0;
  bool ok = true;
  explicit Input(const std::string& p) : path(p), in(p, std::ios::binary) {
    if (!in) fail("cannot open");
  }
  void fail(const std::string& why) {
    std::cerr << path << ":" << lineNo << ": " << why << "\n";
    ok = false;
  }
  // The next line that is not blank or a comment; false at the end.
  bool next(std::string& line) {
    while (std::getline(in, line)) {
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] != '#') return true;
    }
    return false;
  }
};

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream stream(line);
  while (std::getline(stream, field, separator)) fields.push_back(field);
  return fields;
}

bool ParseInt(const std::string& text, int& value) {
  try {
    size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Applies one "class characters" line to a character table.
void FillClasses(Input& input, std::vector<int16_t>& table, const std::string& cls,
                 const std::string& characters) {
  int value = 0;
  if (cls == "default") {
    if (!ParseInt(characters, value)) return input.fail("bad default class");
    for (auto& entry : table) entry = static_cast<int16_t>(value);
    return;
  }
  if (!ParseInt(cls, value)) return input.fail("bad class");
  for (const std::string& token : Split(characters, ' ')) {
    if (token.empty()) continue;
    int first = 0;
    int last = 0;
    if (token.size() == 1) {
      first = last = static_cast<unsigned char>(token[0]);
    } else if (token[0] == '#') {
      if (!ParseInt(token.substr(1), first)) return input.fail("bad code " + token);
      last = first;
    } else if (token.size() == 3 && token[1] == '-') {
      first = static_cast<unsigned char>(token[0]);
      last = static_cast<unsigned char>(token[2]);
    } else {
      return input.fail("bad character " + token);
    }
    if (first < 0 || last >= static_cast<int>(table.size()) || first > last)
      return input.fail("character out of the table: " + token);
    for (int c = first; c <= last; ++c) table[c] = static_cast<int16_t>(value);
  }
}

void AppendInt16(std::vector<uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string ByteArray(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ostringstream out;
  out << "const uint8_t " << name << "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) out << (i % 16 == 0 ? "\n    " : " ") << int{bytes[i]} << ",";
  out << "};\n";
  return out.str();
}

struct Bitmap {
  int id;
  std::vector<std::string> rows;
};

constexpr size_t kMaxBitmapSide = 64;

// Every pixel of the bitmap made 2 x 2.
std::vector<std::string> Doubled(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const std::string& row : rows) {
    std::string wide;
    for (char pixel : row) wide.append(2, pixel);
    out.push_back(wide);
    out.push_back(wide);
  }
  return out;
}

// Reads the "bitmap <id>" records (each followed by its rows of 'X' and '.') and the "doubled
// <id> <from id>" records of a bitmap file into bitmaps; every bitmap is a rectangle.
void ReadBitmaps(Input& input, std::vector<Bitmap>& bitmaps) {
  const size_t first = bitmaps.size();
  std::string line;
  bool rowsMayFollow = false;
  while (input.next(line)) {
    auto f = Split(line, '\t');
    int id = 0, from = 0;
    if (f.size() >= 2 && f[0] == "bitmap" && ParseInt(f[1], id)) {
      bitmaps.push_back({id, {}});
      rowsMayFollow = true;
    } else if (f.size() >= 3 && f[0] == "doubled" && ParseInt(f[1], id) && ParseInt(f[2], from)) {
      const Bitmap* source = nullptr;
      for (const Bitmap& b : bitmaps)
        if (b.id == from) source = &b;
      if (source == nullptr) {
        input.fail("doubled " + std::to_string(id) + ": no bitmap " + std::to_string(from) + " above");
        continue;
      }
      bitmaps.push_back({id, Doubled(source->rows)});
      rowsMayFollow = false;
    } else if (rowsMayFollow && line.find_first_not_of("X.") == std::string::npos) {
      bitmaps.back().rows.push_back(line);
    } else {
      input.fail("expected \"bitmap <id>\", \"doubled <id> <from id>\" or a row of 'X' and '.'");
    }
  }
  for (size_t i = first; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    bool good = !b.rows.empty() && b.rows.size() <= kMaxBitmapSide && b.rows[0].size() <= kMaxBitmapSide;
    for (const auto& row : b.rows) good = good && !row.empty() && row.size() == b.rows[0].size();
    if (!good) input.fail("bitmap " + std::to_string(b.id) + " is not a rectangle of at most 64 x 64 pixels");
    for (size_t j = 0; j < i; ++j)
      if (bitmaps[j].id == b.id) input.fail("bitmap " + std::to_string(b.id) + " is defined twice");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::cerr << "usage: make_drawing_tables fonts.txt palette.txt line_patterns.txt icons.txt... out.cpp\n";
    return 2;
  }
  bool ok = true;
  std::vector<uint8_t> mapFrom, mapTo;
  std::vector<std::pair<std::string, std::string>> faces;
  std::vector<std::string> symbols;
  std::vector<int16_t> slant(256, 0), charClass(128, 0);
  {
    Input input(argv[1]);
    std::string line;
    while (input.next(line)) {
      auto f = Split(line, '\t');
      if (f.size() != 3 && !(f.size() == 2 && f[0] == "symbol")) {
        input.fail("expected three tab-separated fields");
        continue;
      }
      if (f[0] == "map") {
        mapFrom.insert(mapFrom.end(), f[1].begin(), f[1].end());
        mapFrom.push_back(0);
        mapTo.insert(mapTo.end(), f[2].begin(), f[2].end());
        mapTo.push_back(0);
      } else if (f[0] == "face") {
        faces.emplace_back(f[1], f[2]);
      } else if (f[0] == "symbol") {
        symbols.push_back(f[1]);
      } else if (f[0] == "slant") {
        FillClasses(input, slant, f[1], f[2]);
      } else if (f[0] == "charclass") {
        FillClasses(input, charClass, f[1], f[2]);
      } else {
        input.fail("unknown record " + f[0]);
      }
    }
    mapFrom.push_back(0);
    mapTo.push_back(0);
    ok = ok && input.ok;
  }
  std::vector<uint8_t> palette;
  {
    Input input(argv[2]);
    std::string line;
    int expected = 0;
    while (input.next(line)) {
      auto f = Split(line, '\t');
      std::array<int, 5> v{};
      bool good = f.size() == 5;
      for (size_t i = 0; good && i < 5; ++i) good = ParseInt(f[i], v[i]) && v[i] >= 0 && v[i] <= 255;
      if (!good || v[0] != expected) {
        input.fail("expected \"index red green blue flags\" for record " + std::to_string(expected));
        continue;
      }
      ++expected;
      for (int i = 1; i < 5; ++i) AppendInt16(palette, v[i]);
    }
    if (expected != 256) input.fail("the palette needs 256 records");
    ok = ok && input.ok;
  }
  std::vector<Bitmap> bitmaps;
  {
    Input input(argv[3]);
    ReadBitmaps(input, bitmaps);
    for (const auto& b : bitmaps)
      if (b.rows.size() != 8 || b.rows[0].size() != 8)
        input.fail("line pattern " + std::to_string(b.id) + " is not 8 x 8");
    ok = ok && input.ok;
  }
  for (int file = 4; file < argc - 1; ++file) {
    Input input(argv[file]);
    ReadBitmaps(input, bitmaps);
    ok = ok && input.ok;
  }
  if (!ok) return 1;

  std::ostringstream code;
  code << "// Generated by make_drawing_tables from resources/fonts.txt, palette.txt and\n"
       << "// line_patterns.txt and the icon files; do not edit.\n"
       << "#include \"resources/drawing_resources.h\"\n\n"
       << "namespace zv {\nnamespace {\n\n";
  std::vector<uint8_t> slantBytes, classBytes;
  for (int16_t v : slant) AppendInt16(slantBytes, v);
  for (int16_t v : charClass) AppendInt16(classBytes, v);
  code << ByteArray("kFaceMapFrom", mapFrom) << ByteArray("kFaceMapTo", mapTo)
       << ByteArray("kSlantClass", slantBytes) << ByteArray("kCharClass", classBytes)
       << ByteArray("kPalette", palette);
  code << "\nstruct RcData {\n  unsigned id;\n  std::span<const uint8_t> bytes;\n};\n"
       << "const RcData kRcData[] = {\n"
       << "    {kRcFaceMapFrom, kFaceMapFrom}, {kRcFaceMapTo, kFaceMapTo},\n"
       << "    {kRcSlantClass, kSlantClass}, {kRcCharClass, kCharClass}, {kRcPalette, kPalette}};\n\n";
  // Monochrome rows, word-aligned, the leftmost pixel in the high bit, a 1 bit for '.'.
  std::vector<uint8_t> bits;
  std::vector<size_t> offsets;
  for (const auto& b : bitmaps) {
    offsets.push_back(bits.size());
    const size_t widthBytes = (b.rows[0].size() + 15) / 16 * 2;
    for (const auto& row : b.rows) {
      std::vector<uint8_t> bytes(widthBytes, 0);
      for (size_t x = 0; x < row.size(); ++x)
        if (row[x] == '.') bytes[x / 8] = static_cast<uint8_t>(bytes[x / 8] | (0x80 >> (x % 8)));
      bits.insert(bits.end(), bytes.begin(), bytes.end());
    }
  }
  code << ByteArray("kBitmapBits", bits) << "\nconst BitmapResource kBitmaps[] = {\n";
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const size_t width = bitmaps[i].rows[0].size();
    code << "    {" << bitmaps[i].id << ", " << width << ", " << bitmaps[i].rows.size() << ", "
         << (width + 15) / 16 * 2 << ", kBitmapBits + " << offsets[i] << "},\n";
  }
  code << "};\n\nconst FaceSubstitute kFaces[] = {\n";
  for (const auto& [face, family] : faces) code << "    {" << Quoted(face) << ", " << Quoted(family) << "},\n";
  code << "};\n\nconst char* const kSymbolFamilies[] = {\n";
  for (const auto& family : symbols) code << "    " << Quoted(family) << ",\n";
  code << "};\n\n}  // namespace\n\n"
       << "std::span<const uint8_t> FindRcData(unsigned id) {\n"
       << "  for (const RcData& data : kRcData)\n    if (data.id == id) return data.bytes;\n"
       << "  return {};\n}\n\n"
       << "const BitmapResource* FindBitmapResource(unsigned id) {\n"
       << "  for (const BitmapResource& bitmap : kBitmaps)\n    if (bitmap.id == id) return &bitmap;\n"
       << "  return nullptr;\n}\n\n"
       << "std::span<const FaceSubstitute> FaceSubstitutes() { return kFaces; }\n"
       << "std::span<const char* const> SymbolFamilies() { return kSymbolFamilies; }\n\n"
       << "}  // namespace zv\n";
  std::ofstream out(argv[argc - 1], std::ios::binary);
  out << code.str();
  return out ? 0 : 1;
}
