// The arrow button: a small push button showing a drop-down arrow in a raised grey box. Pressed,
// it tells its parent at once with WM_COMMAND (its control id, and itself), as a combo box's
// arrow does. Every arrow button shows one shared picture of the box (DrawArrowButtonImage),
// drawn at the first paint.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/win.h"

namespace zv {

constexpr char kArrowButtonClass[] = "arrowbutton";

// The arrow buttons alive, the picture they share, and the last one pressed.
struct ArrowButtons {
  int count = 0;
  win::HBITMAP image = nullptr;  // made at the first paint, deleted with the last button
  win::HWND lastPressed = nullptr;
};
const ArrowButtons& ArrowButtonState();

win::LRESULT ArrowButtonProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                             win::LPARAM lParam);
// Registers the window class (start-up); no window of it is made unless something asks for one.
void RegisterArrowButtonClass();

}  // namespace zv
