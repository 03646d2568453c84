// The clipboard collection every copy command goes through: a command opens a fresh collection,
// offers one or more renderings (texts and pictures, each under its MIME type) and hands them to
// the system clipboard together. The renderings stay in the order offered; a reader asking for a
// type gets the first one offered under it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/clipboard.h"

namespace zv {

class PictureObject;

// The program's own form on the clipboard: the notebook text of a selection, so that a copy
// between two notebooks keeps everything.
constexpr char kNotebookTextMime[] = "application/x-zorvanta-notebook-text";
// The program's own type for rich text (a comment's text) as exprcode.
constexpr char kExprCodeMime[] = "application/x-zorvanta-exprcode";

// The collection being made, in the exchange context; empty when none is open.
struct ClipCollection {
  std::optional<std::vector<ClipRendering>> renderings;
};
ClipCollection& Collection();

// Opens a fresh collection, dropping one never handed over.
bool BeginClipboardData();
// Offers bytes under mime (nothing without an open collection).
void OfferClipboardData(std::string_view mime, std::string_view bytes);
// Offers text, in the notebook's character set, as text/plain.
void OfferClipboardText(std::string_view text);
// Offers Unicode text (UTF-8) as text/plain.
void OfferClipboardUnicodeText(std::string_view utf8);
// Offers every rendering of the picture, best first (PictureRenderings).
void OfferClipboardPicture(PictureObject& picture);
// Hands the collection to the clipboard and closes it; false with no collection open, nothing
// offered, or no clipboard that took it.
bool EndClipboardData();
// Closes the collection without touching the clipboard.
void DropClipboardData();

}  // namespace zv
