/*
 * Measures text in a port's device context, supplies the base drawing operations of oGr, and looks
 * after the measuring ports. Each measurement goes through a MeasuringDc, which holds a context
 * with the right font selected for as long as it lives. Most oGr operations here only raise an
 * assertion; drawString, startLine, drawRuler and DrawTextInZone are built on top of others. The
 * default measuring port is one shared object, made on first demand and owned here.
 */
#include "ports/port.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/errors.h"
#include "ports/display.h"
#include "ports/fonts.h"
#include "ports/port_dc.h"

namespace zv {
namespace {

// DrawTextInZone stops after this many lines, and the text beyond them is not drawn.
constexpr int kMaxWrappedLines = 100;

// Replacing or deleting the default port invalidates every pointer that DefaultMeasurePort gave
// out before.
oMeasurePort* gDefaultMeasurePort = nullptr;

[[noreturn]] void NotImplementedHere(const char* operation) {
  const std::string tag = std::string("oGr::") + operation;
  AssertionFailure(tag.c_str());
}

// The window context an enclosing operation holds, when the port is of the window kind: text is
// measured by the selected font alone, the same on every window's context, so a window port
// measures on that one rather than opening and closing a context of its own for every string
// while the other is held.
GdiDc* HeldWindowDc(const oMeasurePort& port) {
  if (port.kind() != kWindowKind) return nullptr;
  GdiDc* held = WrapperInUse(kWindowKind);
  // A context that nobody holds does not count; the caller then opens the port's own.
  return held != nullptr && held->holders > 0 ? held : nullptr;
}

// The port's context with the font selected for measuring at the port's scale (the font the
// context had is selected again afterwards).
class MeasuringDc {
 public:
  MeasuringDc(const oMeasurePort& port, int font) : dc_(HeldWindowDc(port)) {
    if (dc_ == nullptr) dc_ = &ref_.emplace(port).dc();
    // Counts this measurement among the holders; the destructor takes it off again.
    ++dc_->holders;
    {
      // The reference lasts only while the font object is made ready, which must happen before the
      // spec's font is read and selected below.
      FontReferenceDc reference(dc_->dc());
      EnsureFontObject(font, port.textScale, 0);
    }
    spec_ = &FontEntryOf(font).spec;
    // Without a font object nothing is selected, and previous_ stays null so that the destructor
    // restores nothing.
    if (spec_->font != nullptr) previous_ = dc_->select(spec_->font);
  }
  // The old font goes back before the hold is given up. ref_ is destroyed after this body, so a
  // context opened here is still there for the select.
  ~MeasuringDc() {
    if (previous_ != nullptr) dc_->select(previous_);
    --dc_->holders;
  }
  // A copy would restore the font and lower the holder count a second time.
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;
  GdiDc& dc() const { return *dc_; }
  const FontSpec& spec() const { return *spec_; }
  // True for an italic font that is not TrueType. Its measured width includes an overhang, half of
  // which the callers take off.
  bool italicRaster() const {
    return (spec_->style & kFontItalic) != 0 && (spec_->pitchAndFamily & win::TMPF_TRUETYPE) == 0;
  }

