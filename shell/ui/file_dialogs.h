// The open and save dialogs with filters from the file-type table, and the save-changes question.
// They ask the user through the host, so tests answer them from a script.
#pragma once

#include <string>

namespace zv {

constexpr int kStrSaveChanges = 3;

// The filter list of every table row of `type` and then, unless type is '?', "All Files".
std::string BuildTypeFilter(char type);

// Asks for a file to open of the given types (a text of type characters, empty for every type
// the default filter offers); true with path set only when the user chose a file that exists.
bool AskOpenFileName(const std::string& title, std::string& path, const std::string& types);
// Asks for a name to save under, proposing path's file name and type; true with path set when the
// user chose one.
bool AskSaveFileName(const std::string& title, std::string& path);

enum SaveChangesAnswer { kSaveCancel = 0, kSaveYes = 1, kSaveNo = 2 };
// "Save the file <name> ?" with Yes, No and Cancel.
SaveChangesAnswer ConfirmSaveChanges(const std::string& documentName);

}  // namespace zv
