// The picture forms the program exchanges with other programs (the clipboard, drag and drop,
// files): the recorded picture in the program's own byte form, SVG (which carries the exprcode
// of an expression picture in its metadata, so that it pastes back as the formula), PNG, and a
// bitmap (a BMP file between programs). Everything read is outside input: a form that does not
// read is passed over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "ports/colours.h"

namespace zv {

class PictureObject;

constexpr char kRecordedPictureMime[] = "application/x-zorvanta-picture";
constexpr char kSvgMime[] = "image/svg+xml";
constexpr char kPngMime[] = "image/png";
constexpr char kBmpMime[] = "image/bmp";

// The recorded picture: mapping mode, extents and the metafile's bits (the 'M' record's data).
std::string PictureToRecorded(const PictureObject& picture);
std::unique_ptr<PictureObject> PictureFromRecorded(const std::string& bytes);
// SVG of the picture's size in screen pixels, with the exprcode (when it has one) in a metadata
// element.
std::string PictureToSvg(PictureObject& picture);
// Bytes in base 64 (RFC 4648, with padding), as data addresses and SVG metadata carry them.
std::string Base64(const std::string& bytes);
std::unique_ptr<PictureObject> PictureFromSvg(const std::string& svg);
// Writes the picture to the path as an SVG file, the file replaced only once all of it is
// written; raises the file error naming the path when that fails. False, writing nothing, for a
// picture without a metafile.
bool SavePictureFile(const std::string& path, PictureObject& picture);
// The exprcode text an SVG document carries (empty when none).
std::string ExprcodeFromSvg(const std::string& svg);
std::vector<uint8_t> PictureToPng(PictureObject& picture);
std::unique_ptr<PictureObject> PictureFromPng(const uint8_t* data, size_t length);
// A BMP file of the picture drawn at its size in screen pixels on white (24 bits per pixel).
std::string PictureToBmp(PictureObject& picture);
// From a BMP file of 24 bits per pixel, uncompressed; null for any other or a damaged one.
std::unique_ptr<PictureObject> PictureFromBmp(const std::string& bmp);
// A new bitmap of the picture drawn at its size in screen pixels on white (the caller deletes it).
win::HBITMAP PictureToBitmap(PictureObject& picture);
std::unique_ptr<PictureObject> PictureFromBitmap(win::HBITMAP bitmap);

// What another program offers; empty forms are absent.
struct ExchangePictures {
  std::string recorded;
  std::string svg;
  std::string png;
  std::string bmp;
  win::HBITMAP bitmap = nullptr;  // not owned
};
// Fills the picture from the first form that reads: an SVG carrying an expression (rendered
// afresh on the background), the recorded picture, SVG, PNG, BMP, the bitmap. Left empty when none.
void PasteExchangePicture(PictureObject& picture, const ExchangePictures& offered, const RGBColour& background,
                          bool noErase);

}  // namespace zv
