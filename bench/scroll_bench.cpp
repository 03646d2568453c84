// Scrolling a notebook window of 5,000 typeset rows, through its scroll-bar messages and the
// paint that follows: time per scroll by one page and by one line, and the rows each scroll draws
// (only the rows it exposes, never the notebook).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ports/display.h"
#include "shell/windows/scroll_steps.h"
#include "tests/ports/pane_fixture.h"
#include "tests/shell/windows/rows_view.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

constexpr int kRows = 5000;

struct Window {
  Window() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    test::RegisterPaneClasses();
    test::PaneMessageHook() = [](PaneWidget& target, win::UINT message, win::WPARAM wParam, win::LPARAM) {
      auto* panorama = dynamic_cast<PanoramaWidget*>(target.content);
      if (panorama == nullptr || (message != win::WM_VSCROLL && message != win::WM_HSCROLL)) return false;
      ScrollSteps(*panorama, message, wParam);
      return true;
    };
    view = new test::RowsView(kRows);
    const Zone zone{0, 0, 640, 480, 0, 0};
    pane = view->openWindow("Notebook", &zone, kDocumentPane);
    win::ShowWindow(pane->window(), win::SW_SHOWNA);
    view->layOut();
    win::UpdateWindow(pane->window());
  }
  void scroll(int code) {
    win::SendMessage(pane->window(), win::WM_VSCROLL, static_cast<win::WPARAM>(code), 0);
    win::UpdateWindow(pane->window());
  }
  bool atEnd() const { return view->verticalBar->position + view->verticalBar->page >= view->verticalBar->total; }

  test::ScriptedHost host;
  test::RowsView* view;
  PaneWidget* pane;
};

Window& Shared() {
  static Window* window = new Window;  // lives to the end of the process
  return *window;
}

void Scroll(benchmark::State& state, int code) {
  Window& window = Shared();
  window.scroll(win::SB_TOP);
  window.view->rowsDrawn = 0;
  int64_t scrolls = 0;
  for (auto _ : state) {
    if (window.atEnd()) {
      state.PauseTiming();
      const int drawn = window.view->rowsDrawn;  // the way back up is not counted
      window.scroll(win::SB_TOP);
      window.view->rowsDrawn = drawn;
      state.ResumeTiming();
    }
    window.scroll(code);
    ++scrolls;
  }
  state.counters["rows_drawn_per_scroll"] = static_cast<double>(window.view->rowsDrawn) / static_cast<double>(scrolls);
  state.counters["notebook_rows"] = kRows;
}

void BM_ScrollPage(benchmark::State& state) { Scroll(state, win::SB_PAGEDOWN); }
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond);

void BM_ScrollLine(benchmark::State& state) { Scroll(state, win::SB_LINEDOWN); }
BENCHMARK(BM_ScrollLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
