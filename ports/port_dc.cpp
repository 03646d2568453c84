/*
 * Draws text, lines, shapes and bitmap copies through GDI contexts and decides which context each
 * operation gets. A PortDcRef looks in gTable, one slot per port kind, and either shares a fitting
 * wrapper or has MakeWrapper build one, which it deletes when it ends; the printer's wrapper
 * instead stays in its slot until it is dropped. The subclasses differ mainly in where their
 * context comes from and who releases it, while GdiDc does most of the drawing. A paint context is
 * picked up only when a wrapper is made, and PrintEnv needs a printer wrapper that already exists.
 */
#include "ports/port_dc.h"

#include <cmath>
#include <cstring>

#include "base/errors.h"
#include "ports/dc_shapes.h"
#include "ports/display.h"
#include "ports/line_patterns.h"

namespace zv {
namespace {

constexpr int kErrPrinterCancelled = 594;
constexpr int kErrPrinterGeneral = 596;
constexpr int kErrPrinterDisk = 599;
constexpr int kErrPrinterMemory = 600;

// At most one wrapper per kind. A wrapper that PortDcRef makes beside an occupied slot is not
// entered here and belongs to its holder alone.
GdiDc* gTable[kPortKinds] = {};
// Read only while a DisplayDc or ScreenDc is constructed, so a change does not reach a wrapper
// that already exists.
win::HDC gPaintContext = nullptr;
PrinterDcSource gPrinterSource = nullptr;

// Selects a GDI object for the life of the object and deletes it afterwards when owned.
class Selection {
 public:
  // The object is selected during initialisation and the handle it displaces is kept for the
  // destructor. Several Selections in one scope undo themselves in reverse order.
  Selection(win::HDC dc, win::HGDIOBJ object, bool owned)
      : dc_(dc), object_(object), owned_(owned), previous_(win::SelectObject(dc, object)) {}
  ~Selection() {
    // The old object goes back first, because a pen or brush must not be deleted while it is still
    // selected into a context.
    win::SelectObject(dc_, previous_);
    if (owned_) win::DeleteObject(object_);
  }
  // A copy would restore the old object and delete the owned one a second time.
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  win::HDC dc_;
  win::HGDIOBJ object_;
  bool owned_;
  win::HGDIOBJ previous_;
};

// Kind 0: a window's context (the paint context while one is set).
class DisplayDc : public GdiDc {
 public:
  explicit DisplayDc(const PortLink& port)
      : GdiDc(&port, kWindowKind, gPaintContext ? gPaintContext : win::GetDC(Window(port))),
        window_(Window(port)),
        ownContext_(gPaintContext == nullptr) {}
  ~DisplayDc() override {
    // ReleaseDC matches GetDC; a paint context is ended by EndPaint instead. ownContext_ records
    // which it was at construction, since gPaintContext may have changed by now.
    if (ownContext_) win::ReleaseDC(window_, dc_);
  }
  // Compares windows, not port addresses, so two ports on one window share a context. A port
  // without an InternalPort counts as having the null window.
  bool belongsTo(const PortLink& port) const override { return Window(port) == window_; }

 private:
  static win::HWND Window(const PortLink& port) {
    return port.internal != nullptr ? port.internal->window : nullptr;
  }
  win::HWND window_;
  bool ownContext_;
};

// Kind 1: a memory context holding the offscreen port's bitmap.
class MemoryDc : public GdiDc {
 public:
  explicit MemoryDc(const PortLink& port) : GdiDc(&port, kBitmapKind, win::CreateCompatibleDC(nullptr)) {
    if (port.offscreenBitmap() != nullptr) previousBitmap_ = select(port.offscreenBitmap());
  }
  ~MemoryDc() override {
    // The bitmap is taken out before the context goes, because GDI lets a bitmap be selected into
    // only one memory context at a time and the port's bitmap outlives this wrapper.
    if (previousBitmap_ != nullptr) select(previousBitmap_);
    win::DeleteDC(dc_);
  }

