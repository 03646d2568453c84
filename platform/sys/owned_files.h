// Files the program keeps for itself inside one of the user's folders (the desktop registration in
// the user's data folder). A file counts as the program's own only when it is a regular file, not a
// symbolic link, owned by the user, and its text holds the program's mark; nothing else is ever
// replaced or removed. Folders on the way down are opened without following symbolic links, so no
// write or removal reaches outside the base folder. Files are written atomically: a temporary file
// beside the target, flushed and synced, then renamed over it.
#pragma once

#include <string>
#include <vector>

namespace zv {

enum class OwnedFileResult {
  kWritten,    // the file now holds the text
  kUnchanged,  // it already did
  kRemoved,
  kAbsent,     // nothing was there
  kNotOurs,    // something else is there (a symbolic link, a folder, a file without the mark)
  kFailed,     // the system refused (rights, a full disk, a symbolic link on the way)
};

// `relativePath` is '/'-separated below `baseFolder`, with no empty, "." or ".." part.
OwnedFileResult WriteOwnedFile(const std::string& baseFolder, const std::string& relativePath,
                               const std::string& text, const std::string& mark);
OwnedFileResult RemoveOwnedFile(const std::string& baseFolder, const std::string& relativePath,
                                const std::string& mark);
// Whether the file is there and the program's own.
bool IsOwnedFile(const std::string& baseFolder, const std::string& relativePath,
                 const std::string& mark);

// Runs a program found on PATH with the arguments, its output discarded, and waits for it; false
// when it cannot be started or does not succeed. The arguments go to it as they stand, never
// through a shell.
bool RunTool(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace zv
