/*
 * Passes drawing operations on to another port after turning their coordinates by a multiple of a
 * quarter turn. Callers draw in the turned system, whose bounds are the target's turned the
 * opposite way. Points and zones go through two shared helpers, while line positions also allow
 * for the pen's width, so a line has to be started before its points are given. Text and integral
 * signs carry the angle along with them, and bitmap operations are refused.
 */
#include "ports/rotate_port.h"

#include <utility>
#include <vector>

#include "base/errors.h"

namespace zv {

// With y growing downwards, 9000 is a quarter turn counterclockwise: (1, 0) goes to (0, -1).
// Angles other than quarter turns leave the point unchanged. -18000 is accepted because the port's
// constructor negates its angle.
ZonePoint RotatePoint(int angle, int x, int y) {
  switch (angle) {
    case 9000: return {y, -x};
    case 18000:
    case -18000: return {-x, -y};
    case -9000: return {-y, x};
    default: return {x, y};
  }
}

Zone RotateZone(int angle, const Zone& zone) {
  const ZonePoint a = RotatePoint(angle, zone.left, zone.top);
  const ZonePoint b = RotatePoint(angle, zone.right, zone.bottom);
  Zone turned{a.x, a.y, b.x, b.y, zone.axis, zone.baseline};
  // Turning can exchange the corners, so the edges are put back in order. By 9000, the zone 10,
  // 20, 30, 50 turns into 20, -10, 50, -30 and ends as 20, -30, 50, -10. The axis and baseline are
  // copied unturned.
  if (turned.left > turned.right) std::swap(turned.left, turned.right);
  if (turned.top > turned.bottom) std::swap(turned.top, turned.bottom);
  return turned;
}

// Keeps the sum of two angles in -17999 to 18000, given that each is within a half turn: 18000 +
// 9000 gives -9000, and -9000 - 9000 gives 18000. One correction is enough for such inputs.
int WrapAngle(int a, int b) {
  int sum = a + b;
  if (sum > 18000) sum -= 36000;
  if (sum < -17999) sum += 36000;
  return sum;
}

oRotatePort::oRotatePort(oGr& target, int angle) : target_(target), angle_(angle) {
  // The inverse turn makes a drawing inside these bounds land inside the target's. For a target of
  // 0, 0, 100, 200 and angle 9000 they are -200, 0, 0, 100. The colours and scales below are
  // copied once, so later changes made directly on the target are not seen here.
  bounds = RotateZone(-angle, target.bounds);
  clip = bounds;
  width = bounds.right - bounds.left;
  height = bounds.bottom - bounds.top;
  foreground = target.foreground;
  background = target.background;
  textScale = target.textScale;
  wholeScale = target.wholeScale;
  creatorFlag = target.creatorFlag;
}

// The clone draws on the same target, which must outlive both.
oMeasurePort* oRotatePort::clone() const { return new oRotatePort(*this); }

// The pen is a square hanging right and down from its point, so the whole square is turned and its
// new top left corner is used. With width 2 and angle 9000, (10, 20) gives (20, -12), where
// turning the point alone would give (20, -10).
ZonePoint oRotatePort::penPoint(int x, int y) const {
  const Zone box = RotateZone(angle_, Zone{x, y, x + penWidth_, y + penWidth_, 0, 0});
  return {box.left, box.top};
}

void oRotatePort::drawDeluxeString(const char* text, int font, int x, int y, const RGBColour& colour, int mode) {
  const ZonePoint p = RotatePoint(angle_, x, y);
  target_.drawRotatedString(text, font, p.x, p.y, colour, mode, angle_);
}

void oRotatePort::drawRotatedString(const char* text, int font, int x, int y, const RGBColour& colour, int mode,
                                    int angle) {
  const ZonePoint p = RotatePoint(angle_, x, y);
  target_.drawRotatedString(text, font, p.x, p.y, colour, mode, WrapAngle(angle, angle_));
}

void oRotatePort::drawAsianString(const char* text, int font, int x, int y, const RGBColour& colour, int mode,
                                  int angle) {
  const ZonePoint p = RotatePoint(angle_, x, y);
  target_.drawAsianString(text, font, p.x, p.y, colour, mode, WrapAngle(angle, angle_));
}

void oRotatePort::startDeluxeLine(int w, const RGBColour& colour, int pattern, int mode) {
  // Kept for penPoint, which places the following moveTo, lineTo and smoothPolyline points.
  penWidth_ = w;
  target_.startDeluxeLine(w, colour, pattern, mode);
}

void oRotatePort::moveTo(int x, int y) {
  const ZonePoint p = penPoint(x, y);
  target_.moveTo(p.x, p.y);
}

void oRotatePort::lineTo(int x, int y) {
  const ZonePoint p = penPoint(x, y);
  target_.lineTo(p.x, p.y);
}

void oRotatePort::move(int dx, int dy) {
  // A distance needs no pen correction, because the correction is the same at both ends and
  // cancels out.
  const ZonePoint d = RotatePoint(angle_, dx, dy);
  target_.move(d.x, d.y);
}

void oRotatePort::line(int dx, int dy) {
  const ZonePoint d = RotatePoint(angle_, dx, dy);
  target_.line(d.x, d.y);
}

void oRotatePort::dotAt(int x, int y) {
  const ZonePoint p = RotatePoint(angle_, x, y);
  target_.dotAt(p.x, p.y);
}

void oRotatePort::smoothPolyline(int count, const ZonePoint* points) {
  std::vector<ZonePoint> turned;
  // A negative count would turn into a huge size in the cast, so it reserves nothing.
  turned.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) turned.push_back(penPoint(points[i].x, points[i].y));
  target_.smoothPolyline(count, turned.data());
}

