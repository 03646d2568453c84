// The program's folders on a temporary tree whose data folders sit under dotted folders, as
// ~/.local/share does: data-file lookup, path building and unique names beside a file.
#include "platform/sys/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/settings_file.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Tests adjust environment_ or the files on disk first and then call Init, since the paths they
// check are worked out from both.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("zv_paths_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // The dot in "home.d" puts one more dotted folder in front of each user path, to catch code
    // that takes a folder's dot for the start of an extension.
    home_ = root_.string() + "/home.d";
    program_ = root_.string() + "/opt/bin/";
    userData_ = home_ + "/.local/share/zorvanta/";
    work_ = root_.string() + "/work/";
    for (const std::string& folder : {program_, userData_, work_, home_ + "/.config/zorvanta/"})
      fs::create_directories(folder);
    environment_.home = home_;
    environment_.programFile = program_ + "zorvanta";
    environment_.currentFolder = work_;
    // This folder is never created, so data files installed on the machine can't be found in place
    // of the test's own.
    environment_.dataDirs = root_.string() + "/none";
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Touch(const std::string& path) { std::ofstream(path) << "x"; }
  // Call it again after changing environment_; the second half of the XDG test relies on the new
  // values replacing the earlier ones.
  void Init() { InitAppPaths(environment_); }

  fs::path root_;
  std::string home_, program_, userData_, work_;
  PathEnvironment environment_;
};

TEST_F(PathsTest, FoldersComeFromTheXdgEnvironment) {
  Init();
  const AppPaths& paths = CurrentAppPaths();
  EXPECT_EQ(paths.programFolder, program_);
  EXPECT_EQ(paths.programName, "zorvanta");
  EXPECT_EQ(paths.settingsPath, home_ + "/.config/zorvanta/settings.ini");
  EXPECT_EQ(paths.dataFolder, userData_);
  EXPECT_EQ(paths.userDataHome, home_ + "/.local/share/");
  EXPECT_EQ(paths.helpIndexPath, userData_ + "matindex.htm");
  EXPECT_EQ(paths.currentFolder, work_);

  // An XDG variable holding a relative path does not count.
  environment_.configHome = "relative/config";
  environment_.dataHome = root_.string() + "/xdg-data";
  Init();
  EXPECT_EQ(CurrentAppPaths().settingsPath, home_ + "/.config/zorvanta/settings.ini");
  EXPECT_EQ(CurrentAppPaths().dataFolder, root_.string() + "/xdg-data/zorvanta/");
  EXPECT_EQ(CurrentAppPaths().userDataHome, root_.string() + "/xdg-data/");
}

TEST_F(PathsTest, FindDataFileSearchesOnlyTheDataFolders) {
  std::string named = root_.string() + "/named.data/";
  fs::create_directories(named);
  Settings settings;
  ASSERT_TRUE(settings.Set("Directory", "Preferences", named));
  // The settings must be on disk before Init, because the data folder checked below comes from
  // their Directory entry and not from the XDG default.
  std::ofstream(home_ + "/.config/zorvanta/settings.ini") << settings.Text();
  Touch(named + "OnlyNamed.zvn");
  Touch(program_ + "OnlyProgram.zvn");
  Touch(userData_ + "Both.zvn");
  Touch(program_ + "Both.zvn");
  Touch(work_ + "OnlyCurrent.zvn");
  Init();

  EXPECT_EQ(CurrentAppPaths().dataFolder, named);
  EXPECT_EQ(FindDataFile("OnlyNamed.zvn"), named + "OnlyNamed.zvn");
  // The named folder has no such file, so the search goes on to the program's folder.
  EXPECT_EQ(FindDataFile("OnlyProgram.zvn"), program_ + "OnlyProgram.zvn");
  // Both the user's data folder and the program's folder hold this name, and the user's copy wins.
  EXPECT_EQ(FindDataFile("Both.zvn"), userData_ + "Both.zvn");
  // A file present only in the current folder is not taken from there.
  EXPECT_EQ(FindDataFile("OnlyCurrent.zvn"), named + "OnlyCurrent.zvn");
  // A pattern is answered in the data folder without looking at the disk.
  EXPECT_EQ(FindDataFile("*.zvn"), named + "*.zvn");
  // No such file was made: this call only joins the program's folder and the name.
  EXPECT_EQ(GetProgramFilePath("NewNote.zvn"), program_ + "NewNote.zvn");
}

// These functions work on text alone, so no fixture or folders are needed.
TEST(PathText, MakeFilePathAndItsParts) {
  // The folder argument counts up to its last slash: "/a/b.zvn" gives "/a/". A given folder
  // replaces the name's own, and the extension replaces only the last one, so "n.tar.gz" becomes
  // "n.tar.zvn". A missing slash or dot is added, as in "folder/c.zvn".
  struct Case {
    const char *folder, *name, *extension, *expected;
  } cases[] = {
      {"/a/b.zvn", "c.txt", ".zvn", "/a/c.zvn"},
      {"/a/b.zvn", "", "", "/a/"},
      {"/a/b.zvn", "/x/y/c.txt", "", "/a/c.txt"},
      {"folder", "c", "zvn", "folder/c.zvn"},
      {"", "/x/.local/c", ".htm", "/x/.local/c.htm"},  // a dotted folder is not an extension
      {"", "", ".zvn", ".zvn"},
      {"/home/u/.config/", "n.tar.gz", ".zvn", "/home/u/.config/n.tar.zvn"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeFilePath(c.folder, c.name, c.extension), c.expected)
        << c.folder << " | " << c.name << " | " << c.extension;

  EXPECT_EQ(GetFileNamePart("/a/.b/c.zvn"), "c.zvn");
  EXPECT_EQ(GetFileNamePart("c.zvn"), "c.zvn");
  std::string path = "/a/b/c.zvn";
  // Everything after the last slash is cut, here "c.zvn", and the folder is added with a closing
  // slash.
  SetPathFolder(path, "Starters");
  EXPECT_EQ(path, "/a/b/Starters/");
  EXPECT_TRUE(PathsEqual("/a/b", "/a/b"));
  EXPECT_FALSE(PathsEqual("/a/B", "/a/b"));
}

TEST_F(PathsTest, UniqueNamesPutTheDigitInTheFileName) {
  std::string dotted = home_ + "/.local/share/zorvanta/";
  std::string sheet = dotted + "sheet.zvn";
  EXPECT_EQ(MakeUniqueFileName(sheet), sheet);  // free: kept as it is
  Touch(sheet);
  // The digit takes the place of the extension, so "sheet.zvn" becomes "sheet.0" and not
  // "sheet0.zvn".
  EXPECT_EQ(MakeUniqueFileName(sheet), dotted + "sheet.0");
  Touch(dotted + "sheet.0");
  EXPECT_EQ(MakeUniqueFileName(sheet), dotted + "sheet.1");
  // With "sheet.0" already there, this takes the digits 0 to 4, which are all the names that are
  // tried.
  for (char d : std::string("1234")) Touch(dotted + "sheet." + d);
  EXPECT_EQ(MakeUniqueFileName(sheet), std::nullopt);  // gives up after five tries

  Touch(dotted + "plain");
  // Without an extension the digit is appended to the name. Looking for the last dot in the whole
  // path would find the one in ".local" and cut the path there.
  EXPECT_EQ(MakeUniqueFileName(dotted + "plain"), dotted + "plain0");
}

}  // namespace
}  // namespace zv
