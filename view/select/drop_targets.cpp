#include "view/select/drop_targets.h"

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "derive/commute_drag.h"
#include "derive/isolate.h"
#include "derive/substitute.h"
#include "derive/take.h"
#include "ports/zone_utils.h"
#include "view/layout/graph_props.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"

namespace zv {
namespace {

bool Shown(ObjHandle obj) { return obj && !(Hdr(obj).flags & kObjHidden); }

// Down from obj along the point: the first object whose box holds the point and that a dropped
// equation matches. Integrals over a variable an equation names are not entered.
ObjHandle MatchAlong(ObjHandle obj, ZonePoint point) {
  if (!Shown(obj) || !PtInZone(AbsBoxOf(obj), point)) return kNoObj;
  if (FindDropEquation(obj) >= 0) return obj;
  if (MatchIntegralVar(obj)) return kNoObj;
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle found = MatchAlong(ChildAt(obj, i), point)) return found;
  return kNoObj;
}

// A drop onto a whole statement: the side of an equation under the point, or the statement,
// when something in it matches.
ObjHandle WholeTarget(ObjHandle expr, ZonePoint point) {
  if (TypeOf(expr) == '=') {
    for (int side = 0; side < 2; ++side) {
      const ObjHandle part = ChildAt(expr, side);
      if (PtInZone(AbsBoxOf(part), point) && FindSubstituteMatches(part).matches > 0) return part;
    }
  }
  return FindSubstituteMatches(expr).matches > 0 ? expr : kNoObj;
}

// The deepest object under the point, down from obj through the first child holding it.
ObjHandle DeepestAt(ObjHandle obj, ZonePoint point) {
  for (;;) {
    ObjHandle next = kNoObj;
    for (int i = FirstChildIndex(obj); i < ChildCount(obj) && !next; ++i) {
      const ObjHandle child = ChildAt(obj, i);
      if (Shown(child) && PtInZone(AbsBoxOf(child), point)) next = child;
    }
    if (!next) return obj;
    obj = next;
  }
}

// The four zones of an equation a part can be dropped on, in the order they are tried.
void IsolateZones(const IsolateDrop& drop, Zone zones[4]) {
  const int32_t margin = Layout().unit;  // the layout margin
  Zone prop = AbsBoxOf(ParentOf(drop.equation));
  prop.right = prop.left + margin;
  zones[0] = prop;
  zones[1] = AbsBoxOf(ChildAt(drop.equation, 0));
  zones[2] = AbsBoxOf(ChildAt(drop.equation, 1));
  zones[3] = zones[2];
  zones[3].left = zones[2].right + margin;
  zones[3].right = zones[2].right + 2 * margin;
}

}  // namespace

Zone AbsBoxOf(ObjHandle obj) {
  GetAbsBox(obj);
  return Layout().drawBox;
}

namespace {

// The first proposition shown under point that `wanted` accepts, searching the containers.
ObjHandle PropAt(ObjHandle container, ZonePoint point, bool (*wanted)(ObjHandle)) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    const ObjHandle prop = ChildAt(container, i);
    if (!Shown(prop) || !PtInZone(AbsBoxOf(prop), point)) continue;
    if (wanted(prop)) return prop;
    if (IsContainer(prop))
      if (ObjHandle inner = PropAt(prop, point, wanted)) return inner;
  }
  return kNoObj;
}

}  // namespace

ObjHandle StatementAt(ObjHandle container, ZonePoint point) {
  return PropAt(container, point, IsStatement);
}

bool DropOnGraphs(ZonePoint point, bool commit, Zone* target) {
  GraphBodies* bodies = InstalledGraphBodies();
  if (gCurDoc == nullptr || bodies == nullptr) return false;
  const ObjHandle graph = PropAt(gCurDoc->root, point, IsGraph);
  if (!graph) return false;
  Zone box;
  if (!bodies->drop(graph, point, AbsBoxOf(graph), commit, box)) return false;
  if (target != nullptr) *target = box;
  return true;
}

bool DropEquationsAt(ZonePoint point, bool commit, Zone* target) {
  if (gCurDoc == nullptr) return false;
  CollectDropEquations();
  DropTable& table = DroppedEquations();
  if (table.equations.empty() || !table.targets.empty()) return false;
  const ObjHandle prop = StatementAt(gCurDoc->root, point);
  if (!prop || ChildCount(prop) == 0) return false;
  const ObjHandle expr = ChildAt(prop, 0);
  for (const DropEquation& equation : table.equations)
    if (equation.equation == expr) return false;
  // Left sides along the point, then right sides (substituting back), then a whole statement.
  ObjHandle found = kNoObj;
  for (int direction = 0; direction < 2 && !found; ++direction) {
    table.direction = direction;
    found = MatchAlong(expr, point);
  }
  if (!found) {
    table.direction = 0;
    found = WholeTarget(expr, point);
  }
  if (!found) return false;
  if (commit)
    SubstituteByDrop(found, table.direction);
  else if (target != nullptr)
    *target = AbsBoxOf(found);
  return true;
}

DropSwitches& DropSettings() {
  static DropSwitches switches;
  return switches;
}

bool DropTakeAt(ZonePoint point, bool commit, Zone* target) {
  SelEntry source;
  if (!DropSettings().applyByPointing || gCurDoc == nullptr || !FindTakeSource(source)) return false;
  const ObjHandle prop = StatementAt(gCurDoc->root, point);
  if (!prop || ChildCount(prop) == 0) return false;
  const ObjHandle slot = DeepestAt(ChildAt(prop, 0), point);
  if (!IsTakeSlot(slot, source)) return false;
  if (commit)
    TakeIntoSlot(source, slot);
  else if (target != nullptr)
    *target = AbsBoxOf(slot);
  return true;
}

bool DropCommuteAt(ZonePoint point, bool commit, Zone* target) {
  CommuteRun run;
  if (!FindCommuteRun(run)) return false;
  Zone box = AbsBoxOf(run.list);
  const int32_t spacing = Layout().halfUnit;  // the operator spacing
  box.left -= spacing;
  box.right += spacing;
  if (!PtInZone(box, point)) return false;
  const int n = ChildCount(run.list);
  for (int gap = 0; gap <= n; ++gap) {
    Zone zone = box;
    if (gap > 0) zone.left = AbsBoxOf(ChildAt(run.list, gap - 1)).right - 3;
    if (gap < n) zone.right = AbsBoxOf(ChildAt(run.list, gap)).left + 3;
    if (!PtInZone(zone, point) || !CanCommuteRunTo(run, gap)) continue;
    if (commit)
      CommuteTerms(run, gap);
    else if (target != nullptr)
      *target = zone;
    return true;
  }
  return false;
}

bool DropIsolateAt(ZonePoint point, bool commit, Zone* target) {
  IsolateDrop drop;
  if (!FindIsolateDrop(drop)) return false;
  Zone zones[4];
  IsolateZones(drop, zones);
  for (int zone = 0; zone < 4; ++zone) {
    if (!PtInZone(zones[zone], point) || !DropIsolateZoneAllowed(zone)) continue;
    if (commit)
      DropIsolate(zone);
    else if (target != nullptr)
      *target = zones[zone];
    return true;
  }
  return false;
}

}  // namespace zv
