// DcPort: the port that draws on a device context (windows, offscreen bitmaps, printers,
// metafiles). Each operation takes the wrapper of its kind, adds the origin to the coordinates it
// is given, and draws with the pixel rules of a pen that hangs below and to the right of the path:
// a line of width w covers the w x w square whose top-left corner runs along the line, end points
// included, and a filled Zone covers left..right-1 and top..bottom-1.
#pragma once

#include "ports/port.h"
#include "ports/port_dc.h"

namespace zv {

class DcPort : public oGr {
 public:
  DcPort() = default;
  ~DcPort() override;

  oMeasurePort* clone() const override;
  void unsetPort() override {}
  void setPort() override {}
  void drawDeluxeString(const char* text, int font, int x, int y, const RGBColour& colour, int mode) override;
  void drawRotatedString(const char* text, int font, int x, int y, const RGBColour& colour, int mode,
                         int angle) override;
  void drawAsianString(const char* text, int font, int x, int y, const RGBColour& colour, int mode,
                       int angle) override;
  void startDeluxeLine(int width, const RGBColour& colour, int pattern, int mode) override;
  void moveTo(int x, int y) override;
  void move(int dx, int dy) override;
  void lineTo(int x, int y) override;
  void line(int dx, int dy) override;
  void dotAt(int x, int y) override;
  void smoothPolyline(int count, const ZonePoint* points) override;
  void endLine() override;
  void paintZone(const Zone& zone, const RGBColour& colour) override;
  void eraseZone(const Zone& zone) override;
  void eraseArea(const Region& region) override;
  void paintPolygon(int count, const ZonePoint* points, const RGBColour* fill, int mode, int outline) override;
  void frameZone(const Zone& zone, int width, const RGBColour& colour, int pattern, int mode) override;
  void paintCircle(const Zone& zone) override;
  void integralSign(const Zone& zone, int step, int count, int flags, int stroke, int variant) override;
  void paintHorn(const Zone& zone, int width, int direction, int flag) override;
  bool canSavePix(int, int, int, int) override { return false; }
  void savePix(int x, int y, BitmapPort& offscreen) override;
  void restorePix(int x, int y, BitmapPort& offscreen) override;
  void restoreStretch(const Zone& zone, BitmapPort& offscreen) override;
  void restoreColorize(int x, int y, BitmapPort& offscreen, const RGBColour& foreground,
                       const RGBColour& background) override;
  void drawImage(int id, const Zone& zone, const RGBColour& foreground, const RGBColour& background,
                 int mode) override;
  void strImage(int id, const Zone& zone) override;
  void clipToZone(const Zone* zone) override;
  void setColors(const RGBColour* foreground, const RGBColour* background) override;

  // Feedback on zones, which a second call takes away: an exclusive-or outline in the colour,
  // the highlight (the highlight colour exclusive-or the background), the inversion.
  void xorFrameZone(const Zone& zone, const RGBColour& colour);
  void hiliteZone(const Zone& zone);
  void invertZone(const Zone& zone) override;
  // Feedback on regions: invert them, or frame them with the current pen width so that the
  // frame inverts what lies under it. A null region does nothing.
  void invertRgn(const Region* region);
  void xorFrameRgn(const Region* region, int width);

  Zone toDevice(const Zone& zone) const;

 protected:
  DcPort(const DcPort& other) = default;
};

// Whether a line is open, and the pen position of the open line (port coordinates).
bool LineIsOpen();
ZonePoint PenPosition();

// The brush that toggles highlights: the system highlight colour XOR the background, made on
// first use and kept until DeleteHighlightBrush.
win::HBRUSH HighlightBrush(const RGBColour& background);
void DeleteHighlightBrush();

win::RECT ZoneToRect(const Zone& zone);
// Axis and baseline both become the bottom.
Zone RectToZone(const win::RECT& rect);

}  // namespace zv
