// oRotatePort: a port that wraps another and turns every coordinate it is given by a multiple of
// 90 degrees before forwarding the call, so a routine written for upright output draws turned by
// a quarter, a half or three quarters. Angles are in hundredths of a degree: 9000, 18000, -18000
// and -9000 turn; any other angle passes coordinates through unchanged. Pixel operations are not
// supported.
#pragma once

#include "ports/port.h"

namespace zv {

// 9000: (y, -x); 18000 and -18000: (-x, -y); -9000: (-y, x); other angles leave the point.
ZonePoint RotatePoint(int angle, int x, int y);
// Both corners turned, then put in order; axis and baseline stay.
Zone RotateZone(int angle, const Zone& zone);
// a + b brought into (-18000, 18000].
int WrapAngle(int a, int b);

class oRotatePort : public oGr {
 public:
  oRotatePort(oGr& target, int angle);

  oMeasurePort* clone() const override;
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
  void paintPolygon(int count, const ZonePoint* points, const RGBColour* fill, int mode, int outline) override;
  void frameZone(const Zone& zone, int width, const RGBColour& colour, int pattern, int mode) override;
  void paintCircle(const Zone& zone) override;
  void integralSign(const Zone& zone, int step, int count, int flags, int stroke, int variant) override;
  void paintHorn(const Zone& zone, int width, int direction, int flag) override;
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

  int angle() const { return angle_; }

 private:
  oRotatePort(const oRotatePort& other) = default;
  // The pen's square box at (x, y) turned; its top-left corner.
  ZonePoint penPoint(int x, int y) const;

  oGr& target_;
  int angle_;
  int penWidth_ = 1;
};

oRotatePort* NewRotatePort(oGr& target, int angle);

}  // namespace zv
