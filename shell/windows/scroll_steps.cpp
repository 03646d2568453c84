/*
 * Turns a scroll message into a signed step, then moves the bar and the view by that same step.
 * ScrollSteps picks the bar, ScrollDelta or WheelDelta works out the step, and ApplyScroll carries
 * it out.
 */
#include "shell/windows/scroll_steps.h"

#include <algorithm>

namespace zv {

int ScrollDelta(const ScrollBar& bar, int code, int thumb) {
  switch (code) {
    case win::SB_LINEUP: return bar.position != 0 ? -1 : 0;
    case win::SB_LINEDOWN: return bar.position + bar.page < bar.total ? 1 : 0;
    case win::SB_PAGEUP: return -std::min(bar.position, bar.pageStep());
    // With total 100, page 20 and position 75, only 5 units remain, so a page step of 20 is cut to
    // 5.
    case win::SB_PAGEDOWN: return std::min(bar.total - bar.position - bar.page, bar.pageStep());
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK: return thumb - bar.position;
    case win::SB_TOP: return bar.vertical() ? -bar.position : 0;
    case win::SB_BOTTOM: return bar.vertical() ? bar.total - bar.position - bar.page : 0;
    default: return 0;
  }
}

int WheelDelta(const ScrollBar& bar, int wheel) {
  if (wheel == 0 || bar.linesPerPage >= bar.total) return 0;
  // Only the sign counts: -120 and -240 both give 1.
  const int step = wheel < 0 ? 1 : -1;
  if (bar.position + step < 0 || bar.position + bar.page + step > bar.total) return 0;
  return step;
}

void ApplyScroll(PanoramaWidget& view, ScrollBar& bar, int delta) {
  if (delta == 0) return;
  bar.setRange(bar.position + delta, bar.page, bar.total);
  view.scrollBy(delta, bar.vertical());
}

win::LRESULT ScrollSteps(PanoramaWidget& view, win::UINT message, win::WPARAM wParam) {
  // Every message but WM_HSCROLL takes the vertical bar, so the wheel does nothing in a view
  // without one.
  ScrollBar* bar = message == win::WM_HSCROLL ? view.horizontalBar : view.verticalBar;
  if (bar == nullptr) return 0;
  if (message == win::WM_MOUSEWHEEL) {
    ApplyScroll(view, *bar, WheelDelta(*bar, win::GET_WHEEL_DELTA_WPARAM(wParam)));
  } else if (message == win::WM_HSCROLL || message == win::WM_VSCROLL) {
    const int thumb = win::HIWORD(wParam);  // positions are never negative
    ApplyScroll(view, *bar, ScrollDelta(*bar, win::LOWORD(wParam), thumb));
  }
  return 0;
}

}  // namespace zv
