// The PostScript port's text, fonts and images: a font set-up and an escaped string per text, the
// fonts the header declares, and offscreen images as hexadecimal image data.
#include <algorithm>
#include <memory>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/streams.h"
#include "ports/bitmap_port.h"
#include "ports/postscript/ps_font_names.h"
#include "ports/postscript/ps_port.h"
#include "ports/rotate_port.h"

namespace zv {
namespace {

// The image's pixels as hexadecimal rows: 6 digits per pixel, or for a monochrome image 2 per 8
// pixels with 1 bits for ink.
std::string ImageRows(BitmapPort& image) {
  if (image.depth() == kMonochromeDepth) return image.hexRows(true);
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Pixels are read through a 24-bit copy, whatever the image's own depth.
  std::unique_ptr<BitmapPort> rgb;
  // The 24-bit copy is declared outside the branch because the row pointer taken below points into
  // whichever port `source` names, and that port has to live until the last row is read.
  BitmapPort* source = &image;
  if (image.depth() < kRgbDepth) {
    rgb.reset(NewBitmapPort(Zone{0, 0, image.width, image.height, 0, 0}, image.textScale, kRgbDepth));
    rgb->restorePix(0, 0, image);
    source = rgb.get();
  }
  const uint8_t* rows = nullptr;
  int stride = 0;
  source->getRows(rows, stride, false);
  std::string text;
  if (rows == nullptr) return text;
  text.reserve(static_cast<size_t>(image.height) * (static_cast<size_t>(image.width) * 6 + 1));
  for (int y = 0; y < image.height; ++y) {
    // Rows lie `stride` bytes apart, which can be more than the three bytes per pixel. Only the
    // first width * 3 bytes of each row are written, so padding never reaches the output.
    const uint8_t* row = rows + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int i = 0; i < image.width * 3; ++i) {
      // The high half of the byte goes first: 0xA5 becomes "A5".
      text += kHex[row[i] >> 4];
      text += kHex[row[i] & 15];
    }
    text += '\n';
  }
  return text;
}

}  // namespace

void ClearUsedFonts() { PSContext().usedFonts.clear(); }

// Duplicates are dropped twice. The font number is tested first, which spares the lookup; the
// resolved name is tested next, because several font numbers can resolve to one name and the
// header should declare that name once.
void NoteUsedFont(int font) {
  auto& used = PSContext().usedFonts;
  for (const PSUsedFont& entry : used)
    if (entry.font == font) return;
  PSFontFacts facts;
  PSFontInfo(font, facts, PSContext().fontFacts);
  for (const PSUsedFont& entry : used)
    if (entry.name == facts.name) return;
  used.insert(used.begin(), PSUsedFont{font, facts.classLetter, facts.name});
}

// Bytes outside printable ASCII become a backslash and three octal digits, so 233 is written as
// \351. The fixed three digits keep a digit that follows in the text from being read as part of
// the escape. Parentheses and backslashes are escaped because they delimit the string or start an
// escape.
void oPostScriptPort::writeCharEscaped(uint8_t c) {
  if (c < 32 || c > 126)
    out_.printf("\\%03o", c);
  else if (c == '(' || c == ')' || c == '\\')
    out_.printf("\\%c", c);
  else
    out_.putc(c);
}

void oPostScriptPort::writeTextProcs() {
  // defineProcOnce guards only the text it is given. The lines written directly below need this
  // test too, or they would be repeated for each string.
  if ((PSContext().definedProcs & kProcText) != 0) return;
  // Tz expects x, y, font name, bold, italic, underline and size on the stack and takes them from
  // the top, so the size is defined first and is ready when the italic slant is worked out. The
  // slant is a quarter of the size: 12 units at size 48.
  defineProcOnce(kProcText,
                 "/Tz {/fsize exch def /funder exch 0 ne def /fital exch fsize mul 4 div def /fbold exch 0 ne def");
  out_.puts("/fmat [ fsize 0 fital fsize ");
  // Unflipped output keeps the port's downward y, so the vertical entry of the font matrix is
  // negated to match.
  if (!flip_) out_.puts("neg ");
  out_.writeln("0 0 ] def findfont fmat makefont setfont moveto} bind def");
  // The underline is drawn before the text. Because stroke discards the current point, the start
  // is saved on the stack and restored by moveto. At size 48 the line is 4 units from the baseline
  // and 2 thick.
  out_.writeln(
      "/tz {funder {currentpoint 0 fsize 12 div rmoveto 2 index stringwidth rlineto fsize 24 div setlinewidth "
      "stroke moveto} if");
  // Bold is made by showing the string twice, the first time shifted right by a 24th of the size:
  // 2 units at size 48.
  out_.writeln("fbold {currentpoint fsize 24 div 0 rmoveto 2 index show moveto} if show} bind def");
}

