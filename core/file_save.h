// Saving a file without putting the old one at risk. The new content goes into a temporary file
// beside the target, created exclusively so that no existing file is ever opened or overwritten;
// Commit forces it to the disk, closes it and renames it over the target in one step. A failure
// anywhere, or destroying the object before Commit, removes the temporary file and leaves the
// target exactly as it was. Failures raise file errors naming the target (core/file_errors.h).
#pragma once

#include <cstddef>
#include <string>

#include "core/file_system.h"

namespace zv {

// How many temporary names of the usual form are tried beside the target; when every one is
// taken (temporary files left by crashes, or someone's files), names with the process number
// follow, so leftovers never block saving. Leftovers are not removed: a name of that form may
// be a file of the user's.
constexpr int kTemporaryNameTries = 100;
constexpr int kProcessTemporaryNameTries = 1000;
// Symbolic links followed from the target to the file saved.
constexpr int kMaxLinkHops = 40;

// What the file path names (symbolic links followed) is now; `exists` is false when there is
// none or it cannot be inspected.
PathEntry FileStateOf(std::string path);

// The n-th temporary name for target: in the target's folder, its file name with the text after
// the name's first '.' replaced by n (or ".n" appended when the name has no '.').
std::string TemporarySiblingName(const std::string& target, int n);

class AtomicFileSave {
 public:
  // Creates the temporary file beside the file the target names: a symbolic link is followed to
  // the file it points at, which is what gets replaced (the link stays). A target that exists but
  // is no regular file (a folder, a device, a pipe) is refused. The new file gets the old one's
  // permission bits exactly, and its owner and group when the process may give them. A target
  // with other names (hard links), or whose owner the new file cannot get, keeps its own inode:
  // Commit copies the finished temporary file into it (and, should that copy fail, renames the
  // temporary file over it as usual, so the content is never lost).
  explicit AtomicFileSave(std::string target);
  ~AtomicFileSave();
  AtomicFileSave(const AtomicFileSave&) = delete;
  AtomicFileSave& operator=(const AtomicFileSave&) = delete;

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
  // Copies the closed temporary file into the target's own inode; false when any step failed.
  bool CopyIntoTarget();

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int failure_ = 0;     // the error number the save failed with
  bool committed_ = false;
  bool intoTarget_ = false;  // Commit copies into the target rather than renaming over it
};

}  // namespace zv
