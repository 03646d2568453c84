/*
 * Turns a PictureObject into recorded bytes, SVG, PNG, BMP or a bitmap handle, and back. The
 * recorded form and SVG are taken from the picture's metafile, while the raster forms come from a
 * drawing of it in an offscreen port. A reader gives null for input that yields no picture, which
 * lets PasteExchangePicture move on to the next form offered. An expression travels inside the SVG
 * as base 64 text, and pasting looks for it before trying the drawn forms.
 */
#include "ports/pictures/picture_exchange.h"

#include <cstring>

#include "base/errors.h"
#include "core/file_save.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/pictures/expr_pictures.h"
#include "ports/pictures/picture_object.h"
#include "ports/pictures/png_pictures.h"

namespace zv {
namespace {

// PictureToSvg writes this exact text and ExprcodeFromSvg searches for it byte for byte, so
// changing it makes the exprcode in SVG files already saved unreadable.
constexpr char kMetadataOpen[] = "<zv:exprcode xmlns:zv=\"urn:zorvanta:exprcode\">";
constexpr char kMetadataClose[] = "</zv:exprcode>";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Limits the base 64 text, not the decoded bytes: 8 MiB of characters decode to at most 6 MiB.
constexpr size_t kMaxSvgExprcode = size_t{8} << 20;
constexpr size_t kWmfHeaderSize = 12;
// A BMP file is its 14-byte file header, then a packed DIB.
constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kDibHeaderSize = 40;

// Lowest byte first, whatever the byte order of the machine: 54 becomes 36 00 00 00 in
// hexadecimal.
void PutLittle32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Does no bounds check: the caller makes sure that at + 4 lies within the string.
uint32_t GetLittle32(const std::string& in, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
  return value;
}

// Empty for text that is not base 64.
std::string FromBase64(const std::string& text) {
  std::string bytes;
  // Characters enter at the low end, six bits at a time, and a byte leaves whenever eight are
  // waiting. For "QUJD", Q (16) and U (20) give 010000 010100, whose first eight bits are 0x41,
  // 'A', with four bits left over. Bits already used drift out at the top of the unsigned group,
  // so it needs no clearing.
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    // Padding ends the text. Leftover bits that do not fill a byte are dropped, so missing padding
    // is accepted as well.
    if (c == '=') break;
    const char* at = std::strchr(kBase64, c);
    // strchr also finds the terminator of kBase64, so a zero byte in the text needs its own test.
    // One foreign character, even a line break, rejects the whole text.
    if (at == nullptr || c == '\0') return {};
    group = group << 6 | static_cast<uint32_t>(at - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((group >> bits) & 0xFF);
    }
  }
  return bytes;
}

// The picture drawn at its size in screen pixels on white.
std::unique_ptr<BitmapPort> Rendered(PictureObject& picture) {
  int width = 0, height = 0;
  GetPictureSize(picture, &width, &height, nullptr);
  // A picture without a metafile measures 0 by 0 and gives null here, as does one too large for a
  // port. The raster writers pass that on as an empty result.
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return nullptr;
  std::unique_ptr<BitmapPort> port(NewBitmapPort(Zone{0, 0, width, height, 0, 0}, ScreenTextScale(), kRgbDepth));
  port->eraseZone(port->bounds);
  picture.draw(*port, 0, 0);
  return port;
}

// The PictureObject setters report bad input by leaving the picture empty. Turning that into null
// gives callers a single test for failure.
std::unique_ptr<PictureObject> NonEmpty(std::unique_ptr<PictureObject> picture) {
  if (picture != nullptr && picture->empty()) picture.reset();
  return picture;
}

}  // namespace

std::string Base64(const std::string& bytes) {
  std::string text;
  for (size_t at = 0; at < bytes.size(); at += 3) {
    uint32_t group = 0;
    // The last group may hold one or two bytes. Its missing bytes count as zero, and n bytes need
    // n + 1 characters, the rest being padding: "A" gives 0x410000 and so "QQ==".
    const size_t n = std::min<size_t>(3, bytes.size() - at);
    for (size_t i = 0; i < 3; ++i)
      group = group << 8 | (i < n ? static_cast<uint8_t>(bytes[at + i]) : 0u);
    for (size_t i = 0; i < 4; ++i) text += i <= n ? kBase64[(group >> (18 - 6 * i)) & 63] : '=';
  }
  return text;
}

std::string PictureToRecorded(const PictureObject& picture) {
  const win::METAFILEPICT* metafile = picture.metafilePict();
  if (metafile == nullptr) return {};
  std::string bytes;
  // These twelve bytes and the metafile bits after them must keep the layout that
  // PictureObject::setFromWmfRecord reads.
  for (int32_t v : {metafile->mm, metafile->xExt, metafile->yExt})
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF);
  // The first call, without a buffer, asks for the size; the second fills the space made after the
  // header.
  const uint32_t size = win::GetMetaFileBitsEx(metafile->hMF, 0, nullptr);
  bytes.resize(kWmfHeaderSize + size);
  win::GetMetaFileBitsEx(metafile->hMF, size, bytes.data() + kWmfHeaderSize);
  return bytes;
}

