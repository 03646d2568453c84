// Locked notebooks, opening, saving and autosave through real files.
#include "core/notebook_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/errors.h"
#include "base/file_errors.h"
#include "base/memory.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/file_save.h"
#include "core/file_system.h"
#include "core/lock_streams.h"
#include "core/notebook_reader.h"
#include "core/notebook_view.h"
#include "core/streams.h"
#include "tests/core/stream_fixtures.h"
#include "tests/view/reader/reader_fixture.h"

namespace zv::test {
namespace {

const std::string kTwoStatements = NewNotebookHeader() + "~A(x=1)~p0\r\n0 ~A(y=2)~p0\r\n0 ~e\r\n";

std::string Scrambled(const std::string& text, uint32_t key) {
  auto memory = NewMemoryOutStream(0);
  {
    oOLockStream filter(*memory, key);
    filter.puts(text.c_str());
  }
  size_t length = 0;
  char* bytes = memory->detach(length);
  std::string result(bytes, length);
  FreePtr(bytes);
  return result;
}

TEST_F(ReaderTest, LockedNotebookRoundTrips) {
  NotebookView* view = Open(kTwoStatements);
  ASSERT_NE(view, nullptr);
  view->doc->lockKey = 0x1F00D;
  std::string locked = Written(view);
  size_t start = locked.find("~k126989 ?\r\n");
  ASSERT_NE(start, std::string::npos);
  EXPECT_NE(locked.find("~v358 300\r\n"), std::string::npos);
  // Settings and body are scrambled; spaces and line ends stay; the end record is plain.
  EXPECT_EQ(locked.find("~A(", start), std::string::npos);
  EXPECT_EQ(locked.find("Times", start), std::string::npos);
  EXPECT_EQ(locked.substr(locked.size() - 4), "~e\r\n");

  NotebookView* reread = Open(locked, "locked.zvn");
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->doc->lockKey, 0x1F00Du);
  EXPECT_EQ(reread->doc->locked, 1);
  EXPECT_EQ(PropCount(reread->doc->root), 2);
  // Saving a locked notebook is refused and leaves the file as it was.
  std::string path = TempPath("locked.zvn");
  EXPECT_FALSE(SaveViewToItsPath(reread));
  EXPECT_EQ(ReadFile(path), locked);
  // Opened for its author, it writes the same text again.
  reread->doc->locked = 0;
  EXPECT_EQ(Written(reread), locked);
}

TEST_F(ReaderTest, LockRecordInsideABodyDoesNotLock) {
  std::string text = NewNotebookHeader() + "~A(x=1)~p0\r\n0 ~k77 ?\r\n" +
                     Scrambled("~A(y=2)~p0\n0 ~k0 ?\n", 77) + "~e\r\n";
  NotebookView* view = Open(text);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->doc->locked, 0);
  EXPECT_EQ(view->doc->lockKey, 0u);
  EXPECT_EQ(Written(view), kTwoStatements);
}

// A text read into the selection (as a paste is) that opens a locked section and ends without
// closing it takes its unscrambling filter with it: the next locked notebook opens.
TEST_F(ReaderTest, ALockedSectionLeftOpenEndsWithItsText) {
  NotebookView* view = Open(kTwoStatements);
  ASSERT_NE(view, nullptr);
  view->doc->lockKey = 77;
  const std::string locked = Written(view);
  const std::string fragment = "~A(z=3)~p0\n0 ~k77 ?\n";
  oIMemoryStream in(fragment.data(), fragment.size());
  {
    ReadingFrom reading(in);
    ASSERT_EQ(RunGuarded([] { ReadNotebookStream(); }), 0);
    EXPECT_TRUE(Reader().lockFilter);
  }
  EXPECT_FALSE(Reader().lockFilter);
  NotebookView* reread = Open(locked, "locked.zvn");
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(PropCount(reread->doc->root), 2);
}

