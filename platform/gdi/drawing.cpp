// Shapes, lines, paths and region painting on a device context.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/geometric_pens.h"

namespace win {
namespace {

QRect SpanRect(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return QRect(left, top, right - left, bottom - top);
}

bool HasPen(const DeviceContext& dc) { return dc.pen != nullptr && dc.pen->style != PS_NULL; }
bool HasBrush(const DeviceContext& dc) { return dc.brush != nullptr && !dc.brush->hollow; }

// A one-pixel pen in the pen's colour and style; it leaves out the last pixel of a line.
QPen CosmeticPen(const DeviceContext& dc) {
  QPen pen(DeviceColour(dc, dc.pen->colour), 0);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  if (dc.pen->style == PS_DASH) pen.setDashPattern({18, 6});
  if (dc.pen->style == PS_DOT) pen.setDashPattern({3, 3});
  return pen;
}

int PenWidth(const DeviceContext& dc) { return std::max(1, dc.pen->width); }

// Whether a line through the points has a segment that is neither level nor upright.
bool HasSlantedSegment(const QPolygon& points) {
  for (qsizetype i = 1; i < points.size(); ++i)
    if (points[i].x() != points[i - 1].x() && points[i].y() != points[i - 1].y()) return true;
  return false;
}

// A slanted line or a curve copied onto the screen is anti-aliased; level and upright lines,
// exclusive-or and inverting lines, and everything off the screen stay crisp, pixel for pixel.
bool SmoothStroke(const DeviceContext& dc, bool slanted) {
  return slanted && dc.rop2 == R2_COPYPEN && dc.smooth();
}

// A painter for a stroke: an anti-aliased one draws through the pixels' centres, so that the line
// covers the pixels the crisp line sets.
void PrepareStroke(QPainter& painter, bool smooth) {
  if (!smooth) return;
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(0.5, 0.5);
}

QPen GeometricPen(const DeviceContext& dc) {
  return QPen(QBrush(DeviceColour(dc, dc.pen->colour)), dc.pen->width, Qt::SolidLine, Qt::RoundCap,
              Qt::RoundJoin);
}

// A geometric stroke copied in colour is anti-aliased on the screen, and kept as a smooth path on
// paper and in a recorded picture for the device that shows them; off-screen and monochrome
// bitmaps and the exclusive-or and inverting modes keep it crisp.
bool SmoothGeometricStroke(const DeviceContext& dc) {
  return dc.rop2 == R2_COPYPEN && (dc.smooth() || dc.printer != nullptr || dc.recorder != nullptr);
}

void FillArea(DeviceContext& dc, const QPainterPath& area, const QBrush& brush) {
  SurfacePainter painter(dc, dc.rop2);
  if (!painter.active()) return;
  painter->setPen(Qt::NoPen);
  painter->setBrush(brush);
  painter->drawPath(area);
}

QPainterPath RegionPath(const QRegion& region) {
  QPainterPath path;
  path.addRegion(region);
  return path;
}

void InvertArea(DeviceContext& dc, const QRegion& area) {
  SurfacePainter painter(dc, R2_NOT);
  if (!painter.active()) return;
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::black);
  painter->drawPath(RegionPath(area));
}

// The pixels of `region` within `width` columns or `height` rows of its outside.
QRegion RegionFrame(const QRegion& region, int width, int height) {
  QRegion inner = region;
  for (int d = 1; d <= std::max(1, width); ++d)
    inner = inner.intersected(region.translated(d, 0)).intersected(region.translated(-d, 0));
  for (int d = 1; d <= std::max(1, height); ++d)
    inner = inner.intersected(region.translated(0, d)).intersected(region.translated(0, -d));
  return region.subtracted(inner);
}

// The corners of an upright rectangle in either turning (null otherwise): its pixels from the
// least to the greatest corner, both included.
std::optional<QRect> UprightRectangle(const POINT* p) {
  const bool across = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  const bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!across && !down) return std::nullopt;
  return QRect(QPoint(std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y)),
               QPoint(std::max(p[0].x, p[2].x), std::max(p[0].y, p[2].y)));
}

