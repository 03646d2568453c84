/*
 * Keeps a picture as a metafile, which gives its size, and often a bitmap of the same image, which
 * is preferred for drawing and saving. The setters start with clear and install the metafile
 * through setMetafilePict, which works out box and baseline from comments inside it; a bitmap has
 * to be added after that step. Sizes are held in the resolution named by the size comment,
 * reported by getSize in hundredths of a millimetre, and turned into screen pixels by
 * GetPictureSize for draw.
 */
#include "ports/pictures/picture_object.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "core/streams.h"
#include "ports/bitmap_port.h"
#include "ports/dc_port.h"
#include "ports/display.h"
#include "ports/pictures/record_writing.h"
#include "ports/port_dc.h"
#include "ports/print_ports.h"

namespace zv {
namespace {

// Raised in the default constructor, which the copy constructor also runs, and lowered in the
// destructor.
int gLivePictures = 0;

constexpr size_t kDibHeaderSize = 40;
constexpr size_t kWmfHeaderSize = 12;

// The most hundredths of a millimetre a picture spans: ten metres, far beyond any page, and small
// enough that its size in pixels at any scale stays within an int.
constexpr int64_t kMaxPictureExtent = 1000000;

// value * times / over in 64 bits, held to -limit...limit: sizes, boxes and resolutions come from
// outside (a picture pasted or read from a file). A zero divisor gives 0.
int32_t ScaledWithin(int64_t value, int64_t times, int64_t over, int64_t limit) {
  if (over == 0) return 0;
  // The clamp comes before the cast, so a huge result stops at the limit instead of wrapping. The
  // division drops the fraction: 200 * 2540 / 600 gives 846.
  return static_cast<int32_t>(std::clamp<int64_t>(value * times / over, -limit, limit));
}

uint32_t Get32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not run
  // into a sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Takes 64-bit sides so that neither the comparison nor the product can overflow. Zero and
// negative sides fail.
bool PlausibleSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// The first comment a predicate accepts, copied out.
template <class Accept>
std::string FindComment(win::HMETAFILE metafile, Accept accept) {
  // The callback has no captures, as a plain function pointer requires, so the predicate and the
  // result travel through the param value.
  struct Search {
    Accept* accept;
    std::string found;
  } search{&accept, {}};
  win::EnumMetaFileComments(
      metafile,
      [](const uint8_t* data, uint32_t size, intptr_t param) {
        auto* s = reinterpret_cast<Search*>(param);
        // Returning 1 goes on to the next comment and 0 stops the search. When nothing is
        // accepted, found stays empty.
        if (!(*s->accept)(data, size)) return 1;
        s->found.assign(reinterpret_cast<const char*>(data), size);
        return 0;
      },
      reinterpret_cast<intptr_t>(&search));
  return search.found;
}

// The bitmap's pixels as rows of 0, red, green, blue from the top.
std::vector<uint8_t> BitmapRows(win::HBITMAP bitmap, int& width, int& height) {
  win::BITMAP info;
  std::vector<uint8_t> rows;
  // Bitmaps of another depth are refused, since the loop below relies on four bytes per pixel.
  // Callers must test for empty rows, not the size, which may be set even when reading the bits
  // fails.
  if (win::GetObject(bitmap, sizeof info, &info) == 0 || info.bmBitsPixel != 32) return rows;
  width = info.bmWidth;
  height = info.bmHeight;
  std::vector<uint8_t> bgrx(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // A short read counts as failure, so no partly filled image is returned.
  if (win::GetBitmapBits(bitmap, static_cast<long>(bgrx.size()), bgrx.data()) != static_cast<long>(bgrx.size()))
    return rows;
  rows.resize(bgrx.size());
  for (size_t i = 0; i < bgrx.size(); i += 4) {
    rows[i] = 0;
    rows[i + 1] = bgrx[i + 2];
    rows[i + 2] = bgrx[i + 1];
    rows[i + 3] = bgrx[i];
  }
  return rows;
}

// A 24-bit offscreen port holding the rows.
std::unique_ptr<BitmapPort> PortFromRows(const uint8_t* rows, int width, int height) {
  std::unique_ptr<BitmapPort> port(NewBitmapPort(Zone{0, 0, width, height, height, height}, 16, kRgbDepth));
  port->putRows(rows, 0, true);
  return port;
}

}  // namespace

void CopyBitmapPixels(win::HBITMAP target, win::HBITMAP source, int width, int height) {
  win::HDC to = win::CreateCompatibleDC(nullptr);
  win::HDC from = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ previousTo = win::SelectObject(to, target);
  win::HGDIOBJ previousFrom = win::SelectObject(from, source);
  win::BitBlt(to, 0, 0, width, height, from, 0, 0, win::SRCCOPY);
  // The former objects go back before the contexts are deleted, so that neither bitmap stays
  // selected and both can be used elsewhere or deleted.
  win::SelectObject(to, previousTo);
  win::SelectObject(from, previousFrom);
  win::DeleteDC(to);
  win::DeleteDC(from);
}

// The structure does not free its metafile; that is done by PictureObject::clear after
// setMetafilePict has taken it. A null metafile gives null, which leaves the picture empty.
std::unique_ptr<win::METAFILEPICT> NewMetafilePict(int mapMode, int xExt, int yExt, win::HMETAFILE metafile) {
  if (metafile == nullptr) return nullptr;
  auto picture = std::make_unique<win::METAFILEPICT>();
  picture->mm = mapMode;
  picture->xExt = xExt;
  picture->yExt = yExt;
  picture->hMF = metafile;
  return picture;
}

PictureObject::PictureObject() { ++gLivePictures; }
// Since the default constructor has finished first, the destructor runs even if copyFrom throws,
// and the live count stays balanced.
PictureObject::PictureObject(const PictureObject& other) : PictureObject() { copyFrom(&other); }
PictureObject::~PictureObject() {
  clear();
  --gLivePictures;
}
int LivePictureCount() { return gLivePictures; }

void PictureObject::clear() {
  if (bitmap_ != nullptr) win::DeleteObject(bitmap_);
  bitmap_ = nullptr;
  // Resetting the pointer frees just the structure, so the metafile handle has to be deleted
  // before it.
  if (metafile_ != nullptr) win::DeleteMetaFile(metafile_->hMF);
  metafile_.reset();
  box = Zone{};
  baseline = 0;
}

void PictureObject::setMetafilePict(std::unique_ptr<win::METAFILEPICT> picture) {
  // Drops the old bitmap along with the old metafile. Code that wants both must therefore set the
  // bitmap afterwards, as copyFrom and recordFromPort do.
  clear();
  metafile_ = std::move(picture);
  if (metafile_ == nullptr) return;
  const SizeComment size = getSizeComment();
  box = Zone{0, 0, size.width, size.height, 0, 0};
  // Despite its name, hasWordDesc returns a distance: a height of 40 with a descent of 10 puts the
  // baseline at 30.
  baseline = size.height - hasWordDesc();
}

void PictureObject::copyFrom(const PictureObject* other) {
  // Clearing comes first, so other must not be this same object: its contents would be gone before
  // they were copied.
  clear();
  if (other == nullptr) return;
  // The metafile is copied before the bitmap because setMetafilePict clears both. Box and baseline
  // are not copied but worked out again from the comments in the new metafile.
  if (other->metafile_ != nullptr) {
    setMetafilePict(NewMetafilePict(other->metafile_->mm, other->metafile_->xExt, other->metafile_->yExt,
                                    win::CopyMetaFile(other->metafile_->hMF, nullptr)));
  }
  if (other->bitmap_ != nullptr) {
    int w = 0, h = 0;
    const std::vector<uint8_t> rows = BitmapRows(other->bitmap_, w, h);
    // A bitmap whose pixels cannot be read is left out, and the copy then has just the metafile.
    if (!rows.empty()) {
      std::unique_ptr<BitmapPort> port = PortFromRows(rows.data(), w, h);
      bitmap_ = win::CreateCompatibleBitmap(nullptr, w, h);
      CopyBitmapPixels(bitmap_, port->bitmap(), w, h);
    }
  }
}

void PictureObject::recordFromPort(BitmapPort& port, int colourMode) {
  clear();
  // The last argument is four and a half times the text scale with halves rounded up: 16 gives 72
  // and 17 gives 77.
  std::unique_ptr<MetafilePort> recorder(
      NewMetafilePort(port.bounds, colourMode, 0, 0, (port.textScale * 9 + 1) / 2));
  if (recorder == nullptr) return;
  recorder->restorePix(port.bounds.left, port.bounds.top, port);
  setMetafilePict(recorder->closeToMetafilePict());
  recorder.reset();
  // Made after setMetafilePict, which would have deleted it. Both now hold the port's image, the
  // metafile giving the size and the bitmap the pixels to draw.
  bitmap_ = win::CreateCompatibleBitmap(nullptr, port.width, port.height);
  CopyBitmapPixels(bitmap_, port.bitmap(), port.width, port.height);
}

void PictureObject::setFromWmfRecord(const uint8_t* data, size_t length) {
  clear();
  // The lower bound is tested first, as the unsigned subtraction after it would wrap for a shorter
  // record.
  if (data == nullptr || length < kWmfHeaderSize || length - kWmfHeaderSize > win::kMaxMetafileBits) return;
  win::HMETAFILE metafile =
      win::SetMetaFileBitsEx(static_cast<uint32_t>(length - kWmfHeaderSize), data + kWmfHeaderSize);
  // If the bits were refused, the null metafile passes through NewMetafilePict and the picture
  // stays empty.
  setMetafilePict(NewMetafilePict(static_cast<int32_t>(Get32(data)), static_cast<int32_t>(Get32(data + 4)),
                                  static_cast<int32_t>(Get32(data + 8)), metafile));
}

void PictureObject::setFromDib(const uint8_t* data, size_t length) {
  clear();
  if (data == nullptr || length < kDibHeaderSize || Get32(data) != kDibHeaderSize) return;
  const auto width = static_cast<int32_t>(Get32(data + 4));
  const auto height = static_cast<int32_t>(Get32(data + 8));
  const uint32_t planesAndBits = Get32(data + 12);
  const uint32_t compression = Get32(data + 16);
  // Planes and bit depth share one 32-bit word: 1 in the low half, 24 in the high half. A negative
  // height, which marks rows stored from the top, fails in PlausibleSize.
  if (planesAndBits != (24u << 16 | 1u) || compression != 0 || !PlausibleSize(width, height)) return;
  // Rows are padded to four bytes: 3 pixels are 72 bits, (72 + 31) / 32 * 4 = 12 bytes, of which 9
  // hold pixels.
  const size_t stride = (static_cast<size_t>(width) * 24 + 31) / 32 * 4;
  // Checked before the loop reads a row. Extra bytes behind the pixels are accepted.
  if (length - kDibHeaderSize < stride * static_cast<size_t>(height)) return;
  std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    // Rows are stored from the bottom, each pixel blue, green, red.
    const uint8_t* in = data + kDibHeaderSize + static_cast<size_t>(height - 1 - y) * stride;
    uint8_t* out = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x, in += 3, out += 4) {
      out[0] = 0;
      out[1] = in[2];
      out[2] = in[1];
      out[3] = in[0];
    }
  }
  std::unique_ptr<BitmapPort> port = PortFromRows(rows.data(), width, height);
  // PortFromRows creates the port with a scale of 16. The screen's scale has to be set before
  // recordFromPort, which passes it on to the metafile recorder.
  port->textScale = TextScaleForDpi(Display().physicalDpi);
  recordFromPort(*port, 2);
}

