// The settings file as text: round trip, and malformed files that must leave the defaults.
#include "platform/sys/settings_file.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(SettingsFile, TextRoundTrips) {
  Settings settings;
  ASSERT_TRUE(settings.Set("Directory", "Preferences", "/home/u/.local/share/zorvanta/"));
  ASSERT_TRUE(settings.Set("Interface", "NotebookTips", "yes"));
  ASSERT_TRUE(settings.Set("Interface", "PaletteTips", ""));
  std::optional<Settings> back = Settings::Parse(settings.Text());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text(), settings.Text());
  EXPECT_EQ(back->Get("Interface", "NotebookTips"), "yes");
  ASSERT_NE(back->Find("Interface", "PaletteTips"), nullptr);
  EXPECT_EQ(back->Find("Interface", "Missing"), nullptr);
  EXPECT_EQ(back->Get("Nowhere", "Key", "default"), "default");

  // Comments, blank lines, CR LF ends and blanks around names are accepted.
  std::optional<Settings> loose =
      Settings::Parse("# comment\r\n\r\n[ Interface ]\r\n; note\r\n NotebookTips = on \r\n");
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->Get("Interface", "NotebookTips"), "on");
}

TEST(SettingsFile, MalformedTextIsRejectedWhole) {
  const char* bad[] = {
      "NotebookTips=on\n",              // a key before any section
      "[Interface\nNotebookTips=on\n",  // unclosed section
      "[Interface]\nNotebookTips\n",    // no '='
      "[Interface]\n=on\n",             // no key
      "[]\n",                           // empty section
      "[Interface]\nA=\x01\n",          // control character
  };
  for (const char* text : bad) EXPECT_FALSE(Settings::Parse(text)) << text;
  EXPECT_FALSE(Settings::Parse(std::string("[A]\nB=") + std::string(kSettingsFileLimit, 'x')));
  EXPECT_FALSE(Settings::Parse(std::string("[A]\nB=x\0y\n", 10)));
}

TEST(SettingsFile, SetRefusesWhatTheFileCannotCarry) {
  Settings settings;
  EXPECT_FALSE(settings.Set("A", "K", "two\nlines"));
  EXPECT_FALSE(settings.Set("A", "K=", "v"));
  EXPECT_FALSE(settings.Set("A]", "K", "v"));
  EXPECT_FALSE(settings.Set("", "K", "v"));
  EXPECT_FALSE(settings.Set("A", "#K", "v"));
  EXPECT_FALSE(settings.Set("A", "K", " padded"));
  EXPECT_TRUE(settings.Empty());
}

}  // namespace
}  // namespace zv
