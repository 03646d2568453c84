// A notebook view painted into an offscreen bitmap: the selection is an overlay of the paint,
// so painting again, or after hiding and showing, gives the same pixels.
#include <gtest/gtest.h>

#include <memory>

#include "core/containers.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/numbers.h"
#include "core/statement_record.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "tests/support/scripted_host.h"
#include "view/layout/layout.h"
#include "view/layout/relayout.h"
#include "view/select/highlight.h"

namespace zv::test {
namespace {

class PaintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool ready = false;
    if (!ready) InitDisplayColors();
    ready = true;
  }
  void SetUp() override {
    InstallNotebookViewServices();
    port_.reset(NewBitmapPort(Zone{0, 0, 200, 60, 0, 0}, 16, kScreenDepth));
    view_ = NewNotebookDocAndView(nullptr, true);
    view_->activate();
  }
  void TearDown() override {
    ForgetViewHilite(view_);
    delete view_;
    InstallViewServices(nullptr);
  }
  uint32_t Pixel(int x, int y) {
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ previous = win::SelectObject(dc, port_->bitmap());
    const win::COLORREF c = win::GetPixel(dc, x, y);
    win::SelectObject(dc, previous);
    win::DeleteDC(dc);
    return (win::GetRValue(c) << 16) | (win::GetGValue(c) << 8) | win::GetBValue(c);
  }
  void Paint() { PaintNotebookView(view_, *port_, port_->bounds); }

  ScriptedHost host_;
  std::unique_ptr<BitmapPort> port_;
  NotebookView* view_ = nullptr;
};

TEST_F(PaintTest, TheSelectionIsPaintedOverTheRowsAndNeverLeftBehind) {
  ObjHandle a = NewAssumption(NewName("abc"));
  AppendProp(a, view_->doc->root);
  Paint();
  HiliteRect rect;
  Select_Nowin(ChildAt(a, 0), kRangeWhole);
  ASSERT_TRUE(HiliteSelEntry(view_->doc->selection.entries[0], rect));
  const int x = rect.zone.left + 1, y = rect.zone.top + 1;
  const uint32_t plain = Pixel(x, y);
  Paint();
  const uint32_t selected = Pixel(x, y);
  EXPECT_NE(selected, plain);
  Paint();  // a second paint, as after a relayout: the same pixels
  EXPECT_EQ(Pixel(x, y), selected);
  SetSelHilite(false);  // a command hides the highlight and runs
  Paint();
  EXPECT_EQ(Pixel(x, y), plain);
  SetSelHilite(true);
  Paint();
  EXPECT_EQ(Pixel(x, y), selected);
}

}  // namespace
}  // namespace zv::test
