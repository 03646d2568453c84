#include "base/file_errors.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/errors.h"
#include "base/path_shown.h"
#include "resources/string_resources.h"

namespace zv {
namespace {

// The last file failure raised: its id and the file's path.
int gLastFileErrorId = 0;
std::string gLastFileErrorPath;
// Where a failed save kept the file's old content; empty when it did not need to.
std::string gLastKeptCopyPath;

// The id's text from the string table, with its "%s" fields filled by the arguments.
template <class... Args>
void FormatTemplate(char* buffer, size_t size, int templateId, const Args&... args) {
  // The compiled table, not the string cache: a cached load may stand in the alert buffer that
  // is being filled. The pattern's only fields are "%s".
  const char* pattern = FindStringResource(static_cast<unsigned>(templateId));
  std::snprintf(buffer, size, pattern ? pattern : "%s", args...);
}

}  // namespace

int FileErrorId(FileAction action, int errorNumber) {
  if (errorNumber <= 0 || errorNumber >= kFileErrorNumberLimit) errorNumber = kFileErrorNumberLimit - 1;
  return kFileErrorBase + static_cast<int>(action) * kFileErrorNumberLimit + errorNumber;
}

bool IsFileErrorId(int id) {
  return id > kFileErrorBase + kFileErrorNumberLimit &&
         id < kFileErrorBase + (static_cast<int>(FileAction::kSave) + 1) * kFileErrorNumberLimit;
}

int FileErrorNumber(int id) { return (id - kFileErrorBase) % kFileErrorNumberLimit; }

void FailFileError(FileAction action, int errorNumber, const char* path) {
  int id = FileErrorId(action, errorNumber);
  gLastFileErrorId = id;
  gLastFileErrorPath = path ? path : "";
  gLastKeptCopyPath.clear();
  Fail(id);
}

void FailSaveKeepingCopy(int errorNumber, const char* path, const char* keptCopy) {
  int id = FileErrorId(FileAction::kSave, errorNumber);
  gLastFileErrorId = id;
  gLastFileErrorPath = path ? path : "";
  gLastKeptCopyPath = keptCopy ? keptCopy : "";
  Fail(id);
}

void FormatFileErrorText(int id, char* buffer, size_t size) {
  const int number = FileErrorNumber(id);
  const char* reason = number == kNotRegularFileError
                           ? FindStringResource(static_cast<unsigned>(kStrNotRegularFile))
                           : std::strerror(number);
  if (id != gLastFileErrorId) {
    FormatTemplate(buffer, size, kStrFileFailed, reason);
    return;
  }
  bool saving = (id - kFileErrorBase) / kFileErrorNumberLimit == static_cast<int>(FileAction::kSave);
  const std::string path = PathShown(gLastFileErrorPath);
  if (saving && !gLastKeptCopyPath.empty()) {
    FormatTemplate(buffer, size, kStrFileSaveFailedKeptCopy, path.c_str(), reason,
                   PathShown(gLastKeptCopyPath).c_str());
    return;
  }
  FormatTemplate(buffer, size, saving ? kStrFileSaveFailed : kStrFileReadFailed, path.c_str(),
                 reason);
}

}  // namespace zv
