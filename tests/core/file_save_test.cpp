// File output streams and the save through a temporary file: what reaches the disk, and that no
// failure ever damages the old file or leaves a temporary file behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/alerts.h"
#include "base/file_errors.h"
#include "core/file_save.h"
#include "core/streams.h"
#include "tests/core/stream_fixtures.h"

namespace zv {
namespace {

using test::FaultyFileSystem;
using test::KilledFileSystem;
using test::ReadWholeFile;
using test::ScratchFolder;
using test::WriteWholeFile;

class FileSaveTest : public test::StreamTest {
 protected:
  // Writes chunks through a new file stream for path and closes it; returns the failure id.
  static int Save(const std::string& path, const std::vector<std::string>& chunks,
                  bool binary = false) {
    return RunGuarded([&] {
      auto out = NewFileOutStream(path.c_str(), binary);
      for (const std::string& chunk : chunks) out->write(chunk.data(), chunk.size());
      out->close();
    });
  }

  ScratchFolder folder;
};

TEST_F(FileSaveTest, TextModeWritesEveryLineEndAsCrLf) {
  struct {
    std::vector<std::string> chunks;
    std::string onDisk;
  } const kCases[] = {
      {{"a\nb\n"}, "a\r\nb\r\n"},
      {{"a\rb"}, "a\r\nb"},
      {{"a\r\nb"}, "a\r\nb"},
      {{"a\r", "\nb"}, "a\r\nb"},          // a CR LF split between two writes
      {{"\n\n"}, "\r\n\r\n"},
      {{"\r\r\n"}, "\r\n\r\n"},
      {{"x\x80\xFF\t"}, "x\x80\xFF\t"},
  };
  std::string path = folder / "text.zvn";
  for (const auto& c : kCases) {
    ASSERT_EQ(Save(path, c.chunks), 0);
    EXPECT_EQ(ReadWholeFile(path), c.onDisk) << c.chunks[0];
  }
}

TEST_F(FileSaveTest, BinaryModeWritesBytesUnchanged) {
  std::string bytes("a\r\nb\rc\nd\0e", 11);
  ASSERT_EQ(Save(folder / "data.bin", {bytes}, true), 0);
  EXPECT_EQ(ReadWholeFile(folder / "data.bin"), bytes);
}

TEST_F(FileSaveTest, SavingOverAFileReplacesItAndKeepsItsPermissions) {
  std::string path = folder / "notes.zvn";
  WriteWholeFile(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  std::string big(100000, 'x');
  ASSERT_EQ(Save(path, {"new\n", big}), 0);
  EXPECT_EQ(ReadWholeFile(path), "new\r\n" + big);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"notes.zvn"});
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A notebook with a second name (a hard link) keeps it: both names show the saved content, and
// the file stays the same inode. When the copy into it fails, the new content still replaces
// the old under the target's name (the link is given up, never the content), the old content
// stays in the kept copy beside it, and the user is told where. When even that rename fails, the
// save fails and the alert names the kept copy.
TEST_F(FileSaveTest, SavingKeepsTheFilesOtherNamesAndNeverLosesTheContent) {
  std::string path = folder / "notes.zvn";
  std::string other = folder / "linked.zvn";
  const std::string kept = KeptCopyName(path, 0);
  WriteWholeFile(path, "old");
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_EQ(Save(path, {"new"}), 0);
  EXPECT_EQ(ReadWholeFile(path), "new");
  EXPECT_EQ(ReadWholeFile(other), "new");
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"linked.zvn", "notes.zvn"}));
  EXPECT_TRUE(host.boxes.empty());

  {
    FaultyFileSystem faulty;
    // The first write fills the temporary file, the second the kept copy, the third the target.
    faulty.failWriteNumber = 3;
    ASSERT_EQ(Save(path, {"newer"}), 0);
  }
  EXPECT_EQ(ReadWholeFile(path), "newer");
  EXPECT_EQ(ReadWholeFile(kept), "new");
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"linked.zvn", "notes.zvn", "notes.zvn.zv-old"}));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "The file \"" + path +
                                    "\" was saved, but its other names (hard links to the same "
                                    "file) could not be updated and may be damaged: its content "
                                    "from before this save is kept in \"" +
                                    kept + "\".");

  // The kept copy's name is taken: the next one is used.
  host.boxes.clear();
  ASSERT_EQ(unlink(other.c_str()), 0);
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  int id;
  {
    FaultyFileSystem faulty;
    faulty.failWriteNumber = 3;
    faulty.renameError = EACCES;
    id = Save(path, {"newest"});
  }
  EXPECT_EQ(FileErrorNumber(id), ENOSPC);
  EXPECT_EQ(ReadWholeFile(KeptCopyName(path, 1)), "newer");
  EXPECT_EQ(KeptCopiesOf(path), (std::vector<std::string>{kept, KeptCopyName(path, 1)}));
  AlertById(id);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Could not save the file \"" + path +
                                    "\": No space left on device.  The file may be damaged: its "
                                    "content from before this save is kept in \"" +
                                    KeptCopyName(path, 1) + "\".\n");
}

