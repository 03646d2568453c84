// The file operations that streams and saving use, behind one small interface, so that tests can
// make any single operation fail (a full disk, a failing close) and check what the code does then.
// Every operation returns 0 or the system's error number; none raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// What lies at a path, a final symbolic link not followed.
struct PathEntry {
  bool exists = false;
  bool link = false;
  bool regular = false;
  bool directory = false;
  unsigned mode = 0;  // permission bits
  // The file may be written: it has a write permission bit and the process may write it (a file
  // marked read-only counts as such even for the superuser).
  bool writable = true;
  // Which file it is, and its state: a file replaced on disk has another device or inode, one
  // changed in place another size or modification time.
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  uint32_t owner = 0;
  uint32_t group = 0;
  uint64_t links = 0;  // how many names the file has
};

// Whether two entries describe the same file in the same state.
bool SameFileState(const PathEntry& a, const PathEntry& b);

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens a regular file for reading; anything else at the path (a device, a pipe, a folder) is
  // not opened, and gives kNotRegularFileError at once.
  virtual int OpenRead(const char* path, int& fd) = 0;
  // Creates a new file; EEXIST when the name is taken (an existing file is never opened).
  virtual int CreateExclusive(const char* path, unsigned mode, int& fd) = 0;
  // Reads up to size bytes; got is 0 only at the end of the file.
  virtual int Read(int fd, void* buffer, size_t size, size_t& got) = 0;
  // Writes all size bytes or fails.
  virtual int WriteAll(int fd, const void* data, size_t size) = 0;
  virtual int Seek(int fd, int64_t offset) = 0;
  // Forces the file's data to the disk.
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  // Replaces `to` by `from` in one step.
  virtual int Rename(const char* from, const char* to) = 0;
  // Swaps the files of two existing names in one step; EINVAL where the file system cannot.
  virtual int Exchange(const char* a, const char* b) = 0;
  // Gives `from` the name `to` only while nothing has that name (EEXIST otherwise); EINVAL where
  // the file system cannot.
  virtual int RenameNoReplace(const char* from, const char* to) = 0;
  virtual int Remove(const char* path) = 0;
  // The permission bits of an existing file.
  virtual int Mode(const char* path, unsigned& mode) = 0;
  // Sets the permission bits of an open file exactly (the process's umask does not apply).
  virtual int SetMode(int fd, unsigned mode) = 0;
  // Gives an open file an owner and group.
  virtual int SetOwner(int fd, uint32_t owner, uint32_t group) = 0;
  // Opens an existing regular file for writing from its start, emptied; a symbolic link there
  // is not followed.
  virtual int OpenEmptied(const char* path, int& fd) = 0;
  // Takes the exclusive lock of an open file without waiting; EWOULDBLOCK while another open of
  // it (in any process) holds the lock. The lock ends when the file is closed or the process
  // ends, however it ends.
  virtual int TryLock(int fd) = 0;
  // What is at path (nothing there is not an error: `exists` is false).
  virtual int Inspect(const char* path, PathEntry& entry) = 0;
  // The text of a symbolic link.
  virtual int ReadLink(const char* path, std::string& target) = 0;
  virtual bool IsDirectory(const char* path) = 0;
  // The names in a folder ("." and ".." left out), in no particular order.
  virtual int ListFolder(const char* path, std::vector<std::string>& names) = 0;
  // Forces a folder's entries (a rename in it) to the disk; best effort.
  virtual void SyncDirectory(const char* path) = 0;
};

// The operating system's files.
class PosixFileSystem : public FileSystem {
 public:
  int OpenRead(const char* path, int& fd) override;
  int CreateExclusive(const char* path, unsigned mode, int& fd) override;
  int Read(int fd, void* buffer, size_t size, size_t& got) override;
  int WriteAll(int fd, const void* data, size_t size) override;
  int Seek(int fd, int64_t offset) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;
  int Exchange(const char* a, const char* b) override;
  int RenameNoReplace(const char* from, const char* to) override;
  int Remove(const char* path) override;
  int Mode(const char* path, unsigned& mode) override;
  int SetMode(int fd, unsigned mode) override;
  int SetOwner(int fd, uint32_t owner, uint32_t group) override;
  int OpenEmptied(const char* path, int& fd) override;
  int TryLock(int fd) override;
  int Inspect(const char* path, PathEntry& entry) override;
  int ReadLink(const char* path, std::string& target) override;
  bool IsDirectory(const char* path) override;
  int ListFolder(const char* path, std::vector<std::string>& names) override;
  void SyncDirectory(const char* path) override;
};

// The file system in use (the operating system's unless a test installed another).
FileSystem& CurrentFileSystem();
// Installs `files` (not owned; null restores the operating system's) and returns the previous one.
FileSystem* SetFileSystem(FileSystem* files);

}  // namespace zv
