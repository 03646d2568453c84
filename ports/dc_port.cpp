/*
 * Carries out a port's drawing on its device context: text, lines, shapes, images and
 * highlighting. Callers pass port coordinates, and the methods add the origin just before drawing.
 * Most operations open a DrawingDc, which selects the port's clip for that one call. Lines differ:
 * startDeluxeLine takes the context and keeps it in gLine, the line calls draw through it, and
 * endLine must release it before another line can start. Images are copied through temporary
 * memory contexts, whose bitmaps are deselected before they are deleted.
 */
#include "ports/dc_port.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "platform/gdi/geometric_pens.h"
#include "ports/bitmap_port.h"
#include "ports/dc_shapes.h"
#include "ports/display.h"
#include "ports/fonts.h"
#include "ports/region.h"

namespace zv {
namespace {

// Resource ids below this are drawn as icons, the others as bitmaps.
constexpr int kFirstBitmapResource = 8192;

// The one open line of the process.
struct OpenLine {
  // While this is false, port and holder are null. The pen position x, y is kept regardless, in
  // port coordinates, so it survives the end of a line.
  bool open = false;
  const DcPort* port = nullptr;
  // Keeps the port's context in use from startDeluxeLine to endLine, so the pen settings made at
  // the start apply to all segments between.
  std::unique_ptr<PortDcRef> holder;
  int x = 0;
  int y = 0;
};
OpenLine gLine;

win::HBRUSH gHighlightBrush = nullptr;

// A port's wrapper for one operation, with the port's clip selected into its context.
class DrawingDc {
 public:
  // The clip is selected anew on each construction, so a changed clip, or one removed by savePix
  // or setMaskBits, does not affect the next operation.
  explicit DrawingDc(const DcPort& port) : ref_(port) { ref_.dc().selectClipZone(port.toDevice(port.clip)); }
  GdiDc& operator*() const { return ref_.dc(); }
  GdiDc* operator->() const { return &ref_.dc(); }

 private:
  PortDcRef ref_;
};

// Moves a region by the port's origin for the time of one call.
class RegionAtOrigin {
 public:
  // This shifts the caller's own region, not a copy, although the reference is const. With originX
  // = -100 a region edge at 120 moves to 20. The region must not be read in port coordinates until
  // the destructor has moved it back.
  RegionAtOrigin(const Region& region, const DcPort& port)
      : region_(region.handle()->region), dx_(port.originX), dy_(port.originY) {
    win::OffsetRgn(region_, dx_, dy_);
  }
  ~RegionAtOrigin() { win::OffsetRgn(region_, -dx_, -dy_); }
  RegionAtOrigin(const RegionAtOrigin&) = delete;
  RegionAtOrigin& operator=(const RegionAtOrigin&) = delete;
  win::HRGN get() const { return region_; }

 private:
  // The offsets are kept as they were at construction, so the destructor undoes exactly the shift
  // that was made.
  win::HRGN region_;
  int dx_;
  int dy_;
};

// A memory context holding a bitmap for the life of the object.
class BitmapContext {
 public:
  // Takes over the context passed in and deletes it at the end; given null, it makes one itself.
  // The bitmap remains the caller's.
  BitmapContext(win::HDC compatible, win::HBITMAP bitmap)
      : dc_(compatible != nullptr ? compatible : win::CreateCompatibleDC(nullptr)),
        previous_(win::SelectObject(dc_, bitmap)) {}
  ~BitmapContext() {
    // Selecting the old object back frees the bitmap, so that the caller can delete it once this
    // object is gone.
    win::SelectObject(dc_, previous_);
    win::DeleteDC(dc_);
  }
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;
  win::HDC get() const { return dc_; }

