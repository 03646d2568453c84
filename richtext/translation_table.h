// Translation tables: the data that turns rich text into plain text of some notation (keyboard
// text, a markup language). 19 tables of 256 template entries and 27 text styles whose font
// names choose a font's character table; the process holds one, with built-in defaults under
// which every byte exports as itself. A .cat file replaces what it names.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/input_streams.h"
#include "richtext/enode.h"
#include "richtext/text_style.h"

namespace zv {

constexpr int kTranslationTables = 19;
constexpr int kTableEntries = 256;
constexpr int kTableStyles = 27;
constexpr int kStructureTable = 0;
constexpr int kOtherFontTable = 1;
constexpr int kFunctionNameTable = 18;

struct TranslationTable {
  TranslationTable();
  TranslationTable(const TranslationTable& other);
  TranslationTable& operator=(const TranslationTable&) = delete;

  std::array<std::array<std::string, kTableEntries>, kTranslationTables> entries;
  std::array<TextStyle, kTableStyles> styles{};
  NodeOwner pattern;  // read from a "Cp" record and kept; nothing reads it
};

// The process-wide table (made with the defaults on first use).
TranslationTable& CurrentTranslationTable();
// Reads a .cat file into the process-wide table: all of it or, when the file is malformed (a data
// error 617), none of it. The stream is closed in every case.
void LoadTranslationTable(std::unique_ptr<oIStream> in);
// The text of the plain-text table (resources/tables/PendrText.cat), built into the program.
std::string_view PlainTextTableData();

}  // namespace zv