std::vector<uint8_t> PackedDibOfBitmap(win::HBITMAP bitmap) {
  int w = 0, h = 0;
  const std::vector<uint8_t> rows = BitmapRows(bitmap, w, h);
  if (rows.empty()) return {};
  const size_t stride = (static_cast<size_t>(w) * 24 + 31) / 32 * 4;
  std::vector<uint8_t> dib;
  dib.reserve(kDibHeaderSize + stride * static_cast<size_t>(h));
  // Ten words make up the 40-byte header that setFromDib accepts: its size, width, height, planes
  // with depth, no compression, the byte count of the pixels, and four fields left at zero. The
  // positive height means rows from the bottom up.
  for (uint32_t v : {40u, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24u << 16 | 1u, 0u,
                     static_cast<uint32_t>(stride * static_cast<size_t>(h)), 0u, 0u, 0u, 0u})
    Put32(dib, v);
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* in = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w; ++x, in += 4) {
      dib.push_back(in[3]);
      dib.push_back(in[2]);
      dib.push_back(in[1]);
    }
    // Fills the row with zeros up to the stride: 3 bytes for a width of 3, none for a width of 4.
    dib.resize(dib.size() + stride - static_cast<size_t>(w) * 3, 0);
  }
  return dib;
}

// Writes one record at most: 'D' with the bitmap's pixels, or 'M' with the metafile if there is no
// bitmap or its pixels cannot be read. An empty picture writes nothing.
void PictureObject::writeNativeRecord(stream& out, const std::string& prefixPair) const {
  if (bitmap_ != nullptr) {
    const std::vector<uint8_t> dib = PackedDibOfBitmap(bitmap_);
    if (!dib.empty()) {
      WriteAscii85Record(out, prefixPair, 'D', dib.data(), dib.size(), false);
      return;
    }
  }
  if (metafile_ == nullptr) return;
  const uint32_t size = win::GetMetaFileBitsEx(metafile_->hMF, 0, nullptr);
  std::vector<uint8_t> record;
  Put32(record, static_cast<uint32_t>(metafile_->mm));
  Put32(record, static_cast<uint32_t>(metafile_->xExt));
  Put32(record, static_cast<uint32_t>(metafile_->yExt));
  // Growing the vector keeps the twelve bytes already written, and the metafile bits follow them
  // as setFromWmfRecord expects.
  record.resize(kWmfHeaderSize + size);
  win::GetMetaFileBitsEx(metafile_->hMF, size, record.data() + kWmfHeaderSize);
  WriteAscii85Record(out, prefixPair, 'M', record.data(), record.size(), false);
}

