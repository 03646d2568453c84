#include "core/file_save.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "base/alerts.h"
#include "base/app_text.h"
#include "base/errors.h"
#include "base/file_errors.h"
#include "base/host.h"
#include "base/path_shown.h"
#include "core/file_system.h"

namespace zv {
namespace {

constexpr int kStrSavedOtherNamesDamaged = 907;

size_t FileNameStart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string FolderOf(const std::string& path) {
  size_t start = FileNameStart(path);
  if (start == 0) return ".";
  return start == 1 ? "/" : path.substr(0, start - 1);
}

// The longest host part of a temporary name, and room for the whole suffix: the mark, the host,
// a process number, a counter and their dashes.
constexpr size_t kMaxHostPart = 64;
constexpr size_t kSuffixRoom =
    std::string_view(kTemporaryMark).size() + kMaxHostPart + 1 + 10 + 1 + 11;

// This computer's name as a part of a file name.
std::string HostPart() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "host";
  std::string part(name);
  for (char& c : part)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  if (part.size() > kMaxHostPart) part.resize(kMaxHostPart);
  return part;
}

// The target's file name, cut where needed so that it and a suffix fit in one file name.
std::string TemporaryStem(const std::string& target) {
  std::string stem = target.substr(FileNameStart(target));
  if (stem.size() + kSuffixRoom > NAME_MAX) {
    size_t cut = NAME_MAX - kSuffixRoom;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  return stem;
}

// Whether text is a decimal number without sign or leading zero; its value in *value.
bool ReadCount(const std::string& text, long* value) {
  if (text.empty() || text.size() > 18 || (text[0] == '0' && text.size() > 1)) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  *value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

// The process number of a temporary name of this computer for the stem; 0 when the name is not
// one.
long TemporaryNameProcess(const std::string& name, const std::string& stem) {
  const std::string prefix = stem + kTemporaryMark + HostPart() + "-";
  if (!name.starts_with(prefix)) return 0;
  const std::string rest = name.substr(prefix.size());
  const size_t dash = rest.find('-');
  long pid = 0, counter = 0;
  if (dash == std::string::npos || !ReadCount(rest.substr(0, dash), &pid) ||
      !ReadCount(rest.substr(dash + 1), &counter) || pid <= 0 || pid > INT_MAX)
    return 0;
  return pid;
}

bool ProcessRuns(long pid) {
  return pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Removes the leftover at path when no save holds it: a save keeps its temporary file locked
// until it ends, and a killed one loses the lock with its process. A file that cannot be locked
// (a file system without locks) is kept.
void RemoveUnheld(const std::string& path) {
  FileSystem& files = CurrentFileSystem();
  int fd = -1;
  if (files.OpenRead(path.c_str(), fd) != 0) return;
  if (files.TryLock(fd) == 0) files.Remove(path.c_str());
  files.Close(fd);
}

// Follows symbolic links from path to what they finally name; entry describes that.
int ResolveLinks(std::string& path, PathEntry& entry) {
  FileSystem& files = CurrentFileSystem();
  for (int hop = 0;; ++hop) {
    if (int error = files.Inspect(path.c_str(), entry)) return error;
    if (!entry.link) return 0;
    if (hop == kMaxLinkHops) return ELOOP;
    std::string link;
    if (int error = files.ReadLink(path.c_str(), link)) return error;
    path = link.starts_with('/') ? link : FolderOf(path) + "/" + link;
  }
}

}  // namespace

std::string SavedFileOf(std::string path) {
  PathEntry entry;
  std::string resolved = path;
  return ResolveLinks(resolved, entry) == 0 ? resolved : path;
}

std::string TemporarySaveName(const std::string& target, long pid, int n) {
  return target.substr(0, FileNameStart(target)) + TemporaryStem(target) + kTemporaryMark +
         HostPart() + "-" + std::to_string(pid) + "-" + std::to_string(n);
}

void RemoveStaleTemporaryFiles(const std::string& path) {
  FileSystem& files = CurrentFileSystem();
  const std::string target = SavedFileOf(path);
  const std::string folder = FolderOf(target), stem = TemporaryStem(target);
  std::vector<std::string> names;
  if (files.ListFolder(folder.c_str(), names) != 0) return;
  for (const std::string& name : names) {
    const long pid = TemporaryNameProcess(name, stem);
    if (pid == 0 || ProcessRuns(pid)) continue;
    const std::string leftover = folder + "/" + name;
    PathEntry entry;
    if (files.Inspect(leftover.c_str(), entry) != 0 || !entry.regular || entry.links != 1 ||
        entry.owner != static_cast<uint32_t>(geteuid()))
      continue;
    RemoveUnheld(leftover);
  }
}

std::string KeptCopyName(const std::string& target, int n) {
  std::string name =
      target.substr(0, FileNameStart(target)) + TemporaryStem(target) + kKeptCopyMark;
  return n == 0 ? name : name + "-" + std::to_string(n);
}

std::vector<std::string> KeptCopiesOf(const std::string& path) {
  const std::string target = SavedFileOf(path);
  const std::string folder = FolderOf(target);
  const std::string prefix = TemporaryStem(target) + kKeptCopyMark;
  std::vector<std::string> names, copies;
  if (CurrentFileSystem().ListFolder(folder.c_str(), names) != 0) return copies;
  long counter = 0;
  for (const std::string& name : names) {
    if (!name.starts_with(prefix)) continue;
    const std::string rest = name.substr(prefix.size());
    if (rest.empty() || (rest[0] == '-' && ReadCount(rest.substr(1), &counter)))
      copies.push_back(folder + "/" + name);
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

// Copies the file at `from` into the open descriptor `out` from where it stands, forces it to
// the disk and closes it (also on failure).
int CopyFileInto(const std::string& from, int out) {
  FileSystem& files = CurrentFileSystem();
  int in = -1;
  int error = files.OpenRead(from.c_str(), in);
  char buffer[65536];
  size_t got = 0;
  while (error == 0 && (error = files.Read(in, buffer, sizeof buffer, got)) == 0 && got > 0)
    error = files.WriteAll(out, buffer, got);
  if (error == 0) error = files.Sync(out);
  const int closeError = files.Close(out);
  if (error == 0) error = closeError;
  if (in >= 0) files.Close(in);
  return error;
}

PathEntry FileStateOf(std::string path) {
  PathEntry entry;
  if (ResolveLinks(path, entry) != 0) return PathEntry{};
  return entry;
}

AtomicFileSave::AtomicFileSave(std::string target) : target_(std::move(target)) {
  FileSystem& files = CurrentFileSystem();
  PathEntry entry;
  if (int error = ResolveLinks(target_, entry)) FailSave(error);
  if (entry.exists && !entry.regular) FailSave(entry.directory ? EISDIR : EINVAL);
  // A file marked read-only is the user's choice not to have it changed.
  if (entry.exists && !entry.writable) FailSave(EACCES);
  mode_ = entry.exists ? entry.mode : 0666;
  RemoveStaleTemporaryFiles(target_);
  int error = EEXIST;
  for (int n = 0; n < kTemporaryNameTries && error == EEXIST; ++n) {
    std::string candidate = TemporarySaveName(target_, getpid(), n);
    error = files.CreateExclusive(candidate.c_str(), mode_, fd_);
    if (error == 0) temporary_ = std::move(candidate);
  }
  if (error != 0) FailSave(error);
  // Held while this save runs, so that no other process takes the file for a leftover; where
  // files cannot be locked, nobody removes it.
  files.TryLock(fd_);
  if (!entry.exists) return;
  if (int modeError = files.SetMode(fd_, mode_)) FailSave(modeError);
  const bool ownerKept = files.SetOwner(fd_, entry.owner, entry.group) == 0;
  intoTarget_ = entry.links > 1 || !ownerKept;
}

AtomicFileSave::~AtomicFileSave() {
  if (!committed_) Discard();
}

void AtomicFileSave::ReplaceOnlyIf(const PathEntry& state) {
  checkState_ = true;
  agreedState_ = state;
}

void AtomicFileSave::Write(const void* data, size_t size) {
  if (failure_ != 0) FailSave(failure_);
  if (size == 0) return;
  if (int error = CurrentFileSystem().WriteAll(fd_, data, size)) FailSave(error);
}

void AtomicFileSave::Commit() {
  if (failure_ != 0) FailSave(failure_);
  FileSystem& files = CurrentFileSystem();
  if (int error = files.Sync(fd_)) FailSave(error);
  int fd = fd_;
  fd_ = -1;  // closed even when the close reports a failure
  if (int error = files.Close(fd)) FailSave(error);
  if (checkState_ && !SameFileState(FileStateOf(target_), agreedState_)) RefuseChangedTarget();
  if (intoTarget_) {
    CommitIntoTarget();
    return;
  }
  if (checkState_)
    ReplaceAgreedTarget();
  else if (int error = files.Rename(temporary_.c_str(), target_.c_str()))
    FailSave(error);
  committed_ = true;
  files.SyncDirectory(FolderOf(target_).c_str());
}

void AtomicFileSave::ReplaceAgreedTarget() {
  FileSystem& files = CurrentFileSystem();
  const char* from = temporary_.c_str();
  const char* to = target_.c_str();
  int error = agreedState_.exists ? files.Exchange(from, to) : files.RenameNoReplace(from, to);
  if (error == EINVAL || error == ENOSYS) {
    error = files.Rename(from, to);
  } else if (error == EEXIST) {
    RefuseChangedTarget();
  } else if (error == 0 && agreedState_.exists) {
    // The file that had the target's name now has the temporary one.
    if (!SameFileState(FileStateOf(temporary_), agreedState_)) {
      files.Exchange(from, to);
      RefuseChangedTarget();
    }
    files.Remove(from);
  }
  if (error != 0) FailSave(error);
}

void AtomicFileSave::RefuseChangedTarget() {
  failure_ = EAGAIN;
  Discard();
  Fail(kErrChangedWhileSaving);
}

void AtomicFileSave::CommitIntoTarget() {
  FileSystem& files = CurrentFileSystem();
  const std::string folder = FolderOf(target_);
  std::string kept;
  if (int error = KeepOldContent(kept)) FailSave(error);
  files.SyncDirectory(folder.c_str());
  int out = -1;
  int error = files.OpenEmptied(target_.c_str(), out);
  if (error == 0) error = CopyFileInto(temporary_, out);
  if (error == 0) {
    committed_ = true;
    files.Remove(temporary_.c_str());
    files.Remove(kept.c_str());
    return;
  }
  // The target may be half written: the new content takes its name, the old stays kept.
  if (files.Rename(temporary_.c_str(), target_.c_str()) != 0) {
    failure_ = error;
    Discard();
    FailSaveKeepingCopy(error, target_.c_str(), kept.c_str());
  }
  committed_ = true;
  files.SyncDirectory(folder.c_str());
  const std::string text =
      AppTextWith(kStrSavedOtherNamesDamaged, {PathShown(target_), PathShown(kept)});
  const std::string caption = AppText(kStrAppName);
  CurrentHost().MessageBox(text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

int AtomicFileSave::KeepOldContent(std::string& kept) {
  FileSystem& files = CurrentFileSystem();
  int out = -1;
  int error = EEXIST;
  for (int n = 0; n < kTemporaryNameTries && error == EEXIST; ++n) {
    kept = KeptCopyName(target_, n);
    error = files.CreateExclusive(kept.c_str(), mode_, out);
  }
  if (error != 0) return error;
  error = files.SetMode(out, mode_);
  if (error == 0)
    error = CopyFileInto(target_, out);  // closes out
  else
    files.Close(out);
  if (error != 0) files.Remove(kept.c_str());
  return error;
}

void AtomicFileSave::Discard() {
  FileSystem& files = CurrentFileSystem();
  if (fd_ >= 0) files.Close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) files.Remove(temporary_.c_str());
  temporary_.clear();
}

void AtomicFileSave::FailSave(int errorNumber) {
  failure_ = errorNumber;
  Discard();
  FailFileError(FileAction::kSave, errorNumber, target_.c_str());
}

}  // namespace zv
