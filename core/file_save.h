// Saving a file without putting the old one at risk. The new content goes into a temporary file
// beside the target, created exclusively so that no existing file is ever opened or overwritten;
// Commit forces it to the disk, closes it and renames it over the target in one step. A failure
// anywhere, or destroying the object before Commit, removes the temporary file and leaves the
// target exactly as it was. Failures raise file errors naming the target (core/file_errors.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/file_system.h"

namespace zv {

// The temporary file's name is one only this program makes: the target's file name, then
// ".zv-save-", the computer's name, the number of the process that saves and a counter
// (notes.zvn.zv-save-host-4711-0), locked while the save runs. A save that was killed leaves it
// behind; the next open or save of the same target removes such files of its own computer whose
// process no longer runs and that no process holds locked. Any other file, however it is named,
// is never touched.
constexpr const char* kTemporaryMark = ".zv-save-";
// Counters tried for one save (a name is taken only by a leftover of an earlier process with
// the same number).
constexpr int kTemporaryNameTries = 100;
// A target saved into its own file (see AtomicFileSave) first gets a copy of its old content
// beside it, forced to the disk, under its file name and ".zv-old" (".zv-old-1", ... when that
// name is taken): a save killed while it overwrites the target leaves the old content whole
// there. A save that finishes removes its copy; a copy left behind is the user's to delete.
constexpr const char* kKeptCopyMark = ".zv-old";
// Raised by a save whose target changed on disk after the user agreed to save over it.
constexpr int kErrChangedWhileSaving = 909;
// Symbolic links followed from the target to the file saved.
constexpr int kMaxLinkHops = 40;

// What the file path names (symbolic links followed) is now; `exists` is false when there is
// none or it cannot be inspected.
PathEntry FileStateOf(std::string path);

// The n-th temporary name of process `pid` for target, in the target's folder. A file name too
// long to take the rest is cut (at a character's start) so that the name stays a valid one.
std::string TemporarySaveName(const std::string& target, long pid, int n);
// The file a save of path replaces: path with its symbolic links followed (path itself when they
// cannot be).
std::string SavedFileOf(std::string path);
// Removes, beside the file a save of path replaces (SavedFileOf), the temporary files a save of it
// left behind: names of the form above with this computer's name, of a process other than this
// one that no longer runs, regular files of this user with no other name, that no process holds
// locked. Best effort: nothing is reported.
void RemoveStaleTemporaryFiles(const std::string& path);
// The n-th name of a kept copy of target's old content, beside it.
std::string KeptCopyName(const std::string& target, int n);
// The kept copies of the old content of the file a save of path replaces (SavedFileOf), which
// stand beside that file, sorted: left by saves that were killed or failed.
std::vector<std::string> KeptCopiesOf(const std::string& path);

class AtomicFileSave {
 public:
  // Creates the temporary file beside the file the target names: a symbolic link is followed to
  // the file it points at, which is what gets replaced (the link stays). A target that exists but
  // is no regular file (a folder, a device, a pipe) is refused. The new file gets the old one's
  // permission bits exactly, and its owner and group when the process may give them. A target
  // with other names (hard links), or whose owner the new file cannot get, keeps its own inode:
  // Commit sets a durable copy of its old content aside (see kKeptCopyMark), then copies the
  // finished temporary file into it. Should that copy fail, the temporary file is renamed over
  // the target as usual and the user is told where the old content is kept; at no moment is
  // neither the old nor the new content whole on disk.
  explicit AtomicFileSave(std::string target);
  ~AtomicFileSave();
  AtomicFileSave(const AtomicFileSave&) = delete;
  AtomicFileSave& operator=(const AtomicFileSave&) = delete;

  // Commit replaces the target only while it is still in `state` (the file the user agreed to
  // save over): one changed or replaced on disk meanwhile is left as it is, and Commit raises
  // kErrChangedWhileSaving.
  void ReplaceOnlyIf(const PathEntry& state);
  void Write(const void* data, size_t size);
  // Makes the written content the target's. Raises when any step fails.
  void Commit();

  const std::string& target() const { return target_; }
  const std::string& temporaryPath() const { return temporary_; }

 private:
  // Removes the temporary file and raises the failure; once failed, every later call raises it
  // again, so the file is never written after a failure.
  [[noreturn]] void FailSave(int errorNumber);
  void Discard();
  // Commit for a target that keeps its inode.
  void CommitIntoTarget();
  // Commit's rename for a target that must still be in the agreed state: the new file and the
  // target swap names in one step, and the file swapped out must be the agreed one, else the two
  // swap back; a target that was absent must still be absent. Where the file system cannot swap,
  // a check just before the rename is all there is.
  void ReplaceAgreedTarget();
  // Leaves the changed target as it is and raises kErrChangedWhileSaving.
  [[noreturn]] void RefuseChangedTarget();
  // Copies the target's content into a new kept copy beside it, forced to the disk; its name in
  // kept. On failure no copy is left.
  int KeepOldContent(std::string& kept);

  unsigned mode_ = 0666;  // the permission bits of the files made
  bool checkState_ = false;
  PathEntry agreedState_;  // with checkState_, the state the target must still be in
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int failure_ = 0;     // the error number the save failed with
  bool committed_ = false;
  bool intoTarget_ = false;  // Commit copies into the target rather than renaming over it
};

}  // namespace zv
