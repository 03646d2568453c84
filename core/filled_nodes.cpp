/*
 * Builds a node whose slots start out unwritten and are filled in order, the child count marking
 * how far they hold real handles.
 */
#include "core/filled_nodes.h"

#include "base/errors.h"
#include "core/bare_records.h"

namespace zv {

ObjHandle NewNodeToFill(ObjType type, int capacity) {
  if (capacity > kMaxNaryChildren) Fail(kErrExpressionTooLarge);
  if (capacity < 0) AssertionFailure("NewNodeToFill");
  return NewObjUnzeroed(type, static_cast<size_t>(capacity) * sizeof(ObjSlot));
}

void AppendNewChild(ObjHandle node, ObjHandle child) {
  ObjHeader& header = Hdr(node);
  int i = header.childCount;
  // The capacity is not stored, so room is judged by the block's size.
  if (SlotsSize(static_cast<size_t>(i) + 1) > GetHandleSize(node) || !child || ParentOf(child))
    AssertionFailure("AppendNewChild");
  Slot(node, i).handle = child;
  ObjHeader& childHeader = Hdr(child);
  childHeader.parent = node;
  childHeader.indexInParent = i;
  header.childCount = i + 1;
}

}  // namespace zv
