// A temporary file that only this user can reach: created new (never an existing file or link)
// under a name no one can guess, readable and writable by its owner alone, in the user's runtime
// folder (or the system's temporary folder when the user has none). Removed with the object.
#pragma once

#include <memory>
#include <string>

class QTemporaryFile;

namespace zv {

class PrivateTemporaryFile {
 public:
  // `pattern` is the file name with "XXXXXX" where the random part goes ("print-XXXXXX.pdf").
  explicit PrivateTemporaryFile(const char* pattern);
  ~PrivateTemporaryFile();
  PrivateTemporaryFile(const PrivateTemporaryFile&) = delete;
  PrivateTemporaryFile& operator=(const PrivateTemporaryFile&) = delete;

  // Empty when the file could not be made.
  const std::string& path() const { return path_; }

 private:
  std::unique_ptr<QTemporaryFile> file_;
  std::string path_;
};

}  // namespace zv
