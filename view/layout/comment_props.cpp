#include "view/layout/comment_props.h"

#include <algorithm>
#include <utility>

#include "core/comment_record.h"
#include "ports/port.h"
#include "view/layout/layout_context.h"
#include "view/layout/propositions.h"

namespace zv {
namespace {

CommentBodies* gBodies = nullptr;

}  // namespace

CommentBodies* InstallCommentBodies(CommentBodies* bodies) {
  return std::exchange(gBodies, bodies);
}

ZonePoint CommentTextOrigin(const Zone& box) {
  const LayoutContext& c = Layout();
  return ZonePoint{box.left + c.iconSize + c.iconHalf, box.top + c.lineWidth};
}

// The text beside the icon column, at least as high as the icon.
void SizeCommentProp(ObjHandle comment) {
  if (gBodies == nullptr) return SizeScaffold(comment);
  const LayoutContext& c = Layout();
  int32_t width = 0, height = 0, baseline = 0;
  gBodies->measure(comment, *c.layoutPort, width, height, baseline);
  const int32_t left = c.iconSize + c.iconHalf;
  SetBoxResult(left + width + c.unit, std::max(height, c.iconSize) + 2 * c.lineWidth,
               c.lineWidth + baseline);
}

// The text, then the icon column erased and, for the comments made here, the comment icon in
// the record's colours.
void DrawCommentProp(ObjHandle comment) {
  if (gBodies == nullptr) return DrawScaffold(comment);
  LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  oGr* port = c.drawPort;
  SetObjColors(comment);
  gBodies->draw(comment, *port, CommentTextOrigin(box));
  c.drawBox = box;
  SetObjColors(comment);
  port->eraseZone(Zone{box.left, box.top, box.left + c.iconSize + c.iconHalf, box.bottom, 0, 0});
  if (CommentOf(comment).kind == kCommentKind)
    DrawIconPict(kCommentIcons, IconRect(box.left + c.lineWidth, box.top + c.lineWidth));
  DrawPropMarks(comment);
  port->setColors(nullptr, nullptr);
}

}  // namespace zv
