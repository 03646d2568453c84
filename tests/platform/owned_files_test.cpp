// The program's own files in a temporary base folder: written atomically, left alone when they
// are not the program's, and never reached through a symbolic link.
#include "platform/sys/owned_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv {
namespace {

namespace fs = std::filesystem;

// Passed to each owned-file call here; a file is the program's own when its text carries this
// mark, as in the line "# owned-by-test".
constexpr const char* kMark = "owned-by-test";

class OwnedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name give each test its own tree, so test processes running at once do
    // not disturb each other.
    root_ = fs::temp_directory_path() / ("zv_owned_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A tree left by an earlier run would turn an expected kWritten into kUnchanged or kNotOurs.
    fs::remove_all(root_);
    // The closing slash lets tests append relative names directly. The folder itself is not
    // created here, so the first write has to make it.
    base_ = (root_ / "data").string() + "/";
    outside_ = (root_ / "outside").string() + "/";
    fs::create_directories(outside_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A file that can't be opened reads as an empty string, so a match with non-empty text also
  // proves the file is there.
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the next call looks at it.
    std::ofstream(path) << text;
  }
  // How many names the folder holds (a left-over temporary file would add one).
  static int EntriesIn(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
  }

  fs::path root_;
  std::string base_, outside_;
};

TEST_F(OwnedFilesTest, WritesRewritesAndRemovesItsOwnFiles) {
  const std::string text = std::string("# ") + kMark + "\nfirst\n";
  EXPECT_EQ(WriteOwnedFile(base_, "a/b/file.txt", text, kMark), OwnedFileResult::kWritten);
  EXPECT_EQ(Read(base_ + "a/b/file.txt"), text);
  // The same text again is reported as kUnchanged, which tells callers that nothing had to be
  // replaced.
  EXPECT_EQ(WriteOwnedFile(base_, "a/b/file.txt", text, kMark), OwnedFileResult::kUnchanged);
  const std::string second = std::string("# ") + kMark + "\nsecond\n";
  EXPECT_EQ(WriteOwnedFile(base_, "a/b/file.txt", second, kMark), OwnedFileResult::kWritten);
  EXPECT_EQ(Read(base_ + "a/b/file.txt"), second);
  EXPECT_EQ(EntriesIn(base_ + "a/b"), 1);  // no temporary file stays behind
  EXPECT_TRUE(IsOwnedFile(base_, "a/b/file.txt", kMark));

  EXPECT_EQ(RemoveOwnedFile(base_, "a/b/file.txt", kMark), OwnedFileResult::kRemoved);
  EXPECT_FALSE(fs::exists(base_ + "a/b/file.txt"));
  EXPECT_EQ(RemoveOwnedFile(base_, "a/b/file.txt", kMark), OwnedFileResult::kAbsent);
  // A missing folder on the way counts as an absent file, not as a failure.
  EXPECT_EQ(RemoveOwnedFile(base_, "nowhere/file.txt", kMark), OwnedFileResult::kAbsent);
}

TEST_F(OwnedFilesTest, AFileWithoutTheMarkIsNotReplacedOrRemoved) {
  Put(base_ + "f.txt", "the user's own\n");
  const std::string text = std::string(kMark) + "\n";
  // The new text does carry the mark, so the refusal can only come from the unmarked file already
  // there.
  EXPECT_EQ(WriteOwnedFile(base_, "f.txt", text, kMark), OwnedFileResult::kNotOurs);
  EXPECT_EQ(RemoveOwnedFile(base_, "f.txt", kMark), OwnedFileResult::kNotOurs);
  EXPECT_FALSE(IsOwnedFile(base_, "f.txt", kMark));
  EXPECT_EQ(Read(base_ + "f.txt"), "the user's own\n");
  // A folder in the file's place is not ours either.
  fs::create_directories(base_ + "dir.txt");
  EXPECT_EQ(WriteOwnedFile(base_, "dir.txt", text, kMark), OwnedFileResult::kNotOurs);
}

TEST_F(OwnedFilesTest, SymbolicLinksAreNeverFollowed) {
  const std::string text = std::string(kMark) + "\nnew\n";
  const std::string victim = outside_ + "victim.txt";
  Put(victim, std::string(kMark) + "\nold\n");  // even a file that carries the mark

  // A link planted in the file's place.
  fs::create_directories(base_ + "apps");
  fs::create_symlink(victim, base_ + "apps/entry.txt");
  EXPECT_EQ(WriteOwnedFile(base_, "apps/entry.txt", text, kMark), OwnedFileResult::kNotOurs);
  EXPECT_EQ(RemoveOwnedFile(base_, "apps/entry.txt", kMark), OwnedFileResult::kNotOurs);
  EXPECT_FALSE(IsOwnedFile(base_, "apps/entry.txt", kMark));
  EXPECT_TRUE(fs::is_symlink(base_ + "apps/entry.txt"));

  // A link planted in place of a folder on the way.
  fs::create_directory_symlink(outside_, base_ + "mime");
  // A link in the last place gives kNotOurs, but a link among the folders before it gives kFailed.
  EXPECT_EQ(WriteOwnedFile(base_, "mime/victim.txt", text, kMark), OwnedFileResult::kFailed);
  // Following the link would create "packages" in the outside folder, and the count of one entry
  // at the end would then be two.
  EXPECT_EQ(WriteOwnedFile(base_, "mime/packages/new.txt", text, kMark), OwnedFileResult::kFailed);
  EXPECT_EQ(RemoveOwnedFile(base_, "mime/victim.txt", kMark), OwnedFileResult::kFailed);

  EXPECT_EQ(Read(victim), std::string(kMark) + "\nold\n");
  EXPECT_EQ(EntriesIn(outside_), 1);
}

TEST_F(OwnedFilesTest, PathsThatLeaveTheBaseOrCarryNoMarkAreRefused) {
  const std::string text = std::string(kMark) + "\n";
  // Two of these climb out: "a/../../escape.txt" goes from data/a up to the test's root. The
  // others hold an empty or "." part and are refused although "./a.txt" would stay inside.
  for (const char* path : {"", "../escape.txt", "a/../../escape.txt", "a//b.txt", "./a.txt", "a/"})
    EXPECT_EQ(WriteOwnedFile(base_, path, text, kMark), OwnedFileResult::kFailed) << path;
  // The path is fine here; the text is refused because a file written without the mark could not
  // be recognised as owned later.
  EXPECT_EQ(WriteOwnedFile(base_, "a.txt", "no mark here\n", kMark), OwnedFileResult::kFailed);
  EXPECT_FALSE(fs::exists(root_ / "escape.txt"));
}

TEST_F(OwnedFilesTest, RunToolReportsTheExitStatus) {
  EXPECT_TRUE(RunTool("true", {}));
  EXPECT_FALSE(RunTool("false", {}));
  // A program that can't be found gives the same false as one that exits with a failure status.
  EXPECT_FALSE(RunTool("zv-no-such-program-anywhere", {"x"}));
  // Spaces, a semicolon and "$(" would split or expand in a shell. The file exists under exactly
  // this name only if the argument reaches the tool as one unchanged string.
  const std::string made = outside_ + "made by tool; $(not a shell)";
  EXPECT_TRUE(RunTool("touch", {made}));
  EXPECT_TRUE(fs::exists(made));
}

}  // namespace
}  // namespace zv
