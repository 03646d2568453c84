// A pop-up choice as a plot sentence shows it: its measured box and its drawn frame.
#include <cstring>

#include "shell/ui/popup_choice_drawing.h"
#include "shell/ui/popup_menus.h"
#include "tests/ports/drawing_fixture.h"

namespace zv::test {
namespace {

using PopupChoiceDrawing = DrawingTest;

TEST_F(PopupChoiceDrawing, MeasuredFromTheItemTextAndDrawnWithItsFrame) {
  FontDescription description;
  std::strcpy(description.face, "Arial");
  description.size = 10;
  int font = FontNumberForSpec(description);
  BitmapPort& port = Port(Zone{0, 0, 120, 30, 0, 0});
  ASSERT_EQ(port.wholeScale, 1);

  PopupChoice choice{};
  InitPopupChoiceByValue(choice, 69, 1);  // "Up To": "in a cycle"
  choice.zone.left = 4;
  choice.zone.top = 3;
  MeasurePopupChoice(choice, port, font);
  const FontMetrics& metrics = FontMetricsAtSize(font, port.textScale).metrics;
  EXPECT_EQ(choice.zone.right, 4 + port.stringWidth("in a cycle", font) + 12);
  EXPECT_EQ(choice.zone.bottom, 3 + metrics.ascent + metrics.descent + 6);
  EXPECT_EQ(choice.zone.baseline, metrics.ascent + 3);
  EXPECT_EQ(choice.zone.axis, metrics.ascent + 4 - (metrics.ascent + metrics.descent) / 4);

  DrawPopupChoice(choice, port, font, 0, 0);
  const Zone& z = choice.zone;
  EXPECT_EQ(Pixel(port, z.left + 1, z.top + 1), 0xFFFFFFu);  // the clipped corner
  EXPECT_EQ(Pixel(port, z.left + 2, z.top + 1), 0u);         // the outline
  EXPECT_EQ(Pixel(port, z.right - 2, z.top + 5), 0u);
  EXPECT_EQ(Pixel(port, z.right - 4, z.bottom - 6), 0u);     // the inner box's right edge
  EXPECT_EQ(Pixel(port, z.left + 3, z.top + 6), 0xBFBFBFu);  // its left edge
  EXPECT_EQ(Pixel(port, z.left, z.top), 0xFFFFFFu);          // nothing outside the outline
  FreePopupMenus();
}

}  // namespace
}  // namespace zv::test
