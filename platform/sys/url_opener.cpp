#include "platform/sys/url_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <utility>

namespace zv {
namespace {

std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool OpenableAddress(const std::string& address) {
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) return false;
  }
  if (StartsWith(address, "file:///")) return true;
  for (const char* scheme : {"http://", "https://"}) {
    if (!StartsWith(address, scheme)) continue;
    const std::string rest = address.substr(std::char_traits<char>::length(scheme));
    return !rest.empty() && rest[0] != '/';
  }
  return false;
}

bool ShellOpen(const std::string& address) {
  if (!OpenableAddress(address)) return false;
  if (Opener()) return Opener()(address);
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  return url.isValid() && QDesktopServices::openUrl(url);
}

std::string FileAddress(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded().toStdString();
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace zv
