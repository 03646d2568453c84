#include "richtext/boxes.h"

#include "base/errors.h"
#include "richtext/layout.h"
#include "richtext/paragraph.h"

namespace zv {

void eBox::inkExtent(int32_t& left, int32_t& right, int32_t& overhang) {
  left = 0;
  right = width();
  overhang = 0;
}

// Offered to the box once no child holds both points: the whole box as a range of its parent,
// or a caret before it (both points in its left quarter) or after it (in its right quarter).
void eBox::click(ZonePoint anchor, ZonePoint current, EditRange& out) {
  if (parent == nullptr) return;
  const int32_t quarter = (3 * zone.left + zone.right) / 4;
  const int32_t threeQuarters = (zone.left + 3 * zone.right) / 4;
  out = EditRange{parent, index, index + 1, 0, 1};
  if (anchor.x < quarter && current.x < quarter) out.end = index;
  if (anchor.x > threeQuarters && current.x > threeQuarters) out.start = index + 1;
}

void eBox::rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) { click(anchor, current, out); }

uint16_t eBox::kindCode() const { AssertionFailure("TmgTC"); }

int32_t SlotBesideInOrder(const int32_t* order, int32_t n, int32_t i, int direction) {
  int32_t at = direction > 0 ? -1 : n;
  for (int32_t k = 0; k < n; ++k)
    if (order[k] == i) at = k;
  const int32_t next = at + direction;
  return next >= 0 && next < n ? order[next] : -1;
}

eExpr* eCommentBox::cloneNode() const {
  auto* box = new eCommentBox(kNoObj);
  box->colour = colour;
  box->zone = zone;
  box->emSize = emSize;
  return box;
}

void eCommentBox::sizeSelf() {
  const eExpr* content = child(0);
  zone = content != nullptr ? content->zone : Zone{};
  emSize = content != nullptr ? content->emSize : 0;
  flags |= kLaidOutFlag | kPositionedFlag;
}

eParagraph* eCommentBox::paragraph() const {
  eExpr* content = child(0);
  return content != nullptr && content->isParagraph() ? static_cast<eParagraph*>(content) : nullptr;
}

eCommentBox* NewCommentBox(eParagraph* paragraph, ObjHandle owner) {
  NodeOwner content(paragraph);
  auto* box = new eCommentBox(owner);
  box->setChild(0, content.release());
  return box;
}

}  // namespace zv