// A save killed at any change it makes to the disk leaves the notebook whole: under its own name
// the old or the new content, or else the old content in a kept copy beside it. A notebook with a
// second name (a hard link) too, under each of its names.
TEST_F(FileSaveTest, ASaveKilledAtAnyStepLeavesTheNotebookWholeUnderItsNameOrItsKeptCopy) {
  const std::string path = folder / "notes.zvn";
  const std::string other = folder / "linked.zvn";
  // More than one copy buffer each, so that a kill can fall between two writes of a copy.
  const std::string old = "old\r\n" + std::string(70000, 'o');
  const std::string fresh(90000, 'n');
  for (bool linked : {false, true}) {
    for (bool lastChangeMade : {false, true}) {
      for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE(::testing::Message() << "linked " << linked << ", killed at change " << killAt
                                          << (lastChangeMade ? " once made" : " before it"));
        for (const std::string& name : folder.Names()) unlink((folder / name).c_str());
        WriteWholeFile(path, old);
        if (linked) {
          ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
        }
        int changes = 0;
        {
          KilledFileSystem killed(killAt, lastChangeMade);
          RunGuarded([&] {
            AtomicFileSave save(path);
            save.Write(fresh.data(), fresh.size());
            save.Commit();
          });
          changes = killed.changes;
        }
        std::vector<std::string> kept;
        for (const std::string& copy : KeptCopiesOf(path))
          if (ReadWholeFile(copy) == old) kept.push_back(copy);
        std::vector<std::string> names{path};
        if (linked) names.push_back(other);
        for (const std::string& name : names) {
          const std::string content = ReadWholeFile(name);
          EXPECT_TRUE(content == old || content == fresh || !kept.empty())
              << name << " holds " << content.size() << " bytes and no kept copy holds the old";
        }
        if (changes < killAt) {  // never killed: the save finished, and left nothing beside
          for (const std::string& name : names) EXPECT_EQ(ReadWholeFile(name), fresh);
          EXPECT_EQ(folder.Names().size(), names.size());
          break;
        }
      }
    }
  }
}

// Another user's file saved by a process that may give files away (the superuser) keeps its
// owner and group.
TEST_F(FileSaveTest, SavingKeepsTheFilesOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another owner";
  std::string path = folder / "theirs.zvn";
  WriteWholeFile(path, "old");
  ASSERT_EQ(chown(path.c_str(), 4242, 4343), 0);
  ASSERT_EQ(Save(path, {"new"}), 0);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4242u);
  EXPECT_EQ(info.st_gid, 4343u);
  EXPECT_EQ(ReadWholeFile(path), "new");
}

// The umask does not narrow the kept permissions.
TEST_F(FileSaveTest, SavingKeepsPermissionsTheUmaskWouldNarrow) {
  std::string path = folder / "shared.zvn";
  WriteWholeFile(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  mode_t mask = umask(022);
  int id = Save(path, {"new"});
  umask(mask);
  ASSERT_EQ(id, 0);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666u);
}

// A link is saved through: the file it names gets the content, the link stays a link.
TEST_F(FileSaveTest, SavingThroughASymbolicLinkReplacesItsTarget) {
  ASSERT_EQ(mkdir((folder / "real").c_str(), 0700), 0);
  std::string real = folder / "real/notes.zvn";
  WriteWholeFile(real, "old");
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(symlink("real/notes.zvn", (folder / "near.zvn").c_str()), 0);
  ASSERT_EQ(symlink((folder / "near.zvn").c_str(), (folder / "far.zvn").c_str()), 0);
  for (const char* link : {"near.zvn", "far.zvn"}) {
    ASSERT_EQ(Save(folder / link, {link}), 0);
    EXPECT_EQ(ReadWholeFile(real), link);
    struct stat info;
    ASSERT_EQ(lstat((folder / link).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"far.zvn", "near.zvn", "real"}));
  // A loop of links is refused.
  ASSERT_EQ(symlink("loop.zvn", (folder / "loop.zvn").c_str()), 0);
  EXPECT_NE(Save(folder / "loop.zvn", {"x"}), 0);
}

