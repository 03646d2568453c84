/*
 * Makes offscreen bitmaps, draws into them through the port that owns them, and turns their pixels
 * into masks, hexadecimal text, colour rows or rotated copies. NewBitmapPort is the usual start:
 * it makes the bitmap, constructs the port, which enters itself in the list, then sets geometry
 * and colours and erases the image to white. The text forms share MonochromeRows, which reduces
 * the image to one bit per pixel, while getRows and putRows work directly on the section's memory
 * and flush GDI first. The destructor deletes the bitmap and takes the port off the list.
 */
#include "ports/bitmap_port.h"

#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "base/ptr_list.h"
#include "ports/display.h"

namespace zv {
namespace {

// Resource ids below this are loaded as icons, the others as bitmaps.
constexpr int kFirstBitmapResource = 8192;
constexpr int kMaxScreenBitmapSide = 4096;

// The caller owns the returned handle, which is null on failure. The pixel pointer stays null for
// the monochrome and screen depths, and that null is how getRows and putRows recognise a port
// without pixel access.
win::HBITMAP MakeBitmap(int width, int height, int depth, void** bits) {
  *bits = nullptr;
  if (depth == kMonochromeDepth) return win::CreateBitmap(width, height, 1, 1, nullptr);
  DisplayContext screen;
  // The screen's context is needed here: a fresh memory context holds a 1-by-1 monochrome bitmap,
  // so a bitmap compatible with it would be monochrome too.
  if (depth == kScreenDepth) return win::CreateCompatibleBitmap(screen.get(), width, height);
  win::BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  // A negative height asks for rows from the top down, so row 0 of the memory is the top row of
  // the image, as the y loops in getRows and putRows assume.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = win::BI_RGB;
  return win::CreateDIBSection(screen.get(), &info, win::DIB_RGB_COLORS, bits, nullptr, 0);
}

// A memory context holding a bitmap for the life of the object.
class HeldBitmap {
 public:
  explicit HeldBitmap(win::HBITMAP bitmap)
      : dc_(win::CreateCompatibleDC(nullptr)), previous_(win::SelectObject(dc_, bitmap)) {}
  ~HeldBitmap() {
    // The bitmap has to leave the context before it can be selected elsewhere or deleted. Only the
    // context is destroyed here; the bitmap stays with its owner.
    win::SelectObject(dc_, previous_);
    win::DeleteDC(dc_);
  }
  HeldBitmap(const HeldBitmap&) = delete;
  HeldBitmap& operator=(const HeldBitmap&) = delete;
  win::HDC get() const { return dc_; }

 private:
  // This stays declared before previous_, because members are initialised in declaration order and
  // previous_ is obtained by selecting into dc_.
  win::HDC dc_;
  win::HGDIOBJ previous_;
};

// The image as 1-bit rows (white = 1), with their byte width.
std::vector<uint8_t> MonochromeRows(BitmapPort& port, int& widthBytes) {
  std::vector<uint8_t> bits;
  widthBytes = 0;
  win::HBITMAP mask = win::CreateBitmap(port.width, port.height, 1, 1, nullptr);
  // An empty result with a width of 0 tells copyMask and hexRows that there is no image to
  // convert.
  if (mask == nullptr) return bits;
  {
    HeldBitmap source(port.bitmap());
    HeldBitmap target(mask);
    // In a copy from colour to monochrome, GDI sets the pixels that equal the source context's
    // background colour to 1 and the others to 0. With white as background, anything not pure
    // white becomes ink.
    win::SetBkColor(source.get(), win::RGB(255, 255, 255));
    win::BitBlt(target.get(), 0, 0, port.width, port.height, source.get(), 0, 0, win::SRCCOPY);
  }
  win::BITMAP info;
  win::GetObject(mask, sizeof info, &info);
  // Rows are padded to 16 bits, so the step from row to row can exceed the bytes the pixels need:
  // a width of 20 needs 3 bytes but takes 4.
  widthBytes = info.bmWidthBytes;
  bits.resize(static_cast<size_t>(widthBytes) * static_cast<size_t>(port.height));
  win::GetBitmapBits(mask, static_cast<long>(bits.size()), bits.data());
  win::DeleteObject(mask);
  return bits;
}

}  // namespace

BitmapPort::BitmapPort(win::HBITMAP bitmap, void* bits, int depth)
    : bitmap_(bitmap), bits_(static_cast<uint8_t*>(bits)), depth_(depth) {
  BitmapPortList().append(this);
}

BitmapPort::BitmapPort(const BitmapPort& other) : DcPort(other), bitmap_(nullptr), bits_(nullptr), depth_(other.depth_) {
  void* bits = nullptr;
  // Width and height were already copied by the DcPort base. If no bitmap can be made, the copy is
  // still listed but isEmpty returns true. The row buffer is not copied; getRows fills it on
  // demand.
  bitmap_ = MakeBitmap(width, height, depth_, &bits);
  bits_ = static_cast<uint8_t*>(bits);
  if (bitmap_ != nullptr && other.bitmap_ != nullptr) {
    HeldBitmap from(other.bitmap_);
    HeldBitmap to(bitmap_);
    win::BitBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, win::SRCCOPY);
  }
  BitmapPortList().append(this);
}

