// oPostScriptPort: the port that turns the drawing operations into PostScript text on an output
// stream. Mode 0 writes Encapsulated PostScript with integer coordinates in port units under a
// scaling matrix and short procedures defined at their first use; mode 1 writes the
// Illustrator-style form, coordinates in points with six decimals and single-letter operators.
// Only one PostScript output is written at a time: the mode, the procedure flags, the open line
// and the fonts the output declares live in one process-wide context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ports/port.h"
#include "ports/postscript/ps_font_names.h"

namespace zv {

class stream;

constexpr int kPSEncapsulated = 0;
constexpr int kPSIllustrator = 1;
// More segments than this in one path are stroked and the path restarted.
constexpr int kPSMaxPathSegments = 300;

// The procedure groups of mode 0, each defined once per output.
enum PSProc : uint32_t {
  kProcGray = 1u << 0,
  kProcRgb = 1u << 1,
  kProcDash = 1u << 2,
  kProcWidth = 1u << 3,
  kProcMoveLine = 1u << 4,
  kProcCircle = 1u << 5,
  kProcHorn = 1u << 6,
  kProcText = 1u << 7,
};

struct PSUsedFont {
  int font = 0;
  char classLetter = '?';
  std::string name;
};

// The state of the one PostScript output being written.
struct PostScriptContext {
  int mode = kPSEncapsulated;      // chosen by the export before it makes a port
  uint32_t definedProcs = 0;       // PSProc bits written since the last header
  int lineCount = 0;               // 0: no open line; else 1 + the segments of the path
  std::vector<PSUsedFont> usedFonts;  // newest first; what the header declares
  bool grouped = false;            // Illustrator-style grouping: group marks, no clipping
  bool illustratorActive = false;  // from a mode-1 header to its trailer
  double offset = 0;               // added to mode-1 coordinates (the text origin)
  PSFontFactsCache fontFacts;      // PSFontInfo's answers by font number
  std::vector<int> drawnFonts;     // the font numbers drawn with, in first-use order, so that an
                                   // export can draw once to learn what its header declares
};
PostScriptContext& PSContext();

class oPostScriptPort : public oGr {
 public:
  oPostScriptPort(stream& out, int32_t scale, int rotation, bool flip, bool header);
  // Writes the trailer; the stream stays open for its creator to close.
  ~oPostScriptPort() override;

  oMeasurePort* clone() const override;
  void drawDeluxeString(const char* text, int font, int x, int y, const RGBColour& colour, int mode) override;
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
  void eraseArea(const Region&) override {}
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

  // The header; called once by NewPostScriptPort.
  void writeHeader(const char* title, const ZonePoint* translation);

  // The writers every operation uses.
  void writeCoord(int v);
  void writePoint(int x, int y);
  void writeShort(int v);
  void writeColor(const RGBColour& colour);
  void writeLineWidth(int width);
  void writeDash(int pattern);
  void defineProcOnce(PSProc proc, const char* text);
  void defineMoveLine();
  // One byte inside a PostScript string.
  void writeCharEscaped(uint8_t c);
  // An image in the zone: paints the zone in the background, then the pixels.
  void writeImage(const Zone& zone, BitmapPort& offscreen, const RGBColour& foreground, const RGBColour& background);

  // The bounds in points, from (0, 0): what the bounding box declares.
  Zone pointBounds;

  stream& out() { return out_; }
  bool mode1() const { return PSContext().mode == kPSIllustrator; }
  // Points per port unit.
  float unitPoints() const { return 16.0f / static_cast<float>(textScale); }
  int rotation() const { return rotation_; }
  // The line width last written (-1 none).
  int lineWidth() const { return lineWidth_; }
  // After a gsave / grestore pair the colour in force is unknown.
  void forgetColour() { colourKnown_ = false; }
  bool flips() const { return flip_; }

 private:
  oPostScriptPort(const oPostScriptPort& other) = default;
  void line(const char* mode0, const char* mode1);
  void writeIntegralGlyph(const Zone& zone, int stem);
  void writeContourMark(const Zone& zone, int step, int count, int flags, int stroke);
  void writeTextProcs();
  // Gives every text font the output declares the notebook's character set as its encoding.
  void writeFontEncodings();

  stream& out_;
  int rotation_;
  bool flip_;
  bool header_;
  int dash_ = kSolidPattern;
  int lineWidth_ = -1;
  RGBColour colour_ = kBlackColour;
  bool colourKnown_ = true;
  int penX_ = 0;
  int penY_ = 0;
};

// A port writing to `out` for the zone at `scale` (sixteenths of a unit per point), turned by
// `rotation` (a multiple of 9000), flipping y when asked, with the file header and trailer when
// asked. `origin` moves the bounds; `translation` is written as a translate after the header.
oPostScriptPort* NewPostScriptPort(stream& out, const Zone& zone, const ZonePoint* origin,
                                   const ZonePoint* translation, int32_t scale, int rotation, bool flip,
                                   bool header);

// The fonts of the coming output, listed by its header.
void ClearUsedFonts();
void NoteUsedFont(int font);

}  // namespace zv
