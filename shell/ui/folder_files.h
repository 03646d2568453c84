// The files of a folder by file type, as the starter library lists them.
#pragma once

#include <string>
#include <vector>

namespace zv {

// Full paths (folder + name) of a folder's entries of `type`: 'd' the subfolders not beginning
// with '.'; '*' the subfolders, then the files of every type the default filter offers, type by
// type in table order; any other type the files with one of its extensions (letter case aside).
// Names are sorted within each type; a file is listed once. Empty when the folder cannot be read.
std::vector<std::string> ListFolderFiles(const std::string& folder, char type);

}  // namespace zv
