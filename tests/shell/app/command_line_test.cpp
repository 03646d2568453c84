// The command line: a whole line naming a file, quoted tokens, switches and several paths.
#include "shell/app/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zv {
namespace {

// Stands in for the disk: a path exists only if `files` holds exactly that string, so by default
// none does.
CommandLine Parse(const std::string& text, std::set<std::string> files = {}) {
  return ParseCommandLine(text, [&](const std::string& path) { return files.count(path) > 0; });
}

TEST(CommandLine, AWholeLineNamingAFileIsOnePathBlanksAndAll) {
  // The set holds the path without the leading blanks, so they must be gone before the lookup.
  // Split at its inner blank, the name would give two files and fail the size check.
  const CommandLine line = Parse("  /home/me/My Notes.zvn", {"/home/me/My Notes.zvn"});
  ASSERT_EQ(line.files.size(), 1u);
  EXPECT_EQ(line.files[0], "/home/me/My Notes.zvn");
  EXPECT_TRUE(line.showSplash);
}

TEST(CommandLine, TokensQuotesAndSwitches) {
  struct Case {
    const char* text;
    std::vector<std::string> files;
    bool splash;
    bool embedding;
    // Defaulted so that rows expecting neither switch can stop after four values.
    bool setup = false;
    bool uninstall = false;
  };
  const Case cases[] = {
      {"", {}, true, false},
      {"/NoSplash", {}, false, false},
      {"-nosplash a.zvn b.zvn", {"a.zvn", "b.zvn"}, false, false},
      {"\"my notes.zvn\" /embedding", {"my notes.zvn"}, true, true},
      {"/setup /whatever x.zvn", {"x.zvn"}, true, false, true, false},
      {"-Uninstaller", {}, true, false, false, true},
      {"\t\"unclosed quote", {"unclosed quote"}, true, false},
      // Absolute paths start with "/" as the switches do.
      {"/home/me/a.zvn /tmp/b.zvn", {"/home/me/a.zvn", "/tmp/b.zvn"}, true, false},
      {"/NoSplash /gone/c.zvn /top.zvn", {"/gone/c.zvn", "/top.zvn"}, false, false},
      {"/top.zvn /nosuch", {"/top.zvn"}, true, false},
  };
  for (const Case& c : cases) {
    // /top.zvn exists for every row and is kept as a path, while /nosuch, also with a single
    // slash, is dropped. /gone/c.zvn is kept although the lookup denies it.
    const CommandLine line = Parse(c.text, {"/top.zvn"});
    EXPECT_EQ(line.files, c.files) << c.text;
    EXPECT_EQ(line.showSplash, c.splash) << c.text;
    EXPECT_EQ(line.embedding, c.embedding) << c.text;
    EXPECT_EQ(line.setup, c.setup) << c.text;
    EXPECT_EQ(line.uninstall, c.uninstall) << c.text;
  }
}

TEST(CommandLine, LongTokensAreCut) {
  // One token without blanks; the limit must be below 2000 for anything to be cut. The rest must
  // not become a second file.
  const CommandLine line = Parse(std::string(2000, 'a'));
  ASSERT_EQ(line.files.size(), 1u);
  EXPECT_EQ(line.files[0].size(), static_cast<size_t>(kMaxCommandToken));
}

}  // namespace
}  // namespace zv