std::unique_ptr<PictureObject> PictureFromRecorded(const std::string& bytes) {
  auto picture = std::make_unique<PictureObject>();
  picture->setFromWmfRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return NonEmpty(std::move(picture));
}

std::string PictureToSvg(PictureObject& picture) {
  const win::METAFILEPICT* metafile = picture.metafilePict();
  if (metafile == nullptr) return {};
  int width = 0, height = 0;
  GetPictureSize(picture, &width, &height, nullptr);
  std::string svg = win::MetaFileToSvg(metafile->hMF, width, height, Display().physicalDpi,
                                       "Zorvanta picture", "");
  const std::string exprcode = ExprcodeOfPicture(&picture);
  // The metadata goes right behind the opening svg tag. If no such tag is found, the SVG is
  // returned without the exprcode. Base 64 contains no markup characters, so the text needs no
  // escaping.
  const size_t root = svg.find("<svg");
  const size_t rootEnd = root == std::string::npos ? root : svg.find('>', root);
  if (!exprcode.empty() && rootEnd != std::string::npos)
    svg.insert(rootEnd + 1, std::string("\n<metadata>") + kMetadataOpen + Base64(exprcode) + kMetadataClose +
                                "</metadata>");
  return svg;
}

std::string ExprcodeFromSvg(const std::string& svg) {
  const size_t open = svg.find(kMetadataOpen);
  if (open == std::string::npos) return {};
  const size_t start = open + sizeof kMetadataOpen - 1;
  const size_t close = svg.find(kMetadataClose, start);
  // The length is tested before the text is copied and decoded, so an oversized element costs no
  // memory.
  if (close == std::string::npos || close - start > kMaxSvgExprcode) return {};
  const std::string text = FromBase64(svg.substr(start, close - start));
  // Searching backwards from position 0 tests the prefix alone. Decoded text that does not start
  // as exprcode counts as none.
  return text.rfind(kExprcodeStart, 0) == 0 ? text : std::string();
}

std::unique_ptr<PictureObject> PictureFromSvg(const std::string& svg) {
  win::SIZE size;
  win::HMETAFILE metafile = win::MetaFileFromSvg(svg, Display().physicalDpi, &size);
  if (metafile == nullptr) return nullptr;
  // The picture in screen pixels, with the size comment the program's metafiles carry and the
  // exprcode the document brought.
  SizeComment comment;
  std::memcpy(comment.tag, kSizeCommentTag, sizeof comment.tag);
  comment.pixelWidth = comment.width = size.cx;
  comment.pixelHeight = comment.height = size.cy;
  comment.resolution = Display().physicalDpi;
  // The size comment must be in the metafile before setMetafilePict, which reads it for the box
  // and baseline and would otherwise derive one from the extents.
  win::AppendMetaFileComment(metafile, &comment, sizeof comment);
  const std::string exprcode = ExprcodeFromSvg(svg);
  // The stored length includes the terminating zero, hence the strict comparison. An exprcode that
  // is too long is left out and the picture is still made.
  if (!exprcode.empty() && exprcode.size() < kMaxExprcodeComment)
    win::AppendMetaFileComment(metafile, exprcode.c_str(), static_cast<uint32_t>(exprcode.size() + 1));
  const int r = comment.resolution > 0 ? comment.resolution : 96;
  auto picture = std::make_unique<PictureObject>();
  // Extents are hundredths of a millimetre, 2540 to the inch: 96 pixels at 96 dpi give 2540. The
  // picture takes over the metafile and deletes it when cleared.
  picture->setMetafilePict(NewMetafilePict(win::MM_ANISOTROPIC, size.cx * 2540 / r, size.cy * 2540 / r, metafile));
  return NonEmpty(std::move(picture));
}

bool SavePictureFile(const std::string& path, PictureObject& picture) {
  const std::string svg = PictureToSvg(picture);
  if (svg.empty()) return false;
  AtomicFileSave file(path);
  file.Write(svg.data(), svg.size());
  file.Commit();
  return true;
}

std::vector<uint8_t> PictureToPng(PictureObject& picture) {
  std::unique_ptr<BitmapPort> port = Rendered(picture);
  if (port == nullptr) return {};
  const uint8_t* rows = nullptr;
  int stride = 0;
  // The rows are reached through a pointer the port hands out, so the port has to live until the
  // encoding is done.
  port->getRows(rows, stride, true);
  return EncodePngRGB(rows, port->width, port->height, stride, "");
}

std::unique_ptr<PictureObject> PictureFromPng(const uint8_t* data, size_t length) {
  int width = 0, height = 0;
  // The size is checked before the pixel buffer is allocated, and multiplied in 64 bits so that
  // the product cannot overflow.
  if (!PngImageSize(data, length, width, height) || int64_t{width} * height > kMaxPicturePixels) return nullptr;
  // Declared outside the guarded work, so it is still null if decoding stops before the last step.
  std::unique_ptr<PictureObject> picture;
  RunGuarded([&] {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    DecodePngRGB(rows.data(), width, height, 4 * width, data, length);
    std::unique_ptr<BitmapPort> port(
        NewBitmapPort(Zone{0, 0, width, height, height, height}, ScreenTextScale(), kRgbDepth));
    port->putRows(rows.data(), 0, true);
    picture = NewPictureFromPort(*port, 2);
  });
  return NonEmpty(std::move(picture));
}

