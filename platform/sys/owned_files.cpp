/*
 * Writes, removes and recognises marked files below a base folder, and runs outside tools. The
 * three file functions share one path: the relative path is split and checked, the folders are
 * opened one by one down to the parent, and Inspect classifies what stands at the last name before
 * anything is changed. From the parent on, work goes through its open descriptor and a bare name,
 * so renaming a folder above in the meantime does not redirect it. RunTool is independent of the
 * rest.
 */
#include "platform/sys/owned_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/sys/unique_fd.h"

extern char** environ;

namespace zv {
namespace {

// The program's own files are small; anything larger is not one of them.
constexpr off_t kOwnedFileLimit = 1 << 20;
constexpr int kTemporaryNameTries = 8;

// The loop also runs with start equal to the size, so an empty path and a trailing '/' each yield
// an empty part and are refused, as is a leading '/'. "a/b" gives "a" and "b". On false, parts may
// already hold the pieces before the bad one.
bool SplitRelativePath(const std::string& path, std::vector<std::string>& parts) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    parts.push_back(part);
    start = end + 1;
  }
  return !parts.empty();
}

// Opens the folder that holds the file's last part, never following a symbolic link below the
// base folder; with `create`, missing folders are made. False (errno set) when that fails.
bool OpenParentFolder(const std::string& base, const std::vector<std::string>& parts, bool create,
                      UniqueFd& folder) {
  // The error is dropped here because the open below fails, with errno set, when the folder is
  // still not there. The base folder itself may be a symbolic link; only the parts below it may
  // not.
  if (create) {
    std::error_code error;
    std::filesystem::create_directories(base, error);
  }
  folder.reset(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return false;
  // Stops before the last part, which is the file's own name. With a single part the loop does
  // nothing and the base folder is the parent.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const char* name = parts[i].c_str();
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int next = ::openat(folder.get(), name, flags);
    if (next < 0 && errno == ENOENT && create) {
      // EEXIST means that another process made the entry after the first openat. The second openat
      // still decides whether it is a real folder, since O_NOFOLLOW applies again.
      if (::mkdirat(folder.get(), name, 0755) != 0 && errno != EEXIST) return false;
      next = ::openat(folder.get(), name, flags);
    }
    if (next < 0) return false;
    folder.reset(next);
  }
  return true;
}

enum class Found { kAbsent, kOurs, kOther, kError };

// What stands at `name` in the folder; the text of one of our files goes to `text`.
Found Inspect(int folder, const std::string& name, const std::string& mark, std::string& text) {
  struct stat info;
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Found::kAbsent : Found::kError;
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_size > kOwnedFileLimit)
    return Found::kOther;
  // The entry can change between the check above and this open. O_NOFOLLOW refuses a link put
  // there meanwhile, and O_NONBLOCK keeps the open from waiting for a writer if it has become a
  // FIFO.
  UniqueFd file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return Found::kError;
  text.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return Found::kError;
    if (count == 0) break;
    text.append(buffer, static_cast<size_t>(count));
    // The size is checked again on the bytes read, because the file may have grown since fstatat.
    if (text.size() > static_cast<size_t>(kOwnedFileLimit)) return Found::kOther;
  }
  // An empty mark would be found in every text, so the callers must refuse one before they come
  // here.
  return text.find(mark) != std::string::npos ? Found::kOurs : Found::kOther;
}

// A write may take only part of the text, so the loop goes on from the bytes done. A count of 0 is
// a failure, as repeating it might never end.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

// Writes the text into a new temporary file in the folder and renames it over `name`.
bool ReplaceAtomically(int folder, const std::string& name, const std::string& text) {
  // Only a name already taken leads to another attempt; every other outcome returns. For "a.txt"
  // in process 1234 the first name tried is ".a.txt.tmp-1234-0". It lies in the target's folder
  // because a rename is atomic only within one file system.
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    const std::string temporary =
        "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    UniqueFd file(::openat(folder, temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.get() < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    // The text is synced before the rename; otherwise a crash could leave the final name on a file
    // whose contents never reached the disk.
    const bool written = WriteAll(file.get(), text) && ::fsync(file.get()) == 0;
    // closeChecked stands first so that it is called even after a failed write. Once the rename
    // has succeeded the new text is in place, so the result of syncing the folder does not change
    // the answer.
    if (file.closeChecked() && written &&
        ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0) {
      ::fsync(folder);
      return true;
    }
    ::unlinkat(folder, temporary.c_str(), 0);
    return false;
  }
  return false;
}

}  // namespace

OwnedFileResult WriteOwnedFile(const std::string& baseFolder, const std::string& relativePath,
                               const std::string& text, const std::string& mark) {
  std::vector<std::string> parts;
  UniqueFd folder;
  // A text without the mark is refused because the next call would take the written file for
  // someone else's and never update or remove it.
  if (mark.empty() || text.find(mark) == std::string::npos ||
      !SplitRelativePath(relativePath, parts) || !OpenParentFolder(baseFolder, parts, true, folder))
    return OwnedFileResult::kFailed;
  std::string present;
  switch (Inspect(folder.get(), parts.back(), mark, present)) {
    case Found::kOther:
      return OwnedFileResult::kNotOurs;
    case Found::kError:
      return OwnedFileResult::kFailed;
    case Found::kOurs:
      // An equal text leaves the file alone, with its modification time unchanged.
      if (present == text) return OwnedFileResult::kUnchanged;
      break;
    case Found::kAbsent:
      break;
  }
  return ReplaceAtomically(folder.get(), parts.back(), text) ? OwnedFileResult::kWritten
                                                              : OwnedFileResult::kFailed;
}

OwnedFileResult RemoveOwnedFile(const std::string& baseFolder, const std::string& relativePath,
                                const std::string& mark) {
  std::vector<std::string> parts;
  UniqueFd folder;
  if (mark.empty() || !SplitRelativePath(relativePath, parts)) return OwnedFileResult::kFailed;
  // Relies on errno from OpenParentFolder: a missing folder on the way means that the file is
  // missing too, so nothing is left to remove. Do not put a call that may change errno in between.
  if (!OpenParentFolder(baseFolder, parts, false, folder))
    return errno == ENOENT ? OwnedFileResult::kAbsent : OwnedFileResult::kFailed;
  std::string present;
  switch (Inspect(folder.get(), parts.back(), mark, present)) {
    case Found::kAbsent:
      return OwnedFileResult::kAbsent;
    case Found::kOther:
      return OwnedFileResult::kNotOurs;
    case Found::kError:
      return OwnedFileResult::kFailed;
    case Found::kOurs:
      break;
  }
  return ::unlinkat(folder.get(), parts.back().c_str(), 0) == 0 ? OwnedFileResult::kRemoved
                                                                 : OwnedFileResult::kFailed;
}

// Errors also answer false, so false does not prove that the file is absent.
bool IsOwnedFile(const std::string& baseFolder, const std::string& relativePath,
                 const std::string& mark) {
  std::vector<std::string> parts;
  UniqueFd folder;
  std::string present;
  return !mark.empty() && SplitRelativePath(relativePath, parts) &&
         OpenParentFolder(baseFolder, parts, false, folder) &&
         Inspect(folder.get(), parts.back(), mark, present) == Found::kOurs;
}

bool RunTool(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not change from here until the spawn. The
  // list ends with a null pointer, and its first entry is the program's name, as is usual.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, hence the comparison with 0 instead of a look at
  // errno.
  if (spawned != 0) return false;
  int status = 0;
  // A signal can interrupt the wait; it is then repeated, so that the child is still collected.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // A child ended by a signal has no exit status and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zv
