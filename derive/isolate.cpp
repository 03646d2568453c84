/*
 * Solves an equation for a selected part or moves the part over, as a command, as a drop on one of
 * four zones, or as the replay of a recorded step. A selection is classified first (a single part,
 * the two places of a quadratic's variable, or the inside of an absolute value), then its
 * statement is copied, the part unwrapped into cases, and each case recorded and simplified. The
 * work shares gIsolate, which classifying refills and RestoreAutoCasing clears, so whoever
 * classifies must end with that call. ReWrap reads a step's words in the order
 * RememberClassification and RecordCases write them.
 */
#include "derive/isolate.h"

#include <vector>

#include "algebra/equiv.h"
#include "algebra/excluded_roots.h"
#include "algebra/free_of.h"
#include "algebra/simp.h"
#include "algebra/unwrap_steps.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/name_text.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "derive/compute_scope.h"
#include "derive/encode.h"
#include "derive/move_over.h"
#include "derive/recompute.h"
#include "derive/selected_copies.h"
#include "derive/selection_apply.h"
#include "derive/step_nodes.h"
#include "derive/step_paths.h"
#include "derive/step_words.h"
#include "derive/unwrap.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

// The classification of the selection being worked on.
struct IsolateState {
  IsolateKind kind = IsolateKind::kPlain;
  ObjHandle pivot;  // the sum of a quadratic, the absolute value of the other special case
  OwnedObj variable;
  // Holds a bare handle to the copy in variable, so the two are cleared together.
  QuadraticTerms terms;
  bool casingSwitched = false;
  uint8_t savedCasing = 0;
  int error = 0;
  // The unknown isolated (a name) and its equation as it was, against which each case's value
  // for the unknown is checked.
  OwnedObj unknown, original;
};
IsolateState gIsolate;

// Saves the setting at the first call only: one command classifies its selection several times,
// and a second save would keep the 1 set here as the value to give back.
void SwitchAutoCasingOn() {
  if (!gIsolate.casingSwitched) {
    gIsolate.savedCasing = gAutoCasingOn;
    gIsolate.casingSwitched = true;
  }
  gAutoCasingOn = 1;
}

// A typed exponent is still number text until the notebook is encoded: it is read as a number.
bool IsSquareBase(ObjHandle obj) {
  ObjHandle parent = ParentOf(obj);
  return parent && TypeOf(parent) == '^' && IndexInParent(obj) == 0 &&
         IsTwo(NormalizeLeaf(ChildAt(parent, 1)));
}

// Climbs from start through products and negations; the node reached and start's term index.
ObjHandle ClimbToSum(ObjHandle start, int& index) {
  // The index is that of the whole term under the node returned, not of start in its product. That
  // node need not be a sum, or exist at all, so the caller checks it.
  ObjHandle at = start;
  while (ParentOf(at) && (TypeOf(ParentOf(at)) == '*' || TypeOf(ParentOf(at)) == '-'))
    at = ParentOf(at);
  index = IndexInParent(at);
  return ParentOf(at);
}

// Accepts two equal expressions, one of them squared, in different terms of one sum. With both x
// selected in 3*x^2 + 2*x = 5, the climb from x^2 ends at term 0 and the climb from the other x at
// term 1, and the sum is the answer. Auto Casing and the kind are set before the checks, so they
// stay set after a refusal too.
ObjHandle ClassifyQuadratic(ObjHandle first, ObjHandle second, ObjHandle third) {
  SwitchAutoCasingOn();
  gIsolate.kind = IsolateKind::kQuadratic;
  if (third || IsStructuralObj(second) || !ExprEqual(first, second)) return kNoObj;
  ObjHandle square = IsSquareBase(first) ? first : IsSquareBase(second) ? second : kNoObj;
  if (!square) return kNoObj;
  ObjHandle linear = square == first ? second : first;
  int squareIndex = 0, linearIndex = 0;
  ObjHandle sum = ClimbToSum(ParentOf(square), squareIndex);
  // For x^2 + x^2 the second climb starts at a base, stops at its power and so misses the sum: two
  // squares are refused.
  if (!sum || sum != ClimbToSum(linear, linearIndex) || TypeOf(sum) != '+') return kNoObj;
  // Both places in one term, as in x^2*x + 1, make no quadratic.
  if (squareIndex == linearIndex) return kNoObj;
  gIsolate.pivot = sum;
  gIsolate.variable.reset(DupObj(first));
  gIsolate.terms = {squareIndex, linearIndex, gIsolate.variable.get()};
  return sum;
}

