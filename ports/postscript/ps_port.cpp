// The PostScript port: header and trailer, coordinates, colours, line widths and dashes, lines,
// shapes and clipping. Text, fonts and images are in ps_text.cpp.
#include "ports/postscript/ps_port.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/app_strings.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/system_utils.h"
#include "core/streams.h"
#include "ports/dc_shapes.h"
#include "ports/rotate_port.h"

namespace zv {
namespace {

constexpr int kAppNameString = 583;
constexpr int kVersionString = 581;

// One outline point of the integral glyph: offsets in 32nds of the stroke margin and the rule
// that places it (-1 from the start, 0 in the middle, +1 from the far side).
struct IntegralOutlinePoint {
  int dx, dy, xRule, yRule;
};
// Holds half of the outline. writeIntegralGlyph gets points 9 to 17 from the same rows by negating
// offsets and rules, which turns the half by 180 degrees.
constexpr IntegralOutlinePoint kIntegralOutlineTable[9] = {
    {16, -32, 1, -1}, {52, -32, 1, -1}, {16, 8, 1, -1}, {16, -28, 1, -1}, {-8, -28, 1, -1},
    {0, 0, 1, -1},    {0, 0, 1, 0},     {0, 0, 1, 1},   {0, 32, -1, 1}};

// Integer division rounding toward zero of (value +- 16) / 32 by the sign of the rule.
int OutlineOffset(int d, int t, int rule, int extent) {
  // With t = 10, an offset of 16 gives (160 - 16) / 32 = 4 from the start, and its negated twin
  // gives (-160 + 16) / 32 = -4 from the far side, so both halves round alike. The middle rule
  // ignores the offset.
  if (rule < 0) return (d * t - 16) / 32;
  if (rule == 0) return extent / 2;
  return (d * t + 16) / 32 + extent;
}

}  // namespace

PostScriptContext& PSContext() {
  // One context serves all ports, so the open-line count, the set of defined procedures, the
  // grouping and the offset are shared between them, not kept per port.
  static PostScriptContext context;
  return context;
}

oPostScriptPort::oPostScriptPort(stream& out, int32_t scale, int rotation, bool flip, bool header)
    : out_(out), rotation_(flip ? -rotation : rotation), flip_(flip), header_(header) {
  textScale = scale;
  // The scale counts sixteenths of a unit per point; this rounds it to whole units, so 39 gives 2
  // and 40 gives 3.
  wholeScale = (scale + 8) / 16;
}

oPostScriptPort::~oPostScriptPort() {
  // The trailer is written even when an interrupt abandons the drawing; a failing stream leaves
  // its own error to the caller.
  try {
    PostScriptContext& ps = PSContext();
    if (!mode1()) {
      // Closes the gsave that ended writeHeader, or the one clipToZone put in its place. The
      // restore below pairs with the header's save, hence the same test of header_.
      out_.writeln("grestore");
      if (header_) {
        out_.writeln("%%Trailer");
        out_.writeln("restore");
      }
    } else {
      if (ps.grouped) out_.writeln("U");
      out_.writeln("%%PageTrailer");
      out_.writeln("gsave annotatepage grestore showpage");
      out_.writeln("%%Trailer");
      out_.writeln("%%EOF");
      ps.illustratorActive = false;
    }
  } catch (...) {
  }
  // Stands outside the try so that the shared count is cleared even if the trailer failed;
  // otherwise the next port would seem to have a line open.
  PSContext().lineCount = 0;
}

oMeasurePort* oPostScriptPort::clone() const { return new oPostScriptPort(*this); }

// Needs the port's bounds, size and rotation set beforehand. PostScript output gets comments, line
// defaults, the matrix to points, encodings and the opening gsave; Illustrator output stops after
// its comments, because its coordinates are written in points already.
void oPostScriptPort::writeHeader(const char* title, const ZonePoint* translation) {
  PostScriptContext& ps = PSContext();
  const bool illustrator = mode1();
  if (illustrator) header_ = true;
  if (header_) {
    out_.writeln(illustrator ? "%!PS-Adobe-3.0" : "%!PS-Adobe-2.0 EPSF-1.2");
    // Each text is copied at once: a string may come in a buffer the next one reuses.
    const char* text = LoadAppString(kAppNameString);
    const std::string name = text != nullptr ? text : "";
    text = LoadAppString(kVersionString);
    const std::string version = text != nullptr ? text : "";
    out_.printf("%%%%Creator: %s (R) ", name.c_str());
    out_.printfln("version %s", version.c_str());
    out_.printfln("%%%%Title:%s", title);
    char date[kCreationDateSize];
    FormatCreationDate(date);
    out_.printfln("%%%%CreationDate:%s", date);
    out_.writeln("%%Pages 0");
    for (const char* key : {"%%DocumentFonts: ", "%%DocumentNeededFonts: "}) {
      out_.puts(key);
      // The list is read at this moment, so a font added to usedFonts afterwards doesn't appear in
      // these comments.
      for (const PSUsedFont& font : ps.usedFonts) out_.printf(" %s", font.name.c_str());
      out_.writeln("");
    }
    out_.printfln("%%%%BoundingBox: 0 0 %d %d ", pointBounds.right, pointBounds.bottom);
    if (!illustrator) {
      out_.writeln("%%EndComments");
    } else {
      ps.illustratorActive = true;
      for (const char* comment : {"%%DocumentProcessColors: Black", "%%EndComments", "%%BeginProlog", "%%EndProlog",
                               "%%BeginSetup", "%%EndSetup"})
        out_.writeln(comment);
      // Opens the group that the destructor closes with U, so the grouped flag has to stay the
      // same for the port's whole life.
      if (ps.grouped) out_.writeln("u");
    }
    if (!illustrator) out_.writeln("save");
  }
  if (illustrator) return;
  out_.writeln("2 setlinecap 0 setlinejoin  2 setmiterlimit");
  // Divides 2 by the sum of the absolute values of the four matrix terms. Under a plain scale s
  // the sum is 2s, so onepx is 1/s, one device pixel in the units in force before the concat
  // below. The circle procedure takes it off the diameter.
  out_.writeln(
      "6 array currentmatrix aload pop pop pop abs exch abs add exch abs add exch abs add 2 exch div /onepx "
      "exch def");
  // Rotation is in hundredths of a degree, reduced to quarter turns 0 to 3. The mask also wraps
  // negative angles: -9000 gives -1, which becomes 3.
  const int q = (rotation_ / 9000) & 3;
  float a = unitPoints(), b = 0, c = 0, d = unitPoints();
  if (q & 2) {
    a = -a;
    d = -d;
  }
  if (q & 1) {
    c = a;
    a = 0;
    b = -d;
    d = 0;
  }
  // A quarter turn would push one axis below zero, so the page is shifted back by its extent. With
  // q = 1, x maps to -x * unit + width * unit, which runs from the full width down to 0.
  const float tx = q == 3 ? static_cast<float>(height) * b : 0.0f;
  const float ty = q == 1 ? static_cast<float>(width) * c : 0.0f;
  out_.printfln("[ %g %g %g %g %g %g ] concat", static_cast<double>(a), static_cast<double>(b),
                static_cast<double>(c), static_cast<double>(d), static_cast<double>(tx), static_cast<double>(ty));
  // The new output has no procedures yet, so each must be written again on first use. This has to
  // precede defineMoveLine, which would otherwise trust the bits of an earlier output.
  ps.definedProcs = 0;
  writeFontEncodings();
  if (header_) out_.writeln("%%EndProlog");
  // Written after the concat, so the translation is in port units, not points.
  if (translation != nullptr) {
    writeCoord(translation->x);
    writeCoord(translation->y);
    out_.writeln(" translate");
  }
  // Saves the unclipped state that clipToZone returns to before it sets another clip.
  out_.writeln("gsave");
  defineMoveLine();
  PollInterrupt();
}

// ---- Writers ------------------------------------------------------------------------------------

void oPostScriptPort::writeCoord(int v) {
  // PostScript output sends raw port units and leaves scaling to the matrix. Illustrator output
  // has no matrix, so the value is turned into points here and the shared offset added.
  if (!mode1())
    out_.printf("%d ", v);
  else
    out_.printf("%.6f ", static_cast<double>(static_cast<float>(v) * unitPoints()) + PSContext().offset);
}

void oPostScriptPort::writePoint(int x, int y) {
  writeCoord(x);
  // Where the output's y axis points up, y is measured from the bottom: with height 100, y = 30 is
  // written as 70.
  writeCoord(flip_ || mode1() ? height - y : y);
}

void oPostScriptPort::writeShort(int v) { out_.printf("%d ", v); }

// Definitions live in a dictionary, not in the graphics state, so the grestore calls elsewhere
// don't undo them and one bit per procedure is enough.
void oPostScriptPort::defineProcOnce(PSProc proc, const char* text) {
  PostScriptContext& ps = PSContext();
  if ((ps.definedProcs & proc) != 0) return;
  ps.definedProcs |= proc;
  out_.writeln(text);
}

void oPostScriptPort::defineMoveLine() {
  // The bit is tested here as well because it guards the two printed lines below, not just Sz.
  if (mode1() || (PSContext().definedProcs & kProcMoveLine) != 0) return;
  defineProcOnce(kProcMoveLine, "/Sz /stroke load def ");
  const char* sign = flip_ ? " sub " : " add ";
  // Mz and Lz shift a point by half the current line width to the right and down the page, so the
  // stroke hangs from the given point. At width 4, 10 20 becomes 12 22, or 12 18 in flipped
  // output, where down is minus.
  out_.printfln("/Mz {currentlinewidth .5 mul %s exch currentlinewidth .5 mul add exch moveto} bind def ", sign);
  out_.printfln("/Lz {currentlinewidth .5 mul %s exch currentlinewidth .5 mul add exch lineto} bind def ", sign);
}

void oPostScriptPort::writeColor(const RGBColour& colour) {
  const bool illustrator = mode1();
  // A repeated colour is skipped in PostScript output only; Illustrator output states it each
  // time.
  if (!illustrator && colourKnown_ && colour.red == colour_.red && colour.green == colour_.green && colour.blue == colour_.blue)
    return;
  const bool grey = colour.red == colour.green && colour.green == colour.blue;
  if (illustrator) {
    const int f = 255 - colour.red, g = 255 - colour.green, h = 255 - colour.blue;
    // The shared part of the three inks becomes black. For 200, 100, 50 the inks are 55, 155, 205,
    // so k = 55, giving C = 0, M = 100/200 = 0.5, Y = 150/200 = 0.75 and K = 55/255.
    const int k = std::min({f, g, h});
    double C = 0, M = 0, Y = 0, K = 1;
    // Pure black has k = 255 and would divide by zero, so it keeps the preset 0 0 0 1.
    if (k != 255) {
      C = static_cast<double>(f - k) / (255 - k);
      M = static_cast<double>(g - k) / (255 - k);
      Y = static_cast<double>(h - k) / (255 - k);
      K = k / 255.0;
    }
    // K sets the stroke colour and k the fill colour, so one call serves both lines and shapes.
    out_.printfln("%f %f %f %f K", C, M, Y, K);
    out_.printfln("%f %f %f %f k", C, M, Y, K);
  } else if (grey) {
    defineProcOnce(kProcGray, "\n/Gz {255 div setgray} bind def");
    writeShort(colour.red);
    out_.puts("Gz ");
  } else {
    // The rolls bring red, blue and green to the top in turn for the division by 255 and leave
    // them in the order setrgbcolor expects.
    defineProcOnce(kProcRgb, "\n/Cz { 3 2 roll 255 div 3 1 roll 255 div exch 255 div exch setrgbcolor} bind def");
    writeShort(colour.red);
    writeShort(colour.green);
    writeShort(colour.blue);
    out_.puts("Cz ");
  }
  colour_ = colour;
  colourKnown_ = true;
}

void oPostScriptPort::writeLineWidth(int w) {
  if (w == lineWidth_) return;
  if (!mode1()) {
    defineProcOnce(kProcWidth, "/Lw {setlinewidth} bind def");
    writeCoord(w);
    out_.puts("Lw ");
  } else {
    out_.writeln("0 i");
    out_.writeln("2 J");
    out_.writeln("0 j");
    // A width is a length, not a position, so the offset writeCoord adds is set to zero for this
    // one number and then put back.
    const double saved = std::exchange(PSContext().offset, 0.0);
    writeCoord(w);
    PSContext().offset = saved;
    out_.writeln("w");
    out_.writeln("[] 0.000 d");
  }
  lineWidth_ = w;
}

void oPostScriptPort::writeDash(int p) {
  const bool illustrator = mode1();
  if (!illustrator && p == dash_) return;
  const int u = std::max(textScale / 32, 1);
  // The unit u is half a point, at least 1, and is fixed in the procedures when they are defined.
  // A textScale of 320 gives u = 10, so dots are [10 30] and dashes [60].
  if (!illustrator && (PSContext().definedProcs & kProcDash) == 0) {
    defineProcOnce(kProcDash, "/Ls { [] 0 setdash} bind def");
    out_.printfln("/Ldt { [%d %d] 0 setdash} bind def /Lds { [%d] 0 setdash} bind def", u, 3 * u, 6 * u);
  }
  switch (p) {
    case kSolidPattern: illustrator ? out_.writeln(" [] 0 d ") : out_.puts(" Ls "); break;
    case kDottedPattern:
      if (illustrator)
        out_.printfln(" [%.3f %.3f] 0 d ", static_cast<double>(u), static_cast<double>(3 * u));
      else
        out_.puts(" Ldt ");
      break;
    case kDashedPattern:
      if (illustrator)
        out_.printfln(" [%.3f %.3f] 0 d ", static_cast<double>(6 * u), static_cast<double>(6 * u));
      else
        out_.puts(" Lds ");
      break;
    default: break;
  }
  dash_ = p;
}

void oPostScriptPort::line(const char* mode0, const char* mode1Text) { out_.writeln(mode1() ? mode1Text : mode0); }

// ---- Lines --------------------------------------------------------------------------------------

void oPostScriptPort::startDeluxeLine(int w, const RGBColour& colour, int pattern, int) {
  // The width goes before the pattern because in Illustrator output writeLineWidth also clears the
  // dash.
  writeLineWidth(w);
  writeColor(colour);
  writeDash(pattern);
  // A count of 0 means no line is open, and the drawing calls below assert on it; 1 means open
  // with no segments yet.
  PSContext().lineCount = 1;
  PollInterrupt();
}

void oPostScriptPort::moveTo(int x, int y) {
  if (PSContext().lineCount == 0) AssertionFailure("PS moveTo");
  defineMoveLine();
  writePoint(x, y);
  line("Mz", "m");
  penX_ = x;
  penY_ = y;
  PollInterrupt();
}

void oPostScriptPort::move(int dx, int dy) { moveTo(penX_ + dx, penY_ + dy); }
void oPostScriptPort::line(int dx, int dy) { lineTo(penX_ + dx, penY_ + dy); }

void oPostScriptPort::lineTo(int x, int y) {
  PostScriptContext& ps = PSContext();
  if (ps.lineCount == 0) AssertionFailure("PS lineTo");
  writePoint(x, y);
  line("Lz", "l");
  penX_ = x;
  penY_ = y;
  // Long paths are stroked in pieces to bound their length. The new piece starts at the point just
  // reached, and since the count starts at 1, the cut comes on the lineTo numbered
  // kPSMaxPathSegments.
  if (++ps.lineCount > kPSMaxPathSegments) {
    line("Sz", "S");
    writePoint(x, y);
    line("Mz", "m");
    ps.lineCount = 1;
  }
  PollInterrupt();
}

void oPostScriptPort::dotAt(int x, int y) {
  if (PSContext().lineCount == 0) AssertionFailure("dotAt");
  const int d = lineWidth_ >> 1;
  // The circle procedure begins with newpath, which would drop the line being built. The gsave
  // keeps that path, and as the grestore also brings back the old colour, the remembered one is
  // forgotten.
  if (!mode1()) out_.writeln("gsave");
  paintCircle(Zone{x - d, y - d, x + d, y + d, 0, 0});
  if (!mode1()) {
    out_.writeln("grestore ");
    forgetColour();
  }
  penX_ = x;
  penY_ = y;
}

void oPostScriptPort::smoothPolyline(int count, const ZonePoint* points) {
  PostScriptContext& ps = PSContext();
  if (ps.lineCount == 0) AssertionFailure("PS smoothPolyline");
  if (count <= 0 || points == nullptr) return;
  // The line's path so far keeps its square ends; this one is stroked alone with round ends and
  // joins, and the output's ends and joins are square and mitred again after it.
  auto ends = [this](bool round) {
    if (!mode1()) {
      out_.writeln(round ? "1 setlinecap 1 setlinejoin" : "2 setlinecap 0 setlinejoin");
      return;
    }
    out_.writeln(round ? "1 J" : "2 J");
    out_.writeln(round ? "1 j" : "0 j");
  };
  // A count above 1 means segments are pending; they are stroked before the ends change, since a
  // stroke uses the settings in force when it runs.
  if (ps.lineCount > 1) line(" Sz ", "S");
  ends(true);
  moveTo(points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) lineTo(points[i].x, points[i].y);
  line(" Sz ", "S");
  ends(false);
  // The line stays open, but the stroke used up its path, so the next lineTo needs a moveTo before
  // it.
  ps.lineCount = 1;
}

void oPostScriptPort::endLine() {
  line(" Sz ", "S");
  PSContext().lineCount = 0;
  PollInterrupt();
}

// ---- Shapes -------------------------------------------------------------------------------------

void oPostScriptPort::paintZone(const Zone& z, const RGBColour& colour) {
  const bool illustrator = mode1();
  if (illustrator) {
    out_.writeln("0 A");
    out_.writeln("0 O");
    out_.writeln("0 R");
  }
  writeColor(colour);
  if (illustrator) writeLineWidth(1);
  writePoint(z.left, z.top);
  // Uses the plain moveto and lineto, not Mz and Lz, because a fill must cover the zone exactly,
  // without the half-width shift.
  line("moveto", "m");
  writePoint(z.right, z.top);
  line("lineto", "l");
  writePoint(z.right, z.bottom);
  line("lineto", "l");
  writePoint(z.left, z.bottom);
  if (!illustrator) {
    out_.writeln("lineto closepath fill");
  } else {
    out_.writeln("l");
    writePoint(z.left, z.top);
    out_.writeln("l");
    out_.writeln("h f");
  }
  PollInterrupt();
}

// Marks on a page can't be taken back, so erasing covers them with the background colour.
void oPostScriptPort::eraseZone(const Zone& zone) { paintZone(zone, background); }

void oPostScriptPort::frameZone(const Zone& z, int w, const RGBColour& colour, int pattern, int mode) {
  startDeluxeLine(w, colour, pattern, mode);
  moveTo(z.left, z.top);
  // The right and bottom edges are drawn w short because Lz shifts by half the width. For a zone
  // from 0 to 100 and w = 4, the right line is centred on 96 + 2 = 98 and inks 96 to 100, inside
  // the zone.
  lineTo(z.right - w, z.top);
  lineTo(z.right - w, z.bottom - w);
  lineTo(z.left, z.bottom - w);
  lineTo(z.left, z.top);
  endLine();
}

void oPostScriptPort::paintCircle(const Zone& z) {
  writeColor(foreground);
  const int diameter = z.right - z.left;
  if (!mode1()) {
    // Takes a corner and a diameter, and adds the radius to both coordinates for the centre. With
    // onepx = 1, 10 50 21 gives radius 10 and centre 20 60.
    defineProcOnce(kProcCircle,
                   "/Rz {newpath onepx sub .5 mul exch 1 index add 3 1 roll exch 1 index add 3 1 roll 0 360 arc "
                   "fill} bind def");
    writePoint(z.left, z.top + diameter);
    writeCoord(diameter);
    out_.writeln("Rz");
  } else {
    const double s = static_cast<double>(unitPoints());
    const double r = diameter / 2.0 * s;
    const double cx = z.left * s + r;
    const double cy = height * s - (z.top * s + r);
    out_.printfln("%.5f %.5f m", cx, cy - r);
    // Each y curve has a corner of the bounding square as its first control point and its own end
    // as the second. The four run from the bottom point through right, top and left back to the
    // bottom.
    out_.printfln("%.5f %.5f %.5f %.5f y", cx + r, cy - r, cx + r, cy);
    out_.printfln("%.5f %.5f %.5f %.5f y", cx + r, cy + r, cx, cy + r);
    out_.printfln("%.5f %.5f %.5f %.5f y", cx - r, cy + r, cx - r, cy);
    out_.printfln("%.5f %.5f %.5f %.5f y", cx - r, cy - r, cx, cy - r);
    out_.writeln("f");
  }
  PollInterrupt();
}

void oPostScriptPort::paintPolygon(int count, const ZonePoint* points, const RGBColour* fill, int, int outline) {
  if (count < 1 || points == nullptr) return;
  const bool illustrator = mode1();
  auto path = [&] {
    // Starting at the last point and then visiting them all closes the outline: three points are
    // written as 2, 0, 1, 2.
    const ZonePoint& last = points[count - 1];
    writePoint(last.x, last.y);
    if (illustrator) out_.writeln("m");
    else out_.puts("Mz ");
    for (int i = 0; i < count; ++i) {
      writePoint(points[i].x, points[i].y);
      if (illustrator) out_.writeln("l");
      else out_.puts("Lz ");
    }
  };
  if (illustrator && fill != nullptr) writeColor(*fill);
  defineMoveLine();
  path();
  if (fill != nullptr) {
    if (!illustrator) {
      // Filling uses up the path, so it is saved first when an outline is still to be stroked.
      // Illustrator output writes the path a second time instead.
      if (outline != 0) out_.puts("gsave ");
      writeColor(*fill);
      out_.writeln("fill");
      if (outline != 0) {
        out_.puts("grestore ");
        forgetColour();
      }
    } else {
      out_.writeln("f");
    }
  }
  if (outline != 0) {
    writeLineWidth(outline);
    writeColor(foreground);
    if (!illustrator) {
      out_.writeln("Sz ");
    } else {
      path();
      out_.writeln("S");
    }
  }
  PollInterrupt();
}

void oPostScriptPort::paintHorn(const Zone& zone, int w, int direction, int flag) {
  writeColor(foreground);
  const auto p = HornPoints(zone, w, direction, flag);
  if (!mode1()) {
    // The procedure takes its operands from the top of the stack, so the points go out in reverse:
    // 0 for moveto, then 1 and 3, then 4 and 6. Each 2 copy doubles the end point to serve as
    // second control point.
    defineProcOnce(kProcHorn, "/H {newpath moveto 2 copy curveto 2 copy curveto fill} bind def");
    for (int i : {4, 6, 1, 3, 0}) writePoint(p[static_cast<size_t>(i)].x, p[static_cast<size_t>(i)].y);
    out_.writeln("H");
  } else {
    out_.writeln("0 i");
    writePoint(p[0].x, p[0].y);
    out_.writeln("m");
    writePoint(p[1].x, p[1].y);
    writePoint(p[3].x, p[3].y);
    out_.writeln("y");
    writePoint(p[4].x, p[4].y);
    writePoint(p[6].x, p[6].y);
    out_.writeln("y");
    out_.writeln("F");
  }
  PollInterrupt();
}

void oPostScriptPort::writeIntegralGlyph(const Zone& zone, int stem) {
  writeColor(foreground);
  const int W = zone.right - zone.left;
  // The margin on each side of the stem, rounded down; an odd unit goes to the stem. A width of 36
  // with stem 4 gives t = 16 and wPrime = 4, and point 0 lands 16 + 8 + 4 = 28 from the left, on
  // the top edge.
  const int t = (W - stem) / 2;
  const int wPrime = W - 2 * t;
  const int hPrime = (zone.bottom - zone.top) - 2 * t;
  auto point = [&](int k) {
    k %= 18;
    IntegralOutlinePoint e = kIntegralOutlineTable[k % 9];
    if (k >= 9) e = {-e.dx, -e.dy, -e.xRule, -e.yRule};
    writePoint(zone.left + t + OutlineOffset(e.dx, t, e.xRule, wPrime),
               zone.top + t + OutlineOffset(e.dy, t, e.yRule, hPrime));
  };
  point(0);
  line("moveto", "m");
  // Six curves of three points each; the last asks for point 18, which wraps to 0 and closes the
  // outline.
  for (int segment = 0; segment < 6; ++segment) {
    for (int i = 1; i <= 3; ++i) point(segment * 3 + i);
    line("curveto", "c");
  }
  line("fill", "f");
}

void oPostScriptPort::writeContourMark(const Zone& zone, int step, int count, int flags, int stroke) {
  const bool illustrator = mode1();
  const double s = static_cast<double>(unitPoints());
  if (!illustrator) {
    writeCoord(stroke);
    out_.writeln("6 div setlinewidth");
  } else {
    out_.printfln("%.5f w", stroke / 6.0 * s);
  }
  // The width was written past writeLineWidth, so the remembered one is spoilt to make the next
  // call write its own.
  lineWidth_ = -1;
  // Distance from the first glyph to the last: three glyphs at step 10 add 20 to the right edge.
  const int e = (count - 1) * step;
  if (!illustrator) {
    writePoint(zone.left, zone.top);
    writePoint(zone.right + e, zone.bottom);
    // Averages top and bottom into the middle height. The next line sets TO and BO half a glyph
    // width to either side of it, and LE and RI to the ends.
    out_.writeln("3 2 roll add .5 mul");
    writeCoord(zone.right - zone.left);
    out_.writeln("2 div 2 copy sub /TO exch def add /BO exch def /RI exch def /LE exch def");
    out_.writeln("newpath LE TO BO add 2 div moveto LE TO LE RI add 2 div TO 2 copy curveto");
    out_.writeln("RI TO RI TO BO add 2 div 2 copy curveto");
    out_.writeln("RI BO RI LE add 2 div BO 2 copy curveto");
    out_.writeln("LE BO LE BO TO add 2 div 2 copy curveto stroke");
    if (flags & 2) {
      writeCoord(step);
      // The arms of the arrowhead are a sixth of the step long in each direction. Negating HE
      // where y points up keeps them on the same side of the page.
      if (flip_) out_.puts(" neg ");
      out_.writeln("6 div /HE exch def");
      out_.puts((flags & 1) ? "RI " : "LE ");
      out_.writeln("TO BO add 2 div moveto HE neg HE rmoveto HE HE neg rlineto HE HE rlineto stroke");
    }
    return;
  }
  // The oval in points: from the first glyph's left to the last glyph's right, one glyph width
  // high, around the zone's vertical centre.
  const double left = zone.left * s, right = (zone.right + e) * s;
  const double centre = height * s - (zone.top + zone.bottom) / 2.0 * s;
  const double half = (zone.right - zone.left) / 2.0 * s;
  const double mid = (left + right) / 2;
  const double top = centre + half, bottom = centre - half;
  out_.printfln("%.5f %.5f m", mid, bottom);
  out_.printfln("%.5f %.5f %.5f %.5f y", right, bottom, right, centre);
  out_.printfln("%.5f %.5f %.5f %.5f y", right, top, mid, top);
  out_.printfln("%.5f %.5f %.5f %.5f y", left, top, left, centre);
  out_.printfln("%.5f %.5f %.5f %.5f y", left, bottom, mid, bottom);
  out_.writeln("S");
  if (flags & 2) {
    const double F = (flip_ ? 1 : -1) * step / 6.0 * s;
    for (double side : {F, -F}) {
      out_.printfln("%.5f %.5f m", right, centre);
      out_.printfln("%.5f %.5f l", right + side, centre - F);
      out_.writeln("S");
    }
  }
}

void oPostScriptPort::integralSign(const Zone& zone, int step, int count, int flags, int stroke, int) {
  // The copy moves along with the glyphs, while the contour mark below still measures from the
  // first glyph's zone.
  Zone glyph = zone;
  for (int i = 0; i < count; ++i) {
    writeIntegralGlyph(glyph, stroke);
    glyph.left += step;
    glyph.right += step;
  }
  if ((flags & 3) != 0 && count > 0) writeContourMark(zone, step, count, flags, stroke);
  PollInterrupt();
}

// ---- State --------------------------------------------------------------------------------------

void oPostScriptPort::clipToZone(const Zone* zone) {
  // Grouped output isn't clipped, and clip keeps its former value.
  if (PSContext().grouped) return;
  clip = bounds;
  if (zone != nullptr) {
    clip.left = std::max(zone->left, bounds.left);
    clip.top = std::max(zone->top, bounds.top);
    clip.right = std::min(zone->right, bounds.right);
    clip.bottom = std::min(zone->bottom, bounds.bottom);
  }
  const bool illustrator = mode1();
  // A PostScript clip can only shrink, so the state saved before the previous clip is brought back
  // and saved anew. That leaves one gsave open for the destructor to close.
  if (!illustrator) out_.puts(" grestore gsave ");
  writePoint(clip.left, clip.top);
  out_.puts(illustrator ? " m " : " moveto ");
  writePoint(clip.right, clip.top);
  out_.puts(illustrator ? " l " : " lineto ");
  writePoint(clip.right, clip.bottom);
  out_.puts(illustrator ? " l " : " lineto ");
  writePoint(clip.left, clip.bottom);
  out_.writeln(illustrator ? " l clip 0 i " : " lineto clip newpath ");
  // The graphics state was restored: dash, width and colour are unknown again.
  dash_ = kSolidPattern;
  lineWidth_ = -1;
  colour_ = kBlackColour;
  // Unlike the width, the colour counts as known: black is PostScript's initial colour, so
  // writeColor stays silent until another one comes.
  colourKnown_ = true;
  PollInterrupt();
}

// Only stores the colours; they reach the output when a shape is next painted. Null stands for
// black in front and white behind.
void oPostScriptPort::setColors(const RGBColour* fore, const RGBColour* back) {
  foreground = fore != nullptr ? *fore : kBlackColour;
  background = back != nullptr ? *back : kWhiteColour;
}

void oPostScriptPort::savePix(int, int, BitmapPort&) { AssertionFailure("oPostScriptPort::savePix"); }

oPostScriptPort* NewPostScriptPort(stream& out, const Zone& zone, const ZonePoint* origin,
                                   const ZonePoint* translation, int32_t scale, int rotation, bool flip,
                                   bool header) {
  auto* port = new oPostScriptPort(out, scale, rotation, flip, header);
  try {
    // Converts port units to points, rounding to nearest by adding half the scale: at scale 160,
    // 104 gives 1744 / 160 = 10 and 105 gives 11.
    Zone points{(scale / 2 + zone.left * 16) / scale, (scale / 2 + zone.top * 16) / scale,
                (scale / 2 + zone.right * 16) / scale, (scale / 2 + zone.bottom * 16) / scale, zone.axis,
                zone.baseline};
    points = RotateZone(port->rotation(), points);
    if (origin != nullptr) {
      points.left -= origin->x;
      points.right -= origin->x;
      points.top -= origin->y;
      points.bottom -= origin->y;
    }
    port->originX = -points.left;
    port->originY = -points.top;
    port->pointBounds = Zone{0, 0, points.right - points.left, points.bottom - points.top, 0, 0};
    // Width and height stay in unrotated port units, as writePoint and the header's matrix expect,
    // while pointBounds above is rotated and in points.
    port->width = zone.right - zone.left;
    port->height = zone.bottom - zone.top;
    port->bounds = zone;
    port->clip = zone;
    port->creatorFlag = true;
    AttachInternalPort(*port);
    // Comes last because the header reads the bounds, sizes and rotation set above.
    port->writeHeader("Brisko Printing", translation);
  } catch (...) {
    // The destructor still tries to write the trailer and clears the shared line count before the
    // error goes on to the caller.
    delete port;
    throw;
  }
  return port;
}

}  // namespace zv
