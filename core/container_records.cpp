/*
 * Tells where propositions begin among a container's slots and makes empty theories whose child
 * count equals that start, so PropCount gives 0 for them.
 */
#include "core/container_records.h"

#include "base/errors.h"

namespace zv {

int FirstProp(ObjHandle container) {
  switch (TypeOf(container)) {
    case 'M': return 2;
    case 'T': return 1;
    case 'G': return 76;
    case 'Z': return 102;
    default: AssertionFailure("FirstProp");
  }
}

int PropCount(ObjHandle container) { return ChildCount(container) - FirstProp(container); }

ObjHandle NewMainTheory(NotebookDoc* doc) {
  ObjHandle root = NewObj('M', 2 * sizeof(ObjSlot));
  // Both leading slots count as children, which must agree with FirstProp for 'M'.
  Hdr(root).childCount = 2;
  Slot(root, kRootDocWord).pointer = doc;
  return root;
}

ObjHandle NewCaseTheory() {
  ObjHandle theory = NewObj('T', sizeof(ObjSlot));
  Hdr(theory).childCount = 1;
  return theory;
}

}  // namespace zv