TEST(LockStreams, PasswordsAndLongLines) {
  EXPECT_EQ(LockPasswordHash(""), 0u);
  for (const char* password : {"a", "secret", "\x01", "0"}) {
    uint32_t key = LockPasswordHash(password);
    EXPECT_NE(key, 0u);
    EXPECT_LE(key, kLockKeyMask);
  }
  // A line longer than a block is shifted with one key sequence across the boundary.
  std::string line(3 * kLockBlockSize + 17, 'q');
  std::string scrambled = Scrambled(line, 5);
  oIMemoryStream below(scrambled.data(), scrambled.size());
  oILockStream in(below, 5);
  std::string back;
  for (int c = in.getc(); c != kEndOfStream; c = in.getc()) back += static_cast<char>(c);
  EXPECT_EQ(back, line);
  EXPECT_NE(scrambled, line);
  // Raw reads (an old comment's text) take the same key sequence as getc, after a pushed-back byte.
  const std::string text = "ab\tcd ~Q\x81xyz";
  const std::string locked = Scrambled(text, 9);
  oIMemoryStream rawBelow(locked.data(), locked.size());
  oILockStream raw(rawBelow, 9);
  std::string mixed(1, static_cast<char>(raw.getc()));
  raw.ungetc(mixed[0]);
  mixed.resize(text.size());
  size_t count = 0;
  raw.getBinary(mixed.data(), 5, count);
  ASSERT_EQ(count, 5u);
  raw.getBinary(mixed.data() + 5, text.size() - 5, count);
  EXPECT_EQ(count, text.size() - 5);
  EXPECT_EQ(mixed, text);
}

TEST_F(ReaderTest, OpeningAnOpenPathBringsItsWindowToTheFront) {
  std::string path = TempPath("Shown.zvn");
  WriteFile(path, kTwoStatements);
  NotebookView* first = OpenNotebookByPath(path.c_str(), false);
  ASSERT_NE(first, nullptr);
  opened_.push_back(first);
  EXPECT_NE(first->heldFile, nullptr);
  view_->activate();
  std::string otherCase = path;
  otherCase.replace(otherCase.rfind("Shown"), 5, "sHOWN");
  EXPECT_EQ(OpenNotebookByPath(otherCase.c_str(), false), first);
  EXPECT_EQ(gFrontView, first);
}

TEST_F(ReaderTest, TemplateOpensUntitled) {
  std::string path = TempPath("template.zvt");
  WriteFile(path, kTwoStatements);
  NotebookView* view = OpenNotebookByPath(path.c_str(), false);
  ASSERT_NE(view, nullptr);
  opened_.push_back(view);
  EXPECT_EQ(view->untitled, 1);
  EXPECT_EQ(view->heldFile, nullptr);
  EXPECT_EQ(std::string(view->path).find("template"), std::string::npos);
}

TEST_F(ReaderTest, SaveFixesTheExtensionFirstAndKeepsTheOldFileOnFailure) {
  NotebookView* view = Open(kTwoStatements);
  ASSERT_NE(view, nullptr);
  std::string path = TempPath("plain");
  EXPECT_TRUE(SaveNotebookFile(*view->doc, path, view));
  EXPECT_EQ(path, TempPath("plain.zvn"));
  EXPECT_EQ(ReadFile(path), kTwoStatements);
  std::string plugIn = TempPath("page.zvp");
  EXPECT_TRUE(SaveNotebookFile(*view->doc, plugIn, view));
  EXPECT_EQ(plugIn, TempPath("page.zvp"));
  // A folder that does not exist: the failure is shown and reported, never success.
  std::string missing = TempPath("no/such/folder/x.zvn");
  size_t shown = host_.boxes.size();
  EXPECT_FALSE(SaveNotebookFile(*view->doc, missing, view));
  EXPECT_EQ(host_.boxes.size(), shown + 1);
}

TEST_F(ReaderTest, AutosaveWritesARecoveryCopyWhenEditsTimesIdleTicksPassTheThreshold) {
  std::string path = TempPath("auto.zvn");
  WriteFile(path, kTwoStatements);
  NotebookView* view = OpenNotebookByPath(path.c_str(), false);
  ASSERT_NE(view, nullptr);
  opened_.push_back(view);
  NotebookDoc& doc = *view->doc;
  EXPECT_FALSE(AutosaveTick(doc));  // "AutoSave" off
  doc.settings.autosave = 1;
  doc.editCount = 100;
  doc.idleTicks = 99;
  EXPECT_TRUE(AutosaveTick(doc));  // 100 x 100 is not past 10000
  EXPECT_EQ(doc.editCount, 100u);
  EXPECT_TRUE(AutosaveTick(doc));  // 100 x 101 is
  EXPECT_EQ(doc.editCount, 0u);
  EXPECT_EQ(ReadFile(RecoveryPathOf(path.c_str())), Written(view));
  EXPECT_EQ(ReadFile(path), kTwoStatements);
  doc.editCount = 10001;
  doc.idleTicks = 0;
  EXPECT_TRUE(AutosaveTick(doc));
  EXPECT_EQ(doc.editCount, 0u);
}

// A folder made under the test's temporary folder whose path has about `length` bytes, with
// names short enough for the file system.
std::string LongFolder(const std::string& base, size_t length) {
  std::string folder = base;
  std::filesystem::create_directory(folder);
  while (folder.size() < length) {
    folder += "/" + std::string(200, 'd');
    std::filesystem::create_directory(folder);
  }
  return folder;
}