void oRotatePort::endLine() { target_.endLine(); }

void oRotatePort::paintZone(const Zone& zone, const RGBColour& colour) {
  target_.paintZone(RotateZone(angle_, zone), colour);
}

void oRotatePort::eraseZone(const Zone& zone) { target_.eraseZone(RotateZone(angle_, zone)); }

void oRotatePort::paintPolygon(int count, const ZonePoint* points, const RGBColour* fill, int mode, int outline) {
  std::vector<ZonePoint> turned;
  turned.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) turned.push_back(RotatePoint(angle_, points[i].x, points[i].y));
  target_.paintPolygon(count, turned.data(), fill, mode, outline);
}

void oRotatePort::frameZone(const Zone& zone, int w, const RGBColour& colour, int pattern, int mode) {
  target_.frameZone(RotateZone(angle_, zone), w, colour, pattern, mode);
}

void oRotatePort::paintCircle(const Zone& zone) { target_.paintCircle(RotateZone(angle_, zone)); }

void oRotatePort::integralSign(const Zone& zone, int step, int count, int flags, int stroke, int variant) {
  // The variant is combined with the port's angle as an angle itself, so the target receives the
  // total turn.
  target_.integralSign(RotateZone(angle_, zone), step, count, flags, stroke, WrapAngle(variant, angle_));
}

void oRotatePort::paintHorn(const Zone& zone, int w, int direction, int flag) {
  // Corners 1 to 4 move on by the number of quarter turns.
  const int quarters = ((angle_ / 9000) % 4 + 4) % 4;
  // Corners are counted from 0 for the remainder and from 1 again after it: corner 4 with one
  // quarter turn becomes corner 1.
  const int corner = (direction - 1 + quarters) % 4 + 1;
  target_.paintHorn(RotateZone(angle_, zone), w, corner, flag);
}

// Bitmaps and images are not turned here; reaching any of these six operations through a rotated
// port is a programming error.
void oRotatePort::savePix(int, int, BitmapPort&) { AssertionFailure("oRotatePort::savePix"); }
void oRotatePort::restorePix(int, int, BitmapPort&) { AssertionFailure("oRotatePort::restorePix"); }
void oRotatePort::restoreStretch(const Zone&, BitmapPort&) { AssertionFailure("oRotatePort::restoreStretch"); }
void oRotatePort::restoreColorize(int, int, BitmapPort&, const RGBColour&, const RGBColour&) {
  AssertionFailure("oRotatePort::restoreColorize");
}
void oRotatePort::drawImage(int, const Zone&, const RGBColour&, const RGBColour&, int) {
  AssertionFailure("oRotatePort::drawImage");
}
void oRotatePort::strImage(int, const Zone&) { AssertionFailure("oRotatePort::stretchImage"); }

void oRotatePort::clipToZone(const Zone* zone) {
  if (zone == nullptr) {
    target_.clipToZone(nullptr);
    return;
  }
  const Zone turned = RotateZone(angle_, *zone);
  target_.clipToZone(&turned);
}

void oRotatePort::setColors(const RGBColour* fore, const RGBColour* back) {
  // Null stands for the default, black on white, while the target receives the caller's pointers
  // unchanged.
  foreground = fore != nullptr ? *fore : kBlackColour;
  background = back != nullptr ? *back : kWhiteColour;
  target_.setColors(fore, back);
}

oRotatePort* NewRotatePort(oGr& target, int angle) { return new oRotatePort(target, angle); }

}  // namespace zv
