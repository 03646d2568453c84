// Layout tests measure with a port whose text widths are fixed (6 pixels a byte, whatever the
// font), so figures do not depend on installed fonts; font heights come from the point sizes.
// The port records what is drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects.h"
#include "ports/port.h"
#include "tests/support/scripted_host.h"
#include "view/layout/layout_context.h"

namespace zv::test {

constexpr int kFixedCharWidth = 6;

// Sets the display and the font table up, once per test program.
void EnsureDisplay();

class FixedWidthPort : public oGr {
 public:
  FixedWidthPort();
  int stringWidth(const char* text, int font) override;
  void drawDeluxeString(const char* text, int font, int x, int y, const RGBColour& colour, int mode) override;
  void startDeluxeLine(int width, const RGBColour& colour, int pattern, int mode) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  void line(int dx, int dy) override;
  void dotAt(int x, int y) override;
  void smoothPolyline(int count, const ZonePoint* points) override;
  void endLine() override;
  void integralSign(const Zone& zone, int step, int count, int flags, int stroke, int variant) override;

  struct Text {
    std::string text;
    int font, x, y;
  };
  std::vector<Text> texts;
  // What was drawn: "start 1", "move 3 4", "line 5 6", "dot 1 2", "smooth 1 2 3 4 ...", "end",
  // "integral ...".
  std::vector<std::string> ops;
};

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Parses text and sizes it at a level as a layout root.
  ObjHandle Sized(const std::string& text, int level = kNormalLevel);
  // Draws a sized root at the origin, everything in the update area.
  void Draw(ObjHandle root);
  // The texts drawn, joined by '|'.
  std::string DrawnTexts() const;
  static int Width(ObjHandle obj);
  static int Height(ObjHandle obj);
  static int Axis(ObjHandle obj);
  // The child at a path of indexes.
  static ObjHandle At(ObjHandle obj, std::initializer_list<int> path);

  ScriptedHost host_;
  FixedWidthPort port_;
  MathStyle style_;
  std::vector<ObjHandle> roots_;
  LayoutContextScope* scope_ = nullptr;
};

}  // namespace zv::test
