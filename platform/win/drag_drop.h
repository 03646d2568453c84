// Dragging data out of the program with the pointer: the data goes as the renderings the
// clipboard would hold, and a drop source decides, at every key, button and pointer change, whether
// the drag goes on, drops or is cancelled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sys/clipboard.h"
#include "platform/win/win.h"

namespace win {

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;

class IDropSource {
 public:
  virtual ~IDropSource() = default;
  // Whether the drag goes on (S_OK), drops where the pointer is (DRAGDROP_S_DROP) or ends with
  // nothing dropped (DRAGDROP_S_CANCEL). keyState holds MK_LBUTTON, MK_RBUTTON, MK_MBUTTON,
  // MK_SHIFT and MK_CONTROL as they are now. The cursor position (GetCursorPos) is the pointer's.
  virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
};

// Drags the renderings (best first) from where the pointer is until the source drops or cancels,
// with the effects in okEffects (DROPEFFECT_COPY, DROPEFFECT_MOVE) allowed; the pointer shows the
// desktop's own drag cursors. DRAGDROP_S_DROP with the effect the target chose in *effect, or
// DRAGDROP_S_CANCEL with DROPEFFECT_NONE when nothing was dropped (cancelled, no target took it,
// or no drag can start without a display).
HRESULT DoDragDrop(const std::vector<zv::ClipRendering>& data, IDropSource* source, DWORD okEffects,
                   DWORD* effect);

}  // namespace win
