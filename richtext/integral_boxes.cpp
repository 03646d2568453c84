/*
 * Sizes and draws two kinds of box: signs or a bar with an integrand and two limits, and a mark
 * above or below one child. In each, sizeSelf places the children and fixes the box's size, axis
 * and baseline, and drawAfterChildren later paints the ink in the zone that layout gives it. The
 * two passes share the measuring helpers instead of storing results, so a change to a helper or to
 * a spacing in one pass must suit the other.
 */
#include "richtext/integral_boxes.h"

#include <algorithm>
#include <initializer_list>

#include "richtext/box_measures.h"
#include "richtext/layout.h"

namespace zv {

using boxes::PlaceChild;
using boxes::Stroke;

namespace {

// The height of the signs: two ems (one for a short sign), and at least the given half-height
// above and below the axis.
int32_t SignHeight(int32_t subkind, int32_t em, int32_t halfHeight) {
  // With em 64 the usual height is 128. A half-height of 50 leaves it so, while one of 80 raises
  // it to 160.
  const int32_t ems = (subkind & kIntegralShortSign) != 0 ? 1 : 2;
  return std::max(em * ems, 2 * halfHeight);
}

// The width of one sign of the height, even.
int32_t SignWidth(int32_t em, int32_t height) { return (em / 2 + height / 16 + 1) & ~1; }

struct AccentMeasures {
  int32_t line;     // t3
  int32_t step;     // t
  int32_t gap;      // g
  int32_t room;     // r: above or below the child
  int32_t eighths;  // f: the narrowest width in eighths of an em
};

// Measures come from the em, with a minimum of 1 so that lines do not vanish at small sizes. With
// e = 64, line is 3, step 2 and gap 4.
AccentMeasures MeasuresOfAccent(int32_t subkind, int32_t e) {
  AccentMeasures m{};
  m.line = std::max(1, (12 * e + 128) / 256);
  m.step = std::max(1, (4 * e + 64) / 128);
  m.gap = std::max(1, (4 * e + 32) / 64);
  const int32_t t3 = m.line;
  const int32_t t = m.step;
  // The low four bits of subkind choose the mark; the higher ones are flags. The room given here
  // has to match the height that drawAfterChildren uses for the same mark.
  switch (subkind & 0xF) {
    case kDotAccent:
      m = {t3, t, m.gap, 2 * t, 1};
      break;
    case kDoubleDotAccent:
      m = {t3, t, m.gap, 2 * t, 2};
      break;
    case kTildeAccent:
      m = {t3, t, m.gap, t3 + 2 * t, 4};
      break;
    case kVectorAccent:
    case 10:
      m = {t3, t, m.gap, t3 + 4 * t, 4};
      break;
    case kBarAccent:
      m = {t3, t, m.gap, t3, 2};
      break;
    case kHatAccent:
      m = {t3, t, m.gap, t3 + 3 * t, 3};
      break;
    case kArcAccent:
      m = {t3, t, m.gap, t3 + 2 * t, 6};
      break;
    default:
      m = {t3, t, m.gap, t3 + t, 6};
      break;
  }
  m.room += m.gap;
  // Unless the full gap is asked for, the mark moves a fifth of an em nearer. For a vector with e
  // = 64 the room is 3 + 8 + 4 = 15, less 12, which leaves 3; it does not go below 0.
  if ((subkind & kAccentFullGap) == 0) m.room = std::max(m.room - e / 5, 0);
  return m;
}

// Draws one connected line: the first point positions the pen and each later one adds a segment.
void Polyline(oGr& port, int32_t width, std::initializer_list<ZonePoint> points) {
  port.startLine(width);
  bool first = true;
  for (const ZonePoint& p : points) {
    if (first) {
      port.moveTo(p.x, p.y);
    } else {
      port.lineTo(p.x, p.y);
    }
    first = false;
  }
  port.endLine();
}

}  // namespace

eExpr* eIntegral::cloneNode() const { return boxes::CloneBoxFields(*this); }

int32_t eIntegral::slotBeside(int32_t i, int direction) const {
  // The slots are stored with the integrand first but are visited as lower limit, upper limit,
  // integrand.
  static constexpr int32_t kLimitsThenIntegrand[] = {1, 2, 0};
  return SlotBesideInOrder(kLimitsThenIntegrand, 3, i, direction);
}

uint16_t eIntegral::kindCode() const { return boxes::BoxKindCode(2, subkind, 3); }

// The children are already sized. The sign is made tall enough for the integrand and limits, then
// the limits go either at its corners or centred above and below it, and the integrand's axis is
// put on the box's axis.
void eIntegral::sizeSelf() {
  eExpr& body = *child(0);
  eExpr& lower = *child(1);
  eExpr& upper = *child(2);
  const int32_t e = body.emSize;
  const int32_t t1 = std::max(1, e / 16);
  const int32_t t2 = std::max(1, e / 32);
  const int32_t q = e / 4;
  const int32_t a0 = body.zone.axis;
  const int32_t h0 = body.height();
  const int32_t w0 = body.width();
  const int32_t a1 = lower.zone.axis;
  const int32_t h1 = lower.height();
  const int32_t w1 = lower.width();
  const int32_t a2 = upper.zone.axis;
  const int32_t h2 = upper.height();
  const int32_t w2 = upper.width();
  // The largest reach from the axis decides: the integrand's upper or lower part, the lower
  // limit's part above its axis or the upper limit's part below its axis.
  const int32_t signHeight = SignHeight(subkind, e, std::max({a0, h0 - a0, a1, h2 - a2}));
  const int32_t half = signHeight / 2;
  const bool centred = (subkind & kIntegralCentredLimits) != 0;
  const bool bar = (subkind & kIntegralBar) != 0;
  int32_t axis = 0;
  int32_t height = 0;
  if (centred) {
    // With a sign of 128, limits 20 high and t1 of 4, the axis is at 88 and the height is 176.
    axis = half + h2 + t1;
    height = signHeight + h1 + h2 + 2 * t1;
  } else {
    // The limits' axes are reckoned at the ends of the sign, or further out where a limit and the
    // integrand together need more than half the sign.
    axis = a2 + std::max(half, h2 - a2 + a0);
    height = axis + std::max(half, h0 - a0 + a1) + h1 - a1;
  }
  int32_t signs = 1;
  int32_t s = std::max(3, e / 2);
  int32_t k = 0;
  int32_t j = 0;
  if (!bar) {
    // The width is rounded down to an even number: em 64 and height 128 give 41, so 40. The lower
    // limit is later moved left by k and the upper one right by j.
    s = SignWidth(e, signHeight);
    signs = (subkind & kIntegralSignCountMask) + 1;
    k = s / 3;
    j = s / 8;
  }
  const int32_t ws = s * signs;
  int32_t width = 0;
  if (!centred) {
    // The integrand starts after the wider reach of the two limits plus a quarter em, so it clears
    // both.
    width = t2 + ws + q + w0 + std::max(w1 - k, w2 + j);
    // Both limits are drawn in towards the axis by a quarter of their own em.
    const int32_t lowerY = axis + half - a1 - lower.emSize / 4;
    const int32_t upperY = axis - half - a2 + upper.emSize / 4;
    // A bar stands to the right of the integrand, so the integrand starts at 0 and the limits
    // follow the bar.
    if (bar) {
      PlaceChild(body, 0, axis - a0);
      PlaceChild(lower, w0 + ws, lowerY);
      PlaceChild(upper, w0 + ws, upperY);
    } else {
      PlaceChild(body, width - w0, axis - a0);
      PlaceChild(lower, t2 + ws - k, lowerY);
      PlaceChild(upper, t2 + ws + j, upperY);
    }
  } else {
    const int32_t widest = std::max(w1, w2);
    // The left half holds the wider of signs and limits. The right half must hold half the signs,
    // the gap and the integrand, or half the wider limit if that is more.
    width = t2 + std::max(ws, widest) / 2 + std::max(ws / 2 + q + w0, widest / 2);
    const int32_t lowerY = axis + half + t1;
    const int32_t upperY = axis - half - h2 - t1;
    if (bar) {
      PlaceChild(body, 0, axis - a0);
      PlaceChild(lower, w0 + std::max(0, (ws - w1) / 2), lowerY);
      PlaceChild(upper, w0 + std::max(0, (ws - w2) / 2), upperY);
    } else {
      PlaceChild(body, width - w0, axis - a0);
      // The maximum with 0 keeps a limit wider than the signs from starting left of the box.
      PlaceChild(lower, t2 + std::max(0, (ws - w1) / 2 - k), lowerY);
      PlaceChild(upper, t2 + std::max(0, (ws - w2) / 2 + j), upperY);
    }
  }
  boxes::FinishBox(*this, width, height, axis, axis - a0 + body.zone.baseline, e);
}

// The drawn signs follow the integrand alone, centred on the axis.
void eIntegral::drawAfterChildren() {
  const richtext::LayoutContext& context = richtext::Layout();
  const Zone& z = context.current;
  oGr& port = *context.draw;
  const eExpr& body = *child(0);
  const int32_t e = body.emSize;
  const int32_t t2 = std::max(1, e / 32);
  // The limits are left out here, so the drawn sign may be shorter than the one sizeSelf made room
  // for.
  const int32_t drawn =
      SignHeight(subkind, e, std::max(body.zone.axis, body.height() - body.zone.axis));
  const int32_t y0 = z.top + zone.axis - drawn / 2;
  if ((subkind & kIntegralBar) != 0) {
    // A quarter em past the integrand is the middle of the half em that sizeSelf set aside for the
    // bar.
    const int32_t x = z.left + body.width() + e / 4;
    Stroke(port, t2, x, y0, x, y0 + drawn - t2);
    return;
  }
  const int32_t s = SignWidth(e, drawn);
  const int32_t decorations = ((subkind & kIntegralContour) != 0 ? 1 : 0) |
                              ((subkind & kIntegralSecondDecoration) != 0 ? 2 : 0);
  // The zone covers one sign; the number of signs is passed separately.
  port.integralSign(Zone{z.left + t2, y0, z.left + t2 + s, y0 + drawn, 0, 0}, s,
                    (subkind & kIntegralSignCountMask) + 1, decorations,
                    std::max(1, (4 * e + 16) / 32), 0);
}

eExpr* eAccent::cloneNode() const { return boxes::CloneBoxFields(*this); }

uint16_t eAccent::kindCode() const { return boxes::BoxKindCode(4, subkind, 1); }

// The box is at least as wide as the mark's minimum, with the child centred in it. A mark above
// pushes the child down by the room, and axis and baseline move with it, so the child stays in
// line with its neighbours.
void eAccent::sizeSelf() {
  eExpr& body = *child(0);
  const int32_t e = body.emSize;
  const AccentMeasures m = MeasuresOfAccent(subkind, e);
  const bool above = (subkind & kAccentBelow) == 0;
  const int32_t width = std::max(m.eighths * e / 8, body.width());
  const int32_t shift = above ? m.room : 0;
  PlaceChild(body, (width - body.width() + 1) / 2, shift);
  boxes::FinishBox(*this, width, body.height() + m.room, body.zone.axis + shift,
                   body.zone.baseline + shift, e);
}

void eAccent::inkExtent(int32_t& left, int32_t& right, int32_t& overhang) {
  eExpr& body = *child(0);
  // The child reports its ink in its own coordinates, so both ends are moved by its place in the
  // box.
  body.inkExtent(left, right, overhang);
  left += body.zone.left;
  right += body.zone.left;
}

void eAccent::drawAfterChildren() {
  const richtext::LayoutContext& context = richtext::Layout();
  const Zone& z = context.current;
  oGr& port = *context.draw;
  eExpr& body = *child(0);
  const int32_t e = body.emSize;
  const AccentMeasures m = MeasuresOfAccent(subkind, e);
  const int32_t t3 = m.line;
  const int32_t t = m.step;
  const int32_t d = std::max(1, (12 * e + 64) / 128);
  const bool below = (subkind & kAccentBelow) != 0;
  // y is the lower edge of the mark: the box's bottom for a mark below, otherwise the child's top
  // less the gap, moved down by the same fifth of an em that MeasuresOfAccent took off.
  int32_t y = z.bottom;
  if (!below) {
    y = z.bottom - body.height() - m.gap;
    if ((subkind & kAccentFullGap) == 0) y += e / 5;
  }
  int32_t inkLeft = 0;
  int32_t inkRight = 0;
  int32_t overhang = 0;
  body.inkExtent(inkLeft, inkRight, overhang);
  // The mark spans the child's ink plus whatever width the box has beyond the child.
  int32_t wd = (inkRight - inkLeft) + (width() - body.width());
  int32_t x0 = below ? z.left : z.left + inkLeft;
  const int32_t kind = subkind & 0xF;
  if ((subkind & kAccentNarrow) != 0 && kind >= 1 && kind <= 11) {
    constexpr int32_t kNaturalEighths[] = {1, 2, 4, 4, 6, 2, 3, 6, 7, 4, 2};
    // A narrow mark shrinks evenly from both sides to its natural width. For kind 1 with e = 64
    // and wd 40, c is 16 and a width of 8 is left. A span already narrower is not stretched.
    const int32_t c = (wd - kNaturalEighths[kind - 1] * e / 8) / 2;
    if (c > 0) {
      x0 += c;
      wd -= 2 * c;
    }
  }
  const int32_t u = wd / 8;
  const int32_t v = wd / 4;
  const int32_t half = wd / 2;
  const int32_t base = y - t3;
  auto dot = [&](int32_t cx) {
    port.paintCircle(Zone{cx - d / 2, y - d, cx - d / 2 + d, y, 0, 0});
  };
  switch (kind) {
    case kDotAccent:
      dot(x0 + half);
      return;
    case kDoubleDotAccent:
      dot(x0 + u);
      dot(x0 + wd - u);
      return;
    case kTildeAccent: {
      const int32_t x3 = x0 + wd - u - v - t3;
      Polyline(port, t3,
               {{x0 + u, base},
                {x0 + v, base - 2 * t},
                {x0 + v + u, base - 2 * t},
                {x3, base},
                {x3 + u, base},
                {x3 + v, base - 2 * t}});
      return;
    }
    case kVectorAccent: {
      // The shaft is raised by 2t because the arrowhead reaches as far below it as above; its top
      // then lies within the t3 + 4t of room.
      const int32_t ya = y - 2 * t - t3;
      const int32_t xe = x0 + u + wd - 2 * u - t3;
      Stroke(port, t3, x0 + u, ya, xe, ya);
      Polyline(port, t3, {{xe - 2 * t, ya - 2 * t}, {xe, ya}, {xe - 2 * t, ya + 2 * t}});
      return;
    }
    case kBarAccent: {
      const int32_t inset = (e + 8) / 16;
      Stroke(port, t3, x0 + inset, base, x0 + wd - inset - t3, base);
      return;
    }
    case kHatAccent: {
      // Below the child the hat is turned over, so that its point faces away from the child.
      const int32_t ends = below ? base - 3 * t : base;
      const int32_t middle = below ? base : base - 3 * t;
      Polyline(port, t3, {{x0 + u, ends}, {x0 + half, middle}, {x0 + wd - u, ends}});
      return;
    }
    case kArcAccent: {
      // With t = 2 the curve passes through heights 0, 3 and 4 and comes down the same way. Below
      // the child the heights are counted downwards, so the arc bulges away from it.
      const int32_t rise = (t + 2 * t) / 2;
      // Heights above the base line: 0 at the ends, `rise` next, 2t over the middle.
      auto at = [&](int32_t height) { return below ? base - 2 * t + height : base - height; };
      Polyline(port, t3,
               {{x0 + u, at(0)},
                {x0 + 2 * u, at(rise)},
                {x0 + v + u, at(2 * t)},
                {x0 + wd - v - u - t3, at(2 * t)},
                {x0 + wd - 2 * u - t3, at(rise)},
                {x0 + wd - u - t3, at(0)}});
      return;
    }
    default:
      return;
  }
}

eIntegral* NewIntegral(eExpr* integrand, eExpr* lower, eExpr* upper, int32_t subkind) {
  // The owners hold all three nodes before the box is allocated, and each is released only as it
  // goes into its slot. The order matters, since sizeSelf reads the slots by index.
  NodeOwner children[3] = {NodeOwner(integrand), NodeOwner(lower), NodeOwner(upper)};
  auto* box = new eIntegral;
  box->subkind = subkind;
  for (int32_t i = 0; i < 3; ++i) box->setChild(i, children[i].release());
  return box;
}

// Takes ownership of the child, which becomes the box's only slot.
eAccent* NewAccent(eExpr* child, int32_t subkind) {
  NodeOwner body(child);
  auto* box = new eAccent;
  box->subkind = subkind;
  box->setChild(0, body.release());
  return box;
}

}  // namespace zv
