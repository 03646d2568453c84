// The Isolate and Move Over commands: Isolate solves the equation that holds the selected part
// for it (the part ends alone on one side); Move Over carries the selected part to the other
// side. Both work on a new conclusion through the peeling walk of derive/unwrap.h, so with Auto
// Casing on a step with several solutions makes case theories. Two selections extend Isolate:
// both occurrences of a variable in a quadratic sum (the quadratic formula) and a part directly
// inside an absolute value (two cases). Recompute replays the recorded steps with ReWrap.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "core/selection.h"
#include "derive/equation_sides.h"

namespace zv {

constexpr int kComputationIsolate = 9;
constexpr int kComputationMoveOver = 10;

enum class IsolateKind : int32_t { kPlain = 1, kQuadratic = 2, kAbsolute = 3 };

void IsolateCommand();
void MoveOverCommand();
// The command on the current selection: with swapSides the isolated part ends on the right.
void IsolateDriver(bool swapSides, bool isolate);

// What the selection asks for: the part to work on (null when the selection is not one of the
// three kinds) and, through kind, which kind it is. Classifying a quadratic or absolute-value
// selection switches Auto Casing on until RestoreAutoCasing.
ObjHandle ClassifyIsolateSelection(ObjHandle first, ObjHandle second, ObjHandle third,
                                   IsolateKind& kind);
void RestoreAutoCasing();

// Replays a recorded Isolate or Move Over step on a conclusion being recomputed.
void ReWrap(ObjHandle conclusion, const std::vector<int32_t>& words, bool isolate);
// Registers (and withdraws) ReWrap as the recompute's replay of Isolate and Move Over steps,
// and of their variants.
void RegisterIsolateReplays();
void WithdrawIsolateReplays();

// What a drop of the selected part onto a zone of its equation does: zone 0 (left of the
// statement) isolates it, 1 (left side) and 2 (right side) move it over, 3 (right of the right
// side) isolates it on the right. False when the zone is excluded for the current selection.
// The view finds the zone under the mouse and draws the feedback.
bool DropIsolateZoneAllowed(int zone);
// What a drop would isolate or move: the selected part, its equation (the statement of an
// assumption or conclusion), the side holding the part, the kind of selection, and whether the
// part is a whole side. False when the selection is not one Isolate takes.
struct IsolateDrop {
  ObjHandle target = kNoObj;
  ObjHandle equation = kNoObj;
  int side = -1;
  IsolateKind kind = IsolateKind::kPlain;
  bool wholeSide = false;
};
bool FindIsolateDrop(IsolateDrop& drop);
void DropIsolate(int zone);

}  // namespace zv
