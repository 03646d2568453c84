/*
 * Turns a picture into clipboard renderings, and clipboard contents back into a picture. Going
 * out, PictureRenderings encodes the picture form by form and PutPictureOnClipboard hands over the
 * list. Coming in, ClipboardPictures gathers the same four forms and PasteExchangePicture fills
 * the picture from them.
 */
#include "ports/pictures/clipboard_pictures.h"

#include "ports/pictures/picture_object.h"

namespace zv {

std::vector<ClipRendering> PictureRenderings(PictureObject& picture) {
  std::vector<ClipRendering> renderings;
  if (picture.metafilePict() == nullptr) return renderings;
  // A form whose encoding comes back empty is left out, so the list may be shorter but keeps its
  // order.
  auto offer = [&](const char* mime, std::string bytes) {
    if (!bytes.empty()) renderings.push_back(ClipRendering{mime, std::move(bytes)});
  };
  offer(kRecordedPictureMime, PictureToRecorded(picture));
  offer(kSvgMime, PictureToSvg(picture));
  const std::vector<uint8_t> png = PictureToPng(picture);
  offer(kPngMime, std::string(png.begin(), png.end()));
  offer(kBmpMime, PictureToBmp(picture));
  return renderings;
}

bool PutPictureOnClipboard(PictureObject* picture) {
  if (picture == nullptr) return false;
  const std::vector<ClipRendering> renderings = PictureRenderings(*picture);
  // With nothing to offer, the clipboard call is not made at all.
  return !renderings.empty() && PutClipboardRenderings(renderings);
}

ExchangePictures ClipboardPictures() {
  ExchangePictures offered;
  GetClipboardData(kRecordedPictureMime, offered.recorded);
  GetClipboardData(kSvgMime, offered.svg);
  GetClipboardData(kPngMime, offered.png);
  GetClipboardData(kBmpMime, offered.bmp);
  return offered;
}

void PasteClipboardPicture(PictureObject& picture, const RGBColour& background, bool noErase) {
  PasteExchangePicture(picture, ClipboardPictures(), background, noErase);
}

std::unique_ptr<PictureObject> NewClipboardPicture(const RGBColour& background, bool noErase) {
  auto picture = std::make_unique<PictureObject>();
  PasteClipboardPicture(*picture, background, noErase);
  // A paste that left the picture empty is reported as null, not as an empty object.
  if (picture->empty()) picture.reset();
  return picture;
}

}  // namespace zv
