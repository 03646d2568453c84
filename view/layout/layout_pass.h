// A layout or drawing pass: installs a document's math style and a port for the length of a
// scope and then puts the whole layout context back, so that a pass nested in another (a
// picture or a preview drawn while a window paints) leaves the outer pass as it was.
#pragma once

#include "core/notebook_settings.h"
#include "core/objects.h"
#include "base/zone.h"
#include "view/layout/layout_context.h"

namespace zv {

class LayoutPass {
 public:
  // Installs settings' style (kept when null) and port as the layout and draw port; the update
  // area is the port's bounds.
  LayoutPass(oGr& port, const NotebookSettings* settings);
  // A measuring pass: port is only measured with; nothing can be drawn.
  LayoutPass(oMeasurePort& port, const NotebookSettings* settings);
  LayoutPass(const LayoutPass&) = delete;
  LayoutPass& operator=(const LayoutPass&) = delete;

 private:
  LayoutContextScope saved_;
};

// Paints a copy of expr centred in port (a dialog's expression preview); nothing for null.
void DrawPreviewExpr(oGr& port, ObjHandle expr, const NotebookSettings* settings);

}  // namespace zv