 private:
  win::HDC dc_;
  win::HGDIOBJ previous_;
};

// Draws a 1-bit image on a colour context: ink (0 bits) in the foreground, the rest in the
// background colour.
void CopyMonochrome(win::HDC target, int x, int y, int width, int height, win::HDC source, const RGBColour& foreground,
                    const RGBColour& background, uint32_t rop) {
  // GDI paints the 0 bits of a monochrome source in the target's text colour and the 1 bits in its
  // background colour, so the colours are chosen here and not in the blit itself.
  const win::COLORREF oldText = win::SetTextColor(target, GdiColour(foreground));
  const win::COLORREF oldBack = win::SetBkColor(target, GdiColour(background));
  win::BitBlt(target, x, y, width, height, source, 0, 0, rop);
  win::SetTextColor(target, oldText);
  win::SetBkColor(target, oldBack);
}

}  // namespace

DcPort::~DcPort() {
  // A port destroyed with its line still open takes the line with it.
  if (gLine.open && gLine.port == this) {
    // The holder refers to this port's context, so it is released while the DcPort part still
    // exists. It also lets the next startDeluxeLine pass its check.
    gLine.holder.reset();
    gLine.open = false;
    gLine.port = nullptr;
  }
}

oMeasurePort* DcPort::clone() const { return new DcPort(*this); }

// Only the four edges are shifted; axis and baseline are passed on unchanged and stay in port
// coordinates.
Zone DcPort::toDevice(const Zone& zone) const {
  return Zone{zone.left + originX, zone.top + originY, zone.right + originX, zone.bottom + originY, zone.axis,
              zone.baseline};
}

// ---- Text -----------------------------------------------------------------------------------

void DcPort::drawDeluxeString(const char* text, int font, int x, int y, const RGBColour& colour, int mode) {
  DrawingDc dc(*this);
  {
    // The reference context is needed only while the font object is prepared, so the inner block
    // ends it before any text is drawn.
    FontReferenceDc reference(dc->dc());
    EnsureFontObject(font, textScale, 0);
  }
  const FontSpec& spec = FontEntryOf(font).spec;
  // Without a font object the context keeps its current font, and the null in previous then skips
  // the restore at the end.
  win::HGDIOBJ previous = spec.font != nullptr ? dc->select(spec.font) : nullptr;
  const Zone device = toDevice(clip);
  const win::RECT rect = ZoneToRect(device);
  int deviceX = x + originX;
  int deviceY = y + originY;
  // Fonts that are not TrueType get a correction: italics move left by a quarter of their
  // overhang, 2 pixels for an overhang of 8, and the text moves down by the external leading.
  if (!(spec.pitchAndFamily & win::TMPF_TRUETYPE)) {
    if (spec.style & kFontItalic) deviceX -= spec.overhang / 4;
    deviceY += spec.externalLeading;
  }
  dc->textOut(text, deviceX, deviceY, colour, &rect, mode);
  if (previous != nullptr) dc->select(previous);
}

void DcPort::drawRotatedString(const char* text, int font, int x, int y, const RGBColour& colour, int mode,
                               int angle) {
  if (angle == 0) return drawDeluxeString(text, font, x, y, colour, mode);
  DrawingDc dc(*this);
  {
    FontReferenceDc reference(dc->dc());
    // Angles come in hundredths of a degree and the font object is asked for in tenths, so 9000
    // becomes 900.
    EnsureFontObject(font, textScale, angle / 10);
  }
  const FontSpec& spec = FontEntryOf(font).spec;
  win::HGDIOBJ previous = spec.font != nullptr ? dc->select(spec.font) : nullptr;
  // Rotated text is drawn on ports whose origin is zero in the other component.
  const int deviceX = x + (angle == -9000 ? originX : 0);
  const int deviceY = y + (angle != -9000 ? originY : 0);
  dc->textOut(text, deviceX, deviceY, colour, nullptr, kCopyMode);
  if (previous != nullptr) dc->select(previous);
}

void DcPort::drawAsianString(const char* text, int font, int x, int y, const RGBColour& colour, int mode,
                             int angle) {
  drawRotatedString(text, font, x, y, colour, mode, angle);
}

// ---- Lines ----------------------------------------------------------------------------------

void DcPort::startDeluxeLine(int lineWidth, const RGBColour& colour, int pattern, int mode) {
  // There is one gLine for the whole process, so a line may not be started while one is open, even
  // on a different port.
  if (gLine.open) AssertionFailure("missing endLine");
  gLine.open = true;
  gLine.port = this;
  // The context must outlast this call, so it is kept in gLine and the clip is set by hand below
  // instead of through a DrawingDc.
  gLine.holder = std::make_unique<PortDcRef>(*this);
  GdiDc& dc = gLine.holder->dc();
  const Zone device = toDevice(clip);
  win::HRGN region = win::CreateRectRgn(device.left, device.top, device.right, device.bottom);
  dc.selectClipRgn(region);
  win::DeleteObject(region);
  dc.setPenWidth(lineWidth);
  dc.setColour(colour);
  dc.setMixMode(mode);
  dc.setPattern(pattern);
}

void DcPort::moveTo(int x, int y) {
  gLine.x = x;
  gLine.y = y;
}

void DcPort::move(int dx, int dy) {
  gLine.x += dx;
  gLine.y += dy;
}

void DcPort::lineTo(int x, int y) {
  // With no line open nothing is drawn, but the pen still moves. The origin is added only for the
  // device call; gLine keeps port coordinates.
  if (gLine.open)
    gLine.holder->dc().lineSegment(gLine.x + originX, gLine.y + originY, x + originX, y + originY);
  gLine.x = x;
  gLine.y = y;
}

void DcPort::line(int dx, int dy) { lineTo(gLine.x + dx, gLine.y + dy); }

void DcPort::dotAt(int x, int y) {
  // Unlike lineTo, a dot requires an open line.
  if (!gLine.open) AssertionFailure("dotAt");
  gLine.x = x;
  gLine.y = y;
  gLine.holder->dc().dot(x + originX, y + originY);
}

void DcPort::smoothPolyline(int count, const ZonePoint* points) {
  if (!gLine.open) AssertionFailure("smoothPolyline");
  if (count <= 0 || points == nullptr) return;
  GdiDc& dc = gLine.holder->dc();
  // The geometric pen below is solid, so a line with one of these patterns goes through lineTo
  // instead. That path leaves the pen at the last point as well.
  if (dc.pattern() >= kDottedPattern && dc.pattern() <= kSparsePattern) {
    // A patterned line keeps its pattern, segment by segment.
    moveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) lineTo(points[i].x, points[i].y);
    return;
  }
  // The band is centred where the square of the crisp pen, hanging below and right of the path,
  // would be.
  const int hang = (dc.penWidth() - 1) / 2;
  // The points are shifted by the origin and by hang, which is half the pen width less one: 2 for
  // a width of 5, 1 for a width of 4, and 0 for widths 1 and 2.
  std::vector<win::POINT> device;
  device.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    device.push_back({points[i].x + originX + hang, points[i].y + originY + hang});
  const win::LOGBRUSH brush{win::BS_SOLID, dc.nearestColor(GdiColour(dc.colour())), 0};
  win::HPEN pen = win::ExtCreatePen(
      win::PS_GEOMETRIC | win::PS_SOLID | win::PS_ENDCAP_ROUND | win::PS_JOIN_ROUND, dc.penWidth(),
      &brush, 0, nullptr);
  const win::HGDIOBJ previous = dc.select(pen);
  win::Polyline(dc.dc(), device.data(), count);
  // The pen has to be out of the context before it is deleted.
  dc.select(previous);
  win::DeleteObject(pen);
  // Polyline does not touch gLine, so the position is set here for a line or move that follows.
  gLine.x = points[count - 1].x;
  gLine.y = points[count - 1].y;
}

