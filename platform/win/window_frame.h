// The frame the window layer draws around a document window inside an MDI client, as the
// desktop draws one around a top-level window: a sizing border, a caption with the window's
// title and its minimise, maximise (or restore) and close buttons. A maximised document window
// has none (its buttons stand in the menu bar's corner); a minimised one is its caption alone.
#pragma once

#include <QMargins>
#include <QPainter>
#include <QRect>

#include "platform/win/window_object.h"

namespace win {

// Whether the layer draws the window's frame: a child window with a caption.
bool HasDrawnFrame(const WindowHandle& window);
// The frame's width on each side of the client area (none for a window without a drawn frame,
// or a maximised one).
QMargins FrameMargins(const WindowHandle& window);
// What lies at a point of the window (window coordinates): HTCLIENT inside the client area,
// HTCAPTION, HTMINBUTTON, HTMAXBUTTON (the restore button too), HTCLOSE, or a border's code.
LRESULT FrameHitTest(const WindowHandle& window, QPoint point);
// The rectangle of a caption button (HTMINBUTTON, HTMAXBUTTON, HTCLOSE); empty when the window
// shows no such button.
QRect FrameButtonRect(const WindowHandle& window, LRESULT button);
// The WM_SYSCOMMAND a caption button sends.
WPARAM FrameButtonCommand(const WindowHandle& window, LRESULT button);
// Draws the frame, the caption in the active or inactive colours, `pushed` drawn held down.
void PaintFrame(QPainter& painter, const WindowHandle& window, bool active, LRESULT pushed);
// The size of a minimised document window.
QSize MinimisedFrameSize();

}  // namespace win