BitmapPort::~BitmapPort() {
  // This comes before the deletion because GDI does not delete a bitmap that is still selected
  // into a context.
  UnsetPortDc(*this);
  win::DeleteObject(bitmap_);
  BitmapPortList().remove(this);
}

oMeasurePort* BitmapPort::clone() const { return new BitmapPort(*this); }

bool BitmapPort::canSavePix(int x, int y, int w, int h) {
  return x >= bounds.left && y >= bounds.top && x + w <= bounds.right && y + h <= bounds.bottom;
}

std::string BitmapPort::copyMask() {
  std::string mask;
  int widthBytes = 0;
  const std::vector<uint8_t> bits = MonochromeRows(*this, widthBytes);
  if (bits.empty()) return mask;
  const int paddedWidth = (width + 7) / 8 * 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bits.data() + static_cast<size_t>(y) * static_cast<size_t>(widthBytes);
    // Pixels past the image's width count as white.
    auto ink = [&](int x) { return x < width && (row[x / 8] & (0x80 >> (x % 8))) == 0 ? 1 : 0; };
    int value = 0;
    int pairs = 0;
    // Ink at x = 0 and x = 3 gives pairs 1 and 2, so the value is 1 + 4 * 2 = 9 and the character
    // is 41, ')'. Values run from 0 to 63, hence characters from space to underscore.
    for (int x = 0; x < paddedWidth; x += 2) {
      value += (ink(x) | (ink(x + 1) << 1)) << (2 * pairs);
      if (++pairs == 3) {
        mask += static_cast<char>(32 + value);
        value = 0;
        pairs = 0;
      }
    }
    // The padded width need not be a multiple of six pixels. A width of 10 is padded to 16, or 8
    // pairs, so the third character of the row carries only two.
    if (pairs != 0) mask += static_cast<char>(32 + value);
  }
  return mask;
}

void BitmapPort::setMaskBits(const char* mask) {
  if (mask == nullptr || bitmap_ == nullptr) return;
  // CreateBitmap expects rows padded to 16 bits: a width of 20 gives 35 / 16 * 2 = 4 bytes. The
  // buffer starts all white and the loop clears the bits that are ink.
  const int widthBytes = (width + 15) / 16 * 2;
  std::vector<uint8_t> bits(static_cast<size_t>(widthBytes) * static_cast<size_t>(height), 0xFF);
  const int paddedWidth = (width + 7) / 8 * 8;
  const char* next = mask;
  for (int y = 0; y < height; ++y) {
    int value = 0;
    // Starting at 3 makes the first pair of the row fetch a new character, matching copyMask,
    // which ends its last character with the row.
    int pairs = 3;
    for (int x = 0; x < paddedWidth; x += 2) {
      if (pairs == 3) {
        // A mask that ends early leaves the rest of the image white.
        value = *next != '\0' ? (static_cast<unsigned char>(*next++) - 32) & 63 : 0;
        pairs = 0;
      }
      const int pair = (value >> (2 * pairs)) & 3;
      ++pairs;
      for (int bit = 0; bit < 2; ++bit) {
        const int px = x + bit;
        if (px < width && (pair & (1 << bit)) != 0)
          bits[static_cast<size_t>(y * widthBytes + px / 8)] &= static_cast<uint8_t>(~(0x80 >> (px % 8)));
      }
    }
  }
  win::HBITMAP monochrome = win::CreateBitmap(width, height, 1, 1, bits.data());
  if (monochrome == nullptr) return;
  {
    PortDcRef mine(*this);
    HeldBitmap source(monochrome);
    // The blit paints 0 bits in the text colour and 1 bits in the background colour, so these two
    // settings make ink black and the rest white. Both are put back afterwards.
    const win::COLORREF oldText = win::SetTextColor(mine.dc().dc(), 0);
    const win::COLORREF oldBack = win::SetBkColor(mine.dc().dc(), win::RGB(255, 255, 255));
    // The mask replaces the whole image, so the port's clip must not cut it. Later drawing through
    // DrawingDc selects the clip again.
    mine.dc().selectClipRgn(nullptr);
    mine.dc().stretchFrom(0, 0, width, height, source.get(), 0, 0, width, height, win::SRCCOPY);
    win::SetTextColor(mine.dc().dc(), oldText);
    win::SetBkColor(mine.dc().dc(), oldBack);
  }
  win::DeleteObject(monochrome);
}

