/*
 * Maps between one-letter file types, extensions and the filter text of an open dialog, all from
 * one constant table. Lookups scan it from the top and the first match wins, so row order decides
 * the result where a type or an extension occurs twice. The last row, for all files, doubles as
 * the fallback for types without a row and closes each filter BuildOpenFilter makes.
 */
#include "core/file_types.h"

#include <cerrno>
#include <cstring>
#include <iterator>

#include "base/app_strings.h"
#include "base/errors.h"
#include "base/file_errors.h"
#include "core/file_system.h"

namespace zv {
namespace {

// ".zvp" stands under both 'P' and 'n': looked up by extension it gives 'P', the earlier row,
// while 'n' has ".zvn" as extension 0 and ".zvp" as extension 1. New rows go before the last one,
// which kAllFilesRow relies on.
constexpr FileTypeRecord kFileTypes[] = {
    {'n', 0, ".zvn", kStrNotebookFiles},
    {'P', 0, ".zvp", kStrNotebookFiles},
    {'n', 0, ".zvp", kStrNotebookFiles},
    {'N', 0, ".zvt", kStrNotebookFiles},
    {'t', 4, ".txt", kStrTextFiles},
    {'p', 0, ".eps", kStrEpsFiles},
    {'c', 3, ".cat", kStrTranslationTables},
    {'m', 0, ".wmf", kStrMetafiles},
    {'M', 0, ".emf", kStrEnhancedMetafiles},
    {'b', 0, ".bmp", kStrBitmapFiles},
    {'g', 0, ".png", kStrPngFiles},
    {'l', 0, ".mml", kStrMathMLFiles},
    {'l', 0, ".xml", kStrMathMLFiles},
    {'s', 0, ".msp", kStrMathSpeakFiles},
    {'?', 5, ".*", kStrAllFiles},
};
constexpr int kAllFilesRow = static_cast<int>(std::size(kFileTypes)) - 1;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::span<const FileTypeRecord> FileTypeTable() { return kFileTypes; }

const char* FileTypeExtension(char type) {
  const char* extension = NthFileTypeExtension(type, 0);
  return extension ? extension : kFileTypes[kAllFilesRow].extension;
}

const char* NthFileTypeExtension(char type, int n) {
  // n drops only on rows of the wanted type, because the type test comes first.
  for (const FileTypeRecord& row : kFileTypes)
    if (row.type == type && n-- == 0) return row.extension;
  return nullptr;
}

const char* PathExtension(const char* path) {
  if (path == nullptr) return nullptr;
  const char* slash = std::strrchr(path, '/');
  // Searching after the last slash keeps a dot in a folder's name from counting: "a.b/notes" has
  // no extension.
  return std::strrchr(slash ? slash + 1 : path, '.');
}

char FileTypeOfExtension(const char* extension) {
  if (extension == nullptr || *extension == '\0') return '?';
  if (*extension == '.') ++extension;
  if (*extension == '\0') return 't';
  char key[3] = {};
  for (int i = 0; i < 3 && extension[i] != '\0'; ++i) key[i] = LowerAscii(extension[i]);
  // Only three characters are compared, ignoring ASCII case: ".XMLX" is cut to "xml" and gives
  // 'l'. A shorter key such as "pn" does not match ".png", since its terminating zero is compared
  // too.
  for (const FileTypeRecord& row : kFileTypes)
    if (std::strncmp(key, row.extension + 1, 3) == 0) return row.type;
  return '?';
}

char FileTypeOfPath(const char* path) {
  if (path != nullptr && *path != '\0' && CurrentFileSystem().IsDirectory(path)) return 'd';
  return FileTypeOfExtension(PathExtension(path));
}

void SetPathFileType(std::string& path, char type) {
  const char* wanted = FileTypeExtension(type);
  if (std::strcmp(wanted, kFileTypes[kAllFilesRow].extension) == 0)
    AssertionFailure("FileType not in tab");
  const char* extension = PathExtension(path.c_str());
  if (extension == nullptr) {
    path += wanted;
  } else if (FileTypeOfExtension(extension) != type) {
    // An extension that already maps to the type stays as written, so "a.PNG" is kept for 'g'. But
    // "a.zvp" with type 'n' becomes "a.zvn", because ".zvp" maps to 'P'.
    path.replace(static_cast<size_t>(extension - path.c_str()), std::string::npos, wanted);
  }
}

bool DeleteFileChecked(const char* path) {
  int error = CurrentFileSystem().Remove(path);
  // Denied access raises an error; other failures, a missing file among them, just return false.
  if (error == EACCES || error == EPERM) Fail(kErrFileAccessDenied);
  return error == 0;
}

std::string BuildOpenFilter(const char* types) {
  std::string filter;
  for (int row = 0; row < kAllFilesRow; ++row) {
    bool offered = types ? std::strchr(types, kFileTypes[row].type) != nullptr
                         : kFileTypes[row].filterClass == 0;
    if (offered) AppendOpenFilter(row, filter);
  }
  AppendOpenFilter(kAllFilesRow, filter);
  return filter;
}

void AppendOpenFilter(int row, std::string& filter) {
  if (row < 0 || row > kAllFilesRow) AssertionFailure("AppendOpenFilter");
  const FileTypeRecord& record = kFileTypes[row];
  // Each entry is a label and a pattern, both zero-terminated, and one more zero ends the list.
  // That last zero must go before another entry is added, or the list would end early.
  if (!filter.empty()) filter.pop_back();  // the empty text that ends the list
  const char* description = LoadAppString(record.description);
  filter += description ? description : "";
  filter += " (";
  if (record.type == '?') filter += '*';
  for (int i = 0; i < 10 && record.extension[i] != '\0'; ++i) filter += LowerAscii(record.extension[i]);
  filter += ')';
  filter += '\0';
  filter += '*';
  filter += record.extension;
  filter += '\0';
  filter += '\0';
}

}  // namespace zv
