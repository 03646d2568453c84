/*
 * Gives the tests real temporary files and two replacement file systems that fail on demand. Both
 * replacements install themselves through SetFileSystem when constructed and put the previous one
 * back when destroyed, so nested ones have to go in reverse order of construction.
 * FaultyFileSystem consults its public error fields and otherwise passes calls on to
 * PosixFileSystem. KilledFileSystem numbers its changes with one shared counter: those before
 * killAt_ go through, and from that one on the caller gets an error.
 */
#include "tests/core/stream_fixtures.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace zv::test {

ScratchFolder::ScratchFolder() {
  std::string pattern = ::testing::TempDir() + "zv_streams_XXXXXX";
  // mkdtemp replaces the X's inside pattern itself, which is why pattern, not the returned
  // pointer, is kept as the path.
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "cannot make a scratch folder";
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload reports file system errors without throwing; an exception leaving a
  // destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order, so without the sort comparisons against a fixed list
  // could fail at random.
  std::sort(names.begin(), names.end());
  return names;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

FaultyFileSystem::FaultyFileSystem() : previous_(SetFileSystem(this)) {}

FaultyFileSystem::~FaultyFileSystem() { SetFileSystem(previous_); }

int FaultyFileSystem::CreateExclusive(const char* path, unsigned mode, int& fd) {
  int error = PosixFileSystem::CreateExclusive(path, mode, fd);
  // Close applies closeError to this descriptor alone, so closing a file opened for reading keeps
  // its real result.
  if (error == 0) createdFd_ = fd;
  return error;
}

int FaultyFileSystem::WriteAll(int fd, const void* data, size_t size) {
  // Counted before the comparison: the first call is number 1, and the default failWriteNumber of
  // 0 matches none. The failing call writes nothing.
  if (++writes == failWriteNumber) return writeError;
  return PosixFileSystem::WriteAll(fd, data, size);
}

int FaultyFileSystem::Sync(int fd) { return syncError ? syncError : PosixFileSystem::Sync(fd); }

int FaultyFileSystem::Close(int fd) {
  int error = PosixFileSystem::Close(fd);  // the descriptor is released either way
  return fd == createdFd_ && closeError ? closeError : error;
}

int FaultyFileSystem::Rename(const char* from, const char* to) {
  return renameError ? renameError : PosixFileSystem::Rename(from, to);
}

int FaultyFileSystem::Remove(const char* path) {
  return removeError ? removeError : PosixFileSystem::Remove(path);
}

int FaultyFileSystem::Read(int fd, void* buffer, size_t size, size_t& got) {
  if (readError) {
    got = 0;
    return readError;
  }
  return PosixFileSystem::Read(fd, buffer, size, got);
}

KilledFileSystem::KilledFileSystem(int killAt, bool lastChangeMade)
    : previous_(SetFileSystem(this)), killAt_(killAt), lastChangeMade_(lastChangeMade) {}

KilledFileSystem::~KilledFileSystem() { SetFileSystem(previous_); }

KilledFileSystem::Fate KilledFileSystem::Next() {
  // With killAt_ 3, changes 1 and 2 are made, change 3 is made or refused as lastChangeMade_ says,
  // and change 4 onward is refused.
  ++changes;
  if (changes < killAt_) return Fate::kMade;
  return changes == killAt_ && lastChangeMade_ ? Fate::kMadeThenKilled : Fate::kRefused;
}

template <class Make>
int KilledFileSystem::Change(Make make) {
  switch (Next()) {
    case Fate::kMade:
      return make();
    case Fate::kMadeThenKilled:
      // The result is dropped because a killed program would never learn it.
      make();
      return EIO;
    case Fate::kRefused:
      break;
  }
  return EIO;
}

int KilledFileSystem::CreateExclusive(const char* path, unsigned mode, int& fd) {
  fd = -1;
  const Fate fate = Next();
  if (fate == Fate::kRefused) return EIO;
  const int error = PosixFileSystem::CreateExclusive(path, mode, fd);
  if (fate == Fate::kMade || error != 0) return error;
  // The new file stays on the disk, but the caller is told of a failure and has no descriptor to
  // close, so it is closed here.
  PosixFileSystem::Close(fd);
  fd = -1;
  return EIO;
}

int KilledFileSystem::WriteAll(int fd, const void* data, size_t size) {
  return Change([&] {
    // Next has already counted this write, so equality means it is the one being killed: of 5
    // bytes, 2 reach the file.
    const size_t made = changes == killAt_ ? size / 2 : size;
    return PosixFileSystem::WriteAll(fd, data, made);
  });
}

// A killed process loses nothing the kernel holds: forcing data to the disk only costs time here.
int KilledFileSystem::Sync(int) {
  // Still counted as a change, so the kill can fall on a sync too.
  return Change([] { return 0; });
}

int KilledFileSystem::Rename(const char* from, const char* to) {
  return Change([&] { return PosixFileSystem::Rename(from, to); });
}

int KilledFileSystem::Remove(const char* path) {
  return Change([&] { return PosixFileSystem::Remove(path); });
}

int KilledFileSystem::SetMode(int fd, unsigned mode) {
  return Change([&] { return PosixFileSystem::SetMode(fd, mode); });
}

int KilledFileSystem::SetOwner(int fd, uint32_t owner, uint32_t group) {
  return Change([&] { return PosixFileSystem::SetOwner(fd, owner, group); });
}

int KilledFileSystem::OpenEmptied(const char* path, int& fd) {
  fd = -1;
  const Fate fate = Next();
  if (fate == Fate::kRefused) return EIO;
  const int error = PosixFileSystem::OpenEmptied(path, fd);
  if (fate == Fate::kMade || error != 0) return error;
  // The kill leaves the file emptied on the disk, with no descriptor left open.
  PosixFileSystem::Close(fd);
  fd = -1;
  return EIO;
}

}  // namespace zv::test