// A path the view cannot keep is refused with the system's reason; it is never cut to a shorter
// path that a later save would write over.
TEST_F(ReaderTest, APathTooLongToKeepIsRefusedNeverCut) {
  const std::string folder = LongFolder(TempPath("long"), kViewPathSize + 20);
  const std::string path = folder + "/n.zvn";
  WriteFile(path, kTwoStatements);
  ASSERT_EQ(ReadFile(path), kTwoStatements);
  NotebookView* opened = nullptr;
  int failure = RunGuarded([&] { opened = OpenNotebookFile(path.c_str(), false); });
  EXPECT_NE(failure, 0);
  EXPECT_EQ(opened, nullptr);

  NotebookView* view = Open(kTwoStatements);
  ASSERT_NE(view, nullptr);
  view->activate();
  const std::string before = view->path;
  host_.AnswerNextFile(path);
  size_t shown = host_.boxes.size();
  EXPECT_FALSE(ChooseSavePath(kStrSavePrompt));
  ASSERT_EQ(host_.boxes.size(), shown + 1);
  EXPECT_EQ(host_.boxes.back().text.rfind("Could not save the file", 0), 0u);
  EXPECT_EQ(view->path, before);
  // A save to that path refuses too, and writes nothing anywhere.
  std::string target = folder + "/m.zvn";
  EXPECT_FALSE(SaveNotebookFile(*view->doc, target, view));
  EXPECT_FALSE(std::filesystem::exists(target));
  std::filesystem::remove_all(TempPath("long"));
}