void BitmapPort::getRows(const uint8_t*& rows, int& stride, bool wide) {
  rows = nullptr;
  stride = wide ? 4 * width : (width * 24 + 31) / 32 * 4;
  if (bits_ == nullptr) return;
  // GDI may still hold drawing calls in a batch; without the flush the memory could lack the
  // latest of them.
  win::GdiFlush();
  // Four bytes per pixel are enough for both layouts: at width 5 the packed stride is 16 and the
  // wide one 20. The caller's pointer refers to this buffer, so it holds only until the next
  // getRows call or the port's destruction.
  rows_.assign(static_cast<size_t>(4) * static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = bits_ + static_cast<size_t>(y) * 4 * static_cast<size_t>(width);
    uint8_t* out = rows_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x, in += 4) {
      if (wide) *out++ = 0;
      *out++ = in[2];
      *out++ = in[1];
      *out++ = in[0];
    }
  }
  rows = rows_.data();
}

void BitmapPort::putRows(const uint8_t* rows, int, bool wide) {
  if (bits_ == nullptr || rows == nullptr) return;
  win::GdiFlush();
  // The stride parameter is ignored and worked out again, so the rows must have exactly the layout
  // getRows produces for the same value of wide.
  const int stride = wide ? 4 * width : (width * 24 + 31) / 32 * 4;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rows + static_cast<size_t>(y) * static_cast<size_t>(stride);
    uint8_t* out = bits_ + static_cast<size_t>(y) * 4 * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x, out += 4) {
      if (wide) ++in;
      out[2] = *in++;
      out[1] = *in++;
      out[0] = *in++;
      out[3] = 0xFF;
    }
  }
  win::GdiFlush();
}

bool BitmapPort::createDeviceBitmap() {
  win::HBITMAP made = win::CreateBitmap(width, height, 1, 32, nullptr);
  // The new bitmap is made before the old one is touched, so a failure leaves the port as it was.
  // On success the old image is not carried over.
  if (made == nullptr) return false;
  UnsetPortDc(*this);
  win::DeleteObject(bitmap_);
  bitmap_ = made;
  bits_ = nullptr;
  return true;
}

void BitmapPort::moveBounds(int x, int y) {
  // With bounds from 50 to 150, moving to x = 10 gives dx = -40, bounds from 10 to 110 and originX
  // = -10, so the left edge still lands on pixel 0.
  const int dx = x - bounds.left;
  const int dy = y - bounds.top;
  bounds.left += dx;
  bounds.right += dx;
  bounds.top += dy;
  bounds.bottom += dy;
  clip.left += dx;
  clip.right += dx;
  clip.top += dy;
  clip.bottom += dy;
  originX = -x;
  originY = -y;
}

std::string BitmapPort::hexRows(bool invert) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  int widthBytes = 0;
  const std::vector<uint8_t> bits = MonochromeRows(*this, widthBytes);
  // Only the bytes that hold pixels are written, without the row padding: at width 20, 3 of the 4
  // bytes. A white byte reads FF, or 00 when inverted.
  const int rowBytes = (width + 7) / 8;
  for (int y = 0; y < height && !bits.empty(); ++y) {
    for (int i = 0; i < rowBytes; ++i) {
      uint8_t byte = bits[static_cast<size_t>(y * widthBytes + i)];
      if (invert) byte = static_cast<uint8_t>(255 - byte);
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    }
    text += '\n';
  }
  return text;
}