ObjHandle EntryObj(const Selection& list, int i) { return list.entries[i].obj; }

// The part an entry selects: a run of children is taken out as a node of its own in the same
// place, a block of one matrix cell is that cell; a caret selects nothing (723).
ObjHandle PartOfEntry(const SelEntry& entry) {
  ObjHandle obj = entry.obj;
  const SelRange& range = entry.range;
  if (range.kind == RangeKind::kCaretBefore || range.kind == RangeKind::kCaretAfter)
    Fail(kErrCaretOnly);
  if (TypeOf(obj) == 'm' && range.kind == RangeKind::kBlock) {
    const CellRange& cells = range.cells;
    // The ends are exclusive and cells are stored row by row: with 3 columns, the block of row 1
    // and column 2 alone is child 1*3 + 2 = 5. A larger block stands for the whole matrix.
    if (cells.endRow - cells.firstRow != 1 || cells.endCol - cells.firstCol != 1) return obj;
    int rows = 0, columns = 0;
    GetDimensions(obj, rows, columns);
    return ChildAt(obj, cells.firstRow * columns + cells.firstCol);
  }
  if (range.kind != RangeKind::kRun || (TypeOf(obj) != '+' && TypeOf(obj) != '*')) return obj;
  int start = range.start, end = range.end;
  if (start < 0 || end > ChildCount(obj) || start >= end) Fail(kErrCaretOnly);
  if (start == 0 && end == ChildCount(obj)) return obj;
  if (end - start == 1) return ChildAt(obj, start);
  // The run is copied before its children go. For children 1 to 3 (end exclusive) of a + b + c +
  // d, the copy is b + c, child 2 is deleted and child 1 replaced, which leaves a + (b + c) + d.
  OwnedObj run(CopyChildRange(obj, start, end));
  DeleteChildRange(obj, start + 1, end);
  SetChild(obj, start, run.release());
  return ChildAt(obj, start);
}

// ---- Isolate ----

void Qsum(ObjHandle part) {
  int side = 0;
  ObjHandle equation = EquationAbove(part, side);
  // The part is brought to the left before any peeling, so the cases start from one form;
  // RecordCases turns them round again when the right side was asked for.
  if (side == 1) FlipRelational(equation);
  switch (gIsolate.kind) {
    case IsolateKind::kQuadratic:
      if (part != gIsolate.pivot) AssertionFailure("Qsum Quadradic");
      SetQuadraticTerms(gIsolate.terms);
      return UnWrapToTarget(part, kPeelQuadratic);
    case IsolateKind::kAbsolute:
      if (ParentOf(part) != gIsolate.pivot) AssertionFailure("Qsum absvalue");
      return UnWrapToTarget(gIsolate.pivot, kPeelAbsolute);
    case IsolateKind::kPlain:
      // A part that is already a whole side has nothing around it to peel, so it becomes the only
      // case as it stands.
      if (ParentOf(part) == equation) return StartSingleCase(part);
      return UnWrapToTarget(part);
  }
}

// ---- both ----

// Notes the unknown an isolation solves for, a name, and a copy of its equation.
void NoteUnknown(ObjHandle part, bool isolate) {
  gIsolate.unknown.reset();
  gIsolate.original.reset();
  // With an absolute value no unknown is noted, and DeclineExcludedRoot then leaves its cases
  // alone.
  ObjHandle unknown = gIsolate.kind == IsolateKind::kQuadratic ? gIsolate.variable.get()
                      : gIsolate.kind == IsolateKind::kPlain   ? part
                                                               : kNoObj;
  if (!isolate || !unknown || !IsLeaf(unknown) || !NameText(unknown)) return;
  int side = 0;
  // Copied now, because Qsum flips and rewrites the equation itself.
  gIsolate.original.reset(DupObj(EquationAbove(part, side)));
  gIsolate.unknown.reset(DupObj(unknown));
}