// Save As to a path with no dot in its last name: the save adds the extension, and the view keeps
// the path written. Chosen, a path whose extended form still fits the view is saved there; one
// whose extended form does not (1,030 bytes and ".zvn") is refused with the reason before the
// view takes it or anything is written, neither under the name chosen nor under the extended one.
TEST_F(ReaderTest, SaveAsToAPathWithoutExtensionSavesItOrSaysWhyBeforeWriting) {
  const std::string folder = LongFolder(TempPath("long"), 800);
  for (const size_t length : {size_t{1027}, size_t{1030}}) {
    SCOPED_TRACE(length);
    const std::string path = folder + "/" + std::string(length - folder.size() - 1, 'n');
    ASSERT_EQ(path.size(), length);
    NotebookView* view = Open(kTwoStatements);
    ASSERT_NE(view, nullptr);
    view->activate();
    const std::string before = view->path;
    host_.AnswerNextFile(path);
    const size_t shown = host_.boxes.size();
    const bool fits = length + 4 < static_cast<size_t>(kViewPathSize);
    ASSERT_EQ(ChooseSavePath(kStrSavePrompt), fits);
    if (fits) {
      EXPECT_EQ(view->path, path + ".zvn");
      EXPECT_TRUE(SaveViewToItsPath(view));
      EXPECT_EQ(ReadFile(path + ".zvn"), kTwoStatements);
      EXPECT_EQ(host_.boxes.size(), shown);
    } else {
      ASSERT_EQ(host_.boxes.size(), shown + 1);
      EXPECT_EQ(host_.boxes.back().text.rfind("Could not save the file", 0), 0u);
      EXPECT_NE(host_.boxes.back().text.find("File name too long"), std::string::npos);
      EXPECT_EQ(view->path, before);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove(path + ".zvn");
  }
  std::filesystem::remove_all(TempPath("long"));
}

// The notebook's file changed in place, or replaced by another file (even one of the same
// bytes), since it was opened or last saved here: Save asks before writing over it.
TEST_F(ReaderTest, SavingOverAFileChangedOrReplacedOnDiskAsksFirst) {
  NotebookView* view = Open(kTwoStatements, "changed.zvn");
  ASSERT_NE(view, nullptr);
  const std::string path = TempPath("changed.zvn");
  const std::string theirs = NewNotebookHeader() + "~A(z=3)~p0\r\n0 ~e\r\n";
  WriteFile(path, theirs);
  host_.AnswerNextBox(IDNO);
  EXPECT_FALSE(SaveViewToItsPath(view));
  EXPECT_EQ(ReadFile(path), theirs);
  ASSERT_FALSE(host_.boxes.empty());
  EXPECT_NE(host_.boxes.back().text.find("was changed or replaced on disk"), std::string::npos);
  host_.AnswerNextBox(IDYES);
  EXPECT_TRUE(SaveViewToItsPath(view));
  EXPECT_EQ(ReadFile(path), kTwoStatements);
  // Saved here: the next save asks nothing (an unscripted question fails the test).
  EXPECT_TRUE(SaveViewToItsPath(view));

  const std::string copy = TempPath("copy.zvn");
  std::filesystem::copy_file(path, copy);
  std::filesystem::rename(copy, path);
  size_t shown = host_.boxes.size();
  host_.AnswerNextBox(IDNO);
  EXPECT_FALSE(SaveViewToItsPath(view));
  EXPECT_EQ(host_.boxes.size(), shown + 1);
}

// A notebook with a second name (a hard link) is saved in place; the program is killed just after
// it emptied the file. Left behind: the empty notebook, its old content in a kept copy and the
// killed save's temporary file. Opening the notebook removes the temporary file and offers the
// kept copy, as a recovery copy is offered: declined, the empty file is reported; taken, the old
// content opens under the notebook's name, changed, and saving it writes it under both names and
// deletes the copy.
TEST_F(ReaderTest, OpeningANotebookAKilledSaveEmptiedOffersTheCopyItKept) {
  const ScratchFolder folder;
  const std::string path = folder / "linked.zvn";
  const std::string other = folder / "other.zvn";
  const std::string kept = KeptCopyName(path, 0);
  const std::string fresh = NewNotebookHeader() + "~A(z=3)~p0\r\n0 ~e\r\n";
  for (int killAt = 1;; ++killAt) {
    ASSERT_LT(killAt, 40) << "the save never emptied the notebook";
    for (const std::string& name : folder.Names()) std::filesystem::remove(folder / name);
    WriteFile(path, kTwoStatements);
    std::filesystem::create_hard_link(path, other);
    const pid_t saver = fork();
    if (saver == 0) {
      KilledFileSystem killed(killAt, true);
      RunGuarded([&] {
        AtomicFileSave save(path);
        save.Write(fresh.data(), fresh.size());
        save.Commit();
      });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    if (ReadFile(path).empty()) break;
  }
  ASSERT_EQ(ReadFile(kept), kTwoStatements);
  ASSERT_EQ(folder.Names().size(), 4u);  // the temporary file too

  const std::string question = "A save of the file \"" + path +
                               "\" did not finish: its content from before that save is kept in "
                               "\"" + kept + "\".  Open that copy instead?  (Saving it then "
                               "writes over the notebook and deletes the copy.)";
  host_.AnswerNextBox(IDNO);
  EXPECT_EQ(RunGuarded([&] { OpenNotebookOrItsRecovery(path.c_str()); }), kErrEmptyFile);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].text, question);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"linked.zvn", "linked.zvn.zv-old",
                                                       "other.zvn"}));

  host_.AnswerNextBox(IDYES);
  NotebookView* view = nullptr;
  ASSERT_EQ(RunGuarded([&] { view = OpenNotebookOrItsRecovery(path.c_str()); }), 0);
  ASSERT_NE(view, nullptr);
  opened_.push_back(view);
  EXPECT_EQ(host_.boxes.back().text, question);
  EXPECT_EQ(view->path, path);
  EXPECT_EQ(view->untitled, 0);
  EXPECT_EQ(view->doc->modified, 1);
  EXPECT_EQ(Written(view), kTwoStatements);
  EXPECT_TRUE(SaveViewToItsPath(view));
  EXPECT_EQ(ReadFile(path), kTwoStatements);
  EXPECT_EQ(ReadFile(other), kTwoStatements);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"linked.zvn", "other.zvn"}));
}

// A save through a symbolic link killed midway leaves its temporary file beside the file the link
// names: opening the notebook through the link removes it, and opens the notebook as it was.
TEST_F(ReaderTest, OpeningThroughALinkRemovesWhatAKilledSaveLeftBesideItsTarget) {
  const ScratchFolder folder;
  std::filesystem::create_directory(folder / "real");
  const std::string real = folder / "real/notes.zvn";
  const std::string link = folder / "notes.zvn";
  WriteFile(real, kTwoStatements);
  ASSERT_EQ(symlink("real/notes.zvn", link.c_str()), 0);
  const pid_t saver = fork();
  if (saver == 0) {
    AtomicFileSave save(link);
    save.Write("half", 4);
    _exit(0);  // killed before it finished: nothing removes its file
  }
  int status = 0;
  ASSERT_EQ(waitpid(saver, &status, 0), saver);
  ASSERT_TRUE(std::filesystem::exists(TemporarySaveName(real, saver, 0)));
  NotebookView* view = nullptr;
  ASSERT_EQ(RunGuarded([&] { view = OpenNotebookOrItsRecovery(link.c_str()); }), 0);
  ASSERT_NE(view, nullptr);
  opened_.push_back(view);
  EXPECT_EQ(Written(view), kTwoStatements);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "real"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"notes.zvn"});
}

