// The buttons of a window's caption (minimise, maximise, restore, close), drawn in the classic
// raised style: by the window layer in the frames it draws, and by DrawFrameControl for a program
// that shows them elsewhere (the menu bar's corner, while a document window is maximised).
#pragma once

#include <QPainter>
#include <QRect>

#include "platform/gdi/gdi.h"

namespace win {

// `kind` is DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX or DFCS_CAPTIONRESTORE.
void PaintCaptionButton(QPainter& painter, const QRect& box, unsigned kind, bool pushed);

}  // namespace win