// A copied solid fill outlined by a solid one-pixel pen covers an upright rectangle's pixels:
// the outline takes its edge, the fill what lies inside. Filling those two areas gives the same
// pixels as filling and stroking the polygon, much faster for the many small cells of a mesh.
bool FillOutlinedRectangle(const DeviceContext& dc, QPainter& painter, const POINT* points) {
  if (dc.rop2 != R2_COPYPEN || !HasBrush(dc) || !dc.brush->pattern.isNull() || !HasPen(dc) ||
      dc.pen->style != PS_SOLID)
    return false;
  const std::optional<QRect> box = UprightRectangle(points);
  if (!box) return false;
  const QColor edge = DeviceColour(dc, dc.pen->colour), inside = DeviceColour(dc, dc.brush->colour);
  painter.fillRect(*box, edge);
  const QRect inner = box->adjusted(1, 1, -1, -1);
  if (inside != edge && inner.isValid()) painter.fillRect(inner, inside);
  return true;
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (dc == nullptr) return 0;
  const QRect box = SpanRect(left, top, right, bottom);
  if (!HasPen(*dc)) {
    // Without a pen the fill stops one pixel short on the right and bottom.
    if (HasBrush(*dc))
      FillArea(*dc, RegionPath(QRegion(box.adjusted(0, 0, -1, -1))), FillBrush(*dc, *dc->brush));
    return 1;
  }
  const int w = PenWidth(*dc);
  const QRect inner = box.adjusted(w, w, -w, -w);
  if (HasBrush(*dc) && inner.isValid()) FillArea(*dc, RegionPath(QRegion(inner)), FillBrush(*dc, *dc->brush));
  if (dc->pen->style == PS_DOT || dc->pen->style == PS_DASH) {
    SurfacePainter painter(*dc, dc->rop2);
    if (!painter.active()) return 1;
    painter->setPen(CosmeticPen(*dc));
    painter->setBrush(Qt::NoBrush);
    const QPoint corners[] = {{box.left(), box.top()}, {box.right() , box.top()},
                              {box.right(), box.bottom()}, {box.left(), box.bottom()},
                              {box.left(), box.top()}};
    painter->drawPolyline(corners, 5);
    return 1;
  }
  // Solid and inside-frame pens draw a ring of the pen's width inside the box.
  QRegion ring = QRegion(box).subtracted(QRegion(inner.isValid() ? inner : QRect()));
  FillArea(*dc, RegionPath(ring), QBrush(DeviceColour(*dc, dc->pen->colour)));
  return 1;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  if (dc == nullptr) return 0;
  const QRect box = SpanRect(left, top, right, bottom);
  if (!HasPen(*dc)) {
    if (HasBrush(*dc)) {
      QPainterPath path;
      path.addEllipse(QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1));
      FillArea(*dc, path, FillBrush(*dc, *dc->brush));
    }
    return 1;
  }
  const int w = PenWidth(*dc);
  QPainterPath outer;
  outer.addEllipse(QRectF(box));
  QPainterPath inner;
  inner.addEllipse(QRectF(box.adjusted(w, w, -w, -w)));
  if (HasBrush(*dc)) FillArea(*dc, inner, FillBrush(*dc, *dc->brush));
  FillArea(*dc, outer.subtracted(inner), QBrush(DeviceColour(*dc, dc->pen->colour)));
  return 1;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  if (dc == nullptr || points == nullptr || count < 2) return 0;
  if (!HasBrush(*dc) && !HasPen(*dc)) return 1;
  SurfacePainter painter(*dc, dc->rop2);
  if (!painter.active()) return 1;
  if (count == 4 && FillOutlinedRectangle(*dc, *painter, points)) return 1;
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  if (HasBrush(*dc)) {
    // The pixels of the closed path of the points, filled even-odd.
    painter->setPen(Qt::NoPen);
    painter->setBrush(FillBrush(*dc, *dc->brush));
    painter->drawPolygon(polygon, Qt::OddEvenFill);
  }
  if (HasPen(*dc)) {
    const bool smooth = SmoothStroke(*dc, HasSlantedSegment(polygon));
    if (smooth) painter->save();
    PrepareStroke(*painter, smooth);
    painter->setPen(CosmeticPen(*dc));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(polygon);
    if (smooth) painter->restore();
  }
  return 1;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (dc == nullptr || points == nullptr || count < 2) return 0;
  if (!HasPen(*dc)) return 1;
  QPolygon line;
  for (int i = 0; i < count; ++i) line << QPoint(points[i].x, points[i].y);
  if ((dc->pen->style & PS_TYPE_MASK) == PS_GEOMETRIC) {
    SurfacePainter painter(*dc, dc->rop2, SurfacePainter::kOwnState);
    if (!painter.active()) return 1;
    // The band is centred on the path through the pixels' centres, and stroked as one path so
    // that its joins are joins and no pixel is covered twice.
    painter->setRenderHint(QPainter::Antialiasing, SmoothGeometricStroke(*dc));
    painter->translate(0.5, 0.5);
    QPainterPath path;
    path.addPolygon(QPolygonF(line));
    painter->strokePath(path, GeometricPen(*dc));
    return 1;
  }
  const bool smooth = SmoothStroke(*dc, HasSlantedSegment(line));
  SurfacePainter painter(*dc, dc->rop2, smooth ? SurfacePainter::kOwnState : SurfacePainter::kPenAndBrush);
  if (!painter.active()) return 1;
  PrepareStroke(*painter, smooth);
  painter->setPen(CosmeticPen(*dc));
  painter->drawPolyline(line);
  return 1;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (dc == nullptr) return 0;
  if (previous != nullptr) *previous = dc->position;
  dc->position = {x, y};
  return 1;
}