// Another program replaces the notebook's file with its own while a save runs, after the
// "changed on disk?" check and before the new file takes the name: its file is kept, and the
// user is told that this save did not happen.
class ReplacedWhileSaving : public PosixFileSystem {
 public:
  ReplacedWhileSaving(std::string path, std::string theirs)
      : previous_(SetFileSystem(this)), path_(std::move(path)), theirs_(std::move(theirs)) {}
  ~ReplacedWhileSaving() override { SetFileSystem(previous_); }
  int Rename(const char* from, const char* to) override {
    if (to == path_) ReplaceTheirs();
    return PosixFileSystem::Rename(from, to);
  }
  int Exchange(const char* a, const char* b) override {
    if (b == path_) ReplaceTheirs();
    return PosixFileSystem::Exchange(a, b);
  }

 private:
  void ReplaceTheirs() {
    const std::string made = path_ + ".theirs";
    std::ofstream(made, std::ios::binary) << theirs_;
    PosixFileSystem::Rename(made.c_str(), path_.c_str());
  }

  FileSystem* previous_;
  std::string path_;
  std::string theirs_;
};

TEST_F(ReaderTest, AFileReplacedWhileTheSaveRunsIsNeverOverwritten) {
  NotebookView* view = Open(kTwoStatements, "raced.zvn");
  ASSERT_NE(view, nullptr);
  const std::string path = TempPath("raced.zvn");
  const std::string theirs = NewNotebookHeader() + "~A(z=3)~p0\r\n0 ~e\r\n";
  {
    ReplacedWhileSaving other(path, theirs);
    EXPECT_FALSE(SaveViewToItsPath(view));
  }
  EXPECT_EQ(ReadFile(path), theirs);
  ASSERT_FALSE(host_.boxes.empty());
  EXPECT_NE(host_.boxes.back().text.find("changed or replaced on disk while it was being saved"),
            std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(::testing::TempDir()))
    EXPECT_FALSE(entry.path().string().starts_with(path + kTemporaryMark)) << entry.path();
  // The next save asks before it writes over their file.
  host_.AnswerNextBox(IDYES);
  EXPECT_TRUE(SaveViewToItsPath(view));
  EXPECT_NE(host_.boxes.back().text.find("was changed or replaced on disk since"),
            std::string::npos);
  EXPECT_EQ(ReadFile(path), kTwoStatements);
}

// Counts the bytes read from files.
class CountingReads : public PosixFileSystem {
 public:
  CountingReads() : previous_(SetFileSystem(this)) {}
  ~CountingReads() override { SetFileSystem(previous_); }
  int Read(int fd, void* buffer, size_t size, size_t& got) override {
    const int error = PosixFileSystem::Read(fd, buffer, size, got);
    bytesRead += static_cast<int64_t>(got);
    return error;
  }
  int64_t bytesRead = 0;

 private:
  FileSystem* previous_;
};

// What is no notebook is refused at once, never read to its end: a link to a device that never
// ends, a pipe (whose open would wait for a writer that never comes), a folder, and a sparse file
// of 4 GB of zeros with no record mark, of which only the start is searched.
TEST_F(ReaderTest, WhatIsNoNotebookIsRefusedWithoutBeingReadToItsEnd) {
  const ScratchFolder folder;
  const std::string device = folder / "zero.zvn";
  const std::string pipe = folder / "pipe.zvn";
  const std::string directory = folder / "folder.zvn";
  const std::string zeros = folder / "zeros.zvn";
  ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(directory);
  { std::ofstream(zeros, std::ios::binary) << '\0'; }
  std::filesystem::resize_file(zeros, uint64_t{4} << 30);
  const int notAFile = FileErrorId(FileAction::kRead, kNotRegularFileError);
  const struct {
    std::string path;
    int refusal;
  } cases[] = {{device, notAFile}, {pipe, notAFile}, {directory, notAFile}, {zeros, kErrDataError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CountingReads counting;
    EXPECT_EQ(RunGuarded([&] { OpenNotebookFile(c.path.c_str(), false); }), c.refusal);
    EXPECT_LE(counting.bytesRead, int64_t{2} << 20);
    EXPECT_EQ(FindViewOfPath(c.path.c_str()), nullptr);
  }
  char text[512];
  FormatFileErrorText(notAFile, text, sizeof text);
  EXPECT_EQ(std::string(text), "Could not read the file \"" + directory +
                                   "\": it is not a file of data but a device, a pipe or a "
                                   "folder, which Zorvanta does not read.");
}

}  // namespace
}  // namespace zv::test