 private:
  win::HGDIOBJ previousBitmap_ = nullptr;
};

// Kind 2: the default printer's context, which stays open; shared by every printer port.
class PrinterDc : public GdiDc {
 public:
  explicit PrinterDc(const PortLink& port)
      : GdiDc(&port, kPrinterKind, gPrinterSource != nullptr ? gPrinterSource() : nullptr) {}
  // Any printer port may use the one printer context, whichever port caused it to be made.
  bool belongsTo(const PortLink&) const override { return true; }
};

// Kinds 3, 4 and 5: a context kept in the InternalPort, never released here.
class HandedDc : public GdiDc {
 public:
  HandedDc(const PortLink& port, int kind)
      : GdiDc(&port, kind, port.internal != nullptr ? port.internal->dc : nullptr) {}
};

// Kind 4: metafiles hold no paths and measure on the display.
class MetafileDc : public HandedDc {
 public:
  explicit MetafileDc(const PortLink& port) : HandedDc(port, kMetafileKind) {}
  uint32_t textExtent(const char* text) override {
    DisplayContext display;
    // GDI returns the current font only when another is selected, so a stock font is swapped in
    // and the real one put straight back. The text is then measured with that font on the display.
    win::HGDIOBJ font = select(win::GetStockObject(win::SYSTEM_FONT));
    select(font);
    win::HGDIOBJ previous = win::SelectObject(display.get(), font);
    win::SIZE size;
    win::GetTextExtentPoint32(display.get(), text, static_cast<int>(std::strlen(text)), &size);
    win::SelectObject(display.get(), previous);
    return (static_cast<uint32_t>(size.cy) << 16) | (static_cast<uint32_t>(size.cx) & 0xFFFF);
  }
  // Clipping through clipTo is ignored for this kind; selectClipRgn and selectClipZone still reach
  // the context.
  void clipTo(win::HRGN) override {}
  win::HDC createCompatibleDC() override { return win::CreateCompatibleDC(nullptr); }
  void fillBezier(const win::POINT* points, int count) override {
    auto flat = FlattenBezier(points, count);
    win::Polygon(dc_, flat.data(), static_cast<int>(flat.size()));
  }
  void strokeBezier(const win::POINT* points, int count) override {
    auto flat = FlattenBezier(points, count);
    win::Polyline(dc_, flat.data(), static_cast<int>(flat.size()));
  }
};

class CompatibleDc : public HandedDc {
 public:
  explicit CompatibleDc(const PortLink& port) : HandedDc(port, kCompatibleKind) {}
  void clipTo(win::HRGN) override {}
  win::HDC createCompatibleDC() override { return win::CreateCompatibleDC(nullptr); }
};

// Kind 6: the screen (the paint context while one is set). It belongs to no drawing port: its
// owner would be the default measuring port, which has no InternalPort and so never asks for a
// wrapper of this kind.
class ScreenDc : public GdiDc {
 public:
  // The null owner makes belongsTo false for every port, so a second holder gets a context of its
  // own instead of sharing this one.
  ScreenDc() : GdiDc(nullptr, kScreenKind, gPaintContext ? gPaintContext : win::GetDC(nullptr)),
               ownContext_(gPaintContext == nullptr) {}
  ~ScreenDc() override {
    if (ownContext_) win::ReleaseDC(nullptr, dc_);
  }

