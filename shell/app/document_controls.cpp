// Buttons of a maximised notebook window in the menu bar. The button held down is kept in the
// menu bar window's word 0: its index plus one, with kInside set while the pointer is over it.
#include "shell/app/document_controls.h"

#include "platform/win/mdi.h"

namespace zv {
namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr win::LONG_PTR kInside = 0x100;

// WM_MDIGETACTIVE returns the active child and stores its maximised state through the last
// parameter. Null stands for no client, no active child and one that isn't maximised alike.
win::HWND MaximisedActive(win::HWND mdiClient) {
  if (mdiClient == nullptr || !win::IsWindow(mdiClient)) return nullptr;
  win::BOOL maximised = 0;
  const auto active = reinterpret_cast<win::HWND>(
      win::SendMessage(mdiClient, win::WM_MDIGETACTIVE, 0, reinterpret_cast<win::LPARAM>(&maximised)));
  return maximised ? active : nullptr;
}

// Word 0 is 0x102 while the second button is held under the pointer and 0x002 once the pointer has
// left it; both give index 1. A word of 0 gives -1, no button held.
int HeldIndex(win::HWND menuBar) { return static_cast<int>(win::GetWindowLong(menuBar, 0) & 0xFF) - 1; }
bool HeldInside(win::HWND menuBar) { return (win::GetWindowLong(menuBar, 0) & kInside) != 0; }

// The right and bottom edges are outside, so the column where the minimise and restore boxes meet
// belongs to restore alone.
bool Contains(const win::RECT& rect, win::POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

std::vector<DocumentControl> DocumentControls(win::HWND menuBar, win::HWND mdiClient) {
  std::vector<DocumentControl> controls;
  win::RECT bar{};
  if (MaximisedActive(mdiClient) == nullptr || !win::GetClientRect(menuBar, &bar)) return controls;
  // In a bar 800 wide and 20 high, top is 3 and the boxes start at 748, 764 and 782, leaving 2
  // free at the right end.
  const int top = (bar.bottom - kButtonHeight) / 2;
  const int closeLeft = bar.right - 2 - kButtonWidth;
  const int restoreLeft = closeLeft - 2 - kButtonWidth;
  const int minimiseLeft = restoreLeft - kButtonWidth;
  auto box = [&](int left) { return win::RECT{left, top, left + kButtonWidth, top + kButtonHeight}; };
  // The order of these three gives the index kept in word 0, which painting and tracking look up
  // in a newly built list.
  controls.push_back({box(minimiseLeft), win::DFCS_CAPTIONMIN, win::SC_MINIMIZE});
  controls.push_back({box(restoreLeft), win::DFCS_CAPTIONRESTORE, win::SC_RESTORE});
  controls.push_back({box(closeLeft), win::DFCS_CAPTIONCLOSE, win::SC_CLOSE});
  return controls;
}

void PaintDocumentControls(win::HDC dc, win::HWND menuBar, win::HWND mdiClient) {
  const auto controls = DocumentControls(menuBar, mdiClient);
  // A held button with the pointer off it counts as -1 here and is drawn raised.
  const int held = HeldInside(menuBar) ? HeldIndex(menuBar) : -1;
  for (size_t i = 0; i < controls.size(); ++i)
    win::DrawFrameControl(dc, &controls[i].rect, win::DFC_CAPTION,
                          controls[i].face | (static_cast<int>(i) == held ? win::DFCS_PUSHED : 0));
}

bool PressDocumentControl(win::HWND menuBar, win::HWND mdiClient, win::POINT point) {
  const auto controls = DocumentControls(menuBar, mdiClient);
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!Contains(controls[i].rect, point)) continue;
    win::SetWindowLong(menuBar, 0, static_cast<win::LONG_PTR>(i + 1) | kInside);
    // With the mouse captured, moves and the release reach the menu bar even when the pointer is
    // outside it.
    win::SetCapture(menuBar);
    win::InvalidateRect(menuBar, &controls[i].rect, 0);
    return true;
  }
  return false;
}

void TrackDocumentControl(win::HWND menuBar, win::HWND mdiClient, win::POINT point, bool released) {
  const int held = HeldIndex(menuBar);
  if (held < 0) return;
  const auto controls = DocumentControls(menuBar, mdiClient);
  // The list is empty if the window stopped being maximised during the press, so the held index is
  // checked before use.
  const bool inside = static_cast<size_t>(held) < controls.size() && Contains(controls[static_cast<size_t>(held)].rect, point);
  if (released) {
    win::SetWindowLong(menuBar, 0, 0);
    win::ReleaseCapture();
    win::InvalidateRect(menuBar, nullptr, 0);
    // Being inside implies a maximised window, so the target isn't null. The command is posted,
    // not sent, and so acts after this function has returned.
    if (inside)
      win::PostMessage(MaximisedActive(mdiClient), win::WM_SYSCOMMAND, controls[static_cast<size_t>(held)].command, 0);
    return;
  }
  if (inside == HeldInside(menuBar)) return;
  // The index stays while the pointer is away, so that coming back pushes the same button again.
  win::SetWindowLong(menuBar, 0, static_cast<win::LONG_PTR>(held + 1) | (inside ? kInside : 0));
  if (static_cast<size_t>(held) < controls.size()) win::InvalidateRect(menuBar, &controls[static_cast<size_t>(held)].rect, 0);
}

}  // namespace zv