void DcPort::endLine() {
  // Ending a line that was never started is harmless, so callers need not ask LineIsOpen first.
  if (!gLine.open) return;
  GdiDc& dc = gLine.holder->dc();
  // Mix mode and pattern are put back before the holder goes, since dc refers to the wrapper it
  // holds. Line width and colour are left as the line set them.
  dc.setMixMode(kCopyMode);
  dc.setPattern(kSolidPattern);
  gLine.holder.reset();
  gLine.open = false;
  gLine.port = nullptr;
}

bool LineIsOpen() { return gLine.open; }
ZonePoint PenPosition() { return ZonePoint{gLine.x, gLine.y}; }

// ---- Shapes ---------------------------------------------------------------------------------

void DcPort::paintZone(const Zone& zone, const RGBColour& colour) {
  DrawingDc dc(*this);
  dc->fillZone(toDevice(zone), colour);
}

void DcPort::eraseZone(const Zone& zone) { paintZone(zone, background); }

void DcPort::eraseArea(const Region& region) {
  DrawingDc dc(*this);
  // The region is shifted only while it is painted; moved puts it back when the method returns.
  RegionAtOrigin moved(region, *this);
  dc->paintRegion(moved.get(), background);
}

void DcPort::paintPolygon(int count, const ZonePoint* points, const RGBColour* fill, int mode, int outline) {
  if (count <= 0 || points == nullptr) return;
  DrawingDc dc(*this);
  std::vector<win::POINT> device;
  device.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) device.push_back({points[i].x + originX, points[i].y + originY});
  dc->setMixMode(mode);
  dc->polygon(device, fill, outline, foreground);
  // Copy mode is set again so that a special mode does not carry over into later drawing.
  dc->setMixMode(kCopyMode);
}

