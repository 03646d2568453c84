// The port interface: every picture is drawn through oGr and every text measured through its base
// oMeasurePort, whatever lies behind (a window, an offscreen image, a printer, a metafile,
// PostScript). Positions are 32-bit device pixels of the target, x to the right and y down; a
// port adds its origin to the coordinates it is given. Colours are RGBColour values.
//
// Line drawing is a protocol with one open line in the whole process: startLine or
// startDeluxeLine, then moveTo / lineTo / line / dotAt, then endLine, never a second line (on any
// port) before the first is closed.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "platform/gdi/gdi.h"
#include "ports/colours.h"
#include "ports/port_link.h"

namespace zv {

class BitmapPort;
class Region;

class oMeasurePort : public PortLink {
 public:
  oMeasurePort() = default;
  ~oMeasurePort() override;
  oMeasurePort& operator=(const oMeasurePort&) = delete;

  // A copy with an InternalPort of its own.
  virtual oMeasurePort* clone() const;
  // Advance width of the text in device pixels.
  virtual int stringWidth(const char* text, int font);
  // Ink box of the text relative to its start.
  virtual void measureString(const char* text, int font, Zone& box);
  // Left bearing, right edge and slant correction of the text.
  virtual void stringExtents(const char* text, int font, int& left, int& right, int& slant);
  virtual void unsetPort() {}
  virtual void setPort() {}

  int32_t textScale = 16;
  int32_t wholeScale = 1;
  bool creatorFlag = false;

 protected:
  oMeasurePort(const oMeasurePort& other);
};

class oGr : public oMeasurePort {
 public:
  oGr() = default;

  oMeasurePort* clone() const override;
  void unsetPort() override;
  void setPort() override;

  virtual void drawString(const char* text, int font, int x, int y);
  virtual void drawDeluxeString(const char* text, int font, int x, int y, const RGBColour& colour, int mode);
  virtual void drawRotatedString(const char* text, int font, int x, int y, const RGBColour& colour, int mode,
                                 int angle);
  virtual void drawAsianString(const char* text, int font, int x, int y, const RGBColour& colour, int mode,
                               int angle);
  virtual void startDeluxeLine(int width, const RGBColour& colour, int pattern, int mode);
  virtual void startLine(int width);
  virtual void moveTo(int x, int y);
  virtual void move(int dx, int dy);
  virtual void lineTo(int x, int y);
  virtual void line(int dx, int dy);
  virtual void dotAt(int x, int y);
  // An open polyline drawn inside the open line as one stroke of the line's width and colour,
  // with round joins and ends, anti-aliased where the target shows shades; the pen ends at the
  // last point.
  virtual void smoothPolyline(int count, const ZonePoint* points);
  virtual void endLine();
  virtual void paintZone(const Zone& zone, const RGBColour& colour);
  virtual void eraseZone(const Zone& zone);
  virtual void eraseArea(const Region& region);
  // A filled polygon, or an open polyline when fill is null.
  virtual void paintPolygon(int count, const ZonePoint* points, const RGBColour* fill, int mode, int outline);
  virtual void frameZone(const Zone& zone, int width, const RGBColour& colour, int pattern, int mode);
  // Inverts exactly the zone's pixels (a second call restores them).
  virtual void invertZone(const Zone& zone);
  virtual void paintCircle(const Zone& zone);
  virtual void integralSign(const Zone& zone, int step, int count, int flags, int stroke, int variant);
  virtual void paintHorn(const Zone& zone, int width, int direction, int flag);
  virtual bool canSavePix(int x, int y, int width, int height);
  virtual void savePix(int x, int y, BitmapPort& offscreen);
  virtual void restorePix(int x, int y, BitmapPort& offscreen);
  virtual void restoreStretch(const Zone& zone, BitmapPort& offscreen);
  virtual void restoreColorize(int x, int y, BitmapPort& offscreen, const RGBColour& foreground,
                               const RGBColour& background);
  virtual void drawImage(int id, const Zone& zone, const RGBColour& foreground, const RGBColour& background,
                         int mode);
  virtual void strImage(int id, const Zone& zone);
  // Clips to the zone within the bounds; null clips to the bounds.
  virtual void clipToZone(const Zone* zone);
  // Null restores a colour's default (black foreground, white background).
  virtual void setColors(const RGBColour* foreground, const RGBColour* background);
  virtual void drawRuler();

  // Bounds and clip become the zone; colours and scales are reset.
  void setBounds(const Zone& zone);

  int32_t originX = 0;
  int32_t originY = 0;
  int32_t width = 0;
  int32_t height = 0;
  Zone bounds;
  Zone clip;
  RGBColour foreground = kBlackColour;
  RGBColour background = kWhiteColour;

 protected:
  oGr(const oGr& other) = default;
};

// Gives port a new InternalPort of kind 0 without a window (replacing any it had).
void AttachInternalPort(oMeasurePort& port);
oMeasurePort* NewMeasurePort(int32_t scale, bool flag);
// The process-wide default measuring port (made at display set-up).
oMeasurePort* DefaultMeasurePort();
void NewDefaultMeasurePort();
void DeleteDefaultMeasurePort();
// Word-wrapped text in the zone, at most 100 lines. The text is changed while it is drawn and
// restored.
void DrawTextInZone(oGr& port, char* text, int font, const Zone& zone);

}  // namespace zv
