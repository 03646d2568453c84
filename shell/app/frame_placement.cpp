/*
 * Works out where windows stand as arithmetic on screen rectangles, and moves and records the main
 * window itself. PlaceMainFrame takes the stored rectangle from KeptFrameRect and fits it to the
 * work area with PlacedNotebookRect, falling back to PlacedFrameRect when nothing usable is
 * stored. SaveMainFramePlace stores the rectangle through KeepFrameRect in the text form that
 * KeptFrameRect parses, so those two must change together. FirstPalettePlace and
 * PlacedNotebookRect touch no window: they hand back a position for the caller to use.
 */
#include "shell/app/frame_placement.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/errors.h"
#include "platform/win/window_placement.h"
#include "shell/ui/preferences.h"

namespace zv {
namespace {

constexpr int kFrameTop = 200;
constexpr int kScreenBottomMargin = 30;
// Room kept for the title bar the desktop gives the palette above its buttons and for its border
// on the other sides.
constexpr int kPaletteCaption = 30;
constexpr int kPaletteBorder = 4;
// The smallest notebook window a file's record opens: room for a few rows and the scroll bars.
constexpr int kNotebookMinWidth = 160;
constexpr int kNotebookMinHeight = 100;
constexpr const char* kSettingsWindowSection = "Window";
constexpr const char* kSettingsFrameKey = "Frame";

// Strict comparisons leave rectangles that share just an edge apart. FirstPalettePlace relies on
// this, since its candidates touch the main window's edge.
bool RectsMeet(const win::RECT& a, const win::RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool RectWithin(const win::RECT& inner, const win::RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

// Top and bottom shift by the same amount, so the height is kept. A frame from y = 40 to 600 goes
// to 200 to 760 on a screen 1080 high (limit 1050), but stays put on one 768 high (limit 738).
win::RECT PlacedFrameRect(win::RECT frame, int screenHeight) {
  if (frame.top >= kFrameTop) return frame;
  const int lowered = frame.bottom + (kFrameTop - frame.top);
  // A screen too short for the frame below the band would squeeze it: it stays as it was made.
  if (lowered > screenHeight - kScreenBottomMargin) return frame;
  frame.bottom = lowered;
  frame.top = kFrameTop;
  return frame;
}

void PlaceMainFrame(win::HWND frame, const Settings& preferences) {
  win::RECT rect{};
  if (!win::GetWindowRect(frame, &rect)) return;
  win::RECT work{};
  win::GetWorkArea(&work);
  const std::optional<win::RECT> kept = KeptFrameRect(preferences);
  win::RECT placed{};
  // A place kept on a larger screen is no place on this one.
  const bool fits = kept && kept->right - kept->left <= work.right - work.left &&
                    kept->bottom - kept->top <= work.bottom - work.top;
  // The size test keeps PlacedNotebookRect from shrinking the rectangle here; it still moves it
  // into the work area and raises a side below the notebook minimum.
  if (fits && PlacedNotebookRect(*kept, work, placed)) {
    win::SetNormalWindowRect(frame, placed);
    return;
  }
  placed = PlacedFrameRect(rect, win::GetSystemMetrics(win::SM_CYSCREEN));
  // PlacedFrameRect leaves left and right alone, so comparing top and bottom is enough to tell
  // that nothing moved.
  if (placed.top == rect.top && placed.bottom == rect.bottom) return;
  win::SetWindowPos(frame, nullptr, placed.left, placed.top, placed.right - placed.left,
                    placed.bottom - placed.top,
                    win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_NOREDRAW);
}

std::optional<win::RECT> KeptFrameRect(const Settings& preferences) {
  const std::string* text = preferences.Find(kSettingsWindowSection, kSettingsFrameKey);
  win::RECT rect{};
  int used = 0;
  // %n records how many characters were read and does not count towards the 4. Comparing it with
  // the text's length rejects trailing characters: "10,20,300,400x" yields four numbers but stops
  // at 13 of 14.
  if (text == nullptr ||
      std::sscanf(text->c_str(), "%d,%d,%d,%d%n", &rect.left, &rect.top, &rect.right, &rect.bottom,
                  &used) != 4 ||
      static_cast<size_t>(used) != text->size() || rect.right <= rect.left || rect.bottom <= rect.top)
    return std::nullopt;
  return rect;
}

void KeepFrameRect(Settings& preferences, const win::RECT& frame) {
  const std::string text = std::to_string(frame.left) + "," + std::to_string(frame.top) + "," +
                           std::to_string(frame.right) + "," + std::to_string(frame.bottom);
  preferences.Set(kSettingsWindowSection, kSettingsFrameKey, text);
}

void SaveMainFramePlace(win::HWND frame) {
  win::RECT rect{};
  if (frame == nullptr || !win::GetNormalWindowRect(frame, &rect)) return;
  RunGuarded([&] {
    Settings preferences = LoadPreferences();
    const std::optional<win::RECT> kept = KeptFrameRect(preferences);
    // An unchanged rectangle skips the write. The return leaves just the lambda, so ClearFailing
    // below still runs.
    if (kept && kept->left == rect.left && kept->top == rect.top && kept->right == rect.right &&
        kept->bottom == rect.bottom)
      return;
    KeepFrameRect(preferences, rect);
    SavePreferences(preferences);
  });
  ClearFailing();
}

win::POINT FirstPalettePlace(win::SIZE size, win::RECT frame, win::RECT notebookArea,
                             win::RECT screen) {
  // The palette's window with its title bar and border when its buttons start at (x, y).
  auto windowAt = [size](int x, int y) {
    return win::RECT{x - kPaletteBorder, y - kPaletteCaption, x + size.cx + kPaletteBorder,
                     y + size.cy + kPaletteBorder};
  };
  // The main window with the title bar the desktop gives it above its rectangle.
  const win::RECT titled{frame.left, frame.top - kPaletteCaption, frame.right, frame.bottom};
  // In order of preference: above, right, below. With a 100 by 60 palette and a frame at (0, 200)
  // to (800, 700), the first gives (4, 106); its window spans (0, 76) to (108, 170) and ends
  // exactly where the main window's title bar begins.
  const win::POINT candidates[] = {
      {frame.left + kPaletteBorder, titled.top - kPaletteBorder - size.cy},
      {frame.right + kPaletteBorder, frame.top + kPaletteCaption},
      {frame.left + kPaletteBorder, frame.bottom + kPaletteCaption},
  };
  for (const win::POINT& at : candidates) {
    const win::RECT window = windowAt(at.x, at.y);
    if (RectWithin(window, screen) && !RectsMeet(window, titled)) return at;
  }
  // The max is applied last, so when the space is too small the left and top limits win and the
  // palette's title bar stays below the screen's top.
  const int x =
      std::max(screen.left, std::min(notebookArea.right, screen.right) - size.cx - kPaletteBorder);
  const int y = std::max(screen.top + kPaletteCaption,
                         std::min(notebookArea.bottom, screen.bottom) - size.cy - kPaletteBorder);
  return {x, y};
}

bool PlacedNotebookRect(win::RECT recorded, win::RECT area, win::RECT& placed) {
  const int areaWidth = area.right - area.left;
  const int areaHeight = area.bottom - area.top;
  int width = recorded.right - recorded.left;
  int height = recorded.bottom - recorded.top;
  if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0) return false;
  // Taking the smaller of the minimum and the area keeps the lower bound from passing the upper
  // one, which std::clamp requires.
  width = std::clamp(width, std::min(kNotebookMinWidth, areaWidth), areaWidth);
  height = std::clamp(height, std::min(kNotebookMinHeight, areaHeight), areaHeight);
  // The width no longer exceeds the area's, so these bounds are in order too. A record from x =
  // 900 to 1300 in an area from 0 to 1000 keeps its width of 400 and moves to 600.
  const int left = std::clamp(recorded.left, area.left, area.right - width);
  const int top = std::clamp(recorded.top, area.top, area.bottom - height);
  placed = win::RECT{left, top, left + width, top + height};
  return true;
}

}  // namespace zv
