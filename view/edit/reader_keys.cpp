// The notebook reader's typing: each plain byte of notebook text reaches the selection through
// the Key step, with nothing journalled and the reading flags that make the Key handlers build
// what the text says rather than what an editing user would want.
#include <utility>

#include "core/child_ops.h"
#include "view/edit/key_handlers.h"
#include "view/edit/router.h"
#include "view/edit/router_state.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

// A keyword form closed after its last written child: the writer writes every child the form
// has, so the template's slots after that one were not in the file and go.
void DropUnwrittenSlots(ObjHandle form, int closedSlot) {
  if (!form || !IsLiveHandle(form)) return;
  int count = ChildCount(form);
  if (closedSlot + 1 >= count) return;
  for (int i = closedSlot + 1; i < count; ++i) {
    ObjHandle slot = ChildAt(form, i);
    if (!slot || TypeOf(slot) != '?') return;
  }
  DeleteChildRange(form, closedSlot + 1, count);
}

}  // namespace

bool NotebookViewServices::TypeNotebookKey(int byte) {
  ReadingNotebookScope reading;
  // Only the key right after a closing bracket may go on to the form's next slot.
  RouterState& r = Router();
  ObjHandle closed = std::exchange(r.closedTemplate, kNoObj);
  if (byte == ':') {
    r.closedTemplate = KeywordCallAsTemplate(closed);
    if (r.closedTemplate != closed) r.closedSlot = 0;
    KeyToSelection(byte);
    r.closedTemplate = kNoObj;
    return true;
  }
  DropUnwrittenSlots(closed, r.closedSlot);
  KeyToSelection(byte);
  return true;
}

}  // namespace zv
