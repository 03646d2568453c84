/*
 * Carries out the file operations through POSIX and Linux calls, handing back descriptors, data
 * and file states through reference parameters and failures as the errno of the call. Callers
 * reach it through CurrentFileSystem, which yields whichever object gFiles points at;
 * SetFileSystem swaps that pointer. The calls that open, read, write or lock start again when a
 * signal interrupts them, so callers need no handling of EINTR for these. IsDirectory and
 * SyncDirectory report no error number: the first answers false on failure, the second stays
 * silent.
 */
#include "core/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/file_errors.h"

namespace zv {
namespace {

PosixFileSystem gPosixFiles;
// Never null: SetFileSystem puts gPosixFiles back when given null, so CurrentFileSystem can
// dereference it unchecked.
FileSystem* gFiles = &gPosixFiles;

// errno after a failed call; never 0, so a failure is never taken for success.
int LastError() { return errno != 0 ? errno : EIO; }

}  // namespace

int PosixFileSystem::OpenRead(const char* path, int& fd) {
  // Without waiting: the open of a pipe would wait for a writer.
  do fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return LastError();
  struct stat info;
  // The type is checked on the open descriptor rather than the path, so the file checked is the
  // very one later read.
  int error = ::fstat(fd, &info) != 0 ? LastError() : S_ISREG(info.st_mode) ? 0 : kNotRegularFileError;
  const int flags = error == 0 ? ::fcntl(fd, F_GETFL) : -1;
  // O_NONBLOCK served only the open; it is cleared, with the other flags kept, so that reads
  // behave normally.
  if (error == 0 && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) error = LastError();
  if (error != 0) {
    ::close(fd);
    // Callers such as CopyFileInto close any descriptor that is not negative; the reset keeps them
    // from closing a number already released.
    fd = -1;
  }
  return error;
}

int PosixFileSystem::CreateExclusive(const char* path, unsigned mode, int& fd) {
  // The process's umask can take bits away from mode here, so a caller that needs exact bits
  // follows with SetMode.
  do fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
  while (fd < 0 && errno == EINTR);
  return fd < 0 ? LastError() : 0;
}

int PosixFileSystem::Read(int fd, void* buffer, size_t size, size_t& got) {
  ssize_t n;
  do n = ::read(fd, buffer, size);
  while (n < 0 && errno == EINTR);
  got = n > 0 ? static_cast<size_t>(n) : 0;
  return n < 0 ? LastError() : 0;
}

int PosixFileSystem::WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // A write may take only part of the data: if 40000 of 65536 bytes go out, the next round sends
    // the remaining 25536 from where it stopped.
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

int PosixFileSystem::Seek(int fd, int64_t offset) {
  return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? LastError() : 0;
}

int PosixFileSystem::Sync(int fd) { return ::fsync(fd) != 0 ? LastError() : 0; }

// A close interrupted by a signal has still released the descriptor on Linux: never retried.
int PosixFileSystem::Close(int fd) { return ::close(fd) != 0 && errno != EINTR ? LastError() : 0; }

int PosixFileSystem::Rename(const char* from, const char* to) {
  return std::rename(from, to) != 0 ? LastError() : 0;
}

int PosixFileSystem::Exchange(const char* a, const char* b) {
  // ReplaceAgreedTarget reads EINVAL and ENOSYS from this call as "cannot swap" and falls back to
  // a plain rename, so errno must be passed on unchanged.
  return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) != 0 ? LastError() : 0;
}

int PosixFileSystem::RenameNoReplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0 ? LastError() : 0;
}

int PosixFileSystem::Remove(const char* path) { return ::unlink(path) != 0 ? LastError() : 0; }

int PosixFileSystem::Mode(const char* path, unsigned& mode) {
  struct stat info;
  if (::stat(path, &info) != 0) return LastError();
  // The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID and
  // sticky: 0100644 becomes 0644.
  mode = info.st_mode & 07777;
  return 0;
}

int PosixFileSystem::SetMode(int fd, unsigned mode) {
  return ::fchmod(fd, static_cast<mode_t>(mode)) != 0 ? LastError() : 0;
}

int PosixFileSystem::SetOwner(int fd, uint32_t owner, uint32_t group) {
  return ::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0 ? LastError() : 0;
}

int PosixFileSystem::OpenEmptied(const char* path, int& fd) {
  // O_TRUNC destroys the old content as soon as the open succeeds, which is why CommitIntoTarget
  // makes its kept copy first. Without O_CREAT, a missing file is an error.
  do fd = ::open(path, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd < 0 ? LastError() : 0;
}

int PosixFileSystem::TryLock(int fd) {
  int result;
  do result = ::flock(fd, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  return result != 0 ? LastError() : 0;
}

int PosixFileSystem::Inspect(const char* path, PathEntry& entry) {
  entry = PathEntry{};
  struct stat info;
  // Only ENOENT counts as nothing there and leaves the default entry; other failures, such as a
  // folder that may not be searched, are errors.
  if (::lstat(path, &info) != 0) return errno == ENOENT ? 0 : LastError();
  entry.exists = true;
  entry.link = S_ISLNK(info.st_mode);
  entry.regular = S_ISREG(info.st_mode);
  entry.directory = S_ISDIR(info.st_mode);
  entry.mode = info.st_mode & 07777;
  // The superuser passes access even on a file without write bits, so the bits are tested as well.
  entry.writable = (entry.mode & 0222) != 0 && ::access(path, W_OK) == 0;
  entry.device = static_cast<uint64_t>(info.st_dev);
  entry.inode = static_cast<uint64_t>(info.st_ino);
  entry.size = static_cast<int64_t>(info.st_size);
  entry.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  entry.owner = static_cast<uint32_t>(info.st_uid);
  entry.group = static_cast<uint32_t>(info.st_gid);
  entry.links = static_cast<uint64_t>(info.st_nlink);
  return 0;
}

int PosixFileSystem::ReadLink(const char* path, std::string& target) {
  char buffer[4096];
  ssize_t n = ::readlink(path, buffer, sizeof buffer);
  if (n < 0) return LastError();
  // readlink cuts a long text without saying so; a full buffer may therefore be incomplete and is
  // refused, making 4095 bytes the longest text accepted.
  if (static_cast<size_t>(n) == sizeof buffer) return ENAMETOOLONG;
  target.assign(buffer, static_cast<size_t>(n));
  return 0;
}

bool PosixFileSystem::IsDirectory(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

int PosixFileSystem::ListFolder(const char* path, std::vector<std::string>& names) {
  names.clear();
  DIR* folder = ::opendir(path);
  if (folder == nullptr) return LastError();
  // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  // Saved before closedir, which may change errno. After a failure, names still holds the entries
  // read so far.
  const int error = errno;
  ::closedir(folder);
  return error;
}

void PosixFileSystem::SyncDirectory(const char* path) {
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool SameFileState(const PathEntry& a, const PathEntry& b) {
  // Mode, owner and link count are left out, so a mere permission change does not count as a new
  // state. Two entries for absent files compare equal through their default values.
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modifiedNs == b.modifiedNs;
}

FileSystem& CurrentFileSystem() { return *gFiles; }

FileSystem* SetFileSystem(FileSystem* files) {
  FileSystem* previous = gFiles;
  gFiles = files ? files : &gPosixFiles;
  return previous;
}

}  // namespace zv
