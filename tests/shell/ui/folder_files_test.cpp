// Listing a folder by file type on a temporary tree.
#include "shell/ui/folder_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/shell/ui/ui_test_paths.h"

namespace zv {
namespace {

TEST(FolderFiles, ByType) {
  test::TemporaryHome home;
  std::string folder = home.Path("work/Starters");
  std::filesystem::create_directories(folder + "/Calculus");
  std::filesystem::create_directories(folder + "/.hidden");
  for (const char* name : {"b.zvn", "a.ZVN", "web.zvp", "notes.txt", "plot.png", "table.cat"})
    std::ofstream(folder + "/" + name) << "x";

  auto names = [&](char type) {
    std::vector<std::string> result;
    for (const std::string& path : ListFolderFiles(folder, type)) {
      EXPECT_EQ(path.rfind(folder + "/", 0), 0u);
      result.push_back(path.substr(folder.size() + 1));
    }
    return result;
  };
  EXPECT_EQ(names('d'), std::vector<std::string>{"Calculus"});
  EXPECT_EQ(names('n'), (std::vector<std::string>{"a.ZVN", "b.zvn", "web.zvp"}));
  EXPECT_EQ(names('c'), std::vector<std::string>{"table.cat"});
  // Everything the default filter offers, type by type; hidden types (text, tables) left out, and
  // the web notebook listed once.
  EXPECT_EQ(names('*'),
            (std::vector<std::string>{"Calculus", "a.ZVN", "b.zvn", "web.zvp", "plot.png"}));
  EXPECT_TRUE(ListFolderFiles(home.Path("work/missing"), '*').empty());
}

}  // namespace
}  // namespace zv
