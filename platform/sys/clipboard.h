// The system clipboard. What the program puts there is a list of renderings, each a MIME type
// and its bytes, handed over together; a reader asking for a type gets the first rendering of
// that type. Texts are in the notebook's 8-bit character set; text/plain is converted to and
// from Unicode here, at the edge, with the system's line ends.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace zv {

constexpr char kPlainTextMime[] = "text/plain";
// Text already in Unicode (UTF-8): offered to other programs as text/plain, in place of a
// text/plain rendering in the notebook's character set.
constexpr char kUnicodeTextMime[] = "text/plain;charset=utf-8";

struct ClipRendering {
  std::string mime;
  std::string bytes;
};

// Puts the renderings on the clipboard in place of what it held; a second rendering of a type
// already given is kept out (the first one is what readers get). False when there is no
// clipboard or it did not take them.
bool PutClipboardRenderings(const std::vector<ClipRendering>& renderings);
// The renderings as Qt's MIME data, in order, the one form the clipboard and a drag both give
// other programs; a second rendering of a type already given is left out, and text/plain goes
// as Unicode text with the system's line ends (the first of text/plain and Unicode text given).
std::unique_ptr<QMimeData> NewMimeData(const std::vector<ClipRendering>& renderings);
// Puts text on the clipboard as text/plain alone.
bool PutClipboardText(std::string_view text);

// Whether the clipboard offers the type now.
bool ClipboardOffers(std::string_view mime);
// The bytes of the type on the clipboard; false (bytes emptied) when it is not offered. The
// bytes are outside input.
bool GetClipboardData(std::string_view mime, std::string& bytes);
// The clipboard's plain text in the notebook's character set (characters it lacks become '?',
// line ends CR LF); false when no text is offered.
bool GetClipboardText(std::string& text);

// The notebook's character set and Unicode text (UTF-8) both ways, line ends as given.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace zv