// Can change the metafile: when no size comment is found, one is worked out and appended. Without
// a metafile the default comment is returned.
SizeComment PictureObject::getSizeComment() {
  SizeComment comment;
  if (metafile_ == nullptr) return comment;
  const std::string found = FindComment(metafile_->hMF, [](const uint8_t* data, uint32_t size) {
    // The exact size is required because the comment is copied over the whole structure.
    return size == sizeof(SizeComment) && std::memcmp(data, kSizeCommentTag, 4) == 0;
  });
  if (!found.empty()) {
    std::memcpy(&comment, found.data(), sizeof comment);
    return comment;
  }
  // A metafile from elsewhere: its size from the extents at the screen's resolution, kept as a
  // comment so that the next question finds it.
  const DisplayFacts& display = Display();
  const int r = display.physicalDpi > 0 ? display.physicalDpi : 96;
  std::memcpy(comment.tag, kSizeCommentTag, sizeof comment.tag);
  // Extents of 2540 at 96 dpi give 96. The pixel size in the comment then equals this one where
  // the axis has the same resolution as r.
  comment.width = ScaledWithin(metafile_->xExt, display.physicalDpiX, 2540, INT32_MAX);
  comment.height = ScaledWithin(metafile_->yExt, display.physicalDpiY, 2540, INT32_MAX);
  comment.pixelWidth = ScaledWithin(comment.width, display.physicalDpiX, r, INT32_MAX);
  comment.pixelHeight = ScaledWithin(comment.height, display.physicalDpiY, r, INT32_MAX);
  comment.resolution = r;
  win::AppendMetaFileComment(metafile_->hMF, &comment, sizeof comment);
  return comment;
}

