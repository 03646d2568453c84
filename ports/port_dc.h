// Device-context wrappers. A port keeps no device context: each operation takes a PortDcRef,
// which finds the wrapper in use for the port's kind or makes one, and gives it back when the
// operation ends. Nested operations on one port share one context; the open line holds its
// wrapper for the whole line. GdiDc carries the drawing primitives the device port uses.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/zone.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "ports/colours.h"
#include "ports/port_link.h"

namespace zv {

class PortDc {
 public:
  virtual ~PortDc() = default;
  virtual bool belongsTo(const PortLink& port) const = 0;
  virtual void textOut(const char* text, int x, int y, const RGBColour& colour, const win::RECT* rect,
                       int mode) = 0;
  // height << 16 | width
  virtual uint32_t textExtent(const char* text) = 0;
  virtual void copyFrom(int x, int y, int width, int height, win::HDC source, int sourceX, int sourceY,
                        uint32_t rop) = 0;
  virtual void copyTo(win::HDC target, int x, int y, int width, int height, int sourceX, int sourceY,
                      uint32_t rop) = 0;
  virtual void stretchFrom(int x, int y, int width, int height, win::HDC source, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight, uint32_t rop) = 0;
  virtual void stretchTo(win::HDC target, int x, int y, int width, int height, int sourceX, int sourceY,
                         int sourceWidth, int sourceHeight, uint32_t rop) = 0;
  virtual void clipTo(win::HRGN region) = 0;
  virtual void selectClipRgn(win::HRGN region) = 0;
  virtual void invertRect(const Zone& zone) = 0;
  virtual win::COLORREF nearestColor(win::COLORREF colour) = 0;
  virtual win::COLORREF getPixel(int x, int y) = 0;
  virtual void drawIcon(int x, int y, win::HICON icon) = 0;
  virtual win::HDC createCompatibleDC() = 0;
  virtual void fillBezier(const win::POINT* points, int count) = 0;
  virtual void strokeBezier(const win::POINT* points, int count) = 0;
};

class GdiDc : public PortDc {
 public:
  GdiDc(const PortLink* owner, int kind, win::HDC dc);
  ~GdiDc() override;
  GdiDc(const GdiDc&) = delete;
  GdiDc& operator=(const GdiDc&) = delete;

  bool belongsTo(const PortLink& port) const override { return owner_ == &port; }
  void textOut(const char* text, int x, int y, const RGBColour& colour, const win::RECT* rect, int mode) override;
  uint32_t textExtent(const char* text) override;
  void copyFrom(int x, int y, int width, int height, win::HDC source, int sourceX, int sourceY,
                uint32_t rop) override;
  void copyTo(win::HDC target, int x, int y, int width, int height, int sourceX, int sourceY,
              uint32_t rop) override;
  void stretchFrom(int x, int y, int width, int height, win::HDC source, int sourceX, int sourceY,
                   int sourceWidth, int sourceHeight, uint32_t rop) override;
  void stretchTo(win::HDC target, int x, int y, int width, int height, int sourceX, int sourceY,
                 int sourceWidth, int sourceHeight, uint32_t rop) override;
  void clipTo(win::HRGN region) override { selectClipRgn(region); }
  void selectClipRgn(win::HRGN region) override {
    clipZone_.reset();
    win::SelectClipRgn(dc_, region);
  }
  // Selects the rectangle (device coordinates, right and bottom left out) as the clip, unless it
  // is the clip this wrapper selected last: many small shapes in one clip set it once.
  void selectClipZone(const Zone& zone);
  void invertRect(const Zone& zone) override;
  win::COLORREF nearestColor(win::COLORREF colour) override;
  win::COLORREF getPixel(int x, int y) override { return win::GetPixel(dc_, x, y); }
  void drawIcon(int x, int y, win::HICON icon) override { win::DrawIcon(dc_, x, y, icon); }
  win::HDC createCompatibleDC() override { return win::CreateCompatibleDC(dc_); }
  // Metafile playback: at 1:1 from the origin, or with its extent fitted to the rectangle.
  void playMetaFile(win::HMETAFILE metafile) { win::PlayMetaFile(dc_, metafile); }
  void playEnhMetaFile(win::HMETAFILE metafile, const win::RECT& rect) { win::PlayMetaFileInRect(dc_, metafile, &rect); }
  void fillBezier(const win::POINT* points, int count) override;
  void strokeBezier(const win::POINT* points, int count) override;

