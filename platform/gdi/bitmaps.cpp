// Bitmaps, pixel copies with raster operations, single pixels and icons.
#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_objects.h"
#include "resources/dialog_pictures.h"
#include "resources/drawing_resources.h"

namespace win {
namespace {

// Larger bitmaps are refused rather than allocated.
constexpr int kMaxBitmapSide = 32767;
constexpr int64_t kMaxBitmapPixels = int64_t{64} << 20;

Bitmap* NewBitmap(int width, int height, int bitsPixel) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
      int64_t{width} * height > kMaxBitmapPixels)
    return nullptr;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  image.fill(bitsPixel == 1 ? Qt::white : Qt::black);
  auto* bitmap = new Bitmap;
  bitmap->image = std::move(image);
  bitmap->bitsPixel = bitsPixel;
  return bitmap;
}

// A colour picture drawn from its SVG text at its own size, on white.
Bitmap* PictureBitmap(const char* svg) {
  QSvgRenderer renderer{QByteArray(svg)};
  if (!renderer.isValid()) return nullptr;
  const QSize size = renderer.defaultSize();
  Bitmap* bitmap = NewBitmap(size.width(), size.height(), 32);
  if (bitmap == nullptr) return nullptr;
  bitmap->image.fill(Qt::white);
  QPainter painter(&bitmap->image);
  renderer.render(&painter);
  return bitmap;
}

int MonoWidthBytes(int width) { return (width + 15) / 16 * 2; }

// Monochrome rows (word-aligned, leftmost pixel in the high bit, 1 = white) into a bitmap.
void SetMonoBits(Bitmap& bitmap, const uint8_t* bits, int widthBytes) {
  for (int y = 0; y < bitmap.image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bitmap.image.scanLine(y));
    for (int x = 0; x < bitmap.image.width(); ++x) {
      const bool white = (bits[y * widthBytes + x / 8] & (0x80 >> (x % 8))) != 0;
      row[x] = white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
  }
}

// The combo-box arrow: a black downward triangle on white, drawn with an AND copy.
Bitmap* ComboArrowBitmap() {
  Bitmap* bitmap = NewBitmap(11, 6, 32);
  bitmap->image.fill(Qt::white);
  for (int row = 0; row < 4; ++row)
    for (int x = 2 + row; x <= 8 - row; ++x) bitmap->image.setPixel(x, row + 1, qRgb(0, 0, 0));
  return bitmap;
}

// The source pixels as the target context sees them: a monochrome source takes the target's
// text colour for black and background colour for white; a colour source copied into a
// monochrome target gives white where it equals the source's background colour, else black.
QImage ConvertForTarget(const QImage& source, const DeviceContext& from, const DeviceContext& to) {
  QImage image = source.convertToFormat(QImage::Format_RGB32);
  if (from.monochrome() == to.monochrome()) return image;
  const QRgb ink = DeviceColour(to, to.textColour).rgb();
  const QRgb paper = DeviceColour(to, to.bkColour).rgb();
  const QRgb sourcePaper = ToQRgb(from.bkColour) & 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (from.monochrome())
        row[x] = (row[x] & 0xFFFFFF) == 0 ? ink : paper;
      else
        row[x] = (row[x] & 0xFFFFFF) == sourcePaper ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
  }
  return image;
}

QRgb Combine(QRgb source, QRgb target, uint32_t rop) {
  uint32_t s = source & 0xFFFFFF;
  uint32_t d = target & 0xFFFFFF;
  uint32_t r = s;
  switch (rop) {
    case SRCPAINT: r = s | d; break;
    case SRCAND: r = s & d; break;
    case SRCINVERT: r = s ^ d; break;
    case NOTSRCCOPY: r = ~s; break;
    case DSTINVERT: r = ~d; break;
    default: break;
  }
  return 0xFF000000 | (r & 0xFFFFFF);
}

// Writes `image` at (x, y) of the target's surface with the raster operation, within its clip.
void Blit(DeviceContext& target, int x, int y, const QImage& image, uint32_t rop) {
  QImage* surface = target.surface();
  if (surface == nullptr) {
    // A metafile or a printer records the image itself; the raster operations need pixels
    // underneath, so every copy lands as a plain copy there.
    SurfacePainter painter(target, R2_COPYPEN);
    if (painter.active()) painter->drawImage(x, y, image);
    return;
  }
  target.drew = true;
  QRegion area = QRegion(QRect(x, y, image.width(), image.height())).intersected(QRegion(surface->rect()));
  if (auto clip = target.effectiveClip()) area = area.intersected(*clip);
  for (const QRect& rect : area) {
    for (int row = rect.top(); row <= rect.bottom(); ++row) {
      auto* out = reinterpret_cast<QRgb*>(surface->scanLine(row));
      const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(row - y));
      if (rop == SRCCOPY) {  // a plain copy, kept free of the per-pixel switch
        for (int col = rect.left(); col <= rect.right(); ++col) out[col] = 0xFF000000 | in[col - x];
        continue;
      }
      for (int col = rect.left(); col <= rect.right(); ++col) out[col] = Combine(in[col - x], out[col], rop);
    }
  }
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, unsigned, unsigned bitsPerPixel, const void* bits) {
  Bitmap* bitmap = NewBitmap(width, height, bitsPerPixel == 1 ? 1 : 32);
  if (bitmap != nullptr && bits != nullptr && bitsPerPixel == 1)
    SetMonoBits(*bitmap, static_cast<const uint8_t*>(bits), MonoWidthBytes(width));
  return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  Bitmap* bitmap = NewBitmap(width, height, dc != nullptr && dc->monochrome() ? 1 : 32);
  // Compatible with a printer or a recording, it holds what goes there, not to the screen.
  if (bitmap != nullptr)
    bitmap->forScreen = bitmap->bitsPixel != 1 && (dc == nullptr || (dc->printer == nullptr && dc->recorder == nullptr));
  return bitmap;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, unsigned, void** bits, void*, uint32_t) {
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr) return nullptr;
  const int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  Bitmap* bitmap = NewBitmap(info->bmiHeader.biWidth, height, 32);
  if (bitmap == nullptr) return nullptr;
  bitmap->dibSection = true;
  if (bits != nullptr) *bits = bitmap->image.bits();
  return bitmap;
}

