#include "platform/sys/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include "resources/cp1252.h"

namespace zv {

bool PutClipboardText(std::string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  QString unicode;
  unicode.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) {
    const char32_t point = Cp1252ToUnicode(static_cast<unsigned char>(c));
    unicode += QChar(static_cast<char16_t>(point));
  }
  // Line ends are the system's on the clipboard.
  unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  clipboard->setText(unicode, QClipboard::Clipboard);
  return clipboard->text(QClipboard::Clipboard) == unicode;
}

}  // namespace zv
