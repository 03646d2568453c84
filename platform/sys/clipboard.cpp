/*
 * Moves data between the program's byte strings and Qt's clipboard, converting text between code
 * page 1252 and Unicode on the way. Writing builds one QMimeData from the list of renderings,
 * hands it to the clipboard and reads the formats back to see that it was taken. Reading first
 * asks whether the type is offered, then fetches it; text has its line ends made uniform before it
 * is narrowed to bytes. Without a GUI application, putting and reading both fail quietly with
 * false.
 */
#include "platform/sys/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <memory>

#include "resources/cp1252.h"

namespace zv {
namespace {

QString ToUnicode(std::string_view text) {
  QString unicode;
  unicode.reserve(static_cast<qsizetype>(text.size()));
  // Each byte becomes one QChar. The cast to unsigned char matters where char is signed: byte 0xE9
  // would otherwise be looked up as a negative number.
  for (char c : text)
    unicode += QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c))));
  return unicode;
}

// Code points below 0x80 and from 0xA0 to 0xFF equal their bytes. Others are searched in the table
// for bytes 0x80 to 0x9F, where a match at index 5 gives byte 0x85; no match gives '?'.
char FromCodePoint(char32_t point) {
  if (point < 0x80 || (point >= 0xA0 && point < 0x100)) return static_cast<char>(point);
  for (unsigned i = 0; i < 32; ++i)
    if (kCp1252High[i] == point) return static_cast<char>(0x80 + i);
  return '?';
}

std::string FromUnicode(const QString& unicode) {
  std::string text;
  text.reserve(static_cast<size_t>(unicode.size()));
  // Going through UCS-4 joins surrogate pairs, so a character beyond 0xFFFF becomes one '?' and
  // not two.
  for (char32_t point : unicode.toUcs4()) text += FromCodePoint(point);
  return text;
}

QString PlainText(const ClipRendering& rendering) {
  QString unicode = rendering.mime == kUnicodeTextMime
                        ? QString::fromUtf8(rendering.bytes.data(),
                                            static_cast<qsizetype>(rendering.bytes.size()))
                        : ToUnicode(rendering.bytes);
  unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return unicode;
}

QClipboard* SystemClipboard() {
  // The cast gives null both when no application exists and when it is not a GUI one, so callers
  // must test the result.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
             ? QGuiApplication::clipboard()
             : nullptr;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) { return ToUnicode(text).toStdString(); }

std::string Utf8ToCp1252(std::string_view utf8) {
  return FromUnicode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::unique_ptr<QMimeData> NewMimeData(const std::vector<ClipRendering>& renderings) {
  auto data = std::make_unique<QMimeData>();
  for (const ClipRendering& rendering : renderings) {
    const bool text = rendering.mime == kPlainTextMime || rendering.mime == kUnicodeTextMime;
    const QString mime = QString::fromStdString(rendering.mime);
    // Both text types share Qt's single text entry, so the later of the two is skipped even though
    // their MIME names differ.
    if (text ? data->hasText() : data->hasFormat(mime)) continue;
    if (text)
      data->setText(PlainText(rendering));
    else
      data->setData(
          mime, QByteArray(rendering.bytes.data(), static_cast<qsizetype>(rendering.bytes.size())));
  }
  return data;
}

bool PutClipboardRenderings(const std::vector<ClipRendering>& renderings) {
  QClipboard* clipboard = SystemClipboard();
  if (clipboard == nullptr || renderings.empty()) return false;
  std::unique_ptr<QMimeData> data = NewMimeData(renderings);
  // The formats are noted before release(), which gives the object to the clipboard and leaves
  // data null.
  const QStringList formats = data->formats();
  clipboard->setMimeData(data.release(), QClipboard::Clipboard);
  const QMimeData* held = clipboard->mimeData(QClipboard::Clipboard);
  return held != nullptr && held->formats() == formats;
}

bool PutClipboardText(std::string_view text) {
  return PutClipboardRenderings({{kPlainTextMime, std::string(text)}});
}

bool ClipboardOffers(std::string_view mime) {
  QClipboard* clipboard = SystemClipboard();
  if (clipboard == nullptr) return false;
  const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
  if (data == nullptr) return false;
  const QString type = QString::fromUtf8(mime.data(), static_cast<qsizetype>(mime.size()));
  return type == QLatin1String(kPlainTextMime) ? data->hasText() : data->hasFormat(type);
}

bool GetClipboardData(std::string_view mime, std::string& bytes) {
  bytes.clear();
  // A true answer also proves that the clipboard and its data exist, which is why the next line
  // uses them unchecked.
  if (!ClipboardOffers(mime)) return false;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  const QByteArray held =
      data->data(QString::fromUtf8(mime.data(), static_cast<qsizetype>(mime.size())));
  bytes.assign(held.constData(), static_cast<size_t>(held.size()));
  return true;
}

bool GetClipboardText(std::string& text) {
  text.clear();
  if (!ClipboardOffers(kPlainTextMime)) return false;
  QString unicode = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)->text();
  // CR LF is folded to LF first; otherwise the next step would turn an existing CR LF into CR CR
  // LF.
  unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  unicode.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  text = FromUnicode(unicode);
  return true;
}

}  // namespace zv
