// A pane of typeset notebook rows scrolled through its window's messages: what scrolling leaves
// on screen is what a full repaint draws, and a scroll draws only the rows it exposes. The test
// writes the scrolled pane's backing store as scrolled_notebook_pane.png in the working folder.
#include <QImage>
#include <gtest/gtest.h>

#include "ports/display.h"
#include "shell/windows/scroll_steps.h"
#include "tests/ports/pane_fixture.h"
#include "tests/shell/windows/rows_view.h"
#include "tests/support/scripted_host.h"

namespace zv::test {
namespace {

class NotebookPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPaneClasses();
    PaneMessageHook() = [](PaneWidget& pane, win::UINT message, win::WPARAM wParam, win::LPARAM) {
      auto* view = dynamic_cast<PanoramaWidget*>(pane.content);
      if (view == nullptr || (message != win::WM_VSCROLL && message != win::WM_HSCROLL && message != win::WM_MOUSEWHEEL))
        return false;
      ScrollSteps(*view, message, wParam);
      return true;
    };
    view_ = new RowsView(300);
    const Zone zone{10, 10, 490, 370, 0, 0};
    pane_ = view_->openWindow("Notebook", &zone, kDocumentPane);
    win::ShowWindow(pane_->window(), win::SW_SHOWNA);
    view_->layOut();
    win::UpdateWindow(pane_->window());
  }
  void TearDown() override {
    delete pane_;
    DrainMessages();
    PaneMessageHook() = nullptr;
  }

  void Scroll(win::UINT message, int code, int thumb = 0) {
    win::SendMessage(pane_->window(), message, win::MAKEWPARAM(static_cast<unsigned>(code), static_cast<unsigned>(thumb)), 0);
    win::UpdateWindow(pane_->window());
  }

  ScriptedHost host_;
  PaneWidget* pane_ = nullptr;
  RowsView* view_ = nullptr;
};

TEST_F(NotebookPaneTest, ScrollingShowsWhatAFullRepaintDrawsAndDrawsOnlyExposedRows) {
  const win::HWND window = pane_->window();
  view_->rowsDrawn = 0;
  Scroll(win::WM_VSCROLL, win::SB_LINEDOWN);
  EXPECT_LE(view_->rowsDrawn, 2);  // one line uncovers at most two rows
  Scroll(win::WM_VSCROLL, win::SB_PAGEDOWN);
  Scroll(win::WM_VSCROLL, win::SB_THUMBTRACK, 137);
  Scroll(win::WM_VSCROLL, win::SB_LINEUP);
  Scroll(win::WM_HSCROLL, win::SB_LINEDOWN);
  win::SendMessage(window, win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<unsigned>(-120)), 0);
  win::UpdateWindow(window);
  EXPECT_EQ(view_->verticalBar->position, 137);
  const QImage scrolled = Store(window).copy();
  scrolled.save("scrolled_notebook_pane.png");

  win::InvalidateRect(window, nullptr, 1);
  view_->rowsDrawn = 0;
  win::UpdateWindow(window);
  EXPECT_GT(view_->rowsDrawn, 5);
  EXPECT_TRUE(Store(window) == scrolled);
  // Not blank: typeset text is on it.
  int ink = 0;
  for (int y = 0; y < scrolled.height(); ++y)
    for (int x = 0; x < scrolled.width(); ++x) ink += scrolled.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(ink, 1000);
}

}  // namespace
}  // namespace zv::test