// A folder, a pipe or a device is never replaced by a file.
TEST_F(FileSaveTest, TargetsThatAreNoRegularFilesAreRefused) {
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((folder / "dir").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/null", (folder / "null").c_str()), 0);
  for (const char* name : {"pipe", "dir", "null"}) {
    EXPECT_NE(Save(folder / name, {"x"}), 0) << name;
    struct stat info;
    ASSERT_EQ(stat((folder / name).c_str(), &info), 0);
    EXPECT_FALSE(S_ISREG(info.st_mode)) << name;
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir", "null", "pipe"}));
}

// A notebook marked read-only is refused with the system's reason, even for the superuser, and
// stays as it was.
TEST_F(FileSaveTest, AReadOnlyTargetIsRefusedAndKept) {
  std::string path = folder / "kept.zvn";
  WriteWholeFile(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  int failure = Save(path, {"new"});
  EXPECT_EQ(failure, FileErrorId(FileAction::kSave, EACCES));
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept.zvn"});
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// The temporary file stands beside the target under a name only this program makes; files
// of the user's that look like temporary names of other programs (notes.0) are never used.
TEST_F(FileSaveTest, TemporaryFileStandsBesideTheTargetUnderAFreeName) {
  ASSERT_EQ(mkdir((folder / "my.notebooks").c_str(), 0700), 0);
  std::string target = folder / "my.notebooks/notes";
  WriteWholeFile(target, "old");
  WriteWholeFile(target + ".0", "someone else's");
  WriteWholeFile(TemporarySaveName(target, getpid(), 0), "taken");
  int id = RunGuarded([&] {
    auto out = NewFileOutStream(target.c_str(), false);
    out->puts("new");
    EXPECT_EQ(ReadWholeFile(target), "old");
    // Created, not yet written.
    EXPECT_EQ(ReadWholeFile(TemporarySaveName(target, getpid(), 1)), "");
    out->close();
  });
  ASSERT_EQ(id, 0);
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_EQ(ReadWholeFile(target + ".0"), "someone else's");
  const std::string name = TemporarySaveName("/a.b/c.d.e", 4711, 3);
  EXPECT_TRUE(name.starts_with("/a.b/c.d.e.zv-save-")) << name;
  EXPECT_TRUE(name.ends_with("-4711-3")) << name;
  // A file name as long as a name can be still leaves room for the temporary name's suffix.
  const std::string longName = TemporarySaveName(folder / std::string(255, 'n'), 4711, 99);
  EXPECT_LE(longName.size() - longName.rfind('/') - 1, 255u);
}

// A process that ended: its number is free.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// A save that was killed leaves its temporary file; the next save of that notebook removes it,
// however recently it was written. Nothing else is touched: the user's own files, temporary
// files of a process that still runs or of another notebook, links, and a leftover that some
// process holds locked (a save still running, its process out of this one's sight).
TEST_F(FileSaveTest, TemporaryFilesOfAKilledSaveAreRemovedByTheNextSave) {
  const std::string target = folder / "notes.zvn";
  WriteWholeFile(target, "old");
  const pid_t ended = EndedProcess();
  const std::string stale = TemporarySaveName(target, ended, 0);
  const std::string staleLater = TemporarySaveName(target, ended, 7);
  const std::string running = TemporarySaveName(target, getppid(), 0);
  const std::string held = TemporarySaveName(target, ended, 1);
  const std::string otherNotebook = TemporarySaveName(folder / "other.zvn", ended, 0);
  const std::string linked = TemporarySaveName(target, ended, 2);
  const std::string users[] = {folder / "notes.0", folder / "notes.zvn.zv-save-x", stale + "-copy",
                               stale + ".bak"};
  for (const std::string& path : {stale, staleLater, running, held, otherNotebook, linked})
    WriteWholeFile(path, "leftover");
  for (const std::string& path : users) WriteWholeFile(path, "the user's");
  ASSERT_EQ(link(linked.c_str(), (folder / "second name").c_str()), 0);
  const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

  ASSERT_EQ(Save(target, {"new"}), 0);
  close(holder);
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_NE(access(stale.c_str(), F_OK), 0);
  EXPECT_NE(access(staleLater.c_str(), F_OK), 0);
  for (const std::string& path : {running, held, otherNotebook, linked})
    EXPECT_EQ(ReadWholeFile(path), "leftover") << path;
  for (const std::string& path : users) EXPECT_EQ(ReadWholeFile(path), "the user's") << path;
}

// A save running in another process holds its temporary file: a save of the same notebook here
// leaves it alone; once that process is killed, the next save removes what it left.
TEST_F(FileSaveTest, ATemporaryFileIsHeldUntilItsSaveIsKilled) {
  const std::string target = folder / "notes.zvn";
  WriteWholeFile(target, "old");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t saver = fork();
  if (saver == 0) {
    AtomicFileSave save(target);
    save.Write("half", 4);
    const char done = 1;
    if (write(ready[1], &done, 1) != 1) _exit(1);
    pause();  // killed here, in the middle of its save
    _exit(0);
  }
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  close(ready[1]);
  const std::string leftover = TemporarySaveName(target, saver, 0);
  ASSERT_EQ(ReadWholeFile(leftover), "half");
  RemoveStaleTemporaryFiles(target);
  EXPECT_EQ(ReadWholeFile(leftover), "half");
  kill(saver, SIGKILL);
  int status = 0;
  waitpid(saver, &status, 0);
  ASSERT_EQ(Save(target, {"new"}), 0);
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"notes.zvn"});
}

// Every step of a save that can fail: the old file stays byte for byte, no temporary file is
// left, and the alert names the file and the system's reason.
TEST_F(FileSaveTest, AnyFailureLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* what;
    void (*inject)(FaultyFileSystem&);
    const char* reason;
  };
  const Case kCases[] = {
      {"first write", [](FaultyFileSystem& f) { f.failWriteNumber = 1; }, "No space left on device"},
      {"third write", [](FaultyFileSystem& f) { f.failWriteNumber = 3; }, "No space left on device"},
      {"fsync", [](FaultyFileSystem& f) { f.syncError = EIO; }, "Input/output error"},
      {"close", [](FaultyFileSystem& f) { f.closeError = EDQUOT; }, "Disk quota exceeded"},
      {"rename", [](FaultyFileSystem& f) { f.renameError = EACCES; }, "Permission denied"},
  };
  std::string path = folder / "notes.zvn";
  const std::string old("old\r\ncontent\xFF", 13);
  std::string big(20000, 'y');
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(path, old);
    host.boxes.clear();
    int id;
    {
      FaultyFileSystem faulty;
      c.inject(faulty);
      id = Save(path, {"new\n", big, "more\n"});
    }
    EXPECT_TRUE(IsFileErrorId(id));
    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"notes.zvn"});
    AlertById(id);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Could not save the file \"" + path + "\": " + c.reason +
                                      ".  The file on disk is unchanged.\n");
  }
}

