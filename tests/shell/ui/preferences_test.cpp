// The preferences file: written into a configuration folder that does not exist yet, read back,
// replaced, and ignored with defaults when it is corrupt.
#include "shell/ui/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/shell/ui/ui_test_paths.h"

namespace zv {
namespace {

TEST(Preferences, WrittenReadBackAndReplaced) {
  test::TemporaryHome home;
  EXPECT_TRUE(LoadPreferences().Empty());  // no file yet: defaults

  Settings settings;
  ASSERT_TRUE(settings.Set(kSettingsInterfaceSection, "NotebookTips", "yes"));
  SavePreferences(settings);
  EXPECT_TRUE(std::filesystem::exists(home.Path("home.d/.config/zorvanta/settings.ini")));
  EXPECT_EQ(LoadPreferences().Get(kSettingsInterfaceSection, "NotebookTips"), "yes");

  ASSERT_TRUE(settings.Set(kSettingsInterfaceSection, "NotebookTips", "off"));
  SavePreferences(settings);
  EXPECT_EQ(LoadPreferences().Get(kSettingsInterfaceSection, "NotebookTips"), "off");
  // Only the file itself is in the folder: no temporary file was left behind.
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(home.Path("home.d/.config/zorvanta"))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(Preferences, CorruptFileGivesDefaults) {
  test::TemporaryHome home;
  std::filesystem::create_directories(home.Path("home.d/.config/zorvanta"));
  std::ofstream(home.Path("home.d/.config/zorvanta/settings.ini"))
      << "[Interface]\nNotebookTips=yes\n\x7f\x01garbage\n";
  EXPECT_TRUE(LoadPreferences().Empty());
}

}  // namespace
}  // namespace zv
