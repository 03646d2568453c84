// The file-type table and path extensions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/file_errors.h"
#include "core/file_types.h"
#include "tests/core/stream_fixtures.h"

namespace zv {
namespace {

using test::ScratchFolder;
using test::WriteWholeFile;

// Checks how one-character file types are matched with extensions, paths, files on disk and open
// filters. The tests go from plain lookups to functions that take whole paths or build lists. A
// raised error comes back from RunGuarded as an id, while a stop of the program arrives as
// ProcessExit with its message in host.boxes.
class FileTypesTest : public test::StreamTest {};

TEST_F(FileTypesTest, ExtensionsGiveTheirTypes) {
  struct {
    const char* extension;
    char type;
  } const kCases[] = {
      {".PNG", 'g'}, {"txt", 't'}, {".", 't'},    {".xyz", '?'}, {nullptr, '?'}, {"", '?'},
      {".zvn", 'n'}, {".ZvN", 'n'}, {".zvp", 'P'}, {".zvpx", 'P'}, {".zvt", 'N'}, {".xml", 'l'},
      {".cat", 'c'}, {".js", '?'},  {".*", '?'},   {".zv", '?'},
  };
  // Case is ignored and the leading dot may be left out. The longer .zvpx still gives the type of
  // .zvp, while the shorter .zv matches nothing.
  for (const auto& c : kCases)
    EXPECT_EQ(FileTypeOfExtension(c.extension), c.type) << (c.extension ? c.extension : "null");
}

TEST_F(FileTypesTest, TypesGiveTheirExtensions) {
  EXPECT_STREQ(FileTypeExtension('n'), ".zvn");
  EXPECT_STREQ(FileTypeExtension('Q'), ".*");
  // The index counts from zero, so for 'n' 1 is the second extension and 2 is past the end.
  EXPECT_STREQ(NthFileTypeExtension('n', 1), ".zvp");
  EXPECT_STREQ(NthFileTypeExtension('l', 1), ".xml");
  EXPECT_EQ(NthFileTypeExtension('n', 2), nullptr);
}

TEST_F(FileTypesTest, OnlyTheFileNameCarriesAnExtension) {
  EXPECT_STREQ(PathExtension("/home/a.b/notes.v2.zvn"), ".zvn");
  EXPECT_EQ(PathExtension("/home/a.b/notes"), nullptr);
  EXPECT_EQ(PathExtension(""), nullptr);
  struct {
    const char* path;
    char type;
    const char* result;
  } const kCases[] = {
      {"/d/notes", 'n', "/d/notes.zvn"},    {"/d/notes.zvn", 'n', "/d/notes.zvn"},
      {"/d/notes.txt", 'n', "/d/notes.zvn"}, {"/d/web.zvp", 'P', "/d/web.zvp"},
      {"/d.v2/notes", 'n', "/d.v2/notes.zvn"}, {"/d/notes.zvn", 't', "/d/notes.txt"},
      {"notes.", 'n', "notes.zvn"},
  };
  for (const auto& c : kCases) {
    std::string path = c.path;
    // The path is changed in place, hence the fresh copy for each row. A bare trailing dot is
    // replaced like an extension.
    SetPathFileType(path, c.type);
    EXPECT_EQ(path, c.result) << c.path << " " << c.type;
  }
  std::string path = "/d/x";
  EXPECT_THROW(SetPathFileType(path, '?'), test::ProcessExit);
  EXPECT_EQ(host.boxes.at(0).text, "FileType not in tab");
}

TEST_F(FileTypesTest, FoldersAndFilesOnDisk) {
  ScratchFolder folder;
  ASSERT_EQ(mkdir((folder / "pictures.png").c_str(), 0700), 0);
  WriteWholeFile(folder / "picture.png", "x");
  // A folder is 'd' whatever its name ends in, and an absent path is typed by its extension alone.
  EXPECT_EQ(FileTypeOfPath((folder / "pictures.png").c_str()), 'd');
  EXPECT_EQ(FileTypeOfPath((folder / "picture.png").c_str()), 'g');
  EXPECT_EQ(FileTypeOfPath((folder / "absent.zvt").c_str()), 'N');

  EXPECT_TRUE(DeleteFileChecked((folder / "picture.png").c_str()));
  // A file already gone gives false; a refused removal raises an error instead.
  EXPECT_FALSE(DeleteFileChecked((folder / "picture.png").c_str()));
  WriteWholeFile(folder / "kept.zvn", "x");
  test::FaultyFileSystem faulty;
  faulty.removeError = EACCES;
  EXPECT_EQ(RunGuarded([&] { DeleteFileChecked((folder / "kept.zvn").c_str()); }),
            kErrFileAccessDenied);
}

// Splits a filter list into its texts (the list ends with an empty one).
std::vector<std::string> FilterTexts(const std::string& filter) {
  std::vector<std::string> texts;
  for (size_t at = 0; at < filter.size();) {
    // Each text must end with a NUL, the last included, so that end + 1 moves forward.
    // "Text\0*.txt\0\0" gives "Text", "*.txt" and, from the second NUL in a row, "".
    size_t end = filter.find('\0', at);
    texts.push_back(filter.substr(at, end - at));
    at = end + 1;
  }
  return texts;
}

TEST_F(FileTypesTest, OpenFilters) {
  std::vector<std::string> all = FilterTexts(BuildOpenFilter(nullptr));
  // The .zvp pair is expected twice: it is the second extension of 'n' and also belongs to 'P'.
  const std::vector<std::string> kDefault = {
      "Notebook (.zvn)", "*.zvn", "Notebook (.zvp)", "*.zvp", "Notebook (.zvp)", "*.zvp",
      "Notebook (.zvt)", "*.zvt", "EPS Files (.eps)", "*.eps", "Metafiles (.wmf)", "*.wmf",
      "Enhanced Metafile (.emf)", "*.emf", "Bitmap (.bmp)", "*.bmp",
      "Portable Network Graphics Format (.png)", "*.png", "MathML Format (.mml)", "*.mml",
      "MathML Format (.xml)", "*.xml", "MathSpeak Format (.msp)", "*.msp",
      "All Files (*.*)", "*.*", ""};
  EXPECT_EQ(all, kDefault);
  EXPECT_EQ(FilterTexts(BuildOpenFilter("tc")),
            (std::vector<std::string>{"Text (.txt)", "*.txt", "Translation Table (.cat)", "*.cat",
                                      "All Files (*.*)", "*.*", ""}));
}

}  // namespace
}  // namespace zv