TEST_F(FileSaveTest, FailedStreamIsNeverWrittenAgainAndDroppingItLeavesNothing) {
  std::string path = folder / "notes.zvn";
  WriteWholeFile(path, "old");
  FaultyFileSystem faulty;
  faulty.failWriteNumber = 1;
  std::string big(10000, 'z');
  auto out = std::unique_ptr<oOFileStream>();
  EXPECT_EQ(RunGuarded([&] { out = NewFileOutStream(path.c_str(), false); }), 0);
  int first = RunGuarded([&] { out->write(big.data(), big.size()); });
  EXPECT_EQ(FileErrorNumber(first), ENOSPC);
  int writes = faulty.writes;
  EXPECT_EQ(RunGuarded([&] { out->puts("again"); out->close(); }), first);
  EXPECT_EQ(faulty.writes, writes);
  out.reset();
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"notes.zvn"});
}

TEST_F(FileSaveTest, UnclosedStreamLeavesTheTargetAsItWas) {
  std::string path = folder / "notes.zvn";
  WriteWholeFile(path, "old");
  EXPECT_EQ(RunGuarded([&] {
              auto out = NewFileOutStream(path.c_str(), false);
              out->puts("half a notebook");
            }),
            0);
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"notes.zvn"});
}

TEST_F(FileSaveTest, SavingIntoAMissingFolderSaysWhy) {
  std::string path = folder / "missing/notes.zvn";
  int id = Save(path, {"x"});
  EXPECT_EQ(FileErrorNumber(id), ENOENT);
  AlertById(id);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Could not save the file \"" + path +
                                    "\": No such file or directory.  The file on disk is unchanged.\n");

  // A path of about a thousand bytes keeps its start, its file name and the whole reason.
  host.boxes.clear();
  const std::string part(240, 'p');
  std::string longPath = folder / "missing";
  while (longPath.size() < 1031 - 250) longPath += "/" + part;
  longPath += "/" + std::string(1031 - longPath.size() - 1 - 4, 'e') + ".zvn";
  ASSERT_EQ(longPath.size(), 1031u);
  id = Save(longPath, {"x"});
  EXPECT_EQ(FileErrorNumber(id), ENOENT);
  AlertById(id);
  ASSERT_EQ(host.boxes.size(), 1u);
  const std::string& text = host.boxes[0].text;
  EXPECT_TRUE(text.starts_with("Could not save the file \"" + longPath.substr(0, 100))) << text;
  EXPECT_NE(text.find("eeee.zvn\": No such file or directory.  The file on disk is unchanged.\n"),
            std::string::npos)
      << text;
  EXPECT_LT(text.size(), 600u);
}

}  // namespace
}  // namespace zv