// A case that ends as unknown = value, where value is no root of the equation (a side has no
// value there, or the value is infinite), goes back to the equation unsolved: x = 2 is no root of
// (x^2 - 4)/(x - 2) = 0, nor x = inf of 1/x = 0.
void DeclineExcludedRoot(ObjHandle prop) {
  ObjHandle equation = ChildAt(prop, 0);
  ObjHandle unknown = gIsolate.unknown.get();
  if (!unknown || !IsType(equation, '=') || ChildCount(equation) != 2) return;
  for (int side = 0; side < 2; ++side) {
    ObjHandle value = ChildAt(equation, 1 - side);
    // The unknown may stand on either side. A value that still contains it, as in x = x + 1, is no
    // solution yet and is not checked.
    if (!ExprEqual(ChildAt(equation, side), unknown) || !IsFreeOf(value, unknown)) continue;
    if (ExcludedRoot(gIsolate.original.get(), unknown, value))
      SetChild(prop, 0, DupObj(gIsolate.original.get()));
    return;
  }
}

// Does the work on an equation that may be changed, for the command and the replay alike. The part
// is looked up again from list, since the command found its target before the roots were copied;
// classifying again also points gIsolate at the nodes now worked on. Errors that do not raise a
// failure are left in gIsolate.error for the caller.
void IsolateAt(ObjHandle target, const Selection& list, bool isolate) {
  SetCurrentTheory(OwningContainer(target));
  ObjHandle part = target;
  if (gIsolate.kind == IsolateKind::kQuadratic) {
    IsolateKind kind;
    part = ClassifyIsolateSelection(EntryObj(list, 0), EntryObj(list, 1), EntryObj(list, 2), kind);
  } else if (gIsolate.kind == IsolateKind::kAbsolute) {
    IsolateKind kind;
    part = ClassifyIsolateSelection(EntryObj(list, 0), EntryObj(list, 1), kNoObj, kind);
  } else {
    part = PartOfEntry(list.entries[0]);
  }
  if (!part) FailWithObj(kErrSelectionGone, target);
  NoteUnknown(part, isolate);
  gIsolate.error = 0;
  ResetUnWrap();
  if (isolate)
    Qsum(part);
  else
    gIsolate.error = MoveOverAt(part);
  // An error from Move Over itself comes first; the unwrapping's error is read only when there is
  // none.
  if (gIsolate.error == 0) gIsolate.error = UnWrapError();
}

// Puts a simplified copy in the equation's place, so the caller's handle to the equation is out of
// date afterwards and must be fetched again from the parent.
void SimplifyEquation(ObjHandle equation) {
  if (!AutoSimplifyOn()) return;
  ObjHandle parent = ParentOf(equation);
  int index = IndexInParent(equation);
  SetCurrentTheory(OwningContainer(equation));
  ObjHandle simplified = AutoSimplify(DupObj(equation));
  SetChild(parent, index, simplified);
}

// Records the step on every case's conclusion and shows the results.
void RecordCases(bool swapSides, bool isolate) {
  SavedWords saved = SaveRemember();
  for (UnWrapCase& c : UnWrapCases()) {
    int side = 0;
    ObjHandle equation = EquationAbove(c.node, side);
    // Each case starts from the same words, the classification's, and adds its own; without this a
    // second case would also carry the words of the first. A copy is passed so that saved still
    // serves the next case.
    RestoreRemember(SavedWords{saved.words});
    std::vector<int32_t> words = CaseWords(c.record);
    RememberWords(words.data(), static_cast<int>(words.size()));
    ObjHandle prop = OwningProp(equation);
    RecordStep(isolate ? kComputationIsolate : kComputationMoveOver, prop);
    SimplifyEquation(equation);
    DeclineExcludedRoot(prop);
    // Simplifying or declining may have replaced the equation, and the result need not be an
    // equation any more, hence the type test before the flip.
    equation = ChildAt(prop, 0);
    Select_Nowin(equation, kRangeWhole);
    if (swapSides && isolate && TypeOf(equation) == '=') FlipRelational(equation);
    Changes().Relayout(prop);
  }
  UnWrapCases().clear();
}

