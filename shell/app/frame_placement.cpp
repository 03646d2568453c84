#include "shell/app/frame_placement.h"

namespace zv {
namespace {

constexpr int kFrameTop = 200;
constexpr int kScreenBottomMargin = 30;

}  // namespace

win::RECT PlacedFrameRect(win::RECT frame, int screenHeight) {
  if (frame.top >= kFrameTop) return frame;
  const int lowered = frame.bottom + (kFrameTop - frame.top);
  // A screen too short for the frame below the band would squeeze it: it stays as it was made.
  if (lowered > screenHeight - kScreenBottomMargin) return frame;
  frame.bottom = lowered;
  frame.top = kFrameTop;
  return frame;
}

void PlaceMainFrame(win::HWND frame) {
  win::RECT rect{};
  if (!win::GetWindowRect(frame, &rect)) return;
  const win::RECT placed = PlacedFrameRect(rect, win::GetSystemMetrics(win::SM_CYSCREEN));
  if (placed.top == rect.top && placed.bottom == rect.bottom) return;
  win::SetWindowPos(frame, nullptr, placed.left, placed.top, placed.right - placed.left,
                    placed.bottom - placed.top,
                    win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_NOREDRAW);
}

}  // namespace zv