BOOL LineTo(HDC dc, int x, int y) {
  if (dc == nullptr) return 0;
  const POINT line[] = {dc->position, {x, y}};
  dc->position = {x, y};
  return Polyline(dc, line, 2);
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  if (dc == nullptr || rect == nullptr) return 0;
  InvertArea(*dc, QRegion(SpanRect(rect->left, rect->top, rect->right, rect->bottom)));
  return 1;
}

BOOL BeginPath(HDC dc) {
  if (dc == nullptr) return 0;
  dc->inPath = true;
  dc->path = QPainterPath();
  dc->path.setFillRule(Qt::OddEvenFill);
  return 1;
}

BOOL EndPath(HDC dc) {
  if (dc == nullptr || !dc->inPath) return 0;
  dc->inPath = false;
  return 1;
}

BOOL PolyBezier(HDC dc, const POINT* points, uint32_t count) {
  if (dc == nullptr || points == nullptr || count < 4 || (count - 1) % 3 != 0) return 0;
  QPainterPath curve;
  curve.moveTo(points[0].x, points[0].y);
  for (uint32_t i = 1; i + 2 < count; i += 3)
    curve.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                  points[i + 2].y);
  if (dc->inPath) {
    dc->path.addPath(curve);
    return 1;
  }
  if (HasPen(*dc)) {
    const bool smooth = SmoothStroke(*dc, true);
    SurfacePainter painter(*dc, dc->rop2, smooth ? SurfacePainter::kOwnState : SurfacePainter::kPenAndBrush);
    if (painter.active()) {
      PrepareStroke(*painter, smooth);
      painter->setPen(CosmeticPen(*dc));
      painter->drawPath(curve);
    }
  }
  return 1;
}

BOOL StrokeAndFillPath(HDC dc) {
  if (dc == nullptr || dc->inPath) return 0;
  QPainterPath path = std::exchange(dc->path, QPainterPath());
  path.closeSubpath();
  if (HasBrush(*dc)) FillArea(*dc, path, FillBrush(*dc, *dc->brush));
  if (HasPen(*dc)) {
    SurfacePainter painter(*dc, dc->rop2);
    if (painter.active()) {
      QPen pen(DeviceColour(*dc, dc->pen->colour), 0);
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      painter->drawPath(path);
    }
  }
  return 1;
}

BOOL StrokePath(HDC dc) {
  if (dc == nullptr || dc->inPath) return 0;
  QPainterPath path = std::exchange(dc->path, QPainterPath());
  if (!HasPen(*dc)) return 1;
  SurfacePainter painter(*dc, dc->rop2);
  if (painter.active()) {
    painter->setPen(CosmeticPen(*dc));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
  }
  return 1;
}

BOOL PaintRgn(HDC dc, HRGN handle) {
  Region* region = As<Region>(handle);
  if (dc == nullptr || region == nullptr) return 0;
  if (HasBrush(*dc)) FillArea(*dc, RegionPath(region->region), FillBrush(*dc, *dc->brush));
  return 1;
}

BOOL InvertRgn(HDC dc, HRGN handle) {
  Region* region = As<Region>(handle);
  if (dc == nullptr || region == nullptr) return 0;
  InvertArea(*dc, region->region);
  return 1;
}

BOOL FrameRgn(HDC dc, HRGN regionHandle, HBRUSH brushHandle, int width, int height) {
  Region* region = As<Region>(regionHandle);
  Brush* brush = As<Brush>(brushHandle);
  if (dc == nullptr || region == nullptr || brush == nullptr) return 0;
  FillArea(*dc, RegionPath(RegionFrame(region->region, width, height)), FillBrush(*dc, *brush));
  return 1;
}

int SelectClipRgn(HDC dc, HRGN handle) {
  Region* region = As<Region>(handle);
  if (dc == nullptr) return RGN_ERROR;
  if (region == nullptr) {
    dc->clip.reset();
    return SIMPLEREGION;
  }
  dc->clip = region->region;
  return dc->clip->isEmpty() ? NULLREGION : dc->clip->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace win
