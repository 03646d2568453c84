/*
 * Draws an expression as a picture and offers its renderings in a drag that lasts until DoDragDrop
 * returns. Meanwhile DropSource is asked at every step whether to go on, and writes the pointer's
 * place through its reference, so the starter's point must outlive the drag.
 */
#include "shell/app/drag_source.h"

#include <memory>
#include <vector>

#include "ole/picture_comments.h"
#include "ports/pictures/clipboard_pictures.h"
#include "ports/pictures/picture_object.h"
#include "shell/app/notebook_window.h"

namespace zv {

win::HRESULT DropSource::QueryContinueDrag(win::BOOL escapePressed, win::DWORD keyState) {
  win::POINT cursor{};
  win::GetCursorPos(&cursor);
  if (NotebookWidget* front = FrontNotebookWidget(); front != nullptr && front->window() != nullptr)
    win::ScreenToClient(front->window(), &cursor);
  // Stored before any return, so the starter also learns where the drag was dropped or cancelled.
  point_ = cursor;
  if (escapePressed) return win::DRAGDROP_S_CANCEL;
  if (keyState & (win::MK_LBUTTON | win::MK_RBUTTON)) return win::S_OK;
  return win::DRAGDROP_S_DROP;
}

bool StartDragDrop(eExpr& expr, win::POINT& point) {
  const TextBackground background = EditedCommentBackground();
  std::unique_ptr<PictureObject> picture =
      CommentTextPicture(expr, background.colour, background.none);
  if (picture == nullptr) return false;
  const std::vector<ClipRendering> renderings = PictureRenderings(*picture);
  DropSource source(point);
  win::DWORD effect = win::DROPEFFECT_NONE;
  win::DoDragDrop(renderings, &source, win::DROPEFFECT_MOVE | win::DROPEFFECT_COPY, &effect);
  // Still none after a cancelled or refused drag.
  return effect != win::DROPEFFECT_NONE;
}

}  // namespace zv
