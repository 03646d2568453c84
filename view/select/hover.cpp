/*
 * Answers what lies under the pointer in a notebook: a help id, a cursor kind and a rectangle
 * around the point in which the answer holds. NotebookCursor sets up the layout context, tries the
 * selection first when control is held, then has CursorObj descend from the root to the innermost
 * object at the point. That object's type picks a handler from CursorOps, which sets the help and
 * may narrow the rectangle. Absolute positions travel through the shared Layout().drawBox, which
 * must hold the object's own box when its handler runs.
 */
#include "view/select/hover.h"

#include <cassert>
#include <cstring>
#include <string>

#include "core/current_document.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "ports/zone_utils.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/math_style.h"
#include "view/select/highlight.h"

namespace zv {
namespace {

// Help ids by the class of a declared name.
constexpr int kHelpConstant = 366;
constexpr int kHelpVariable = 367;
constexpr int kHelpLinearOperator = 368;
constexpr int kHelpFunction = 369;
constexpr int kHelpTableFunction = 370;
constexpr int kHelpTableCall = 371;
constexpr int kHelpBuiltinName = 372;
constexpr int kHelpBuiltinFunction = 373;
constexpr int kHelpWorkingStatement = 379;
constexpr int kHelpRightOfConclusion = 378;
// Built-in ids that stand for no built-in meaning.
constexpr int kNoBuiltinIds[] = {0, -1, 1023};

// The declaration a name refers to, found without binding it: a 'v''s own, or the first one a
// typed name sees from where it stands (not the declaration that holds it). Null when none.
ObjHandle DeclarationSeen(ObjHandle name) {
  if (TypeOf(name) == 'v') return ChildAt(name, 0);
  if (TypeOf(name) != '\'') return kNoObj;
  // The scan stops at kObjTextSize - 1 characters, so a payload without a terminator is not read
  // past its end.
  const std::string text(TextPayload(name), strnlen(TextPayload(name), kObjTextSize - 1));
  if (text.empty() || text.find(' ') != std::string::npos) return kNoObj;
  const ObjHandle decl = FindDeclByName(OwningContainer(name), text.c_str());
  // A name inside the declaration that introduces it would otherwise find itself; returning none
  // lets CursorName report it as being declared.
  return decl && decl != OwningProp(name) ? decl : kNoObj;
}

bool IsBuiltin(int id) {
  for (int none : kNoBuiltinIds)
    if (id == none) return false;
  return true;
}

// The help of a declared name; false (help unset) for a name without a declaration.
bool DeclaredNameHelp(ObjHandle name, int& help) {
  // A kind the switch doesn't list still returns true and leaves help as the caller had it.
  const ObjHandle decl = DeclarationSeen(name);
  if (!decl || TypeOf(decl) != 'V') return false;
  const int kind = DeclKind(decl);
  // Tested before the kind, so a built-in constant gets 372 and not 366.
  if (IsBuiltin(DeclBuiltinId(decl))) {
    help = kind == kKindFunction ? kHelpBuiltinFunction : kHelpBuiltinName;
    return true;
  }
  switch (kind) {
    case kKindConstant: help = kHelpConstant; break;
    case kKindVariable: help = kHelpVariable; break;
    case kKindMatrix:
    case kKindDLinearOperator: help = kHelpLinearOperator; break;
    case kKindFunction: {
      const ObjHandle parent = ParentOf(name);
      // The same function name gets table help when its direct parent is an 'N', as CursorCall
      // does for a whole call.
      help = parent && TypeOf(parent) == 'N' ? kHelpTableFunction : kHelpFunction;
      break;
    }
    default: break;
  }
  return true;
}

}  // namespace

void CursorName(ObjHandle name, ZonePoint, HoverAnswer& answer) {
  if (DeclaredNameHelp(name, answer.help)) return;
  const ObjHandle parent = ParentOf(name);
  answer.help = parent && TypeOf(parent) == 'V' ? kHelpNameBeingDeclared : kHelpUndeclaredName;
}

// Outside an 'N', the help is that of the first declared name found by following first children
// down from the call; it stays 0 when the chain ends without one.
void CursorCall(ObjHandle call, ZonePoint, HoverAnswer& answer) {
  const ObjHandle parent = ParentOf(call);
  if (parent && TypeOf(parent) == 'N') {
    answer.help = kHelpTableCall;
    return;
  }
  answer.help = 0;
  // A 'v' ends the descent because its child 0 is the declaration it refers to, not a part of the
  // expression.
  for (ObjHandle e = ChildCount(call) > 0 ? ChildAt(call, 0) : kNoObj; e;
       e = ChildCount(e) > 0 && TypeOf(e) != 'v' ? ChildAt(e, 0) : kNoObj) {
    if (DeclaredNameHelp(e, answer.help)) return;
  }
}

void CursorMatrix(ObjHandle m, ZonePoint, HoverAnswer& answer) {
  const ObjHandle parent = ParentOf(m);
  answer.help = parent && TypeOf(parent) == '{' ? 359 : 363;
}

namespace {

// The icon of a proposition, beside its axis.
void CursorPropIcon(ZonePoint point, HoverAnswer& answer) {
  const Zone& b = Layout().drawBox;
  const int32_t m = b.top + b.axis;
  const int32_t icon = Layout().iconSize, half = Layout().iconHalf;
  if (point.x <= b.left + icon && point.y >= m - half && point.y <= m + half) {
    answer.help = kHelpPropIcon;
    answer.hot.top = m - half;
    answer.hot.right = b.left + icon;
    answer.hot.bottom = m + half;
  }
}

bool IsWorking(ObjHandle statement) { return Engine().StaysWorking(statement); }

}  // namespace

void CursorAssumption(ObjHandle obj, ZonePoint point, HoverAnswer& answer) {
  answer.help = IsWorking(obj) ? kHelpWorkingStatement : 376;
  CursorPropIcon(point, answer);
}

void CursorConclusion(ObjHandle obj, ZonePoint point, HoverAnswer& answer) {
  answer.help = 377;
  if (IsWorking(obj)) {
    answer.help = kHelpWorkingStatement;
  } else if (ChildCount(obj) > 0 && ChildAt(obj, 0) &&
             point.x > Layout().drawBox.left + Hdr(ChildAt(obj, 0)).box.right) {
    answer.help = kHelpRightOfConclusion;
  }
  CursorPropIcon(point, answer);
}

void CursorDeclaration(ObjHandle obj, ZonePoint point, HoverAnswer& answer) {
  answer.help = IsBuiltin(DeclBuiltinId(obj)) ? 382 : 383;
  CursorPropIcon(point, answer);
}

void CursorPlain(ObjHandle obj, ZonePoint, HoverAnswer& answer) {
  answer.help = TypeHoverHelp(TypeOf(obj));
}

void CursorIconProp(ObjHandle obj, ZonePoint point, HoverAnswer& answer) {
  answer.help = TypeHoverHelp(TypeOf(obj));
  CursorPropIcon(point, answer);
}

namespace {

// ExcludeZone takes a zone to keep, so the point becomes one pixel wide and high.
Zone PointZone(ZonePoint point) { return Zone{point.x, point.y, point.x + 1, point.y + 1, 0, 0}; }

}  // namespace

// A record of a type the view cannot handle: no help (debug builds stop).
void CursorUnhandled(ObjHandle, ZonePoint, HoverAnswer&) { assert(false && "UnCursor"); }

bool HasCursorHandler(ObjType type) {
  // A type counts as handled only if its entry is something other than the CursorUnhandled
  // fallback.
  const auto handler = CursorOps().Find(type);
  return handler != nullptr && handler != CursorUnhandled;
}

// On entry drawBox holds the parent's absolute box; on success it is left holding a descendant's
// or obj's own, so callers that go on using it need a DrawBoxScope. A hidden object returns false,
// and its parent answers for that area.
bool CursorObj(ObjHandle obj, ZonePoint point, HoverAnswer& answer) {
  if (Hdr(obj).flags & kObjHidden) return false;
  const Zone parent = Layout().drawBox;
  const Zone& z = Hdr(obj).box;
  // Stored boxes are relative to the parent: with the parent's left at 50, a box from 10 to 30
  // lies at 60 to 80.
  const Zone b{parent.left + z.left, parent.top + z.top, parent.left + z.right, parent.top + z.bottom, z.axis, z.baseline};
  if (!PtInZone(b, point)) return false;
  Layout().drawBox = b;
  Zone hot = b;
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    const ObjHandle child = ChildAt(obj, i);
    if (!child) continue;
    {
      // Puts drawBox back to obj's box after each child, for the next sibling and for obj's own
      // handler.
      DrawBoxScope scope;
      if (CursorObj(child, point, answer)) return true;
    }
    const Zone& c = Hdr(child).box;
    // Children that don't hold the point are cut out of the hot rectangle, so moving into one asks
    // for a new answer. Empty boxes cover nothing and are skipped.
    const Zone childBox{b.left + c.left, b.top + c.top, b.left + c.right, b.top + c.bottom, 0, 0};
    if (childBox.right > childBox.left && childBox.bottom > childBox.top)
      ExcludeZone(hot, PointZone(point), childBox);
  }
  answer.hot = hot;
  answer.kind = kHoverArrow;
  // Called last, since a handler may narrow the hot rectangle just stored.
  CursorOps()(obj, point, answer);
  return true;
}