HBITMAP LoadBitmap(unsigned id) {
  if (id == static_cast<unsigned>(OBM_COMBO)) return ComboArrowBitmap();
  if (const char* svg = zv::DialogPictureSvg(id)) return PictureBitmap(svg);
  const zv::BitmapResource* resource = zv::FindBitmapResource(id);
  if (resource == nullptr) return nullptr;
  Bitmap* bitmap = NewBitmap(resource->width, resource->height, 1);
  if (bitmap != nullptr) SetMonoBits(*bitmap, resource->bits, resource->widthBytes);
  return bitmap;
}

HICON LoadIcon(unsigned) { return nullptr; }

int GetObject(HGDIOBJ object, int size, void* out) {
  const Bitmap* bitmap = As<Bitmap>(object);
  if (bitmap == nullptr || out == nullptr || size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP info;
  info.bmWidth = bitmap->image.width();
  info.bmHeight = bitmap->image.height();
  info.bmBitsPixel = static_cast<uint16_t>(bitmap->bitsPixel);
  info.bmWidthBytes = bitmap->bitsPixel == 1 ? MonoWidthBytes(info.bmWidth) : info.bmWidth * 4;
  info.bmBits = bitmap->dibSection ? const_cast<uchar*>(bitmap->image.constBits()) : nullptr;
  std::memcpy(out, &info, sizeof info);
  return sizeof info;
}

long GetBitmapBits(HBITMAP handle, long size, void* bits) {
  Bitmap* bitmap = As<Bitmap>(handle);
  if (bitmap == nullptr || bits == nullptr || size <= 0) return 0;
  const QImage& image = bitmap->image;
  auto* out = static_cast<uint8_t*>(bits);
  if (bitmap->bitsPixel == 1) {
    const int widthBytes = MonoWidthBytes(image.width());
    const long total = std::min<long>(size, long{widthBytes} * image.height());
    std::memset(out, 0, static_cast<size_t>(total));
    for (long i = 0; i < total; ++i) {
      const int y = static_cast<int>(i / widthBytes);
      const int firstX = static_cast<int>(i % widthBytes) * 8;
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int bit = 0; bit < 8 && firstX + bit < image.width(); ++bit)
        if ((row[firstX + bit] & 0xFFFFFF) != 0) out[i] = static_cast<uint8_t>(out[i] | (0x80 >> bit));
    }
    return total;
  }
  const long total = std::min<long>(size, long{image.width()} * 4 * image.height());
  for (long i = 0; i < total; i += image.width() * 4) {
    const long rowBytes = std::min<long>(total - i, image.width() * 4);
    std::memcpy(out + i, image.constScanLine(static_cast<int>(i / (image.width() * 4))),
                static_cast<size_t>(rowBytes));
  }
  return total;
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, uint32_t rop) {
  if (target == nullptr || width <= 0 || height <= 0) return 0;
  if (rop == DSTINVERT) {
    QImage blank(width, height, QImage::Format_RGB32);
    blank.fill(Qt::black);
    Blit(*target, x, y, blank, rop);
    return 1;
  }
  if (source == nullptr || source->surface() == nullptr || sourceWidth <= 0 || sourceHeight <= 0) return 0;
  const QImage& whole = *source->surface();
  // The whole source is shared, not copied (a shared image copies itself before a write).
  QImage part = QRect(sourceX, sourceY, sourceWidth, sourceHeight) == whole.rect()
                    ? whole
                    : whole.copy(sourceX, sourceY, sourceWidth, sourceHeight);
  part = ConvertForTarget(part, *source, *target);
  if (target->surface() == nullptr && (part.width() != width || part.height() != height)) {
    // A printer or a metafile records the image with the rectangle it fills: the picture keeps
    // its own pixels and the device enlarges it, instead of holding a copy of its size.
    SurfacePainter painter(*target, R2_COPYPEN);
    if (painter.active()) painter->drawImage(QRect(x, y, width, height), part);
    return 1;
  }
  if (part.width() != width || part.height() != height)
    part = part.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  Blit(*target, x, y, part, rop);
  return 1;
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            uint32_t rop) {
  return StretchBlt(target, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (dc == nullptr || dc->surface() == nullptr || !dc->surface()->rect().contains(x, y)) return CLR_INVALID;
  return FromQRgb(dc->surface()->pixel(x, y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  if (dc == nullptr || dc->surface() == nullptr || !dc->surface()->rect().contains(x, y) ||
      (dc->effectiveClip() && !dc->effectiveClip()->contains(QPoint(x, y))))
    return CLR_INVALID;
  const QRgb pixel = DeviceColour(*dc, colour).rgb();
  dc->surface()->setPixel(x, y, pixel);
  dc->drew = true;
  return FromQRgb(pixel);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON handle) {
  Bitmap* icon = As<Bitmap>(handle);
  if (dc == nullptr || icon == nullptr) return 0;
  Blit(*dc, x, y, icon->image, SRCCOPY);
  return 1;
}

}  // namespace win
