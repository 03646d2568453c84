// Saving a file without putting the old one at risk. The new content goes into a temporary file
// beside the target, created exclusively so that no existing file is ever opened or overwritten;
// Commit forces it to the disk, closes it and renames it over the target in one step. A failure
// anywhere, or destroying the object before Commit, removes the temporary file and leaves the
// target exactly as it was. Failures raise file errors naming the target (core/file_errors.h).
#pragma once

#include <cstddef>
#include <string>

namespace zv {

// How many temporary names are tried beside the target before saving gives up.
constexpr int kTemporaryNameTries = 100;

// The n-th temporary name for target: in the target's folder, its file name with the text after
// the name's first '.' replaced by n (or ".n" appended when the name has no '.').
std::string TemporarySiblingName(const std::string& target, int n);

class AtomicFileSave {
 public:
  // Creates the temporary file, with the target's permission bits when the target exists.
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

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int failure_ = 0;     // the error number the save failed with
  bool committed_ = false;
};

}  // namespace zv