void RememberClassification(ObjHandle prop, const Selection& list) {
  // The words are the path of the first entry, the kind and, unless the kind is plain, the path of
  // the second entry. The case's own words follow them.
  RememberSelPath(prop, list.entries[0].obj, list.entries[0].range);
  RememberWord(static_cast<int32_t>(gIsolate.kind));
  if (gIsolate.kind != IsolateKind::kPlain)
    RememberSelPath(OwningProp(list.entries[1].obj), list.entries[1].obj, kRangeWhole);
}

void RollBack() {
  // When the rollback itself fails, that failure is dropped and the undo history forgotten, so
  // that the caller can still restore the selection and report the first failure.
  if (RunGuarded([] { UndoRollBack(); }) != 0) {
    ClearFailing();
    UndoForgetHistory();
  }
}

void RunDriver(bool swapSides, bool isolate, Selection& list) {
  // The command asks about the names of what it computes, not of every row.
  const SelectionQuestionsScope questions;
  Engine().ReEncodeIfDirty();
  Engine().FinishApply();
  TakeSelection(list);
  // Kept to be put back after a failure or a silent refusal.
  Selection before = list;
  // Encoding, or the end of an Apply, may have put new records in place of those the command
  // was classified on: it is classified again on the selection they left.
  IsolateKind kind;
  const ObjHandle target =
      ClassifyIsolateSelection(EntryObj(list, 0), EntryObj(list, 1), EntryObj(list, 2), kind);
  if (!target || (!isolate && kind != IsolateKind::kPlain)) {
    SetSelection(before);
    Fail(kErrSelectionGone);
  }
  // Copying, solving and recording run guarded as one unit: a failure anywhere in them rolls the
  // changes back and restores the selection before it is raised again.
  int failure = RunGuarded([&] {
    CopySelectedRoots(list.entries, nullptr, 0, false);
    ObjHandle first = list.entries[0].obj;
    ObjHandle prop = OwningProp(first);
    ComputeScope scope(prop);
    RememberClassification(prop, list);
    IsolateAt(target, list, isolate);
    Engine().ReEncodeIfDirty();
    MarkNotebookChanged();
    RecordCases(swapSides, isolate);
  });
  if (failure != 0) {
    ClearRemember();
    ResetUnWrap();
    RollBack();
    SetSelection(before);
    Fail(failure);
  }
  int error = gIsolate.error;
  if (error == kErrCannotIsolateFurther) {
    // Refused silently: the copy goes again.
    RollBack();
    SetSelection(before);
  }
  Changes().ShowSelection();
  // With any other error the recorded cases stay and are shown, and the alert comes after them.
  if (error != 0 && error != kErrCannotIsolateFurther) AlertById(error);
}

}  // namespace

// Decides from up to three selected objects what is to be solved for, and returns the node to work
// on or null. One object is taken as it is; with two, a first object directly inside '|' makes the
// absolute case, and anything else must pass as a quadratic. The earlier classification is wiped
// first, but the saved Auto Casing is kept.
ObjHandle ClassifyIsolateSelection(ObjHandle first, ObjHandle second, ObjHandle third,
                                   IsolateKind& kind) {
  gIsolate.kind = IsolateKind::kPlain;
  gIsolate.pivot = kNoObj;
  gIsolate.variable.reset();
  gIsolate.terms = {};
  ObjHandle result = kNoObj;
  if (!first || IsStructuralObj(first)) {
    result = kNoObj;
  } else if (!second) {
    result = first;
  } else if (ParentOf(first) && TypeOf(ParentOf(first)) == '|') {
    gIsolate.kind = IsolateKind::kAbsolute;
    gIsolate.pivot = ParentOf(first);
    SwitchAutoCasingOn();
    result = first;
  } else {
    result = ClassifyQuadratic(first, second, third);
  }
  kind = gIsolate.kind;
  return result;
}