  win::HDC dc() const { return dc_; }
  int kind() const { return kind_; }
  win::HGDIOBJ select(win::HGDIOBJ object) { return win::SelectObject(dc_, object); }
  // mode 2: exclusive-or pen, anything else: copy pen.
  void setMixMode(int mode) { win::SetROP2(dc_, mode == kXorMode ? win::R2_XORPEN : win::R2_COPYPEN); }
  void setNotMixMode() { win::SetROP2(dc_, win::R2_NOT); }
  void setColour(const RGBColour& colour) { colour_ = colour; }
  void setSecondColour(const RGBColour& colour) { secondColour_ = colour; }
  void setPattern(int pattern) { pattern_ = pattern; }
  void setPenWidth(int width) { penWidth_ = width; }
  const RGBColour& colour() const { return colour_; }
  int pattern() const { return pattern_; }
  int penWidth() const { return penWidth_; }

  // The drawing primitives of the device port, in device coordinates.
  void lineSegment(int x0, int y0, int x1, int y1);
  void dot(int x, int y);
  void fillZone(const Zone& zone, const RGBColour& colour);
  void frameRect(const Zone& zone, int width, int pattern);
  void ellipse(const Zone& zone, const RGBColour& colour);
  void polygon(const std::vector<win::POINT>& points, const RGBColour* fill, int outline,
               const RGBColour& outlineColour);
  void paintRegion(win::HRGN region, const RGBColour& colour);
  void invertRegion(win::HRGN region);
  void frameRegion(win::HRGN region);
  void fillPath(const std::vector<win::POINT>& bezier, const RGBColour& colour, bool outline);

  // Holders using this wrapper (the table keeps a wrapper an enclosing holder still uses).
  int holders = 0;

 protected:
  // A solid one-pixel pen and a solid brush of the colour, kept for the shapes that follow while
  // they ask for the same colour; owned by the wrapper (select them unowned).
  win::HGDIOBJ solidPen(const RGBColour& colour);
  win::HGDIOBJ solidBrush(const RGBColour& colour);

  const PortLink* owner_;
  int kind_;
  win::HDC dc_;
  RGBColour colour_ = kBlackColour;
  RGBColour secondColour_ = kWhiteColour;
  int pattern_ = kSolidPattern;
  int penWidth_ = 1;

 private:
  struct KeptObject {
    win::HGDIOBJ object = nullptr;
    win::COLORREF colour = 0;
  };
  static win::HGDIOBJ Kept(KeptObject& kept, win::COLORREF colour, win::HGDIOBJ (*make)(win::COLORREF));
  KeptObject pen_, brush_;
  std::optional<Zone> clipZone_;
};

// The holder of one operation (or of an open line, on the heap).
class PortDcRef {
 public:
  explicit PortDcRef(const PortLink& port);
  ~PortDcRef();
  PortDcRef(const PortDcRef&) = delete;
  PortDcRef& operator=(const PortDcRef&) = delete;
  GdiDc& dc() const { return *wrapper_; }
  bool shared() const { return shared_; }

 private:
  bool shared_;
  GdiDc* wrapper_;
  int kind_;
};

// The wrapper the table holds for a kind, or null.
GdiDc* WrapperInUse(int kind);
// Drops the table's wrapper of the port's kind when it belongs to the port (every port
// destructor calls it).
void UnsetPortDc(const PortLink& port);
// Deletes every wrapper and the line-pattern bitmaps (display shutdown).
void ReleasePortDcs();
// While set, the window and screen kinds draw on `context` instead of obtaining their own.
void UsePaintContext(win::HDC context, int kind);
void DropPaintContext(int kind);
// A window's paint: its paint context (clipped to the update region, which it validates) is the
// context of the window kind until EndPortPaint.
void BeginPortPaint(win::HWND window);
void EndPortPaint(win::HWND window);

// Where the printer kind gets the default printer's context; the printing code installs it.
using PrinterDcSource = win::HDC (*)();
void SetPrinterDcSource(PrinterDcSource source);

// A cubic Bezier path (a start point, then three points per segment) as a polyline whose points
// lie within one unit of the curve.
std::vector<win::POINT> FlattenBezier(const win::POINT* points, int count);

// The document and page calls on the printer wrapper; each gives 0 when there is none. The page
// calls raise the failure their result means.
namespace PrintEnv {
int startDoc(const win::DOCINFO& info);
int endDoc();
int startPage();
int endPage();
int abortDoc();
int setAbortProc(win::ABORTPROC procedure);
int escape(int number, int size, const void* in, void* out);
int getDeviceCaps(int index);
int lpToDp(win::POINT* points, int count);
// Raises the failure of a page-call result that is not above 0 (nothing for -2, an abort).
int checkError(int result);
}  // namespace PrintEnv

}  // namespace zv
