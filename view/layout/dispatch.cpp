// The Size and Draw dispatchers: the size cache, automatic collapsing and bracket room.
#include <cstring>

#include "core/containers.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "view/layout/cached_rows.h"
#include "view/layout/layout.h"
#include "view/layout/outline_draw.h"
#include "view/layout/parens.h"
#include "ports/port.h"

namespace zv {
namespace {

// Above these sizes (in units) a fresh result is shown collapsed when the style asks for it.
constexpr int32_t kCollapseWidthUnits = 32;
constexpr int32_t kCollapseHeightUnits = 16;

// A bit of the size-level byte: the box was computed with the object inside its parent's
// brackets, so its content sits one bracket level further in.
constexpr uint8_t kSizedInBrackets = 0x04;

bool IsChainCollapsible(ObjType type) { return type == '+' || type == '*'; }
bool IsRelationType(ObjType type) { return type != '\0' && std::strchr("<=>[\\]", type) != nullptr; }

uint8_t BracketBits(int level) { return static_cast<uint8_t>(level << kObjBracketShift); }
int StoredBracketLevel(const ObjHeader& h) { return (h.flags & kObjBracketMask) >> kObjBracketShift; }

void InsetChildren(ObjHandle obj, int first, int end) {
  for (int i = first; i < end; ++i) {
    ObjHandle child = ChildAt(obj, i);
    if (child && !(Hdr(child).flags & kObjHidden)) InsetParenChild(obj, child);
  }
}

// Stores the box in the record and leaves it in the result registers, with the room for the
// brackets the parent draws around obj.
void StoreBox(ObjHandle obj, int32_t width, int32_t height, int32_t axis) {
  LayoutContext& c = Layout();
  ObjHeader& h = Hdr(obj);
  h.box.top = 0;
  h.box.bottom = height;
  h.box.axis = axis;
  const bool bracketed = NeedsParens(h.parent, obj);
  h.sizeLevel = static_cast<uint8_t>((h.sizeLevel & ~(3 | kSizedInBrackets)) | (c.sizeLevel & 3) |
                                     (bracketed ? kSizedInBrackets : 0));
  h.flags = static_cast<uint8_t>((h.flags & ~kObjBracketMask) | BracketBits(c.bracketLevel));
  if (bracketed) width += 2 * ParenWidthForHeight(height);
  h.box.left = 0;
  h.box.right = width;
  h.flags |= kObjSizeValid;
  SetBoxResult(width, height, axis);
}

bool TooBigForView(int32_t width, int32_t height) {
  const LayoutContext& c = Layout();
  return width > kCollapseWidthUnits * c.unit || height > kCollapseHeightUnits * c.unit;
}

}  // namespace

void SizeCollapsed(ObjHandle obj) {
  const LayoutContext& c = Layout();
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) Hdr(child).flags |= kObjHidden;
  SetBoxResult(c.collapsedWidth[c.sizeLevel], c.levelSize[c.sizeLevel], c.halfLevel[c.sizeLevel]);
}

