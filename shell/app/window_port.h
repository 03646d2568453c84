// A port that draws on a window's whole client area (a toolbar's strip of buttons, an open
// pop-up menu), for the window's paint or a draw request made to its owner.
#pragma once

#include "platform/win/win.h"
#include "ports/widget.h"

namespace zv {

class WindowPort : public oWidget {
 public:
  explicit WindowPort(win::HWND window) {
    internal->window = window;
    win::RECT client{};
    win::GetClientRect(window, &client);
    setBounds(Zone{0, 0, client.right, client.bottom, 0, 0});
  }
};

}  // namespace zv