// Can be called when nothing was switched or classified: the setting is touched only if it was
// saved, and the flag is cleared so that a second call cannot bring back an old value.
void RestoreAutoCasing() {
  if (gIsolate.casingSwitched) gAutoCasingOn = gIsolate.savedCasing;
  gIsolate.casingSwitched = false;
  // The classification is over: its copy of the variable goes.
  gIsolate.variable.reset();
  gIsolate.terms = {};
  gIsolate.pivot = kNoObj;
  gIsolate.unknown.reset();
  gIsolate.original.reset();
}

void IsolateDriver(bool swapSides, bool isolate) {
  Selection* selection = gCurDoc ? CurrentSelection() : nullptr;
  if (!selection || SelectionCount(*selection) == 0) return;
  IsolateKind kind;
  ObjHandle target = ClassifyIsolateSelection(EntryObj(*selection, 0), EntryObj(*selection, 1),
                                              EntryObj(*selection, 2), kind);
  // Only a single part can be moved over; the two special kinds make sense for isolating alone.
  if (!target || (!isolate && kind != IsolateKind::kPlain)) return;
  // A part outside any equation is told so, before anything is copied.
  int side = 0;
  EquationAbove(target, side);
  Selection list;
  SetComputeInPlace(false);
  RunDriver(swapSides, isolate, list);
}

void IsolateCommand() {
  // The setting is also saved here, so it comes back whatever the driver did with it. A failure is
  // held until then and raised last.
  uint8_t saved = gAutoCasingOn;
  int failure = RunGuarded([] { IsolateDriver(false, true); });
  RestoreAutoCasing();
  gAutoCasingOn = saved;
  FailIfError(failure);
}

void MoveOverCommand() {
  // Classifying can switch Auto Casing on even for a selection that Move Over then declines, so it
  // is given back here too.
  int failure = RunGuarded([] { IsolateDriver(false, false); });
  RestoreAutoCasing();
  FailIfError(failure);
}

// Gives Auto Casing back when a replay ends, also when it fails.
struct CasingRestorer {
  CasingRestorer() = default;
  ~CasingRestorer() { RestoreAutoCasing(); }
  CasingRestorer(const CasingRestorer&) = delete;
  CasingRestorer& operator=(const CasingRestorer&) = delete;
};

// Does a recorded step again on its conclusion. It decodes the selection from the words,
// classifies it and runs IsolateAt as the command does, but copies no statement and records
// nothing.
void ReWrap(ObjHandle conclusion, const std::vector<int32_t>& words, bool isolate) {
  ComputeScope scope(conclusion);
  CasingRestorer restorer;
  DecodedSelection first, second;
  size_t pos = DecodeStepPath(conclusion, words, 0, first);
  if (pos >= words.size()) FailWithObj(kErrSelectionGone, ChildAt(conclusion, 0));
  // The kind tells whether a second path comes next; taking it wrongly would shift all the words
  // after it.
  auto kind = static_cast<IsolateKind>(words[pos++]);
  if (kind == IsolateKind::kQuadratic || kind == IsolateKind::kAbsolute)
    pos = DecodeStepPath(conclusion, words, pos, second);
  IsolateKind classified;
  ObjHandle target = ClassifyIsolateSelection(first.object, second.object, kNoObj, classified);
  if (!target) FailWithObj(kErrSelectionGone, ChildAt(conclusion, 0));
  int side = 0;
  EquationAbove(target, side);
  Selection list;
  list.entries[0] = {first.object, DecodeRange(first.object, first.range)};
  if (second.object) list.entries[1] = {second.object, kRangeWhole};
  // What remains of the words is the record of one case, which steers the unwrapping below while
  // this object lives.
  UnWrapReplay replay(RecordFromWords(words, pos));
  IsolateAt(target, list, isolate);
  int error = gIsolate.error;
  for (const UnWrapCase& c : UnWrapCases()) {
    ObjHandle equation = EquationAbove(c.node, side);
    ObjHandle prop = OwningProp(equation);
    SimplifyEquation(equation);
    DeclineExcludedRoot(prop);
  }
  ResetUnWrap();
  // Finding nothing further to isolate is no failure here: the conclusion stays as it is.
  if (error != 0 && error != kErrCannotIsolateFurther) FailWithObj(error, ChildAt(conclusion, 0));
}

