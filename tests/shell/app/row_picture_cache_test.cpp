// Rows drawn through the picture cache in the running program: a row painted again unchanged is
// copied from the image of its last drawing, and a row that was edited is drawn afresh. The
// window's pixels are the oracle: a mark put into a row's cached image shows in the window after
// the next paint only when that paint copied the image.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/bitmap_port.h"
#include "ports/colours.h"
#include "ports/picture_cache.h"
#include "shell/app/notebook_window.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

constexpr RGBColour kMarkColour{255, 0, 0, 255};

class RowPictureCacheTest : public NotebookWindowTest {
 protected:
  // The front window repainted whole, as when it is uncovered; its pixels.
  static QImage Repainted() {
    const win::HWND window = Front()->pane()->window();
    win::InvalidateRect(window, nullptr, 0);
    win::UpdateWindow(window);
    return window->store->image.copy();
  }
  static int MarkedPixels(const QImage& image) {
    int marked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) marked += image.pixel(x, y) == qRgb(255, 0, 0);
    return marked;
  }
  // Paints the row's cached image over with the mark; false when the row has no image.
  static bool MarkCachedImage(ObjHandle row) {
    BitmapPort* image = GetCachedPict(KeyOf(row));
    if (image == nullptr) return false;
    image->paintZone(image->bounds, kMarkColour);
    return true;
  }
};

TEST_F(RowPictureCacheTest, AnUnchangedRowIsCopiedFromItsImageAndAnEditedOneIsDrawnAgain) {
  const std::vector<ObjHandle> rows = Rows({"b=22", "c=33"});
  ASSERT_EQ(MarkedPixels(Repainted()), 0);
  // Each painted statement left its image.
  ASSERT_TRUE(MarkCachedImage(rows[0]));
  ASSERT_NE(GetCachedPict(KeyOf(rows[1])), nullptr);
  const Zone box = Abs(rows[0]);
  const int rowArea = (box.right - box.left) * (box.bottom - box.top);
  // The next paint copies the marked image: the mark covers the row and nothing else.
  const QImage copied = Repainted();
  EXPECT_GE(MarkedPixels(copied), rowArea * 9 / 10);
  EXPECT_LE(MarkedPixels(copied), rowArea);
  EXPECT_EQ(copied.pixel(At(rows[0])), qRgb(255, 0, 0));

  // A digit of the row typed over (the row keeps its size): its image is dropped and the row
  // drawn again.
  ObjHandle number = ChildAt(ChildAt(rows[0], 0), 1);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, At(number));
  Pump();
  PressKey(Qt::Key_Backspace);
  TypeText("3");
  Pump();
  const std::vector<std::string> texts = StatementTexts();
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "b=22"), texts.end()) << "the row did not change";
  EXPECT_EQ(Abs(rows[0]).right - Abs(rows[0]).left, box.right - box.left);
  EXPECT_EQ(MarkedPixels(Repainted()), 0);
  ExpectNoStalePixels();
}

}  // namespace
}  // namespace zv::test