std::string PictureToBmp(PictureObject& picture) {
  std::unique_ptr<BitmapPort> port = Rendered(picture);
  if (port == nullptr) return {};
  const std::vector<uint8_t> dib = PackedDibOfBitmap(port->bitmap());
  if (dib.empty()) return {};
  std::string bmp = "BM";
  // The whole file's length: a picture of 2 by 2 pixels has rows of 8 bytes, so 14 + 40 + 16 = 70.
  PutLittle32(bmp, static_cast<uint32_t>(kBmpFileHeaderSize + dib.size()));
  PutLittle32(bmp, 0);  // reserved
  // Where the pixels start: 54, as no colour table stands between header and pixels.
  PutLittle32(bmp, static_cast<uint32_t>(kBmpFileHeaderSize + kDibHeaderSize));
  bmp.append(dib.begin(), dib.end());
  return bmp;
}

std::unique_ptr<PictureObject> PictureFromBmp(const std::string& bmp) {
  if (bmp.size() < kBmpFileHeaderSize + kDibHeaderSize || bmp.compare(0, 2, "BM") != 0)
    return nullptr;
  // The pixels may stand apart from the header (after a colour table or masks): the DIB is the
  // header followed by them, and the DIB reader checks the rest against what is there.
  const uint32_t pixels = GetLittle32(bmp, 10);
  // The offset must lie behind both headers and within the file; append would throw for a position
  // past the end. An offset equal to the size adds no pixels, and setFromDib then refuses the DIB.
  if (pixels < kBmpFileHeaderSize + kDibHeaderSize || pixels > bmp.size()) return nullptr;
  std::string dib = bmp.substr(kBmpFileHeaderSize, kDibHeaderSize);
  dib.append(bmp, pixels);
  auto picture = std::make_unique<PictureObject>();
  picture->setFromDib(reinterpret_cast<const uint8_t*>(dib.data()), dib.size());
  return NonEmpty(std::move(picture));
}

win::HBITMAP PictureToBitmap(PictureObject& picture) {
  std::unique_ptr<BitmapPort> port = Rendered(picture);
  if (port == nullptr) return nullptr;
  // The port ends with this function, so its pixels are copied to a bitmap that the caller can
  // keep.
  win::HBITMAP bitmap = win::CreateCompatibleBitmap(nullptr, port->width, port->height);
  CopyBitmapPixels(bitmap, port->bitmap(), port->width, port->height);
  return bitmap;
}

std::unique_ptr<PictureObject> PictureFromBitmap(win::HBITMAP bitmap) {
  win::BITMAP info;
  if (bitmap == nullptr || win::GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 ||
      info.bmHeight <= 0 || info.bmWidth > kMaxPictureSide || info.bmHeight > kMaxPictureSide)
    return nullptr;
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, info.bmWidth, info.bmHeight, 0, 0}, ScreenTextScale(), kRgbDepth));
  // The source is merely read, and its handle stays with the caller.
  CopyBitmapPixels(port->bitmap(), bitmap, info.bmWidth, info.bmHeight);
  return NonEmpty(NewPictureFromPort(*port, 2));
}

void PasteExchangePicture(PictureObject& picture, const ExchangePictures& offered, const RGBColour& background,
                          bool noErase) {
  picture.clear();
  if (!offered.svg.empty() && CurrentExprPictureServices() != nullptr) {
    const std::string exprcode = ExprcodeFromSvg(offered.svg);
    ExprPictureServices& services = *CurrentExprPictureServices();
    // Once the exprcode reads as an expression the other forms are not tried. Without exprcode the
    // reader is not called, and the same SVG may still serve below as a drawing.
    if (ObjHandle expr = exprcode.empty() ? ObjHandle{} : services.readExprcode(exprcode.data(), exprcode.size())) {
      RenderExprToPicture(picture, expr, expr, background, noErase);
      return;
    }
  }
  std::unique_ptr<PictureObject> found;
  if (!offered.recorded.empty()) found = PictureFromRecorded(offered.recorded);
  if (found == nullptr && !offered.svg.empty()) found = PictureFromSvg(offered.svg);
  if (found == nullptr && !offered.png.empty())
    found = PictureFromPng(reinterpret_cast<const uint8_t*>(offered.png.data()), offered.png.size());
  if (found == nullptr && !offered.bmp.empty()) found = PictureFromBmp(offered.bmp);
  if (found == nullptr && offered.bitmap != nullptr) found = PictureFromBitmap(offered.bitmap);
  // The picture gets its own copies of the handles' contents, because found deletes its own on
  // return.
  if (found != nullptr) picture.copyFrom(found.get());
}

}  // namespace zv
