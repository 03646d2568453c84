// The file-type table: every kind of file the program opens or writes, by a one-character type,
// with its extension and description. It serves the open and save dialogs' filters, the choice of
// what to do with an opened file, and the correction of a path's extension after saving.
//
// Types: 'n' notebook, 'P' notebook prepared for the web plug-in, 'N' notebook that opens as an
// untitled copy, 't' text, 'p' EPS, 'c' translation table, 'm' metafile, 'M' enhanced metafile,
// 'b' bitmap, 'g' PNG, 'l' MathML, 's' MathSpeak, '?' any file (also every unknown extension),
// and 'd' for a folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zv {

// String ids of the descriptions.
constexpr int kStrNotebookFiles = 10;
constexpr int kStrEpsFiles = 14;
constexpr int kStrMetafiles = 15;
constexpr int kStrAllFiles = 16;
constexpr int kStrEnhancedMetafiles = 19;
constexpr int kStrPngFiles = 20;
constexpr int kStrMathMLFiles = 21;
constexpr int kStrMathSpeakFiles = 22;
constexpr int kStrTextFiles = 23;
constexpr int kStrBitmapFiles = 24;
constexpr int kStrTranslationTables = 25;

struct FileTypeRecord {
  char type;
  uint8_t filterClass;    // 0: offered by the default open filter; 3, 4, 5: left out of it
  const char* extension;  // begins with '.'
  int32_t description;    // string id
};

// The rows in order; the last is the "All Files" row.
std::span<const FileTypeRecord> FileTypeTable();

// The extension of the first row of type; ".*" for an unknown type.
const char* FileTypeExtension(char type);
// The extension of the n-th row (from 0) of type, or null when there are not that many.
const char* NthFileTypeExtension(char type, int n);
// The last '.' of the path's file name (after its last '/'), or null when there is none.
const char* PathExtension(const char* path);
// The type of an extension, with or without its leading '.'; only its first three characters,
// in any letter case, take part. '?' for null, an empty text or an unknown extension; 't' for a
// lone '.'.
char FileTypeOfExtension(const char* extension);
// 'd' for an existing folder, else the type of the path's extension.
char FileTypeOfPath(const char* path);
// Gives path the extension of type: appended when the file name has none, kept when it already
// has that type, replaced otherwise. A type without a row of its own stops the program
// ("FileType not in tab").
void SetPathFileType(std::string& path, char type);
// Removes a file: true when it was removed; a refusal for lack of access raises 601; any other
// failure gives false.
bool DeleteFileChecked(const char* path);

// A file-dialog filter list: pairs of a description text and a pattern, each ended by a NUL, the
// list ended by an empty text. With types (a text of type characters) one entry for every row
// (but the last) whose type is in it; without, every such row of filter class 0; "All Files" last.
std::string BuildOpenFilter(const char* types);
// Appends the entry of table row `row` at the end of a filter list.
void AppendOpenFilter(int row, std::string& filter);

}  // namespace zv
