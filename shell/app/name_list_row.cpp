/*
 * Draws one row of a dialog's name list, choosing by what the row holds: a declared name goes
 * through the expression preview under the current notebook's settings, a title becomes text above
 * a line, and a row with neither stays undrawn.
 */
#include "shell/app/name_list_row.h"

#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "ports/port.h"
#include "shell/ui/dialog_toolkit.h"
#include "view/layout/layout_pass.h"

namespace zv {

void DrawNameListRow(DialogListBox& box, int row) {
  oGr* port = DialogListPort();
  if (port == nullptr) return;
  const NameListRow shown = NameListRowOf(box, row);
  if (shown.name) {
    DrawPreviewExpr(*port, shown.name, gCurDoc ? &gCurDoc->settings : nullptr);
  } else if (shown.title != nullptr) {
    const Zone& zone = port->bounds;
    port->drawString(shown.title, 0, zone.left + 2, zone.bottom - 4);
    port->startLine(1);
    port->moveTo(zone.left, zone.bottom - 1);
    port->lineTo(zone.right, zone.bottom - 1);
    port->endLine();
  }
}

}  // namespace zv