void PictureObject::getSize(int& width, int& height) {
  width = height = 0;
  if (metafile_ == nullptr) return;
  const SizeComment comment = getSizeComment();
  const int resolution = comment.resolution != 0 ? comment.resolution : 600;
  // The box is in units of the comment's resolution: 96 units at 96 per inch give 2540, one inch.
  // A resolution of zero is taken as 600.
  width = ScaledWithin(int64_t{box.right} - box.left, 2540, resolution, kMaxPictureExtent);
  height = ScaledWithin(int64_t{box.bottom} - box.top, 2540, resolution, kMaxPictureExtent);
  // A side that comes out as zero falls back on the metafile's extent, which is already in
  // hundredths of a millimetre but still held to the limit.
  if (width == 0) width = ScaledWithin(metafile_->xExt, 1, 1, kMaxPictureExtent);
  if (height == 0) height = ScaledWithin(metafile_->yExt, 1, 1, kMaxPictureExtent);
}

int PictureObject::getBaseline() {
  // Without a metafile there is no resolution to convert by, so the stored value is returned as it
  // is.
  if (metafile_ == nullptr) return baseline;
  const SizeComment comment = getSizeComment();
  return ScaledWithin(baseline, 2540, comment.resolution != 0 ? comment.resolution : 600,
                      kMaxPictureExtent);
}

