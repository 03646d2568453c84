// Layout drawn with real fonts into an offscreen bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/notebook_settings.h"
#include "core/statement_record.h"
#include "core/view_services.h"
#include "exprtext/expr_text.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "tests/support/scripted_host.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/layout_services.h"
#include "view/layout/outline_draw.h"

namespace zv::test {
namespace {

// Holds a 200 by 60 white-background bitmap port and default settings, but opens no layout pass
// itself; the tests that size, draw or measure open their own LayoutPass on the port.
class LayoutDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDisplay();
    InstallLayoutServices();
    DefaultNotebookSettings(settings_);
    port_.reset(NewBitmapPort(Zone{0, 0, 200, 60, 0, 0}, 16, kScreenDepth));
  }
  void TearDown() override {
    ResetTestNames();
    InstallViewServices(nullptr);
  }

  // Reads through a temporary memory DC and puts the previous object back before deleting it,
  // which releases the bitmap. COLORREF keeps red in its low byte, so the channels are repacked as
  // 0xRRGGBB. A point outside the bitmap yields CLR_INVALID, which comes out here as white.
  uint32_t Pixel(int x, int y) {
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ previous = win::SelectObject(dc, port_->bitmap());
    const win::COLORREF c = win::GetPixel(dc, x, y);
    win::SelectObject(dc, previous);
    win::DeleteDC(dc);
    return (win::GetRValue(c) << 16) | (win::GetGValue(c) << 8) | win::GetBValue(c);
  }
  // The bounding box of every pixel that is not white; right and bottom exclusive.
  Zone InkBox() {
    // The box starts inverted, left at the width and right at 0, so a blank bitmap leaves left
    // greater than right.
    Zone ink{port_->width, port_->height, 0, 0, 0, 0};
    for (int y = 0; y < port_->height; ++y)
      for (int x = 0; x < port_->width; ++x)
        if (Pixel(x, y) != 0xFFFFFF) {
          ink.left = std::min(ink.left, x);
          ink.top = std::min(ink.top, y);
          ink.right = std::max(ink.right, x + 1);
          ink.bottom = std::max(ink.bottom, y + 1);
        }
    return ink;
  }

  ScriptedHost host_;
  NotebookSettings settings_{};
  std::unique_ptr<BitmapPort> port_;
};

TEST_F(LayoutDrawingTest, AnExpressionIsDrawnWhereItWasPlaced) {
  ObjHandle expr = Parse("x^2+1/y");
  {
    LayoutPass pass(*port_, &settings_);
    SizeDrawAt(expr, ZonePoint{40, 10});
    const Zone& box = Hdr(expr).box;
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.top, 10);
    const Zone ink = InkBox();
    // Fails on a blank bitmap, whose inverted box would pass some of the bounds below.
    ASSERT_LT(ink.left, ink.right);
    // The ink stays inside the box, give or take a pixel of a glyph's overhang.
    EXPECT_GE(ink.left, box.left - 1);
    EXPECT_LE(ink.right, box.right + 1);
    EXPECT_GE(ink.top, box.top - 1);
    EXPECT_LE(ink.bottom, box.bottom + 1);
  }
  DisposeObj(expr);
}

TEST_F(LayoutDrawingTest, TheRestOfAnAreaIsErasedAroundWhatCoversIt) {
  // Black underneath makes the erased part show up as white.
  port_->paintZone(Zone{0, 0, 200, 60, 0, 0}, kBlackColour);
  ObjHandle theory = NewCaseTheory();
  ObjHandle prop = NewAssumption(Parse("x"));
  InsertChild(theory, ChildCount(theory), prop);
  // The row's box is set by hand, so the probe points don't depend on font metrics: (5, 5) is in
  // the area but outside the row, (15, 15) inside both.
  Hdr(prop).box = Zone{10, 10, 30, 20, 0, 0};
  {
    LayoutPass pass(*port_, &settings_);
    Layout().drawBox = Zone{};
    PropRegion(Zone{0, 0, 100, 40, 0, 0}, theory);
  }
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel(15, 15), 0u);   // covered by the proposition's row
  EXPECT_EQ(Pixel(150, 50), 0u);  // outside the area
  DisposeObj(theory);
}

TEST_F(LayoutDrawingTest, NamesAreMeasuredForTheirDeclarations) {
  LayoutPass pass(*port_, &settings_);
  ObjHandle name = Parse("'abc");
  Zone box;
  ASSERT_TRUE(View().MeasureName(name, 0, box));
  Zone small;
  ASSERT_TRUE(View().MeasureName(name, 2, small));
  // Real font widths vary between machines, so the two measurements are compared with each other
  // and not with fixed figures.
  EXPECT_GT(box.right, small.right);
  EXPECT_GT(box.bottom, small.bottom);
  EXPECT_EQ(box.left, 0);
  DisposeObj(name);
}

}  // namespace
}  // namespace zv::test