void DcPort::frameZone(const Zone& zone, int frameWidth, const RGBColour& colour, int pattern, int mode) {
  DrawingDc dc(*this);
  // The wrapper's colour is remembered and put back, whereas the mix mode is simply set to copy
  // afterwards.
  const RGBColour previous = dc->colour();
  dc->setColour(colour);
  dc->setMixMode(mode);
  dc->frameRect(toDevice(zone), frameWidth, pattern);
  dc->setMixMode(kCopyMode);
  dc->setColour(previous);
}

void DcPort::paintCircle(const Zone& zone) {
  DrawingDc dc(*this);
  dc->ellipse(toDevice(zone), foreground);
}

void DcPort::paintHorn(const Zone& zone, int hornWidth, int direction, int flag) {
  DrawingDc dc(*this);
  const auto points = HornPoints(toDevice(zone), hornWidth, direction, flag);
  dc->setSecondColour(background);
  dc->fillPath(std::vector<win::POINT>(points.begin(), points.end()), foreground, false);
}

void DcPort::integralSign(const Zone& zone, int step, int count, int flags, int stroke, int variant) {
  DrawingDc dc(*this);
  dc->setPenWidth(stroke);
  dc->setColour(foreground);
  dc->setSecondColour(background);
  const Zone first = toDevice(zone);
  // The first glyph's zone is kept apart, because the contour mark below is placed from it after
  // glyph has moved on.
  Zone glyph = first;
  for (int i = 0; i < count; ++i) {
    const auto points = IntegralGlyphPoints(glyph, stroke, (flags & 0x10) != 0, variant != 0);
    dc->fillPath(std::vector<win::POINT>(points.begin(), points.end()), foreground, true);
    const int dx = variant == 0 ? step : 0;
    // Variant 0 sets the signs side by side, a negative variant stacks them downwards and a
    // positive one upwards. With step 10 and variant 1, the second sign lies 10 pixels higher.
    const int dy = variant < 0 ? step : variant > 0 ? -step : 0;
    glyph = Zone{glyph.left + dx, glyph.top + dy, glyph.right + dx, glyph.bottom + dy, 0, 0};
  }
  if ((flags & 3) != 0 && variant == 0 && count > 0) {
    const int x0 = first.left;
    int x1 = x0 + count * (first.right - first.left);
    // The mark's width is made even: three signs 7 wide give 21, which becomes 22.
    if ((x1 - x0) % 2 != 0) ++x1;
    const int yc = (first.top + first.bottom) / 2;
    // A quarter of the stroke, rounded up: a stroke of 5 gives 2, and a stroke of 1 still gives 1.
    const int f = (stroke + 3) / 4;
    const auto mark = ContourMarkPoints(x0, yc - step / 2, x1, yc + step / 2, f, (flags & 2) != 0, (flags & 1) != 0);
    dc->fillPath(mark, foreground, false);
  }
  dc->setPenWidth(1);
}

// ---- Pixels and images ----------------------------------------------------------------------

void DcPort::savePix(int x, int y, BitmapPort& offscreen) {
  DrawingDc mine(*this);
  PortDcRef theirs(offscreen);
  // The offscreen port's clip is dropped so that its whole bitmap is filled. Its size alone
  // decides how much is saved.
  theirs.dc().selectClipRgn(nullptr);
  theirs.dc().copyFrom(0, 0, offscreen.width, offscreen.height, mine->dc(), x + originX, y + originY, win::SRCCOPY);
}

void DcPort::restorePix(int x, int y, BitmapPort& offscreen) {
  DrawingDc mine(*this);
  // The bitmap is read through a temporary context, and the target keeps this port's clip, so
  // parts outside the clip are not restored.
  BitmapContext source(mine->createCompatibleDC(), offscreen.bitmap());
  mine->copyFrom(x + originX, y + originY, offscreen.width, offscreen.height, source.get(), 0, 0, win::SRCCOPY);
}

