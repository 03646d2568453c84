/*
 * Gathers renderings in one static optional list that the offering functions append to, until it
 * is either moved out to the clipboard or dropped; an offer outside that span has no effect.
 */
#include "ole/clip_data.h"

#include <utility>

#include "ports/pictures/clipboard_pictures.h"

namespace zv {

ClipCollection& Collection() {
  static ClipCollection collection;
  return collection;
}

bool BeginClipboardData() {
  Collection().renderings.emplace();
  return true;
}

void OfferClipboardData(std::string_view mime, std::string_view bytes) {
  auto& renderings = Collection().renderings;
  if (!renderings) return;
  renderings->push_back({std::string(mime), std::string(bytes)});
}

void OfferClipboardText(std::string_view text) { OfferClipboardData(kPlainTextMime, text); }

void OfferClipboardUnicodeText(std::string_view utf8) { OfferClipboardData(kUnicodeTextMime, utf8); }

void OfferClipboardPicture(PictureObject& picture) {
  for (const ClipRendering& rendering : PictureRenderings(picture))
    OfferClipboardData(rendering.mime, rendering.bytes);
}

bool EndClipboardData() {
  auto& renderings = Collection().renderings;
  if (!renderings) return false;
  // Moved out and reset before the clipboard is called, so the collection is closed whether or not
  // the clipboard accepts the renderings.
  const std::vector<ClipRendering> offered = std::move(*renderings);
  renderings.reset();
  return PutClipboardRenderings(offered);
}

void DropClipboardData() { Collection().renderings.reset(); }

}  // namespace zv