void SizeObj(ObjHandle obj) {
  if (!obj) return;
  LayoutContext& c = Layout();
  {
    const ObjHeader& h = Hdr(obj);
    // The cache holds a box computed at this size level, at this bracket level and with the
    // content at the same bracket level (inside brackets or not), so a subtree moved under other
    // brackets is measured again.
    const bool sameBrackets = StoredBracketLevel(h) == c.bracketLevel &&
                              ((h.sizeLevel & kSizedInBrackets) != 0) == NeedsParens(h.parent, obj);
    if ((h.flags & kObjSizeValid) && (h.sizeLevel & 3) == c.sizeLevel && sameBrackets) {
      StoreBox(obj, h.box.right - h.box.left, h.box.bottom - h.box.top, h.box.axis);
      return;
    }
  }
  // A row measured again may be drawn differently: the image of its last drawing goes.
  UncacheRowPicture(obj);
  const ObjType type = TypeOf(obj);
  if (IsStructuralObj(obj)) {
    SizeOps()(obj);
    InsetChildren(obj, FirstChildIndex(obj), IsContainer(obj) ? FirstProp(obj) : ChildCount(obj));
  } else if ((Hdr(obj).flags & kObjCollapsed) && !IsChainCollapsible(type)) {
    SizeCollapsed(obj);
  } else {
    const bool bracketed = NeedsParens(ParentOf(obj), obj);
    const int entryLevel = c.bracketLevel;
    if (bracketed) c.bracketLevel = (c.bracketLevel + 1) % 3;
    SizeOps()(obj);
    PollInterrupt();
    c.bracketLevel = entryLevel;
    ObjHeader& h = Hdr(obj);
    if (h.flags & kObjCollapseCheck) {
      h.flags &= static_cast<uint8_t>(~kObjCollapseCheck);
      if (TooBigForView(c.boxWidth, c.boxHeight) && !IsRelationType(type) && c.style.autoCollapse) {
        h.flags |= kObjCollapsed;
        // The second pass stores the collapsed box with its bracket room: nothing is left to add.
        SizeObj(obj);
        return;
      }
    }
    InsetChildren(obj, FirstChildIndex(obj), ChildCount(obj));
  }
  StoreBox(obj, c.boxWidth, c.boxHeight, c.boxAxis);
}

void DrawObj(ObjHandle obj) {
  if (!obj) AssertionFailure("DrawObj");
  LayoutContext& c = Layout();
  const Zone savedBox = c.drawBox;
  const int savedLevel = c.sizeLevel;
  Zone box = Hdr(obj).box;
  box.left += c.originX;
  box.right += c.originX;
  box.top += c.originY;
  box.bottom += c.originY;
  c.drawBox = box;
  c.sizeLevel = Hdr(obj).sizeLevel & 3;
  const Zone& update = c.updateRect;
  if (box.left < update.right && box.right > update.left && box.bottom > update.top && box.top < update.bottom) {
    const ObjType type = TypeOf(obj);
    if ((Hdr(obj).flags & kObjCollapsed) && !IsStructuralObj(obj) && !IsChainCollapsible(type)) {
      DrawElision(box.top + box.axis - c.lineWidth, box.left, c.collapsedWidth[c.sizeLevel]);
    } else {
      const int32_t dx = Hdr(obj).box.left, dy = Hdr(obj).box.top;
      c.originX += dx;
      c.originY += dy;
      DrawOps()(obj);
      c.originX -= dx;
      c.originY -= dy;
      c.drawBox = box;
      DrawParens(ParentOf(obj), obj);
    }
  }
  c.drawBox = savedBox;
  c.sizeLevel = savedLevel;
  ObjHeader& h = Hdr(obj);
  h.flags = static_cast<uint8_t>((h.flags | kObjDrawn) & ~kObjHidden);
}

void SizeAtLevel(ObjHandle obj, int level) {
  LayoutContext& c = Layout();
  const int savedLevel = c.sizeLevel;
  c.sizeLevel = level;
  c.bracketLevel = kParenthesis;
  SizeObj(obj);
  c.sizeLevel = savedLevel;
  if (obj) InsetParenChild(ParentOf(obj), obj);
}

void DrawAtOrigin(ObjHandle obj) {
  LayoutContext& c = Layout();
  const int32_t savedX = c.originX, savedY = c.originY;
  const Zone savedBox = c.drawBox;
  const int savedLevel = c.sizeLevel;
  c.originX = c.originY = 0;
  DrawObj(obj);
  c.originX = savedX;
  c.originY = savedY;
  c.drawBox = savedBox;
  c.sizeLevel = savedLevel;
}

void SizeDrawAt(ObjHandle obj, ZonePoint at) {
  SizeAtLevel(obj, kNormalLevel);
  OffsetObjBox(obj, at.x, at.y);
  DrawAtOrigin(obj);
  GetAbsBox(obj);
  if (IsContainer(obj)) PropRegion(Layout().updateRect, obj);
}

}  // namespace zv
