// Hover help over a notebook view: which help text describes the object under the pointer, which
// cursor to show, and the hot rectangle inside which that answer stays the same. The answer only
// reads the notebook: a name is looked up among the declarations it sees, never bound.
#pragma once

#include "base/zone.h"
#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

class NotebookView;
class oMeasurePort;

// Cursor kinds of the answer: the arrow, and the hand that picks up the selection.
constexpr int kHoverArrow = 0;
constexpr int kHoverPickUp = 5;

// Help ids of the answers named in code.
constexpr int kHelpExpression = 350;
constexpr int kHelpUndeclaredName = 364;
constexpr int kHelpNameBeingDeclared = 365;
constexpr int kHelpPropIcon = 375;
constexpr int kHelpSelectedExpression = 408;
constexpr int kHelpSelectedProposition = 409;

struct HoverAnswer {
  int kind = kHoverArrow;
  int help = 0;
  Zone hot;
};

// The per-type handlers: each sets the help id and may narrow the hot rectangle; drawBox holds
// the object's absolute box.
// The hover help of each type; a type without a handler of its own gives none (debug builds
// stop on it).
OpTable<void(ObjHandle, ZonePoint, HoverAnswer&)>& CursorOps();
bool HasCursorHandler(ObjType type);
// The help id of a type whose hover help is one id (the record-type table's help column).
int TypeHoverHelp(ObjType type);

// The handlers of the record-type table: one help id for the type (Plain), the same with the
// icon of a proposition (IconProp), and the types whose help depends on what they hold.
void CursorUnhandled(ObjHandle obj, ZonePoint point, HoverAnswer& answer);
void CursorPlain(ObjHandle obj, ZonePoint point, HoverAnswer& answer);
void CursorIconProp(ObjHandle obj, ZonePoint point, HoverAnswer& answer);
void CursorName(ObjHandle name, ZonePoint point, HoverAnswer& answer);
void CursorCall(ObjHandle call, ZonePoint point, HoverAnswer& answer);
void CursorMatrix(ObjHandle matrix, ZonePoint point, HoverAnswer& answer);
void CursorAssumption(ObjHandle obj, ZonePoint point, HoverAnswer& answer);
void CursorConclusion(ObjHandle obj, ZonePoint point, HoverAnswer& answer);
void CursorDeclaration(ObjHandle obj, ZonePoint point, HoverAnswer& answer);

// Whether the point lies in obj; answer filled from the innermost object holding it.
bool CursorObj(ObjHandle obj, ZonePoint point, HoverAnswer& answer);

// The answer for a view at point (view coordinates), measured with port. width and height are
// the view's extent: the answer's rectangle outside the notebook. With control held over the
// selection, the selection is to be picked up.
HoverAnswer NotebookCursor(NotebookView* view, oMeasurePort& port, ZonePoint point, bool control, int32_t width,
                           int32_t height);

}  // namespace zv