void oPostScriptPort::writeFontEncodings() {
  // Texts are in the notebook's 8-bit character set, while a font found by name keeps the
  // encoding it was loaded with: each declared text font is defined again with that character
  // set, so that accented letters, dashes, quotes and the euro print as themselves. The Symbol
  // face keeps its own encoding, which is the one its texts are written in.
  bool defined = false;
  for (const PSUsedFont& font : PSContext().usedFonts) {
    if (font.classLetter == 's') continue;
    // The encoding and its procedure are written at the first font that needs them, so an output
    // that declares only Symbol fonts carries neither.
    if (!defined) {
      out_.writeln("/ZvAnsi ISOLatin1Encoding 256 array copy def");
      // The Latin-1 vector has a curly quote, a minus sign and an opening quote at these three
      // codes; they are replaced by the plain keyboard characters.
      out_.writeln("ZvAnsi 39 /quotesingle put ZvAnsi 45 /hyphen put ZvAnsi 96 /grave put");
      // Characters 128 to 159 of the set.
      out_.writeln("ZvAnsi 128 [/Euro /.notdef /quotesinglbase /florin /quotedblbase /ellipsis");
      out_.writeln(
          "/dagger /daggerdbl /circumflex /perthousand /Scaron /guilsinglleft /OE /.notdef");
      out_.writeln("/Zcaron /.notdef /.notdef /quoteleft /quoteright /quotedblleft /quotedblright");
      out_.writeln(
          "/bullet /endash /emdash /tilde /trademark /scaron /guilsinglright /oe /.notdef");
      out_.writeln("/zcaron /Ydieresis] putinterval");
      // ZvRe copies the font's dictionary without its FID entry, which belongs to the original
      // font, and defines the copy under the same name. A later findfont by that name then gets
      // the new encoding.
      out_.writeln(
          "/ZvRe {dup findfont dup length dict begin "
          "{1 index /FID ne {def} {pop pop} ifelse} forall "
          "/Encoding ZvAnsi def currentdict end definefont pop} bind def");
      defined = true;
    }
    out_.printfln("/%s ZvRe", font.name.c_str());
  }
}

void oPostScriptPort::drawDeluxeString(const char* text, int font, int x, int y, const RGBColour& colour, int) {
  if (text == nullptr) return;
  const bool illustrator = mode1();
  writeColor(colour);
  if (!illustrator) writeTextProcs();
  PSFontFacts facts;
  PSFontInfo(font, facts, PSContext().fontFacts);
  auto& drawn = PSContext().drawnFonts;
  if (std::find(drawn.begin(), drawn.end(), font) == drawn.end()) drawn.push_back(font);
  // Points become port units, rounded to the nearest: 12 points at a text scale of 133 give (1596
  // + 8) / 16 = 100 units.
  const int units = (facts.size * textScale + 8) / 16;
  if (!illustrator) {
    writePoint(x, y);
    out_.printfln("/%s %d %d %d %d Tz", facts.name.c_str(), facts.bold ? 1 : 0, facts.italic ? 1 : 0,
                  facts.underline ? 1 : 0, units);
  } else {
    out_.writeln("0 To");
    out_.writeln("1.000 0.000 0.000 1.000");
    // Half the current line width in points: a width of 2 at text scale 32 gives 0.5. It is taken
    // off through the shared offset that writeCoord adds, which must be put back afterwards or
    // every later coordinate would be shifted.
    const double halfWidth = lineWidth() * 8.0 / textScale;
    PostScriptContext& ps = PSContext();
    const double saved = ps.offset;
    ps.offset = saved - halfWidth;
    writeCoord(x);
    writeCoord(height - y);
    ps.offset = saved;
    out_.writeln("");
    out_.writeln("0 Tp");
    out_.writeln("TP");
    out_.writeln("0 Tr");
    out_.writeln("0 O");
    writeColor(colour);
    out_.printfln("/_%s %d Tf", facts.name.c_str(), units * 16 / textScale + 1);
  }
  out_.putc('(');
  for (const char* p = text; *p != '\0'; ++p) writeCharEscaped(static_cast<uint8_t>(*p));
  out_.writeln(illustrator ? ") Tx" : ") tz");
  if (illustrator) out_.writeln("TO");
  PollInterrupt();
}

