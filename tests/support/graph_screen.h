// Where a graph and the pop-ups of its sentences stand in the front notebook window, at the
// screen's scale, for tests that click them as a person does and read the window's pixels.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>

#include "base/popup_choice.h"
#include "core/notebook_doc.h"
#include "core/current_document.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "shell/app/notebook_window.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/layout_pass.h"

namespace zv::test {

// What body gives, run at the screen's scale in the notebook's style (as the graph's image was
// drawn) with the graph's top-left in the window's client coordinates (x, y).
template <class Body>
auto AtScreenScale(ObjHandle graph, Body&& body) {
  GetAbsBox(graph);
  const Zone at = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  std::unique_ptr<BitmapPort> measure(NewBitmapPort(Zone{0, 0, 1, 1, 0, 0}, ScreenTextScale(), kScreenDepth));
  LayoutPass pass(*measure, &gCurDoc->settings);
  return body(at.left + widget->originX, at.top + widget->originY);
}

// The graph's box in the window's client coordinates.
Zone GraphClientBox(ObjHandle graph);
// A corner button's (or half's) zone in client coordinates.
QRect CornerButtonRect(ObjHandle graph, int code);
// The point in the client at the middle of a pop-up choice of owner's sentence (a graph's own
// lines or a proposition's).
QPoint ChoiceMiddle(ObjHandle owner, const PopupChoice& choice);
// The graph's cached picture (the whole graph, as the window copies it), null when none.
QImage CachedGraphPicture(ObjHandle graph);
// Waits until an edit has dropped the graph's image `old` (the recompute runs from the idle
// work, later under load), then for the image drawn anew.
bool WaitForNewGraphImage(ObjHandle graph, const BitmapPort* old);

}  // namespace zv::test