 private:
  std::optional<PortDcRef> ref_;  // the port's own context, where no held one serves
  GdiDc* dc_;
  const FontSpec* spec_ = nullptr;
  win::HGDIOBJ previous_ = nullptr;
};

// Measures by glyph outlines; false when any glyph has none.
bool MeasureByGlyphs(MeasuringDc& measuring, const char* text, int32_t points, int32_t scale, Zone& box) {
  const size_t length = std::strlen(text);
  int left = 0;
  int width = 0;
  int ascent = 0;
  int descent = 0;
  // GDI wants a transformation even for plain metrics; each pair is a fraction and a whole part,
  // so this is the identity.
  static const win::MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  win::GLYPHMETRICS glyph;
  for (size_t i = 0; i < length; ++i) {
    unsigned code = static_cast<unsigned char>(text[i]);
    // A lead byte joins the byte after it, so 0x81 0x40 is measured as 0x8140; one at the very end
    // is measured alone.
    if (IsLeadByte(static_cast<uint8_t>(code)) && i + 1 < length) code = (code << 8) | static_cast<unsigned char>(text[++i]);
    // Leaving early does not touch the box, so the caller can fill it from the font's text metrics
    // instead.
    if (win::GetGlyphOutline(measuring.dc().dc(), code, win::GGO_METRICS, &glyph, 0, nullptr, &kIdentity) ==
        win::GDI_ERROR)
      return false;
    if (i == 0 && glyph.gmptGlyphOrigin.x < 0) left = glyph.gmptGlyphOrigin.x;
    width += glyph.gmCellIncX;
    ascent = std::max(ascent, static_cast<int>(glyph.gmptGlyphOrigin.y));
    // The origin's y is the top of the glyph above the baseline: a glyph 12 high with its top at 9
    // reaches 3 below.
    descent = std::max(descent, static_cast<int>(glyph.gmBlackBoxY) - glyph.gmptGlyphOrigin.y);
  }
  // glyph still describes the last character here, and the length test keeps an empty text from
  // reading it unset. With a black box 12 wide, an advance of 10 and an origin of -1, the width
  // grows by 2 - 1 = 1, to where the ink ends.
  if (length > 0 && static_cast<int>(glyph.gmBlackBoxX) > glyph.gmCellIncX) {
    width += static_cast<int>(glyph.gmBlackBoxX) - glyph.gmCellIncX;
    if (glyph.gmptGlyphOrigin.x < 0) width += glyph.gmptGlyphOrigin.x;
  }
  // The size is scaled in sixteenths and rounded: size 10 at scale 21 gives 218 / 16 = 13. The
  // box's fifth value then lies (13 + 2) / 4 = 3 above the baseline.
  const int pixelSize = (points * scale + 8) / 16;
  box = Zone{left, 0, width, ascent + descent, ascent - (pixelSize + 2) / 4, ascent};
  return true;
}

}  // namespace

// ---- oMeasurePort ---------------------------------------------------------------------------

oMeasurePort::oMeasurePort(const oMeasurePort& other)
    : PortLink(other.internal != nullptr ? new InternalPort(*other.internal) : nullptr),
      textScale(other.textScale),
      wholeScale(other.wholeScale),
      creatorFlag(other.creatorFlag) {}

// UnsetPortDc runs while the InternalPort still exists. The copy constructor makes a new
// InternalPort, so no two ports delete the same one.
oMeasurePort::~oMeasurePort() {
  if (internal != nullptr) {
    UnsetPortDc(*this);
    delete internal;
  }
}

// The caller owns the copy.
oMeasurePort* oMeasurePort::clone() const { return new oMeasurePort(*this); }

int oMeasurePort::stringWidth(const char* text, int font) {
  MeasuringDc measuring(*this, font);
  // The width is the low 16 bits of the extent, so the mask has to come before any arithmetic.
  int width = static_cast<int>(measuring.dc().textExtent(text) & 0xFFFF);
  if (measuring.italicRaster()) width -= measuring.spec().overhang / 2;
  return width;
}

// Tries the glyph outlines first for a box that fits the ink; if any glyph has none, the whole
// string is measured by the font's general metrics.
void oMeasurePort::measureString(const char* text, int font, Zone& box) {
  MeasuringDc measuring(*this, font);
  if (MeasureByGlyphs(measuring, text, FontEntryOf(font).size, textScale, box)) return;
  win::TEXTMETRIC tm;
  win::GetTextMetrics(measuring.dc().dc(), &tm);
  int width = static_cast<int>(measuring.dc().textExtent(text) & 0xFFFF);
  if (measuring.italicRaster()) width -= tm.tmOverhang / 2;
  const int ascent = tm.tmAscent;
  const int descent = tm.tmDescent;
  int axis = 3 * ascent - descent;
  // Rounds down for negative values too, where plain division would round towards zero: 32 gives
  // 8, and -2 gives -1.
  axis = axis >= 0 ? axis / 4 : -((-axis + 3) / 4);
  box = Zone{0, -tm.tmExternalLeading, width, ascent + descent, axis, ascent};
}

void oMeasurePort::stringExtents(const char* text, int font, int& left, int& right, int& slant) {
  Zone box;
  measureString(text, font, box);
  left = box.left;
  right = box.right;
  const size_t length = std::strlen(text);
  // Only the last byte decides the slant class; an empty text is looked up as 0.
  const int cls = SlantClassOf(length > 0 ? static_cast<uint8_t>(text[length - 1]) : 0);
  // Class 1 gives no slant; class 3 with a baseline of 16 gives (32 + 4) / 8 = 4.
  slant = ((cls - 1) * box.baseline + 4) / 8;
  if (FontEntryOf(font).spec.style & kFontItalic) {
    // For an italic font with a baseline of 16, q is 4: left moves by 4 and the slant grows by 1.
    const int q = (box.baseline + 2) / 4;
    left += q;
    slant += q / 4;
  }
}

// ---- oGr: defaults --------------------------------------------------------------------------

oMeasurePort* oGr::clone() const { return new oGr(*this); }
// Reaching one of these defaults ends in an assertion that names the operation, such as
// "oGr::unsetPort", so a port has to supply each operation it is used for.
void oGr::unsetPort() { NotImplementedHere("unsetPort"); }
void oGr::setPort() { NotImplementedHere("setPort"); }
void oGr::drawString(const char* text, int font, int x, int y) {
  drawDeluxeString(text, font, x, y, foreground, kCopyMode);
}
void oGr::drawDeluxeString(const char*, int, int, int, const RGBColour&, int) { NotImplementedHere("drawDeluxeString"); }
void oGr::drawRotatedString(const char*, int, int, int, const RGBColour&, int, int) {
  NotImplementedHere("drawRotatedString");
}
void oGr::drawAsianString(const char*, int, int, int, const RGBColour&, int, int) { NotImplementedHere("drawAsianString"); }
void oGr::startDeluxeLine(int, const RGBColour&, int, int) { NotImplementedHere("startDeluxeLine"); }
void oGr::startLine(int lineWidth) { startDeluxeLine(lineWidth, foreground, kSolidPattern, kCopyMode); }
void oGr::moveTo(int, int) { NotImplementedHere("moveTo"); }
void oGr::move(int, int) { NotImplementedHere("move"); }
void oGr::lineTo(int, int) { NotImplementedHere("lineTo"); }
void oGr::line(int, int) { NotImplementedHere("line"); }
void oGr::dotAt(int, int) { NotImplementedHere("dotAt"); }
void oGr::smoothPolyline(int, const ZonePoint*) { NotImplementedHere("smoothPolyline"); }
void oGr::endLine() { NotImplementedHere("endLine"); }
void oGr::paintZone(const Zone&, const RGBColour&) { NotImplementedHere("paintZone"); }
void oGr::eraseZone(const Zone&) { NotImplementedHere("eraseZone"); }
void oGr::eraseArea(const Region&) { NotImplementedHere("eraseArea"); }
void oGr::paintPolygon(int, const ZonePoint*, const RGBColour*, int, int) { NotImplementedHere("paintPolygon"); }
void oGr::frameZone(const Zone&, int, const RGBColour&, int, int) { NotImplementedHere("frameZone"); }
void oGr::invertZone(const Zone&) { NotImplementedHere("invertZone"); }
void oGr::paintCircle(const Zone&) { NotImplementedHere("paintCircle"); }
void oGr::integralSign(const Zone&, int, int, int, int, int) { NotImplementedHere("integralSign"); }
void oGr::paintHorn(const Zone&, int, int, int) { NotImplementedHere("paintHorn"); }
// Answers false to match savePix and restorePix below, which assert; ask here before calling them.
bool oGr::canSavePix(int, int, int, int) { return false; }
void oGr::savePix(int, int, BitmapPort&) { NotImplementedHere("savePix"); }
void oGr::restorePix(int, int, BitmapPort&) { NotImplementedHere("restorePix"); }
void oGr::restoreStretch(const Zone&, BitmapPort&) { NotImplementedHere("restoreStretch"); }
void oGr::restoreColorize(int, int, BitmapPort&, const RGBColour&, const RGBColour&) {
  NotImplementedHere("restoreColorize");
}
void oGr::drawImage(int, const Zone&, const RGBColour&, const RGBColour&, int) { NotImplementedHere("drawImage"); }
void oGr::strImage(int, const Zone&) { NotImplementedHere("strImage"); }
void oGr::clipToZone(const Zone*) { NotImplementedHere("clipToZone"); }
void oGr::setColors(const RGBColour*, const RGBColour*) { NotImplementedHere("setColors"); }

void oGr::drawRuler() {
  // Finds the first multiple of 25 not above the top edge: a top of 30 starts at 50, and -30
  // starts at -25. The two cases are needed because integer division rounds towards zero.
  int y = bounds.top >= 0 ? (bounds.top + 24) / 25 * 25 : -(-bounds.top / 25 * 25);
  for (; y < bounds.bottom; y += 25) {
    startLine(1);
    moveTo(bounds.left, y);
    line(10, 0);
    moveTo(bounds.right - 1, y);
    line(-10, 0);
    endLine();
    char label[24];
    std::snprintf(label, sizeof label, " %ld", static_cast<long>(y));
    drawString(label, 0, bounds.left + 10, y + 3);
    drawString(label, 0, bounds.right - 60, y + 3);
  }
}

// Besides the zone this resets the clip, colours, scales and creatorFlag, so a caller's own
// settings must come after it.
void oGr::setBounds(const Zone& zone) {
  bounds = zone;
  clip = zone;
  width = zone.right - zone.left;
  height = zone.bottom - zone.top;
  foreground = kBlackColour;
  background = kWhiteColour;
  textScale = ScreenTextScale();
  // Sixteenths rounded to a whole number: 21 gives 1 and 24 gives 2.
  wholeScale = (textScale + 8) / 16;
  creatorFlag = false;
}

// ---- Factories and shared operations --------------------------------------------------------

void AttachInternalPort(oMeasurePort& port) {
  if (port.internal != nullptr) {
    // An InternalPort already attached is released first, in the same order as in the destructor.
    UnsetPortDc(port);
    delete port.internal;
  }
  port.internal = new InternalPort;
}

// The caller owns the port returned.
oMeasurePort* NewMeasurePort(int32_t scale, bool flag) {
  auto* port = new oMeasurePort;
  port->textScale = scale;
  port->wholeScale = (scale + 8) / 16;
  port->creatorFlag = flag;
  AttachInternalPort(*port);
  return port;
}

oMeasurePort* DefaultMeasurePort() {
  if (gDefaultMeasurePort == nullptr) NewDefaultMeasurePort();
  return gDefaultMeasurePort;
}

// The screen's text scale is read once, here, so a change of scale reaches the default port only
// through another call.
void NewDefaultMeasurePort() {
  delete gDefaultMeasurePort;
  gDefaultMeasurePort = new oMeasurePort;
  gDefaultMeasurePort->textScale = ScreenTextScale();
  gDefaultMeasurePort->wholeScale = (ScreenTextScale() + 8) / 16;
}

void DeleteDefaultMeasurePort() {
  delete gDefaultMeasurePort;
  // Cleared so that the next DefaultMeasurePort call builds a new port rather than returning a
  // deleted one.
  gDefaultMeasurePort = nullptr;
}

// Breaks lines at blanks and line ends by putting a NUL into the text for a moment, so the buffer
// must be writable; every byte is put back. Only the zone's left, right and top are used, so long
// text runs on below its bottom.
void DrawTextInZone(oGr& port, char* text, int font, const Zone& zone) {
  if (text == nullptr) return;
  const FontMetrics metrics = FontMetricsAtSize(font, port.textScale).metrics;
  const int available = zone.right - zone.left;
  char* start = text;
  for (int line = 0; line < kMaxWrappedLines; ++line) {
    char* lastBlank = nullptr;
    char* breakAt = nullptr;
    for (char* p = start;; ++p) {
      const char c = *p;
      if (c != ' ' && c != '\r' && c != '\n' && c != '\0') continue;
      *p = '\0';
      // Measures from the start of the line each time, so the width is that of the whole string
      // and not a sum of words.
      const int measured = port.stringWidth(start, font);
      *p = c;
      if (measured > available) {
        // The last blank that still fitted is the preferred place to break.
        if (lastBlank != nullptr) {
          breakAt = lastBlank;
        } else {
          // A word wider than the zone is cut at an even byte count in proportion to the room;
          // at least one byte goes on each line, so the text always advances.
          const int64_t bytes = static_cast<int64_t>(p - start) * std::max(available, 0) / measured;
          // If 13 bytes measure 120 and the room is 50, the share is 5 bytes, cut to 4.
          breakAt = start + std::max<int64_t>(1, bytes - bytes % 2);
        }
        break;
      }
      // A line end or the end of the text that still fits closes the line here; a blank is only
      // remembered.
      if (c != ' ') {
        breakAt = p;
        break;
      }
      lastBlank = p;
    }
    const char saved = *breakAt;
    *breakAt = '\0';
    // With a line height of 12 and an ascent of 10, the third line's baseline is 34 below the top
    // of the zone.
    port.drawString(start, font, zone.left, zone.top + line * metrics.lineHeight + metrics.ascent);
    *breakAt = saved;
    if (saved == '\0') return;
    // Blanks at the break are dropped, then at most one line end, with CR LF counting as one. A
    // second line end therefore stays and gives an empty line.
    char* next = breakAt;
    while (*next == ' ') ++next;
    if (*next == '\r') {
      ++next;
      if (*next == '\n') ++next;
    } else if (*next == '\n') {
      ++next;
    }
    start = next;
  }
}

}  // namespace zv