// The string is drawn into an offscreen bitmap and written as an image, so the output needs no
// font for it. Text that measures as an empty box writes nothing.
void oPostScriptPort::drawAsianString(const char* text, int font, int x, int y, const RGBColour& colour, int,
                                      int angle) {
  if (text == nullptr) return;
  Zone box;
  measureString(text, font, box);
  if (box.right <= box.left || box.bottom <= box.top) return;
  std::unique_ptr<BitmapPort> image(NewBitmapPort(box, textScale, kRgbDepth));  // crisp, as printed
  image->drawAsianString(text, font, 0, box.baseline, kBlackColour, kCopyMode, 0);
  ZonePoint at{x, y};
  if (angle != 0) {
    image.reset(RotatedBitmapPort(*image, angle));
    box = RotateZone(angle, box);
    at = RotatePoint(angle, x, y);
  }
  // Subtracting the baseline puts the text's baseline, not the top of its box, at y. Unrotated, a
  // box from 0 to 20 with baseline 16 drawn at y = 100 covers 84 to 104.
  const Zone placed{box.left + at.x, box.top + at.y - box.baseline, box.right + at.x,
                    box.bottom + at.y - box.baseline, 0, 0};
  writeImage(placed, *image, colour, background);
}

void oPostScriptPort::writeImage(const Zone& zone, BitmapPort& image, const RGBColour& fore, const RGBColour& back) {
  paintZone(zone, back);
  const bool mono = image.depth() == kMonochromeDepth;
  // This must follow paintZone, which draws in the background colour. imagemask paints the 1 bits
  // in the colour in force, while colorimage brings its own colours and needs none set.
  if (mono) writeColor(fore);
  const std::string rows = ImageRows(image);
  const int zoneHeight = zone.bottom - zone.top;
  out_.printfln("%d %d", image.width, image.height);
  out_.puts(mono ? "true " : "8 ");
  // The matrix is built from pixels to port units and then inverted, since the image operators
  // want the opposite direction. A 100-pixel image in a 200-unit zone gets a factor of 2. When
  // flipping, the vertical factor is negative and the origin is measured from the bottom, which
  // keeps the first row at the zone's top.
  out_.printfln("[%d %d div 0 0 %d %d div %d %d] 6 array invertmatrix", zone.right - zone.left, image.width,
                flip_ ? -zoneHeight : zoneHeight, image.height, zone.left, flip_ ? height - zone.top : zone.top);
  // All rows form one hexadecimal string inside the data procedure. PostScript ignores white space
  // in such a string, so each row can have its own line.
  out_.writeln("{<");
  size_t start = 0;
  while (start < rows.size()) {
    size_t end = rows.find('\n', start);
    if (end == std::string::npos) end = rows.size();
    out_.write(rows.data() + start, end - start);
    out_.writeln("");
    start = end + 1;
    PollInterrupt();
  }
  out_.puts(">} ");
  out_.writeln(mono ? " imagemask" : " false 3 colorimage");
}

void oPostScriptPort::restorePix(int x, int y, BitmapPort& image) {
  const Zone placed{image.bounds.left + x, image.bounds.top + y, image.bounds.right + x, image.bounds.bottom + y, 0, 0};
  writeImage(placed, image, foreground, background);
}

void oPostScriptPort::restoreStretch(const Zone& zone, BitmapPort& image) {
  writeImage(zone, image, foreground, background);
}

void oPostScriptPort::restoreColorize(int x, int y, BitmapPort& image, const RGBColour& fore, const RGBColour& back) {
  // The zone comes from the pixel count and not from the image's bounds: 10 pixels at a whole
  // scale of 6 cover 60 units.
  writeImage(Zone{x, y, x + image.width * wholeScale, y + image.height * wholeScale, 0, 0}, image, fore, back);
}

void oPostScriptPort::drawImage(int id, const Zone& zone, const RGBColour& fore, const RGBColour& back, int) {
  if (id == 0) AssertionFailure("PS::drawImage");
  int w = 0, h = 0;
  ResourceImageSize(id, w, h);
  std::unique_ptr<BitmapPort> image(
      NewBitmapPort(Zone{0, 0, w, h, 0, 0}, textScale, id < 12288 ? kMonochromeDepth : kRgbDepth));
  if (w > 0 && h > 0) image->drawImage(id, Zone{0, 0, w, h, 0, 0}, kBlackColour, kWhiteColour, kCopyMode);
  writeImage(zone, *image, fore, back);
}

void oPostScriptPort::strImage(int id, const Zone& zone) {
  if (id == 0) AssertionFailure("oPostScriptPort::stretchImage");
  drawImage(id, zone, foreground, background, kCopyMode);
}

}  // namespace zv
