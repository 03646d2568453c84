#include "shell/ui/file_dialogs.h"

#include <cctype>
#include <cstdint>

#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/file_types.h"
#include "platform/sys/paths.h"
#include "base/app_text.h"

namespace zv {
namespace {

constexpr intptr_t kFileDialogPlaceholder = -1;

// The notebook extension in capitals without its dot, the default of notebook dialogs.
std::string NotebookDefaultExtension() {
  std::string extension = FileTypeExtension('n') + 1;
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

// Runs the dialog through the host with the current folder refreshed, while the interrupt poll
// and the keyboard hook keep out.
bool RunFileDialog(FileDialogRequest& request, std::string& path) {
  RefreshCurrentFolder();
  request.initialFolder = CurrentAppPaths().currentFolder;
  PollState& poll = Poll();
  intptr_t saved = poll.currentDialog;
  poll.currentDialog = kFileDialogPlaceholder;
  bool chosen = CurrentHost().AskFileName(request, path);
  poll.currentDialog = saved;
  return chosen;
}

}  // namespace

std::string BuildTypeFilter(char type) {
  std::string filter;
  auto table = FileTypeTable();
  int allFiles = -1;
  for (size_t row = 0; row < table.size(); ++row) {
    if (table[row].type == type) AppendOpenFilter(static_cast<int>(row), filter);
    if (table[row].type == '?' && allFiles < 0) allFiles = static_cast<int>(row);
  }
  if (type != '?' && allFiles >= 0) AppendOpenFilter(allFiles, filter);
  return filter;
}

bool AskOpenFileName(const std::string& title, std::string& path, const std::string& types) {
  FileDialogRequest request;
  request.title = title;
  request.filter = BuildOpenFilter(types.empty() ? nullptr : types.c_str());
  if (types.find('n') != std::string::npos) {
    request.defaultExtension = NotebookDefaultExtension();
    request.filterIndex = 2;
  }
  std::string chosen;
  if (!RunFileDialog(request, chosen) || !FileExists(chosen)) return false;
  path = chosen;
  return true;
}

bool AskSaveFileName(const std::string& title, std::string& path) {
  FileDialogRequest request;
  request.save = true;
  request.title = title;
  request.fileName = GetFileNamePart(path);
  char type = path.empty() ? '?' : FileTypeOfPath(path.c_str());
  request.filter = BuildTypeFilter(type);
  // A proposed name's own extension is added to a name typed without one, also for the forms the
  // type table does not list (an animation's .mng or .mov): never a notebook's.
  const char* extension = PathExtension(path.c_str());
  if (type != 'n' && extension != nullptr && extension[1] != '\0')
    request.defaultExtension = extension + 1;
  else
    request.defaultExtension = NotebookDefaultExtension();
  std::string chosen;
  if (!RunFileDialog(request, chosen)) return false;
  path = chosen;
  return true;
}

SaveChangesAnswer ConfirmSaveChanges(const std::string& documentName) {
  std::string message = AppTextWith(kStrSaveChanges, documentName);
  std::string caption = AppText(kStrAppName);
  switch (CurrentHost().MessageBox(message.c_str(), caption.c_str(),
                                   MB_YESNOCANCEL | MB_ICONINFORMATION)) {
    case IDYES:
      return kSaveYes;
    case IDNO:
      return kSaveNo;
    default:
      return kSaveCancel;
  }
}

}  // namespace zv