 private:
  bool ownContext_;
};

GdiDc* MakeWrapper(int kind, const PortLink& port) {
  switch (kind) {
    case kBitmapKind: return new MemoryDc(port);
    case kPrinterKind: return new PrinterDc(port);
    case kItemKind: return new HandedDc(port, kItemKind);
    case kMetafileKind: return new MetafileDc(port);
    case kCompatibleKind: return new CompatibleDc(port);
    case kScreenKind: return new ScreenDc();
    default: return new DisplayDc(port);
  }
}

void DeleteWrapper(int kind) {
  delete gTable[kind];  // the destructor clears the slot
}

void FlattenSegment(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                    std::vector<win::POINT>& out, int depth) {
  const double dx = x3 - x0;
  const double dy = y3 - y0;
  const double chord = dx * dx + dy * dy;
  // Cross products of the chord with the two control points. Divided by the chord's length they
  // are the distances from the chord, so c1 * c1 < chord means less than one unit away, without a
  // square root. For the chord (0,0) to (10,0) and a control point (3,4), c1 is -40, and 1600
  // against 100 forces a split.
  const double c1 = dy * (x1 - x0) - dx * (y1 - y0);
  const double c2 = dy * (x2 - x0) - dx * (y2 - y0);
  if (chord == 0 || (c1 * c1 < chord && c2 * c2 < chord) || depth >= 16) {
    // Only the end point is added; the start is already in the list, from FlattenBezier or from
    // the piece before. The depth limit bounds the recursion at 65536 pieces per segment.
    out.push_back({static_cast<int>(std::lround(x3)), static_cast<int>(std::lround(y3))});
    return;
  }
  // Halves the curve by repeated midpoints (de Casteljau). For (0,0), (0,8), (8,8), (8,0) the
  // first midpoints are (0,4), (4,8), (8,4), the next (2,6), (6,6), and the shared point on the
  // curve is (4,6). The first half is flattened before the second so that the points stay in
  // order.
  const double ax = (x0 + x1) / 2, ay = (y0 + y1) / 2;
  const double bx = (x1 + x2) / 2, by = (y1 + y2) / 2;
  const double cx = (x2 + x3) / 2, cy = (y2 + y3) / 2;
  const double abx = (ax + bx) / 2, aby = (ay + by) / 2;
  const double bcx = (bx + cx) / 2, bcy = (by + cy) / 2;
  const double mx = (abx + bcx) / 2, my = (aby + bcy) / 2;
  FlattenSegment(x0, y0, ax, ay, abx, aby, mx, my, out, depth + 1);
  FlattenSegment(mx, my, bcx, bcy, cx, cy, x3, y3, out, depth + 1);
}

// The printer wrapper, or null.
GdiDc* Printer() { return gTable[kPrinterKind]; }

}  // namespace

// ---- GdiDc ---------------------------------------------------------------------------------

GdiDc::GdiDc(const PortLink* owner, int kind, win::HDC dc) : owner_(owner), kind_(kind), dc_(dc) {}

GdiDc::~GdiDc() {
  // A wrapper made beside the table's one must leave the slot alone, hence the comparison with
  // this. The context itself is left to the subclasses.
  if (kind_ >= 0 && kind_ < kPortKinds && gTable[kind_] == this) gTable[kind_] = nullptr;
  win::DeleteObject(pen_.object);
  win::DeleteObject(brush_.object);
}

void GdiDc::selectClipZone(const Zone& zone) {
  if (clipZone_ == zone) return;
  win::HRGN clip = win::CreateRectRgn(zone.left, zone.top, zone.right, zone.bottom);
  win::SelectClipRgn(dc_, clip);
  // SelectClipRgn works on a copy, so the region can be deleted at once. clipZone_ is reset by
  // selectClipRgn, which keeps this shortcut from trusting a clip that has been replaced.
  win::DeleteObject(clip);
  clipZone_ = zone;
}

// Hands out a handle that is good until another colour is asked for, since the old object is
// deleted then. It must therefore no longer be selected when the next colour comes; the Selection
// objects in the callers see to that.
win::HGDIOBJ GdiDc::Kept(KeptObject& kept, win::COLORREF colour, win::HGDIOBJ (*make)(win::COLORREF)) {
  if (kept.object == nullptr || kept.colour != colour) {
    win::DeleteObject(kept.object);
    kept.object = make(colour);
    kept.colour = colour;
  }
  return kept.object;
}

win::HGDIOBJ GdiDc::solidPen(const RGBColour& colour) {
  return Kept(pen_, GdiColour(colour), [](win::COLORREF c) -> win::HGDIOBJ { return win::CreatePen(win::PS_SOLID, 1, c); });
}

win::HGDIOBJ GdiDc::solidBrush(const RGBColour& colour) {
  return Kept(brush_, GdiColour(colour), [](win::COLORREF c) -> win::HGDIOBJ { return win::CreateSolidBrush(c); });
}

void GdiDc::textOut(const char* text, int x, int y, const RGBColour& colour, const win::RECT* rect, int mode) {
  const int count = static_cast<int>(std::strlen(text));
  if (mode == 0 || mode == kCopyMode) {
    win::SetTextColor(dc_, GdiColour(colour));
    const int oldMode = win::SetBkMode(dc_, win::TRANSPARENT);
    const unsigned oldAlign = win::SetTextAlign(dc_, win::TA_BASELINE);
    win::ExtTextOut(dc_, x, y, rect != nullptr ? win::ETO_CLIPPED : 0, rect, text, count, nullptr);
    win::SetTextAlign(dc_, oldAlign);
    win::SetBkMode(dc_, oldMode);
    return;
  }
  // Exclusive-or text: drawn opaque in the colour on black into a bitmap, then combined.
  const uint32_t extent = textExtent(text);
  // textExtent packs the height into the upper and the width into the lower 16 bits. A given
  // rectangle replaces the measured size.
  const int width = rect != nullptr ? rect->right - rect->left : static_cast<int>(extent & 0xFFFF);
  const int height = rect != nullptr ? rect->bottom - rect->top : static_cast<int>(extent >> 16);
  if (width <= 0 || height <= 0) return;
  win::TEXTMETRIC tm;
  // The metrics must be read before the port's font is swapped out below, or the ascent would be
  // that of the system font.
  win::GetTextMetrics(dc_, &tm);
  win::HDC memory = createCompatibleDC();
  // Made compatible with dc_, not with the new memory context, which starts out with a monochrome
  // bitmap and would give a bitmap without colours.
  win::HBITMAP image = win::CreateCompatibleBitmap(dc_, width, height);
  if (memory != nullptr && image != nullptr) {
    // Swapping in a stock font yields the port's current font, which the memory context then uses;
    // dc_ gets it back at the end of the block.
    win::HGDIOBJ font = win::SelectObject(dc_, win::GetStockObject(win::SYSTEM_FONT));
    win::HGDIOBJ oldBitmap = win::SelectObject(memory, image);
    win::HGDIOBJ oldFont = win::SelectObject(memory, font);
    win::HGDIOBJ oldBrush = win::SelectObject(memory, win::GetStockObject(win::BLACK_BRUSH));
    win::HGDIOBJ oldPen = win::SelectObject(memory, win::GetStockObject(win::NULL_PEN));
    // With a null pen Rectangle fills one pixel less to the right and bottom, so one is added.
    // Black is zero, so the exclusive-or leaves the target unchanged around the letters, and
    // drawing the same text again removes it.
    win::Rectangle(memory, 0, 0, width + 1, height + 1);
    win::SetTextColor(memory, GdiColour(colour));
    win::SetBkColor(memory, 0);
    win::SetBkMode(memory, win::OPAQUE);
    win::ExtTextOut(memory, 0, 0, 0, nullptr, text, count, nullptr);
    // (x, y) is the baseline start, as for copied text: the bitmap's top lies an ascent above it.
    win::BitBlt(dc_, x, y - tm.tmAscent, width, height, memory, 0, 0, win::SRCINVERT);
    win::SelectObject(memory, oldPen);
    win::SelectObject(memory, oldBrush);
    win::SelectObject(memory, oldFont);
    // The bitmap has to leave the memory context before it is deleted below.
    win::SelectObject(memory, oldBitmap);
    win::SelectObject(dc_, font);
  }
  win::DeleteObject(image);
  win::DeleteDC(memory);
}

uint32_t GdiDc::textExtent(const char* text) {
  win::SIZE size;
  win::GetTextExtentPoint32(dc_, text, static_cast<int>(std::strlen(text)), &size);
  // A text 100 wide and 16 high gives 16 * 65536 + 100 = 1048676. Only the low 16 bits of the
  // width are kept.
  return (static_cast<uint32_t>(size.cy) << 16) | (static_cast<uint32_t>(size.cx) & 0xFFFF);
}

void GdiDc::copyFrom(int x, int y, int width, int height, win::HDC source, int sourceX, int sourceY, uint32_t rop) {
  // Source and target sizes are equal, so the pixels are copied 1:1.
  win::StretchBlt(dc_, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

void GdiDc::copyTo(win::HDC target, int x, int y, int width, int height, int sourceX, int sourceY, uint32_t rop) {
  win::StretchBlt(target, x, y, width, height, dc_, sourceX, sourceY, width, height, rop);
}

void GdiDc::stretchFrom(int x, int y, int width, int height, win::HDC source, int sourceX, int sourceY,
                        int sourceWidth, int sourceHeight, uint32_t rop) {
  win::StretchBlt(dc_, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

void GdiDc::stretchTo(win::HDC target, int x, int y, int width, int height, int sourceX, int sourceY,
                      int sourceWidth, int sourceHeight, uint32_t rop) {
  win::StretchBlt(target, x, y, width, height, dc_, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

void GdiDc::invertRect(const Zone& zone) {
  const win::RECT rect{zone.left, zone.top, zone.right, zone.bottom};
  win::InvertRect(dc_, &rect);
}

win::COLORREF GdiDc::nearestColor(win::COLORREF colour) {
  const win::COLORREF nearest = win::GetNearestColor(dc_, colour);
  // When the context cannot name a nearest colour, the requested one is used unchanged.
  return nearest == win::CLR_INVALID ? colour : nearest;
}

// Takes 3n + 1 points. The path is filled with the selected brush and outlined with the selected
// pen, and an open figure is closed; strokeBezier leaves it open.
void GdiDc::fillBezier(const win::POINT* points, int count) {
  win::BeginPath(dc_);
  win::PolyBezier(dc_, points, static_cast<uint32_t>(count));
  win::EndPath(dc_);
  win::StrokeAndFillPath(dc_);
}

void GdiDc::strokeBezier(const win::POINT* points, int count) {
  win::BeginPath(dc_);
  win::PolyBezier(dc_, points, static_cast<uint32_t>(count));
  win::EndPath(dc_);
  win::StrokePath(dc_);
}

// The line is a filled polygon around the segment, as wide as penWidth_, so width and pattern come
// from the brush and no pen is used.
void GdiDc::lineSegment(int x0, int y0, int x1, int y1) {
  const auto outline = SegmentOutline(x0, y0, x1, y1, penWidth_);
  // The range test relies on the pattern constants from kDottedPattern to kSparsePattern being
  // consecutive.
  const bool patterned = pattern_ >= kDottedPattern && pattern_ <= kSparsePattern;
  win::HBRUSH brush = nullptr;
  win::COLORREF oldText = 0;
  if (patterned) {
    brush = win::CreatePatternBrush(LinePatternFor(pattern_, LineDirection(x1 - x0, y1 - y0)));
    // A brush made from a monochrome bitmap takes its colours from the context's text and
    // background colours, so the line colour is lent to the text colour and taken back afterwards.
    oldText = win::SetTextColor(dc_, GdiColour(colour_));
  } else {
    // Rounding to a colour the device has keeps a solid brush from being dithered on a palette
    // device.
    brush = win::CreateSolidBrush(nearestColor(GdiColour(colour_)));
  }
  if (brush != nullptr) {
    Selection fill(dc_, brush, true);
    Selection pen(dc_, win::GetStockObject(win::NULL_PEN), false);
    win::Polygon(dc_, outline.data(), static_cast<int>(outline.size()));
  }
  if (patterned) win::SetTextColor(dc_, oldText);
}

void GdiDc::dot(int x, int y) {
  if (penWidth_ < 2) {
    win::SetPixel(dc_, x, y, GdiColour(colour_));
    return;
  }
  // Integer division: pen widths 4 and 5 both give r = 2 and a box 4 units wide.
  const int r = penWidth_ / 2;
  ellipse(Zone{x - r, y - r, x + r, y + r, 0, 0}, colour_);
}

void GdiDc::fillZone(const Zone& zone, const RGBColour& colour) {
  Selection fill(dc_, solidBrush(colour), false);
  Selection pen(dc_, win::GetStockObject(win::NULL_PEN), false);
  // The null pen costs one pixel at the right and bottom. For a zone from 0 to 10 the call passes
  // 11, and pixels 0 to 9 are filled.
  win::Rectangle(dc_, zone.left, zone.top, zone.right + 1, zone.bottom + 1);
}

void GdiDc::frameRect(const Zone& zone, int width, int pattern) {
  // GDI draws dotted and dashed pens of these styles only at width 1, so from width 2 on the
  // pattern is ignored and the frame is kept inside the rectangle. At width 1 patterns other than
  // dotted and dashed come out solid.
  const int style = width >= 2 ? win::PS_INSIDEFRAME
                    : pattern == kDottedPattern ? win::PS_DOT
                    : pattern == kDashedPattern ? win::PS_DASH
                                                : win::PS_SOLID;
  Selection pen(dc_, win::CreatePen(style, width, GdiColour(colour_)), true);
  Selection hollow(dc_, win::GetStockObject(win::NULL_BRUSH), false);
  win::Rectangle(dc_, zone.left, zone.top, zone.right, zone.bottom);
}

void GdiDc::ellipse(const Zone& zone, const RGBColour& colour) {
  Selection fill(dc_, solidBrush(colour), false);
  Selection pen(dc_, win::GetStockObject(win::NULL_PEN), false);
  win::Ellipse(dc_, zone.left, zone.top, zone.right, zone.bottom);
}

void GdiDc::polygon(const std::vector<win::POINT>& points, const RGBColour* fill, int outline,
                    const RGBColour& outlineColour) {
  // Without an outline the pen takes the fill colour, so the edge pixels look like the inside; an
  // unfilled polyline falls back to the wrapper's own colour.
  const RGBColour& penColour = outline != 0 ? outlineColour : (fill != nullptr ? *fill : colour_);
  Selection pen(dc_, solidPen(penColour), false);
  if (fill != nullptr) {
    Selection brush(dc_, solidBrush(*fill), false);
    win::Polygon(dc_, points.data(), static_cast<int>(points.size()));
  } else {
    win::Polyline(dc_, points.data(), static_cast<int>(points.size()));
  }
}

void GdiDc::paintRegion(win::HRGN region, const RGBColour& colour) {
  Selection fill(dc_, solidBrush(colour), false);
  win::PaintRgn(dc_, region);
}

void GdiDc::invertRegion(win::HRGN region) { win::InvertRgn(dc_, region); }

void GdiDc::frameRegion(win::HRGN region) {
  win::HBRUSH brush = win::CreateSolidBrush(GdiColour(colour_));
  setNotMixMode();
  win::FrameRgn(dc_, region, brush, penWidth_, penWidth_);
  // The mix mode ends as copy, whatever it was before the call.
  setMixMode(kCopyMode);
  win::DeleteObject(brush);
}

void GdiDc::fillPath(const std::vector<win::POINT>& bezier, const RGBColour& colour, bool outline) {
  Selection fill(dc_, solidBrush(colour), false);
  // The outline flag also says who owns the pen: the created one is deleted afterwards, the stock
  // one is not.
  Selection pen(dc_, outline ? win::CreatePen(win::PS_INSIDEFRAME, 0, GdiColour(colour)) : win::GetStockObject(win::NULL_PEN),
                outline);
  fillBezier(bezier.data(), static_cast<int>(bezier.size()));
}

// ---- The wrapper table ----------------------------------------------------------------------

PortDcRef::PortDcRef(const PortLink& port) : shared_(false), wrapper_(nullptr), kind_(port.kind()) {
  // An unknown kind is treated as a window.
  if (kind_ < 0 || kind_ >= kPortKinds) kind_ = kWindowKind;
  shared_ = kind_ == kPrinterKind;
  GdiDc* inUse = gTable[kind_];
  if (inUse != nullptr) {
    // Two refs on one window trace as follows: the outer makes the wrapper (holders 1, not
    // shared), the inner finds it (holders 2, shared), the inner's end only counts down, and the
    // outer's end deletes it. Item ports are never shared, even with themselves, while printer
    // ports always are.
    if ((inUse->belongsTo(port) && kind_ != kItemKind) || kind_ == kPrinterKind) {
      wrapper_ = inUse;
      shared_ = true;
    } else if (inUse->holders > 0) {
      // An enclosing operation still uses the table's wrapper: this one gets its own.
      wrapper_ = MakeWrapper(kind_, port);
    } else {
      DeleteWrapper(kind_);
    }
  }
  if (wrapper_ == nullptr) {
    wrapper_ = MakeWrapper(kind_, port);
    gTable[kind_] = wrapper_;
  }
  // This count keeps UnsetPortDc, ReleasePortDcs and UsePaintContext from deleting a wrapper in
  // the middle of an operation.
  ++wrapper_->holders;
}

PortDcRef::~PortDcRef() {
  --wrapper_->holders;
  // The maker deletes without looking at the count, so refs that share its wrapper must end before
  // it does.
  if (!shared_) delete wrapper_;
}

GdiDc* WrapperInUse(int kind) { return kind >= 0 && kind < kPortKinds ? gTable[kind] : nullptr; }

void UnsetPortDc(const PortLink& port) {
  // Kind and window are read from the InternalPort, so the call has to come before that is
  // dropped.
  if (port.internal == nullptr) return;
  const int kind = port.internal->kind;
  if (kind < 0 || kind >= kPortKinds) return;
  GdiDc* inUse = gTable[kind];
  // A held wrapper is left to its holder. Unsetting any idle printer port drops the common printer
  // wrapper, and the next printer operation asks the source for a context again.
  if (inUse != nullptr && inUse->holders == 0 && (kind == kPrinterKind || inUse->belongsTo(port))) DeleteWrapper(kind);
}

void ReleasePortDcs() {
  // Wrappers still held are skipped in the loop below.
  FreeLinePatterns();
  for (int kind = 0; kind < kPortKinds; ++kind)
    if (gTable[kind] != nullptr && gTable[kind]->holders == 0) DeleteWrapper(kind);
}

void UsePaintContext(win::HDC context, int kind) {
  // The idle wrapper still carries the previous context and is dropped so that the next operation
  // picks up the new one. A held wrapper keeps the context it started with.
  if (kind >= 0 && kind < kPortKinds && gTable[kind] != nullptr && gTable[kind]->holders == 0) DeleteWrapper(kind);
  gPaintContext = context;
}

void DropPaintContext(int kind) { UsePaintContext(nullptr, kind); }

namespace {
// EndPaint needs the structure BeginPaint filled. There is a single one, so paints must not be
// nested.
win::PAINTSTRUCT gPaint;
win::HWND gPaintWindow = nullptr;
}  // namespace

void BeginPortPaint(win::HWND window) {
  UsePaintContext(win::BeginPaint(window, &gPaint), kWindowKind);
  gPaintWindow = window;
}

void EndPortPaint(win::HWND window) {
  // The wrapper on the paint context goes first, because EndPaint releases that context.
  DropPaintContext(kWindowKind);
  if (window == gPaintWindow) win::EndPaint(window, &gPaint);
  gPaintWindow = nullptr;
}

// The source is asked only when a PrinterDc is made, so a new source has no effect on an existing
// printer wrapper. With no source the context is null.
void SetPrinterDcSource(PrinterDcSource source) { gPrinterSource = source; }

std::vector<win::POINT> FlattenBezier(const win::POINT* points, int count) {
  std::vector<win::POINT> flat;
  if (points == nullptr || count <= 0) return flat;
  flat.push_back(points[0]);
  // Each segment starts at the end point of the one before. Seven points give segments at i = 1
  // and i = 4; with six, the second is incomplete and is left out.
  for (int i = 1; i + 2 < count; i += 3) {
    const win::POINT& p0 = points[i - 1];
    FlattenSegment(p0.x, p0.y, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                   points[i + 2].y, flat, 0);
  }
  return flat;
}

// ---- Printing -------------------------------------------------------------------------------

namespace PrintEnv {

int checkError(int result) {
  if (result > 0 || result == -2) return result;
  // The cases have no break and rely on Fail not returning. Results 0 and -1 reach the general
  // failure.
  switch (result) {
    case -3: Fail(kErrPrinterCancelled);
    case -4: Fail(kErrPrinterDisk);
    case -5: Fail(kErrPrinterMemory);
    default: Fail(kErrPrinterGeneral);
  }
}

int startDoc(const win::DOCINFO& info) {
  // No wrapper is made here, so a printer operation must have created one already. Without it
  // checkError(0) raises the general failure, as it does in endDoc, startPage and endPage.
  return Printer() != nullptr ? checkError(win::StartDoc(Printer()->dc(), &info)) : checkError(0);
}
int endDoc() { return Printer() != nullptr ? checkError(win::EndDoc(Printer()->dc())) : checkError(0); }
int startPage() { return Printer() != nullptr ? checkError(win::StartPage(Printer()->dc())) : checkError(0); }
int endPage() { return Printer() != nullptr ? checkError(win::EndPage(Printer()->dc())) : checkError(0); }
// From here on results are handed back unchecked, and a missing printer wrapper gives 0.
int abortDoc() { return Printer() != nullptr ? win::AbortDoc(Printer()->dc()) : 0; }
int setAbortProc(win::ABORTPROC procedure) {
  return Printer() != nullptr ? win::SetAbortProc(Printer()->dc(), procedure) : 0;
}
int escape(int number, int size, const void* in, void* out) {
  return Printer() != nullptr ? win::Escape(Printer()->dc(), number, size, in, out) : 0;
}
int getDeviceCaps(int index) { return Printer() != nullptr ? win::GetDeviceCaps(Printer()->dc(), index) : 0; }
int lpToDp(win::POINT* points, int count) {
  return Printer() != nullptr ? win::LPtoDP(Printer()->dc(), points, count) : 0;
}

}  // namespace PrintEnv

}  // namespace zv
