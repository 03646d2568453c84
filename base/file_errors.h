// Failures of file operations. They travel through Fail and the error frames like string ids, but
// in a range of ids that no string uses: the id carries what was being done and the system's error
// number, and the path of the file is kept beside it, so that the alert can say which file failed,
// what was being done and why ("Could not save the file ...: No space left on device.").
#pragma once

#include <cstddef>

namespace zv {

// String ids raised for files.
constexpr int kErrFileAccessDenied = 601;
constexpr int kErrFileMissing = 606;
constexpr int kErrTooMuchMemory = 607;
constexpr int kErrDataError = 617;
// The readable texts of file failures: with the file's path and the system's reason, and a
// fallback with the reason alone.
constexpr int kStrFileReadFailed = 900;
constexpr int kStrFileSaveFailed = 901;
constexpr int kStrFileFailed = 902;
// A save that failed after the old content was set aside: where that copy is kept.
constexpr int kStrFileSaveFailedKeptCopy = 906;

enum class FileAction { kRead = 1, kSave = 2 };

constexpr int kFileErrorBase = 0x100000;  // above every string id (they are 16-bit)
constexpr int kFileErrorNumberLimit = 0x1000;
// The error number of a path opened for reading that is no regular file (a device, a pipe, a
// socket, a folder): reading one may wait for a writer or never end, so it is refused at once.
constexpr int kNotRegularFileError = kFileErrorNumberLimit - 2;
// Its reason, in place of the system's.
constexpr int kStrNotRegularFile = 918;

// The failure id of `action` failing with the system's error number.
int FileErrorId(FileAction action, int errorNumber);
bool IsFileErrorId(int id);
int FileErrorNumber(int id);

// Remembers the path and raises the id of `action` failing with `errorNumber`.
[[noreturn]] void FailFileError(FileAction action, int errorNumber, const char* path);
// The same for a save that may have damaged the file, whose old content is kept in keptCopy.
[[noreturn]] void FailSaveKeepingCopy(int errorNumber, const char* path, const char* keptCopy);

// The alert text of a file failure id into buffer: what failed, on which file, and the system's
// reason; the path is left out when the id is not the last file failure raised.
void FormatFileErrorText(int id, char* buffer, size_t size);

}  // namespace zv
