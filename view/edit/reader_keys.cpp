// The notebook reader's typing: each plain byte of notebook text reaches the selection through
// the Key step, with nothing journalled and the reading flags that make the Key handlers build
// what the text says rather than what an editing user would want.
#include "view/edit/router.h"
#include "view/edit/router_state.h"
#include "view/layout/relayout.h"

namespace zv {

bool NotebookViewServices::TypeNotebookKey(int byte) {
  ReadingNotebookScope reading;
  KeyToSelection(byte);
  return true;
}

}  // namespace zv
