#include "shell/app/help_pages.h"

#include <filesystem>
#include <system_error>

#include "base/app_text.h"
#include "platform/sys/paths.h"
#include "platform/sys/shell_open.h"
#include "shell/app/application.h"
#include "shell/app/command_table.h"
#include "shell/app/menu_ids.h"

namespace zv {
namespace {

constexpr int kStrLanguageCode = 548;
constexpr size_t kMajorVersionLength = 3;
constexpr size_t kLanguageLength = 2;

struct PageItem {
  int menuId;
  const char* key;
};

constexpr PageItem kPageItems[] = {
    {kMenuWebSupport, "support"},       {kMenuWebDocumentation, "userslib"},
    {kMenuWebTraining, "training"},     {kMenuWebFaq, "faq"},
    {kMenuWebPluginTest, "plugintest"}, {kMenuWebTeacher, "teacher"},
    {kMenuWebStudents, "students"},     {kMenuWebGallery, "gallery"},
    {kMenuWebQuickTour, "quicktour"},   {kMenuWebDownload, "download"},
    {kMenuWebBoard, "zvboard"},         {kMenuWebStorage, "zvstorage"},
    {kMenuHelpDocumentation, "userslib"},
};

std::string VersionForAddress(std::string version) {
  for (char& c : version)
    if (c == ' ' || c == '[' || c == ']') c = '_';
  return version;
}

}  // namespace

std::string HelpPageAddress(const std::string& key, bool withVersion) {
  const std::string version = AppText(kStrVersion);
  std::string address = kHelpWebSite;
  address += version.substr(0, kMajorVersionLength);
  address += "/?type=" + key;
  address += "&lang=" + AppText(kStrLanguageCode).substr(0, kLanguageLength);
  if (withVersion) address += "&ver=" + VersionForAddress(version);
  return address;
}

void OpenHelpPage(const char* key) {
  const std::string folder = FindDataFile(kLocalHelpFolder);
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) {
    OpenFileIfExists(folder + "/" + key + "/index.html");
    return;
  }
  ShellOpen(HelpPageAddress(key, true));
}

void OpenWebPage(const char* key) { ShellOpen(HelpPageAddress(key, false)); }

void HelpPageCommand(int code) {
  for (const PageItem& item : kPageItems)
    if (MenuOnlyCommand(item.menuId) == code) return OpenHelpPage(item.key);
}

}  // namespace zv
