// Pictures on the system clipboard: a picture offered in every form the program exchanges, and a
// picture taken from the best form the clipboard holds, whichever program put it there.
#pragma once

#include <memory>
#include <vector>

#include "platform/sys/clipboard.h"
#include "ports/colours.h"
#include "ports/pictures/picture_exchange.h"

namespace zv {

class PictureObject;

// The picture's renderings, best first: the recorded picture, SVG (with the exprcode of an
// expression picture), PNG and BMP. None without a metafile.
std::vector<ClipRendering> PictureRenderings(PictureObject& picture);
// Puts the picture's renderings on the clipboard in place of what it held; false without a
// picture or when the clipboard did not take them.
bool PutPictureOnClipboard(PictureObject* picture);

// The picture forms the clipboard offers now (outside input: read, never trusted).
ExchangePictures ClipboardPictures();
// Fills the picture from the clipboard (the forms in PasteExchangePicture's order); left empty
// when none reads.
void PasteClipboardPicture(PictureObject& picture, const RGBColour& background, bool noErase);
// A new picture from the clipboard, or null when it holds none that reads.
std::unique_ptr<PictureObject> NewClipboardPicture(const RGBColour& background, bool noErase);

}  // namespace zv