int PictureObject::hasWordDesc() const {
  if (metafile_ == nullptr) return 0;
  const std::string found = FindComment(metafile_->hMF, [](const uint8_t* data, uint32_t size) {
    // The length test covers the two bytes read at 10 and 11. Comments with a zero value are
    // passed over, so a later one that is not zero still counts.
    return size >= 12 && std::memcmp(data, kDescentCommentTag, sizeof kDescentCommentTag) == 0 &&
           (data[10] | data[11] << 8) != 0;
  });
  if (found.empty()) return 0;
  // The value is signed, low byte first: the bytes F6 FF give -10, which puts the baseline below
  // the bottom of the box.
  return static_cast<int16_t>(static_cast<uint8_t>(found[10]) | static_cast<uint8_t>(found[11]) << 8);
}

void GetPictureSize(PictureObject& picture, int* width, int* height, int* pictureBaseline) {
  int w = 0, h = 0;
  picture.getSize(w, h);
  const DisplayFacts& display = Display();
  // Rounded: hundredths of a millimetre and back must give the pixels the picture was made of.
  const auto pixels = [](int64_t extent, int64_t dpi) {
    // Adding half the divisor rounds to the nearest pixel: 100 pixels at 96 dpi are stored as
    // 2645, and 2645 * 96 / 2540 is 99.97, which would be cut to 99 without it.
    return static_cast<int>((extent * dpi + 1270) / 2540);
  };
  if (width != nullptr) *width = pixels(w, display.physicalDpiX);
  if (height != nullptr) *height = pixels(h, display.physicalDpiY);
  if (pictureBaseline != nullptr) *pictureBaseline = pixels(picture.getBaseline(), display.physicalDpiY);
}

void PictureObject::draw(oGr& port, int x, int y) {
  if (empty()) return;
  int w = 0, h = 0;
  GetPictureSize(*this, &w, &h, nullptr);
  // A bitmap grows by the port's whole-number scale, a metafile by the ratio of the port's text
  // scale to the screen's.
  if (bitmap_ != nullptr) {
    const int k = port.wholeScale;
    w *= k;
    h *= k;
  } else {
    w = w * port.textScale / ScreenTextScale();
    h = h * port.textScale / ScreenTextScale();
  }
  // A picture without a metafile also ends here, as getSize gives it 0 by 0. The metafile is
  // therefore present when the last line plays it.
  if (w <= 0 || h <= 0) return;
  auto* device = dynamic_cast<DcPort*>(&port);
  if (device == nullptr) {
    // Ports without a device context (PostScript) take the picture as an image.
    std::unique_ptr<BitmapPort> image(NewBitmapPort(Zone{0, 0, w, h, 0, 0}, port.textScale, kRgbDepth));
    draw(*image, 0, 0);
    port.restoreStretch(Zone{x, y, x + w, y + h, 0, 0}, *image);
    return;
  }
  PortDcRef ref(*device);
  win::HDC dc = ref.dc().dc();
  const int left = x + port.originX;
  const int top = y + port.originY;
  if (bitmap_ != nullptr) {
    win::BITMAP info;
    win::GetObject(bitmap_, sizeof info, &info);
    win::HDC source = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ previous = win::SelectObject(source, bitmap_);
    win::StretchBlt(dc, left, top, w, h, source, 0, 0, info.bmWidth, info.bmHeight, win::SRCCOPY);
    // The source context must let go of bitmap_ before it is deleted, or clear could not delete
    // the bitmap later.
    win::SelectObject(source, previous);
    win::DeleteDC(source);
    return;
  }
  ref.dc().playEnhMetaFile(metafile_->hMF, win::RECT{left, top, left + w, top + h});
}

std::unique_ptr<PictureObject> DupPicture(const PictureObject& picture) {
  return std::make_unique<PictureObject>(picture);
}

// The result is not null but may be empty, if no metafile could be recorded; callers that need a
// usable picture test for that.
std::unique_ptr<PictureObject> NewPictureFromPort(BitmapPort& port, int colourMode) {
  auto picture = std::make_unique<PictureObject>();
  picture->recordFromPort(port, colourMode);
  return picture;
}

void DrawPicture(PictureObject* picture, oGr& port, int x, int y) {
  if (picture != nullptr) picture->draw(port, x, y);
}

}  // namespace zv
