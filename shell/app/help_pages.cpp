#include "shell/app/help_pages.h"

#include <filesystem>

#include "base/app_text.h"
#include "base/language_class.h"
#include "base/system_utils.h"
#include "platform/sys/paths.h"
#include "platform/sys/url_opener.h"
#include "shell/app/web_page_dialogs.h"

namespace zv {
namespace {

constexpr const char* kWebSite = "https://www.zorvanta.example/";
constexpr const char* kHelpFolderName = "askquorra";

bool PlainKey(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key)
    if ((c < 'a' || c > 'z') && (c < '0' || c > '9')) return false;
  return true;
}

// Opens the address; when no browser takes it, at once or when the opener gives up, shows it
// for the user to copy.
void OpenOrShowAddress(const std::string& address) {
  if (!ShellOpen(address, RunTryItYourselfDialog)) RunTryItYourselfDialog(address);
}

// Opens the local page of the key when the local help folder is installed (nothing when the
// folder has no such page); false when there is no local folder.
bool OpenLocalHelpPage(const std::string& key) {
  std::error_code error;
  const std::filesystem::path folder = FindDataFile(kHelpFolderName);
  if (!std::filesystem::is_directory(folder, error)) return false;
  const std::filesystem::path page = folder / key / "index.html";
  if (std::filesystem::is_regular_file(page, error)) OpenOrShowAddress(FileAddress(page.string()));
  return true;
}

}  // namespace

std::string HelpPageWebAddress(const std::string& key, bool withVersion) {
  if (!PlainKey(key)) return {};
  const std::string version = AppText(kStrVersion);
  std::string address = kWebSite + version.substr(0, 3) + "/?type=" + key +
                        "&lang=" + AppText(kStrLanguageCode).substr(0, 2);
  if (withVersion) {
    std::string shown = version;
    for (char& c : shown)
      if (c == ' ' || c == '[' || c == ']') c = '_';
    address += "&ver=" + shown;
  }
  return address;
}

void OpenHelpPage(const std::string& key) {
  if (PlainKey(key) && !OpenLocalHelpPage(key)) OpenOrShowAddress(HelpPageWebAddress(key, true));
}

void OpenKeyHelpPage(const std::string& key) {
  if (PlainKey(key) && !OpenLocalHelpPage(key)) OpenWebPage(key);
}

void ConfirmAndOpenHelpPage(const std::string& message, const std::string& key) {
  SetSurfTheWebText(message);
  if (RunSurfTheWebDialog() == 1) OpenHelpPage(key);
}

void OpenWebPage(const std::string& key) {
  if (!PlainKey(key)) return;
  OpenOrShowAddress(HelpPageWebAddress(key, false));
}

}  // namespace zv
