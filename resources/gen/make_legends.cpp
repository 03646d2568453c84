// Turns resources/palette_legends.txt into the compiled legend table (resources/palette_legends.h).
//
// Any line the reader does not understand is an error that names the line.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Die(int line, const std::string& why) {
  std::cerr << "palette_legends.txt:" << line << ": " << why << "\n";
  std::exit(1);
}

struct Size {
  int width = 0, height = 0;
};

// The pixel sizes of the pictures that are not key caps.
constexpr Size kPaletteSize{253, 57};
constexpr Size kButtonSize{24, 24};
constexpr Size kTabSize{24, 16};
constexpr Size kEscapesSize{184, 78};
constexpr Size kKeySize{26, 27};

struct Page {
  int dialog = 0;
  std::vector<std::string> texts, pushes, pictures;
  std::string head;  // dialog, width, height
};
struct Legend {
  int menuId = 0;
  std::vector<Page> pages;
};

int Number(const std::string& text, int line, int base = 10) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used, base);
  } catch (...) {
    used = 0;
  }
  if (text.empty() || used != text.size()) Die(line, "not a number: " + text);
  return value;
}

// "<a><separator><b>" as two numbers.
Size Pair(const std::string& text, char separator, int line) {
  const size_t at = text.find(separator);
  if (at == std::string::npos) Die(line, "expected two numbers: " + text);
  return {Number(text.substr(0, at), line), Number(text.substr(at + 1), line)};
}

// A C++ character or string literal of text.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"' || c == '\'') out += '\\';
    out += c;
  }
  return out;
}

struct Reader {
  std::vector<Legend> legends;
  std::map<std::string, Size> keySizes;
  std::vector<std::vector<std::string>> escapeColumns{1};

  Page& CurrentPage(int line) {
    if (legends.empty() || legends.back().pages.empty()) Die(line, "no page yet");
    return legends.back().pages.back();
  }

  void Picture(int line, const char* kind, int code, const std::string& label, const std::string& at, Size size) {
    const Size position = Pair(at, ',', line);
    std::ostringstream out;
    out << "{LegendPictureKind::" << kind << ", " << code << ", \"" << Escaped(label) << "\", " << position.width
        << ", " << position.height << ", " << size.width << ", " << size.height << "}";
    CurrentPage(line).pictures.push_back(out.str());
  }

  void Escape(int line, const std::string& letter, const std::string& symbol) {
    if (letter.size() != 1) Die(line, "an escape is one letter: " + letter);
    const int byte = symbol == "hbar" ? 0 : Number(symbol, line, 16);
    if (symbol != "hbar" && (byte < 0x20 || byte > 0xFF)) Die(line, "not a Symbol-font byte: " + symbol);
    escapeColumns.back().push_back("{'" + Escaped(letter) + "', " + std::to_string(byte) + "}");
  }

  void ReadPage(int line, std::istringstream& words) {
    if (legends.empty()) Die(line, "a page before any legend");
    std::string dialog, size, palette, at;
    words >> dialog >> size >> palette >> at;
    if (palette != "palette") Die(line, "a page names where its palette picture stands");
    const Size units = Pair(size, 'x', line);
    legends.back().pages.emplace_back();
    Page& page = legends.back().pages.back();
    page.dialog = Number(dialog, line);
    page.head = dialog + ", " + std::to_string(units.width) + ", " + std::to_string(units.height);
    Picture(line, "kPalette", 0, "", at, kPaletteSize);
  }