void DcPort::restoreStretch(const Zone& zone, BitmapPort& offscreen) {
  DrawingDc mine(*this);
  BitmapContext source(win::CreateCompatibleDC(nullptr), offscreen.bitmap());
  const Zone device = toDevice(zone);
  // Unlike restorePix, this scales the whole bitmap to the zone's size.
  mine->stretchFrom(device.left, device.top, device.right - device.left, device.bottom - device.top, source.get(), 0,
                    0, offscreen.width, offscreen.height, win::SRCCOPY);
}

void DcPort::restoreColorize(int x, int y, BitmapPort& offscreen, const RGBColour& foreground_,
                             const RGBColour& background_) {
  DrawingDc mine(*this);
  win::HBITMAP mask = win::CreateBitmap(offscreen.width, offscreen.height, 1, 1, nullptr);
  if (mask == nullptr) return;
  {
    BitmapContext source(win::CreateCompatibleDC(nullptr), offscreen.bitmap());
    BitmapContext monochrome(win::CreateCompatibleDC(nullptr), mask);
    // White pixels become 1 in the monochrome copy and the others 0. CopyMonochrome then draws the
    // former in the background colour and the latter in the foreground colour, whatever colours
    // the image had.
    win::SetBkColor(source.get(), win::RGB(255, 255, 255));
    win::BitBlt(monochrome.get(), 0, 0, offscreen.width, offscreen.height, source.get(), 0, 0, win::SRCCOPY);
    CopyMonochrome(mine->dc(), x + originX, y + originY, offscreen.width, offscreen.height, monochrome.get(),
                   foreground_, background_, win::SRCCOPY);
  }
  win::DeleteObject(mask);
}

void DcPort::drawImage(int id, const Zone& zone, const RGBColour& foreground_, const RGBColour& background_,
                       int mode) {
  DrawingDc mine(*this);
  const uint32_t rop = mode == 1 ? win::SRCINVERT : win::SRCCOPY;
  const Zone device = toDevice(zone);
  if (id < kFirstBitmapResource) {
    win::HICON icon = win::LoadIcon(static_cast<unsigned>(id));
    // An icon is placed by the zone's top left alone; the zone's size, the two colours and the
    // mode do not affect it.
    if (icon != nullptr) mine->drawIcon(device.left, device.top, icon);
    win::DeleteObject(icon);
    return;
  }
  win::HBITMAP resource = win::LoadBitmap(static_cast<unsigned>(id));
  if (resource == nullptr) return;
  win::BITMAP info;
  win::GetObject(resource, sizeof info, &info);
  const int imageWidth = device.right - device.left;
  const int imageHeight = device.bottom - device.top;
  // The image is first scaled into a bitmap of the resource's own depth, so that a 1-bit image is
  // still 1-bit when CopyMonochrome gives it its colours.
  win::HBITMAP sized = win::CreateBitmap(imageWidth, imageHeight, info.bmPlanes, info.bmBitsPixel, nullptr);
  if (sized != nullptr) {
    BitmapContext from(win::CreateCompatibleDC(nullptr), resource);
    BitmapContext to(win::CreateCompatibleDC(nullptr), sized);
    win::StretchBlt(to.get(), 0, 0, imageWidth, imageHeight, from.get(), 0, 0, info.bmWidth, info.bmHeight,
                    win::SRCCOPY);
    if (info.bmBitsPixel == 1)
      CopyMonochrome(mine->dc(), device.left, device.top, imageWidth, imageHeight, to.get(), foreground_,
                     background_, rop);
    else
      mine->copyFrom(device.left, device.top, imageWidth, imageHeight, to.get(), 0, 0, rop);
  }
  // The inner block has ended by now, so both bitmaps are out of their contexts and can be
  // deleted.
  win::DeleteObject(sized);
  win::DeleteObject(resource);
}

void DcPort::strImage(int id, const Zone& zone) { drawImage(id, zone, foreground, background, 0); }

// ---- State ----------------------------------------------------------------------------------

