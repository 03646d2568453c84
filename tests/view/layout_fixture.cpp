/*
 * Gives layout tests a repeatable setting: a port that computes text widths from byte counts and
 * logs drawing calls, and a fixture that installs a known style on it. SetUp opens a context scope
 * before touching the layout state, then fills the style and attaches the port; TearDown disposes
 * of the trees and closes the scope last. Sized parses and measures a tree and registers it for
 * disposal, and Draw replays it into the emptied logs, which tests compare as strings.
 */
#include "tests/view/layout_fixture.h"

#include <cstring>

#include "core/dup_dispose.h"
#include "exprtext/expr_text.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/fonts.h"
#include "view/layout/layout.h"
#include "view/layout/layout_services.h"
#include "view/layout/math_style.h"

namespace zv::test {
namespace {

// The face is copied without a length check, so it must fit the description's buffer.
int Font(const char* face, int size, bool bold = false, bool italic = false) {
  FontDescription description;
  std::strcpy(description.face, face);
  description.size = size;
  description.bold = bold ? 1 : 0;
  description.italic = italic ? 1 : 0;
  return FontNumberForSpec(description);
}

}  // namespace

// The scale of 16 is the base of the pixel figures tests expect, and the large bounds, which SetUp
// also uses as the update area, keep ordinary test drawings inside it.
FixedWidthPort::FixedWidthPort() {
  textScale = 16;
  wholeScale = 1;
  bounds = Zone{0, 0, 4000, 4000, 0, 0};
}

// Counts bytes and ignores the font: "abc" is 18 wide at any size.
int FixedWidthPort::stringWidth(const char* text, int) {
  return kFixedCharWidth * static_cast<int>(std::strlen(text));
}
// Text goes to its own list, so it doesn't shift the indexes of the line ops.
void FixedWidthPort::drawDeluxeString(const char* text, int font, int x, int y, const RGBColour&, int) {
  texts.push_back({text, font, x, y});
}
// Keeps the pen width; colour, pattern and mode are dropped, so tests can't check them through the
// log.
void FixedWidthPort::startDeluxeLine(int lineWidth, const RGBColour&, int, int) {
  ops.push_back("start " + std::to_string(lineWidth));
}
void FixedWidthPort::moveTo(int x, int y) { ops.push_back("move " + std::to_string(x) + " " + std::to_string(y)); }
void FixedWidthPort::lineTo(int x, int y) { ops.push_back("line " + std::to_string(x) + " " + std::to_string(y)); }
void FixedWidthPort::line(int dx, int dy) { ops.push_back("rel " + std::to_string(dx) + " " + std::to_string(dy)); }
void FixedWidthPort::dotAt(int x, int y) { ops.push_back("dot " + std::to_string(x) + " " + std::to_string(y)); }
// The whole curve becomes one op, its points written as x y pairs in order.
void FixedWidthPort::smoothPolyline(int count, const ZonePoint* points) {
  std::string op = "smooth";
  for (int i = 0; i < count; ++i)
    op += " " + std::to_string(points[i].x) + " " + std::to_string(points[i].y);
  ops.push_back(op);
}
void FixedWidthPort::endLine() { ops.push_back("end"); }
void FixedWidthPort::integralSign(const Zone& zone, int, int count, int, int stroke, int) {
  ops.push_back("integral " + std::to_string(zone.left) + " " + std::to_string(zone.top) + " " +
                std::to_string(zone.right) + " " + std::to_string(zone.bottom) + " " + std::to_string(count) + " " +
                std::to_string(stroke));
}

// The static flag makes repeated calls from each test's SetUp harmless after the first.
void EnsureDisplay() {
  static bool ready = false;
  if (!ready) InitDisplayColors();
  ready = true;
}

void LayoutTest::SetUp() {
  EnsureDisplay();
  // Opened before the style and port are installed, so that deleting it in TearDown can bring the
  // earlier context back.
  scope_ = new LayoutContextScope;
  InstallLayoutServices();
  style_.sizes[0] = 12;
  style_.sizes[1] = 9;
  style_.sizes[2] = 7;
  for (int level = 0; level < kSizeLevels; ++level) {
    const int size = style_.sizes[level];
    style_.fonts[kTextFonts][level] = Font("Times", size);
    style_.fonts[kItalicFonts][level] = Font("Times", size, false, true);
    style_.fonts[kBoldFonts][level] = Font("Times", size, true);
    style_.fonts[kSymbolFonts][level] = Font("Symbol", size);
  }
  style_.autoCollapse = true;
  // The style has to be complete by now: sizes and fonts are filled in for each level above.
  SetMathStyleFonts(style_);
  UseLayoutPort(&port_);
  Layout().updateRect = port_.bounds;
}

void LayoutTest::TearDown() {
  // Roots only: a tree that has been put under another must leave the list first, or it would be
  // disposed of twice.
  for (ObjHandle root : roots_) DisposeObj(root);
  ResetTestNames();
  InstallViewServices(nullptr);
  delete scope_;
}

ObjHandle LayoutTest::Sized(const std::string& text, int level) {
  ObjHandle root = Parse(text);
  // Registered before sizing, so the tree is still disposed of if sizing throws.
  roots_.push_back(root);
  SizeAtLevel(root, level);
  return root;
}

void LayoutTest::Draw(ObjHandle root) {
  // Emptied first, so that indexes into texts and ops count from this drawing alone.
  port_.texts.clear();
  port_.ops.clear();
  DrawAtOrigin(root);
}

std::string LayoutTest::DrawnTexts() const {
  std::string all;
  for (const FixedWidthPort::Text& t : port_.texts) all += (all.empty() ? "" : "|") + t.text;
  return all;
}

int LayoutTest::Width(ObjHandle obj) { return Hdr(obj).box.right - Hdr(obj).box.left; }
int LayoutTest::Height(ObjHandle obj) { return Hdr(obj).box.bottom - Hdr(obj).box.top; }
int LayoutTest::Axis(ObjHandle obj) { return Hdr(obj).box.axis; }

// An empty path returns obj itself; in a+b*c the path {1, 1} leads through b*c to c. Indexes
// aren't checked here.
ObjHandle LayoutTest::At(ObjHandle obj, std::initializer_list<int> path) {
  for (int i : path) obj = ChildAt(obj, i);
  return obj;
}

}  // namespace zv::test
