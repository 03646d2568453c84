// Turns resources/strings.txt into the compiled string table.
//
// Each line of the input is "<id><TAB><text>"; blank lines and lines starting with '#' are skipped.
// The text is UTF-8 with the escapes \n (line break), \t, \\ and \" ; it is stored in the notebook's
// 8-bit character set (Windows-1252), so a character outside that set is an error. An id given twice
// is an error too, so one id can never carry two texts.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "resources/cp1252.h"

namespace {

using zv::kCp1252High;

std::optional<unsigned char> ToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c && c != 0) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

// Decodes one UTF-8 character starting at text[i]; advances i. Returns nullopt on bad UTF-8.
std::optional<char32_t> NextCodePoint(const std::string& text, size_t& i) {
  unsigned char b = static_cast<unsigned char>(text[i++]);
  if (b < 0x80) return b;
  int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
  if (extra < 0 || i + extra > text.size()) return std::nullopt;
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    unsigned char t = static_cast<unsigned char>(text[i++]);
    if ((t & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (t & 0x3F);
  }
  return c;
}

bool Fail(const std::string& where, const std::string& why) {
  std::cerr << where << ": " << why << "\n";
  return false;
}

// Unescapes and re-encodes one text; writes a C string literal body into out.
bool EncodeText(const std::string& text, const std::string& where, std::string& out) {
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\\') {
      if (i + 1 >= text.size()) return Fail(where, "text ends in a backslash");
      char e = text[i + 1];
      i += 2;
      switch (e) {
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case '\\': bytes += '\\'; break;
        case '"': bytes += '"'; break;
        default: return Fail(where, std::string("unknown escape \\") + e);
      }
      continue;
    }
    auto c = NextCodePoint(text, i);
    if (!c) return Fail(where, "bad UTF-8");
    auto byte = ToCp1252(*c);
    if (!byte) return Fail(where, "character outside the 8-bit character set");
    bytes += static_cast<char>(*byte);
  }
  char hex[8];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_strings strings.txt out.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(argv[1], "cannot open") ? 0 : 1;
  std::map<int, std::string> table;
  std::string line;
  int lineNo = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string where = std::string(argv[1]) + ":" + std::to_string(lineNo);
    size_t tab = line.find('\t');
    if (tab == std::string::npos) { ok = Fail(where, "no tab after the id"); continue; }
    int id = 0;
    try { id = std::stoi(line.substr(0, tab)); } catch (...) { ok = Fail(where, "bad id"); continue; }
    if (id <= 0 || id > 999999) { ok = Fail(where, "id out of range"); continue; }
    std::string literal;
    if (!EncodeText(line.substr(tab + 1), where, literal)) { ok = false; continue; }
    if (literal.empty()) { ok = Fail(where, "empty text"); continue; }
    if (!table.emplace(id, literal).second) ok = Fail(where, "id " + std::to_string(id) + " given twice");
  }
  if (!ok) return 1;

  std::ostringstream code;
  code << "// Generated from resources/strings.txt by make_strings; do not edit.\n"
       << "#include \"resources/string_resources.h\"\n\n"
       << "namespace zv {\nnamespace {\n"
       << "const StringResource kStrings[] = {\n";
  for (const auto& [id, literal] : table) code << "    {" << id << ", \"" << literal << "\"},\n";
  code << "};\n}  // namespace\n\n"
       << "std::span<const StringResource> AllStringResources() { return kStrings; }\n\n"
       << "}  // namespace zv\n";
  std::ofstream out(argv[2], std::ios::binary);
  out << code.str();
  return out ? 0 : 1;
}
