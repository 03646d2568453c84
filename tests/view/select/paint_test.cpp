// A notebook view painted into an offscreen bitmap: the selection is an overlay of the paint,
// so painting again, or after hiding and showing, gives the same pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/containers.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/numbers.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "ports/bitmap_port.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/relayout.h"
#include "view/select/highlight.h"

namespace zv::test {
namespace {

// The layout fixture sets the display up once for the whole program.
class PaintTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    InstallNotebookViewServices();
    bitmap_.reset(NewBitmapPort(Zone{0, 0, 200, 60, 0, 0}, 16, kScreenDepth));
    view_ = NewNotebookDocAndView(nullptr, true);
    view_->activate();
  }
  void TearDown() override {
    ForgetViewHilite(view_);
    delete view_;
    LayoutTest::TearDown();
  }
  uint32_t Pixel(int x, int y) {
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ previous = win::SelectObject(dc, bitmap_->bitmap());
    const win::COLORREF c = win::GetPixel(dc, x, y);
    win::SelectObject(dc, previous);
    win::DeleteDC(dc);
    return (win::GetRValue(c) << 16) | (win::GetGValue(c) << 8) | win::GetBValue(c);
  }
  void Paint() { PaintNotebookView(view_, *bitmap_, bitmap_->bounds); }

  std::unique_ptr<BitmapPort> bitmap_;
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

std::vector<Zone> gPaintInvalidated;
void RecordInvalidation(NotebookView*, const Zone* zone) {
  if (zone != nullptr) gPaintInvalidated.push_back(*zone);
}

TEST_F(PaintTest, AfterEachMessageTheHighlightInvalidatesWhereTheSelectionWasAndIsNow) {
  ObjHandle a = NewAssumption(Parse("abc+de"));
  AppendProp(a, view_->doc->root);
  const ObjHandle sum = ChildAt(a, 0);
  SizeAtLevel(view_->doc->root, kNormalLevel);
  Select_Nowin(ChildAt(sum, 0), kRangeWhole);
  SyncSelectionHilites();
  HiliteRect was, now;
  ASSERT_TRUE(HiliteSelEntry(view_->doc->selection.entries[0], was));
  SetPaneInvalidator(RecordInvalidation);
  // The engine moves the selection and says nothing about the highlight.
  ClearSelection();
  Select_Nowin(ChildAt(sum, 1), kRangeWhole);
  ASSERT_TRUE(HiliteSelEntry(view_->doc->selection.entries[0], now));
  ASSERT_NE(now.zone, was.zone);
  SyncSelectionHilites();
  EXPECT_EQ(gPaintInvalidated, (std::vector<Zone>{was.zone, now.zone}));
  gPaintInvalidated.clear();
  SyncSelectionHilites();  // nothing changed since
  EXPECT_TRUE(gPaintInvalidated.empty());
  SetPaneInvalidator(nullptr);
}

}  // namespace
}  // namespace zv::test
