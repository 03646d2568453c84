/*
 * Holds the process-wide translation table, builds its defaults and loads a table file over them.
 * A load works on a copy: the record handlers find it through gLoad, and its contents move into
 * the process-wide table only after the whole file has been read. A table is opened by "Cb",
 * filled by exactly 256 "Cs" records and closed by "Ce"; style and pattern records need no open
 * table.
 */
#include "richtext/translation_table.h"

#include <cstdio>
#include <utility>

#include "base/errors.h"
#include "base/file_errors.h"
#include "core/record_registry.h"
#include "richtext/exprcode.h"

namespace zv {
namespace {

constexpr int kWholeObjectEntry = 127;
constexpr size_t kMaxEntryBytes = 4096;

// The table a load fills (a copy of the process-wide one, put in its place when the whole file
// has been read) and the table a "Cb" record opened.
struct LoadState {
  TranslationTable* table = nullptr;
  // The number of the open table, or -1 between tables.
  int open = -1;
  // Entries read so far in the open table, which is also the index the next one goes to.
  int count = 0;
};
LoadState gLoad;

// Accepts 0 to limit - 1, so for the 19 tables 0 to 18, and the callers index their arrays with
// the result unchecked.
int TableNumber(oIStream& in, int limit) {
  const int32_t n = in.getCompactInt();
  if (n < 0 || n >= limit) Fail(kErrDataError);
  return n;
}

// The rest of the record's line, the line end left for the reader.
std::string RestOfLine(oIStream& in) {
  std::string text;
  for (int c = in.getc(); c != kEndOfStream; c = in.getc()) {
    if (c == '\n') {
      in.ungetc(c);
      break;
    }
    // A line that runs past 4096 bytes is a data error, which bounds what a malformed file can
    // make an entry hold.
    if (text.size() >= kMaxEntryBytes) Fail(kErrDataError);
    text.push_back(static_cast<char>(c));
  }
  return text;
}

void BeginTable(oIStream& in) {
  if (gLoad.open >= 0) Fail(kErrDataError);
  gLoad.open = TableNumber(in, kTranslationTables);
  in.getCompactInt();  // the size the entries take: the entries are held as strings
  RestOfLine(in);
  gLoad.count = 0;
}

// Entries carry no number in the file: their place follows from their order, so a 257th entry is
// refused here and a short table in EndTable.
void TableEntry(oIStream& in) {
  if (gLoad.open < 0 || gLoad.count >= kTableEntries) Fail(kErrDataError);
  const auto table = static_cast<size_t>(gLoad.open);
  const auto entry = static_cast<size_t>(gLoad.count++);
  gLoad.table->entries[table][entry] = RestOfLine(in);
}

void EndTable(oIStream& in) {
  RestOfLine(in);
  if (gLoad.open < 0 || gLoad.count != kTableEntries) Fail(kErrDataError);
  gLoad.open = -1;
}

void TableStyle(oIStream& in) {
  const auto n = static_cast<size_t>(TableNumber(in, kTableStyles));
  ReadTextStyle(in, gLoad.table->styles[n]);
}

void TablePattern(oIStream& in) {
  NodeOwner root(ReadExprCode(in));
  RestOfLine(in);
  if (root == nullptr || root->childCount < 1) Fail(kErrDataError);
  // The first child is detached from the root so that it outlives it; the root and its other
  // children go when this function returns.
  gLoad.table->pattern.reset(root->detachChild(0));
}

}  // namespace

TranslationTable::TranslationTable() {
  // Starts at 1: the structure table stays empty apart from the entry set at the end.
  for (size_t t = 1; t < kTranslationTables; ++t) {
    auto& table = entries[t];
    table[0] = "?";
    for (size_t c = 1; c < kTableEntries; ++c) {
      if (c >= 32 && c <= 126) {
        table[c] = std::string(1, static_cast<char>(c));
      } else {
        char code[8];
        // Bytes outside printable ASCII become three-digit decimal escapes, such as "?007" for 7
        // and "?200" for 200, while 65 is simply "A".
        std::snprintf(code, sizeof code, "?%03zu", c);
        table[c] = code;
      }
    }
  }
  entries[kStructureTable][kWholeObjectEntry] = "?a?b";
}

// The pattern is an owned tree, so it is copied node by node where there is one; sharing it would
// give it two owners.
TranslationTable::TranslationTable(const TranslationTable& other)
    : entries(other.entries),
      styles(other.styles),
      pattern(other.pattern != nullptr ? CopyEObject(*other.pattern) : nullptr) {}

TranslationTable& CurrentTranslationTable() {
  static TranslationTable* table = new TranslationTable;  // lives to the end of the process
  return *table;
}

void LoadTranslationTable(std::unique_ptr<oIStream> in) {
  // Starting from a copy keeps the current value of whatever the file does not name.
  TranslationTable loaded(CurrentTranslationTable());
  gLoad = LoadState{&loaded, -1, 0};
  ResetReaderHandlers();
  oInstallReaderHandler("Cb", BeginTable);
  oInstallReaderHandler("Cs", TableEntry);
  oInstallReaderHandler("Ce", EndTable);
  oInstallReaderHandler("Cf", TableStyle);
  oInstallReaderHandler("Cp", TablePattern);
  // A failure is held as a number so that the handlers and gLoad are reset before it is raised
  // again.
  const int failure = RunGuarded([&] { RunReaderHandlers(std::move(in)); });
  // Must be read before gLoad is cleared; it catches a file that ends inside a table.
  const bool unfinished = gLoad.open >= 0;
  // gLoad points at a local of this function and must not keep that pointer after it returns.
  gLoad = LoadState{};
  ResetReaderHandlers();
  if (failure != 0) Fail(failure);
  if (unfinished) Fail(kErrDataError);
  TranslationTable& current = CurrentTranslationTable();
  // The contents are moved in, not the object replaced, so references from CurrentTranslationTable
  // stay good.
  current.entries = std::move(loaded.entries);
  current.styles = loaded.styles;
  current.pattern = std::move(loaded.pattern);
}

}  // namespace zv