  void Line(int line, std::istringstream& words, const std::string& word) {
    std::string a, b, c, d, e;
    words >> a >> b >> c >> d >> e;
    if (word == "keysize") {
      keySizes[a] = Pair(b, 'x', line);
    } else if (word == "escape") {
      Escape(line, a, b);
    } else if (word == "more") {
      escapeColumns.back().push_back("{kEscapeMore, 0}");
    } else if (word == "column") {
      escapeColumns.emplace_back();
    } else if (word == "legend") {
      legends.push_back({Number(a, line), {}});
    } else if (word == "text") {
      const Size at = Pair(b, ',', line), size = Pair(c, 'x', line);
      CurrentPage(line).texts.push_back("{" + std::to_string(Number(a, line)) + ", " + std::to_string(at.width) +
                                        ", " + std::to_string(at.height) + ", " + std::to_string(size.width) +
                                        ", " + std::to_string(size.height) + "}");
    } else if (word == "push") {
      const Size at = Pair(b, ',', line), size = Pair(c, 'x', line);
      const char* caption = d == "next" ? "kNext" : d == "ok" ? "kOk" : d == "cancel" ? "kCancel" : nullptr;
      if (caption == nullptr) Die(line, "no such caption: " + d);
      if (!e.empty() && e != "default") Die(line, "unknown word: " + e);
      CurrentPage(line).pushes.push_back(
          "{" + std::to_string(Number(a, line)) + ", " + std::to_string(at.width) + ", " +
          std::to_string(at.height) + ", " + std::to_string(size.width) + ", " + std::to_string(size.height) +
          ", LegendCaption::" + caption + ", " + (e == "default" ? "true" : "false") + "}");
    } else if (word == "button" || word == "greyed" || word == "tab") {
      Picture(line, word == "button" ? "kButton" : word == "greyed" ? "kGreyed" : "kTab", Number(a, line, 16), "",
              b, word == "tab" ? kTabSize : kButtonSize);
    } else if (word == "face" || word == "symbol") {
      Picture(line, word == "face" ? "kFace" : "kSymbolFace", 0, a, b, kButtonSize);
    } else if (word == "key") {
      const auto size = keySizes.find(a);
      Picture(line, "kKey", 0, a, b, size != keySizes.end() ? size->second : kKeySize);
    } else if (word == "escapes") {
      Picture(line, "kEscapes", 0, "", a, kEscapesSize);
    } else if (word == "page") {
      Die(line, "internal: pages are read apart");
    } else {
      Die(line, "unknown line: " + word);
    }
  }

  void Read(std::istream& in) {
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::istringstream words(text);
      std::string word;
      if (!(words >> word) || word[0] == '#') continue;
      if (word == "page") ReadPage(line, words);
      else Line(line, words, word);
    }
  }
};

void Write(const Reader& all, std::ostream& out) {
  out << "// Generated from resources/palette_legends.txt by zv_make_legends; do not edit.\n"
         "#include \"resources/palette_legends.h\"\n\nnamespace zv {\nnamespace {\n\n";
  for (const Legend& legend : all.legends) {
    for (const Page& page : legend.pages) {
      const std::string name = std::to_string(page.dialog);
      const auto list = [&out, &name](const char* type, const char* prefix, const std::vector<std::string>& items) {
        out << "constexpr " << type << " k" << prefix << name << "[] = {\n";
        for (const std::string& item : items) out << "    " << item << ",\n";
        out << "};\n";
      };
      list("LegendText", "Texts", page.texts);
      list("LegendPush", "Pushes", page.pushes);
      list("LegendPicture", "Pictures", page.pictures);
    }
    out << "constexpr LegendPage kPages" << legend.menuId << "[] = {\n";
    for (const Page& page : legend.pages) {
      const std::string name = std::to_string(page.dialog);
      out << "    {" << page.head << ", kTexts" << name << ", kPushes" << name << ", kPictures" << name << "},\n";
    }
    out << "};\n\n";
  }
  out << "constexpr PaletteLegend kLegends[] = {\n";
  for (const Legend& legend : all.legends) out << "    {" << legend.menuId << ", kPages" << legend.menuId << "},\n";
  out << "};\n\n";
  for (size_t i = 0; i < all.escapeColumns.size(); ++i) {
    out << "constexpr LegendEscape kEscapes" << i << "[] = {";
    for (const std::string& escape : all.escapeColumns[i]) out << escape << ", ";
    out << "};\n";
  }
  out << "constexpr std::span<const LegendEscape> kEscapeColumns[] = {";
  for (size_t i = 0; i < all.escapeColumns.size(); ++i) out << "kEscapes" << i << ", ";
  out << "};\n\n}  // namespace\n\n"
         "std::span<const PaletteLegend> PaletteLegends() { return kLegends; }\n\n"
         "std::span<const std::span<const LegendEscape>> LegendEscapeColumns() { return kEscapeColumns; }\n\n"
         "}  // namespace zv\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zv_make_legends palette_legends.txt out.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  Reader all;
  all.Read(in);
  std::ostringstream text;
  Write(all, text);
  std::ofstream out(argv[2], std::ios::binary);
  out << text.str();
  return out.good() ? 0 : 1;
}