BitmapPort* NewBitmapPort(const Zone& zone, int32_t scale, int depth) {
  const int width = zone.right - zone.left;
  const int height = zone.bottom - zone.top;
  void* bits = nullptr;
  win::HBITMAP bitmap = MakeBitmap(width, height, depth, &bits);
  if (bitmap == nullptr) Fail(kErrTooMuchMemory);
  auto* port = new BitmapPort(bitmap, bits, depth);
  AttachInternalPort(*port);
  port->internal->kind = kBitmapKind;
  // Geometry and colours must be set before eraseZone below, which draws with the clip, origin and
  // background. A zone starting at x = 30 gets originX = -30.
  port->bounds = zone;
  port->clip = zone;
  port->width = width;
  port->height = height;
  port->originX = -zone.left;
  port->originY = -zone.top;
  port->textScale = scale;
  port->wholeScale = WholeScale(scale);
  port->foreground = kBlackColour;
  port->background = kWhiteColour;
  // A new image starts white, the port's background.
  port->eraseZone(zone);
  return port;
}

BitmapPort* NewScreenBitmapPort(const Zone& zone) {
  if (zone.right - zone.left >= kMaxScreenBitmapSide ||
      zone.bottom - zone.top >= kMaxScreenBitmapSide)
    return nullptr;
  BitmapPort* port = nullptr;
  // NewBitmapPort raises an error when it gets no bitmap; the guard stops it here, and port is
  // then still null.
  RunGuarded([&] { port = NewBitmapPort(zone, ScreenTextScale(), 1); });
  return port;
}

BitmapPort* RotatedBitmapPort(BitmapPort& source, int angle) {
  auto turn = [angle](int x, int y) -> std::pair<int, int> {
    switch (angle) {
      case 9000: return {y, -x};
      case -9000: return {-y, x};
      case 18000: case -18000: return {-x, -y};
      default: return {x, y};
    }
  };
  // Turning can swap the order of the corners, so the zone is rebuilt with min and max. Bounds (0,
  // 0, 100, 40) turned by 9000 become (0, -100, 40, 0), an image 40 wide and 100 high, which
  // moveBounds then shifts to the origin.
  auto [ax, ay] = turn(source.bounds.left, source.bounds.top);
  auto [bx, by] = turn(source.bounds.right, source.bounds.bottom);
  const Zone turned{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), 0, 0};
  BitmapPort* port = NewBitmapPort(turned, ScreenTextScale(), source.depth());
  port->moveBounds(0, 0);
  port->eraseZone(port->bounds);
  port->paintZone(port->bounds, source.background);
  const int W = port->width;
  const int H = port->height;
  HeldBitmap from(source.bitmap());
  PortDcRef to(*port);
  to.dc().selectClipRgn(nullptr);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      const win::COLORREF pixel = win::GetPixel(from.get(), x, y);
      int tx = x, ty = y;
      switch (angle) {
        // For that 40 by 100 result, source pixel (0, 0) goes to (0, 99) and (99, 39) to (39, 0).
        // The -1 keeps the mirrored coordinate inside the image.
        case 9000: tx = y; ty = H - 1 - x; break;
        case -9000: tx = W - 1 - y; ty = x; break;
        case 18000: case -18000: tx = W - 1 - x; ty = H - 1 - y; break;
        default: break;
      }
      win::SetPixel(to.dc().dc(), tx, ty, pixel);
    }
  }
  return port;
}

bool ResourceImageSize(int id, int& width, int& height) {
  // The sizes are cleared first, so a caller gets 0 by 0 when the resource does not load.
  width = height = 0;
  win::HBITMAP image = id < kFirstBitmapResource ? win::LoadIcon(static_cast<unsigned>(id))
                                                 : win::LoadBitmap(static_cast<unsigned>(id));
  if (image == nullptr) return false;
  win::BITMAP info;
  win::GetObject(image, sizeof info, &info);
  width = info.bmWidth;
  height = info.bmHeight;
  win::DeleteObject(image);
  return true;
}

void DeleteAllBitmapPorts() {
  // Deleting a port runs its destructor, which removes it from this same list, so deleteAll has to
  // cope with entries vanishing as it goes.
  BitmapPortList().deleteAll([](void* item) { delete static_cast<BitmapPort*>(item); });
}

}  // namespace zv
