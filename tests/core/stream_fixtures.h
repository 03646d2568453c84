// Fixtures for the stream and file tests: a scratch folder, a file system whose operations can be
// made to fail one at a time, and a test base with error frames and a scripted host.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/file_system.h"
#include "tests/support/scripted_host.h"

namespace zv::test {

// A fresh folder under the test temp folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// The operating system's files, with single operations made to fail on request. Installed for
// the lifetime of the object.
class FaultyFileSystem : public PosixFileSystem {
 public:
  FaultyFileSystem();
  ~FaultyFileSystem() override;

  int failWriteNumber = 0;  // the n-th WriteAll call (from 1) fails with writeError
  int writeError = ENOSPC;
  int closeError = 0;       // closing a created file fails with it
  int syncError = 0;
  int renameError = 0;
  int removeError = 0;
  int readError = 0;        // every read fails with it
  int writes = 0;

  int CreateExclusive(const char* path, unsigned mode, int& fd) override;
  int WriteAll(int fd, const void* data, size_t size) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;
  int Remove(const char* path) override;
  int Read(int fd, void* buffer, size_t size, size_t& got) override;

 private:
  FileSystem* previous_;
  int createdFd_ = -1;
};

// The operating system's files with the program killed at the n-th change it makes to the disk
// (a file created, written, emptied, synced, renamed or removed, its permissions or owner set;
// counted from 1): that change is made (a write only half) or not, as asked, and nothing after
// it reaches the disk. Installed for the lifetime of the object.
class KilledFileSystem : public PosixFileSystem {
 public:
  KilledFileSystem(int killAt, bool lastChangeMade);
  ~KilledFileSystem() override;

  int changes = 0;  // the changes asked for, the refused ones included

  int CreateExclusive(const char* path, unsigned mode, int& fd) override;
  int WriteAll(int fd, const void* data, size_t size) override;
  int Sync(int fd) override;
  void SyncDirectory(const char*) override {}
  int Rename(const char* from, const char* to) override;
  int Remove(const char* path) override;
  int SetMode(int fd, unsigned mode) override;
  int SetOwner(int fd, uint32_t owner, uint32_t group) override;
  int OpenEmptied(const char* path, int& fd) override;

 private:
  enum class Fate { kMade, kMadeThenKilled, kRefused };
  // Counts a change and tells what becomes of it.
  Fate Next();
  // A change made by `make` as its fate says: its own result, or EIO once the program is dead.
  template <class Make>
  int Change(Make make);

  FileSystem* previous_;
  int killAt_;
  bool lastChangeMade_;
};

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override { InitErrors(false); }
  void TearDown() override {
    ClearFailing();
    TermErrors();
  }
  ScriptedHost host;
};

}  // namespace zv::test
