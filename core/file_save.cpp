#include "core/file_save.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/file_errors.h"
#include "core/file_system.h"

namespace zv {
namespace {

size_t FileNameStart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string FolderOf(const std::string& path) {
  size_t start = FileNameStart(path);
  if (start == 0) return ".";
  return start == 1 ? "/" : path.substr(0, start - 1);
}

}  // namespace

std::string TemporarySiblingName(const std::string& target, int n) {
  size_t dot = target.find('.', FileNameStart(target));
  std::string name = dot == std::string::npos ? target : target.substr(0, dot);
  return name + "." + std::to_string(n);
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
  unsigned mode = entry.exists ? entry.mode : 0666;
  int error = EEXIST;
  for (int n = 0; n < kTemporaryNameTries + kProcessTemporaryNameTries && error == EEXIST; ++n) {
    std::string candidate =
        n < kTemporaryNameTries
            ? TemporarySiblingName(target_, n)
            : target_ + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp";
    if (candidate == target_) continue;
    error = files.CreateExclusive(candidate.c_str(), mode, fd_);
    if (error == 0) temporary_ = std::move(candidate);
  }
  if (error != 0) FailSave(error);
  if (!entry.exists) return;
  if (int modeError = files.SetMode(fd_, mode)) FailSave(modeError);
  const bool ownerKept = files.SetOwner(fd_, entry.owner, entry.group) == 0;
  intoTarget_ = entry.links > 1 || !ownerKept;
}

AtomicFileSave::~AtomicFileSave() {
  if (!committed_) Discard();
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
  if (intoTarget_ && CopyIntoTarget()) {
    committed_ = true;
    files.Remove(temporary_.c_str());
    return;
  }
  if (int error = files.Rename(temporary_.c_str(), target_.c_str())) FailSave(error);
  committed_ = true;
  files.SyncDirectory(FolderOf(target_).c_str());
}

bool AtomicFileSave::CopyIntoTarget() {
  FileSystem& files = CurrentFileSystem();
  int in = -1;
  int out = -1;
  int error = files.OpenRead(temporary_.c_str(), in);
  if (error == 0) error = files.OpenEmptied(target_.c_str(), out);
  char buffer[65536];
  size_t got = 0;
  while (error == 0 && (error = files.Read(in, buffer, sizeof buffer, got)) == 0 && got > 0)
    error = files.WriteAll(out, buffer, got);
  if (error == 0) error = files.Sync(out);
  if (out >= 0 && files.Close(out) != 0 && error == 0) error = EIO;
  if (in >= 0) files.Close(in);
  return error == 0;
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
