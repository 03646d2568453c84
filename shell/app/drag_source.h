// Dragging an expression out of the program: the expression drawn as a picture, offered to the
// program it is dropped on in every picture form Copy as Picture puts on the clipboard. No command
// of the program starts such a drag: dragging inside and between notebooks is the view's own.
#pragma once

#include "platform/win/drag_drop.h"

namespace zv {

class eExpr;

// Follows a drag for its starter: at every step it writes the pointer's place, in client
// coordinates of the front notebook window (screen coordinates while none is open), to the
// starter's point. Escape cancels, even with a button held; the drag goes on while the left or
// right button is held and drops once neither is.
class DropSource final : public win::IDropSource {
 public:
  explicit DropSource(win::POINT& point) : point_(point) {}
  win::HRESULT QueryContinueDrag(win::BOOL escapePressed, win::DWORD keyState) override;

 private:
  win::POINT& point_;
};

// Drags expr, drawn on the edited comment's background, from where the pointer is, moving or
// copying it; `point` follows the pointer as DropSource writes it. True when a target took it.
bool StartDragDrop(eExpr& expr, win::POINT& point);

}  // namespace zv