void DcPort::clipToZone(const Zone* zone) {
  if (zone == nullptr) {
    clip.left = bounds.left;
    clip.top = bounds.top;
    clip.right = bounds.right;
    clip.bottom = bounds.bottom;
  } else {
    // The clip is the part of the zone inside the bounds. With bounds from 0 to 100, a zone from
    // 10 to 200 gives 10 to 100, and the step below makes the right edge 101.
    clip.left = std::max(bounds.left, zone->left);
    clip.top = std::max(bounds.top, zone->top);
    clip.right = std::min(bounds.right, zone->right);
    clip.bottom = std::min(bounds.bottom, zone->bottom);
  }
  // The clip reaches one pixel past the right and bottom edges, also when no zone is given.
  ++clip.right;
  ++clip.bottom;
  DrawingDc dc(*this);  // selects the new clip into the wrapper in use
}

void DcPort::setColors(const RGBColour* foreground_, const RGBColour* background_) {
  // A null pointer selects the default, black on white, rather than keeping the present colour.
  foreground = foreground_ != nullptr ? *foreground_ : kBlackColour;
  background = background_ != nullptr ? *background_ : kWhiteColour;
}

void DcPort::xorFrameZone(const Zone& zone, const RGBColour& colour) {
  // Drawing the same frame a second time in this mode removes it again.
  frameZone(zone, 1, colour, kSolidPattern, kXorMode);
}

void DcPort::hiliteZone(const Zone& zone) {
  DrawingDc dc(*this);
  const Zone device = toDevice(zone);
  const win::HDC context = dc->dc();
  const win::HGDIOBJ brush = win::SelectObject(context, HighlightBrush(background));
  const win::HGDIOBJ pen = win::SelectObject(context, win::GetStockObject(win::NULL_PEN));
  // The brush is combined with the pixels by exclusive or, so calling this again for the same zone
  // with the same brush restores what was there.
  const int mode = win::SetROP2(context, win::R2_XORPEN);
  // With a null pen, Rectangle fills one pixel less in width and height, which the added 1 makes
  // up for.
  win::Rectangle(context, device.left, device.top, device.right + 1, device.bottom + 1);
  win::SetROP2(context, mode);
  win::SelectObject(context, pen);
  win::SelectObject(context, brush);
}

void DcPort::invertZone(const Zone& zone) {
  DrawingDc dc(*this);
  dc->invertRect(toDevice(zone));
}

void DcPort::invertRgn(const Region* region) {
  if (region == nullptr) return;
  DrawingDc dc(*this);
  RegionAtOrigin moved(*region, *this);
  dc->invertRegion(moved.get());
}

void DcPort::xorFrameRgn(const Region* region, int frameWidth) {
  if (region == nullptr) return;
  DrawingDc dc(*this);
  RegionAtOrigin moved(*region, *this);
  // The pen width belongs to the wrapper and would otherwise stay changed for later drawing.
  const int previous = dc->penWidth();
  dc->setPenWidth(frameWidth);
  dc->frameRegion(moved.get());
  dc->setPenWidth(previous);
}

win::HBRUSH HighlightBrush(const RGBColour& background) {
  if (gHighlightBrush == nullptr) {
    // The colour is the exclusive or of highlight and background, so that drawing it over the
    // background by exclusive or gives the highlight. On a white background, a highlight red of 0
    // gives a brush red of 255, and 255 ^ 255 is 0 again.
    const win::COLORREF highlight = InterfaceColour(win::COLOR_HIGHLIGHT);
    gHighlightBrush = win::CreateSolidBrush(
        win::RGB(win::GetRValue(highlight) ^ background.red, win::GetGValue(highlight) ^ background.green,
                 win::GetBValue(highlight) ^ background.blue));
  }
  return gHighlightBrush;
}

void DeleteHighlightBrush() {
  win::DeleteObject(gHighlightBrush);
  // Clearing the handle makes the next HighlightBrush call build a new brush instead of returning
  // the deleted one.
  gHighlightBrush = nullptr;
}

win::RECT ZoneToRect(const Zone& zone) { return win::RECT{zone.left, zone.top, zone.right, zone.bottom}; }

Zone RectToZone(const win::RECT& rect) {
  // A rectangle has no axis or baseline, so both are set to its bottom edge. ZoneToRect drops
  // them, so going there and back does not preserve them.
  return Zone{rect.left, rect.top, rect.right, rect.bottom, rect.bottom, rect.bottom};
}

}  // namespace zv