HoverAnswer NotebookCursor(NotebookView* view, oMeasurePort& port, ZonePoint point, bool control, int32_t width,
                           int32_t height) {
  HoverAnswer answer;
  const Zone extent{0, 0, width, height, 0, 0};
  answer.hot = extent;
  NotebookDoc* doc = view != nullptr ? view->doc : nullptr;
  if (doc == nullptr || !doc->root) return answer;
  LayoutContextScope keep;
  SetMathStyle(&doc->settings);
  SetLayoutPort(&port);
  // FindSelAtPoint searches the current selection, so a view on another document must not use it.
  if (control && doc == gCurDoc) {
    Zone rect;
    ObjHandle selected;
    if (FindSelAtPoint(point, &rect, &selected)) {
      answer.kind = kHoverPickUp;
      answer.help = IsStructuralObj(selected) ? kHelpSelectedProposition : kHelpSelectedExpression;
      answer.hot = rect;
      return answer;
    }
  }
  // The root has no parent, so its box is taken relative to a zero origin.
  Layout().drawBox = Zone{};
  if (CursorObj(doc->root, point, answer)) return answer;
  answer = HoverAnswer{};
  answer.hot = extent;
  const Zone& r = Hdr(doc->root).box;
  // Outside the root's box, the no-help answer holds for the part of the view around the point
  // that stays clear of the notebook.
  ExcludeZone(answer.hot, PointZone(point), r);
  return answer;
}

}  // namespace zv