namespace {

void ReplayIsolate(const StepNode& node, ObjHandle conclusion) {
  ReWrap(conclusion, node.words, true);
}

void ReplayMoveOver(const StepNode& node, ObjHandle conclusion) {
  ReWrap(conclusion, node.words, false);
}

}  // namespace

void RegisterIsolateReplays() {
  // Each step answers to two ids, its own and the one shifted by kStepVariantBase, with the same
  // replay. Withdrawing must go through the same ids.
  for (int32_t base : {0, kStepVariantBase}) {
    RegisterStepReplay(base + kComputationIsolate, ReplayIsolate);
    RegisterStepReplay(base + kComputationMoveOver, ReplayMoveOver);
  }
}

void WithdrawIsolateReplays() {
  for (int32_t base : {0, kStepVariantBase}) {
    RegisterStepReplay(base + kComputationIsolate, nullptr);
    RegisterStepReplay(base + kComputationMoveOver, nullptr);
  }
}

bool FindIsolateDrop(IsolateDrop& drop) {
  Selection* selection = gCurDoc ? CurrentSelection() : nullptr;
  if (!selection) return false;
  drop.target = ClassifyIsolateSelection(EntryObj(*selection, 0), EntryObj(*selection, 1),
                                         EntryObj(*selection, 2), drop.kind);
  // Looking for a drop must not leave Auto Casing on. The target outlives this call, being a node
  // of the notebook and not the copy kept in gIsolate.
  RestoreAutoCasing();
  if (!drop.target) return false;
  drop.side = -1;
  // Outside an equation EquationAbove raises a failure; here that only means there is no drop, so
  // it is cleared.
  if (RunGuarded([&] { drop.equation = EquationAbove(drop.target, drop.side); }) != 0) {
    ClearFailing();
    return false;
  }
  // The equation must be the statement's own child; one nested deeper in a formula is refused.
  ObjHandle statement = ParentOf(drop.equation);
  if (!statement || (TypeOf(statement) != 'A' && TypeOf(statement) != 'C')) return false;
  drop.wholeSide = ParentOf(drop.target) == drop.equation &&
                   selection->entries[0].range.kind == RangeKind::kWhole;
  return true;
}

// Zones 0 and 3 isolate on the left and on the right, zones 1 and 2 move over to the left and to
// the right. A zone that would change nothing is refused: for a part on the right (side 1) that is
// zone 2, and also zone 3 when the part is that whole side. The special kinds can only be
// isolated.
bool DropIsolateZoneAllowed(int zone) {
  IsolateDrop drop;
  if (zone < 0 || zone > 3 || !FindIsolateDrop(drop)) return false;
  if (drop.kind != IsolateKind::kPlain) return zone != 1 && zone != 2;
  if (zone == drop.side + 1) return false;
  return !(drop.wholeSide && zone == drop.side * 3);
}

void DropIsolate(int zone) {
  if (!DropIsolateZoneAllowed(zone)) return;
  // Isolating ends with the part on the left, so zone 3 needs the final swap to put it on the
  // right.
  bool swap = zone == 2 || zone == 3;
  bool isolate = zone == 0 || zone == 3;
  uint8_t saved = gAutoCasingOn;
  int failure = RunGuarded([&] { IsolateDriver(swap, isolate); });
  RestoreAutoCasing();
  gAutoCasingOn = saved;
  FailIfError(failure);
}

}  // namespace zv
