#include "platform/sys/shell_open.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <utility>

#include "platform/sys/paths.h"

namespace zv {
namespace {

UrlOpenScript& Script() {
  static UrlOpenScript script;
  return script;
}

}  // namespace

bool ShellOpen(const std::string& pathOrAddress) {
  if (pathOrAddress.empty()) return false;
  const QString text = QString::fromStdString(pathOrAddress);
  const bool isAddress = pathOrAddress.find("://") != std::string::npos;
  const QUrl url = isAddress ? QUrl(text, QUrl::StrictMode) : QUrl::fromLocalFile(text);
  if (!url.isValid()) return false;
  if (Script()) return Script()(url.toString().toStdString());
  return QDesktopServices::openUrl(url);
}

bool OpenFileIfExists(const std::string& path) { return FileExists(path) && ShellOpen(path); }

void SetUrlOpenScript(UrlOpenScript script) { Script() = std::move(script); }

}  // namespace zv
