/*
 * Replaces occurrences of one side of given equations by the other side, as a command on the
 * selection, as a drop on one target, and as the replay of either. All three fill or use the
 * shared gTable, whose order of equations and direction decide every match. SubstituteAtPath does
 * the replacing: FindDropEquation leaves pattern bindings behind, and Instantiated uses them up at
 * once. Both commands work on copies of the targets and record a path, then one pair of words per
 * equation; SubstituteReplay rebuilds the table from those pairs. Simplification comes after the
 * replacing.
 */
#include "derive/substitute.h"

#include <algorithm>

#include "algebra/pattern.h"
#include "algebra/simp.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/engine_services.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "core/view_services.h"
#include "derive/compute_scope.h"
#include "derive/conclusions.h"
#include "derive/encode.h"
#include "derive/recompute.h"
#include "derive/selected_parts.h"
#include "derive/selected_copies.h"
#include "derive/step_nodes.h"
#include "derive/step_paths.h"
#include "derive/step_words.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// Holds handles into the document, not copies, so it is refilled for each use and emptied when the
// menu command or a replay completes.
DropTable gTable;

constexpr int kVkAlt = 18;
// Bits of the flag word stored after each source: the direction, and the mark that ends the list
// of pairs.
constexpr int32_t kSubstFlagReverse = 1;
constexpr int32_t kSubstFlagLast = 2;

ObjHandle WithoutParens(ObjHandle e) {
  while (e && TypeOf(e) == '(') e = ChildAt(e, 0);
  return e;
}

// The equation must be the entire expression of an assumption or conclusion; one nested deeper
// counts as an ordinary target.
bool IsWholeEquation(ObjHandle obj) {
  ObjHandle parent = ParentOf(obj);
  return TypeOf(obj) == '=' && parent && (TypeOf(parent) == 'A' || TypeOf(parent) == 'C') &&
         ChildAt(parent, 0) == obj;
}

const DropEquation& Equation(int i) { return gTable.equations[static_cast<size_t>(i)]; }
// Direction 0 looks for the left side and puts in the right; any other direction swaps them.
ObjHandle MatchedSide(const DropEquation& e) {
  return gTable.direction == 0 ? e.left : e.right;
}
ObjHandle PutInSide(const DropEquation& e) { return gTable.direction == 0 ? e.right : e.left; }

// Matching runs in the inner of the two containers when one holds the other.
class MatchTheory {
 public:
  MatchTheory(ObjHandle obj, const DropEquation& e) : saved_(CurrentTheory()) {
    ObjHandle here = saved_ ? saved_ : OwningContainer(obj);
    // When neither container holds the other, the current theory stays as it is. The destructor
    // puts the saved one back in either case.
    if (ObjHandle outer = AncestorOfPair(here, e.container))
      SetCurrentTheory(outer == here ? e.container : here);
  }
  ~MatchTheory() { SetCurrentTheory(saved_); }
  MatchTheory(const MatchTheory&) = delete;
  MatchTheory& operator=(const MatchTheory&) = delete;

 private:
  ObjHandle saved_;
};

bool MatchesEquationSide(ObjHandle obj, const DropEquation& e, ObjHandle side) {
  MatchTheory theory(obj, e);
  return MatchPattern(obj, side);
}

// The variable of integration: the factor after the differential d in the integrand.
ObjHandle IntegrationVariable(ObjHandle integral) {
  ObjHandle integrand = ChildAt(integral, 0);
  if (!integrand || TypeOf(integrand) != '*') return kNoObj;
  int n = ChildCount(integrand);
  // Handles a flat integrand such as a * d * x. The bound i + 1 < n guarantees a factor after d;
  // the loop below handles a nested pair, as in a * (d * x).
  for (int i = 0; i + 1 < n; ++i)
    if (GetBuiltinId(ChildAt(integrand, i)) == kBuiltinDifferential) return ChildAt(integrand, i + 1);
  for (int i = 0; i < n; ++i) {
    ObjHandle f = ChildAt(integrand, i);
    if (TypeOf(f) == '*' && ChildCount(f) == 2 && GetBuiltinId(ChildAt(f, 0)) == kBuiltinDifferential)
      return ChildAt(f, 1);
  }
  return kNoObj;
}

// Frees the bindings of the last match when a substitution ends, also by a failure.
struct BindingsScope {
  BindingsScope() = default;
  ~BindingsScope() { ResetPatternBindings(); }
  BindingsScope(const BindingsScope&) = delete;
  BindingsScope& operator=(const BindingsScope&) = delete;
};

// The other side of the equation last matched, its wildcards filled in.
ObjHandle Instantiated(int index) {
  // Works on a duplicate, so the equation keeps its wildcards for further matches. The bindings
  // must still be those of the match that returned index, so no other match may run in between.
  OwnedObj copy(DupObj(PutInSide(Equation(index))));
  ObjHandle result = InstantiatePattern(copy.release());
  ResetPatternBindings();
  return result;
}

// The outermost ancestor of obj below its proposition or the relation holding it.
ObjHandle OuterTermOf(ObjHandle obj) {
  // In y = a * (b + c), a change to b climbs to the whole right side and stops below the equals
  // sign, so the simplification sees the full term.
  for (ObjHandle parent = ParentOf(obj); parent && !IsStructuralObj(parent) && !IsRelation(parent);
       parent = ParentOf(obj))
    obj = parent;
  return obj;
}

// With Auto Simplify on, term is replaced by its simplification; a failure is shown and leaves
// the term as it was.
void SimplifyDropTarget(ObjHandle term) {
  ObjHandle parent = ParentOf(term);
  if (!parent || !AutoSimplifyOn()) return;
  int index = IndexInParent(term);
  int failure = RunGuarded([&] {
    // Simplifies a duplicate and links it in only once it is finished. After that term is no
    // longer part of the expression, so callers take what they need from it beforehand.
    ObjHandle simplified = AutoSimplify(DupObj(term));
    SetChild(parent, index, simplified);
  });
  if (failure != 0) {
    AlertById(failure);
    ClearAlertObj();
    ClearFailing();
  }
}

void NoteFeedbackMatch(ObjHandle obj, SubstituteFeedback& feedback, int& skip, int& period) {
  // The first kFeedbackDrawnMatches matches are all drawn. Later ones all go into enclosed, but
  // are drawn at growing gaps: counted from there, the 1st, 2nd, 3rd, 5th, 8th and 12th.
  if (feedback.matches++ < kFeedbackDrawnMatches) {
    feedback.drawn.push_back(obj);
    return;
  }
  feedback.enclosed.push_back(obj);
  if (skip == 0) feedback.drawn.push_back(obj);
  if (++skip >= period) {
    skip = 0;
    ++period;
  }
}

void FindMatchesIn(ObjHandle obj, SubstituteFeedback& feedback, int& skip, int& period) {
  if (feedback.matches >= kMaxFeedbackMatches) return;
  // Mirrors SubstituteInto: a match is not searched inside, and an integral over a matched
  // variable is passed over, so the feedback does not promise changes there.
  if (FindDropEquation(obj) >= 0) {
    ResetPatternBindings();
    return NoteFeedbackMatch(obj, feedback, skip, period);
  }
  if (TypeOf(obj) == 'j' && MatchIntegralVar(obj)) return;
  // Tested after the match, so a hidden object can itself be reported; only its children are
  // skipped.
  if (Hdr(obj).flags & kObjHidden) return;
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) FindMatchesIn(child, feedback, skip, period);
}

}  // namespace

DropTable& DroppedEquations() { return gTable; }

void AddDropEquation(ObjHandle equation) {
  if (gTable.equations.size() >= kMaxDropEquations) Fail(kErrBadSubstitute);
  // Outer parentheses are dropped from both sides, so (a + b) = c also finds a bare a + b.
  gTable.equations.push_back({WithoutParens(ChildAt(equation, 0)),
                              WithoutParens(ChildAt(equation, 1)), equation,
                              OwningContainer(equation)});
}

void CollectDropEquations() {
  gTable = {};
  Selection* selection = CurrentSelection();
  if (!selection) return;
  for (int i = 0; i < kMaxSelEntries && selection->entries[i].obj; ++i) {
    const SelEntry& entry = selection->entries[i];
    // The role of each entry follows from its form: whole equations become sources, and anything
    // else but a caret becomes a target. A part of an equation is therefore a target.
    if (IsWholeEquation(entry.obj) && IsWholeRange(entry.range)) {
      AddDropEquation(entry.obj);
    } else if (!IsCaretCode(entry.range)) {
      if (gTable.targets.size() >= kMaxDropTargets) Fail(kErrBadSubstitute);
      gTable.targets.push_back(entry);
    }
  }
}

int FindDropEquation(ObjHandle obj) {
  for (int i = 0; i < static_cast<int>(gTable.equations.size()); ++i) {
    const DropEquation& e = Equation(i);
    // The first equation that matches wins, so the order of selection matters when several fit.
    // The bindings stay set for Instantiated; a caller that only wants the answer has to reset
    // them.
    if (MatchesEquationSide(obj, e, MatchedSide(e))) return i;
  }
  return -1;
}

bool MatchIntegralVar(ObjHandle integral) {
  if (TypeOf(integral) != 'j') return false;
  ObjHandle x = IntegrationVariable(integral);
  if (!x) return false;
  for (const DropEquation& e : gTable.equations) {
    // Both sides are tried whatever the direction. With x = 3, the integral of x * d * x is left
    // alone, since x is bound there and d * 3 would make no sense.
    if (MatchesEquationSide(x, e, e.left) || MatchesEquationSide(x, e, e.right)) {
      ResetPatternBindings();
      return true;
    }
  }
  return false;
}

void SubstituteInto(ObjHandle obj) {
  // The object itself is tried before its children and before the integral test, so a whole
  // integral can still be replaced by an equation that matches it.
  int index = FindDropEquation(obj);
  if (index >= 0) {
    ObjHandle replacement = Instantiated(index);
    // Read before the replacement, which detaches obj from its parent.
    ObjHandle parent = ParentOf(obj);
    ReplaceInParent(obj, replacement);
    InvalSizeUp(parent);
    // The inserted side is not searched again. With x = x + 1 each x becomes x + 1 once; going on
    // into it would never end.
    return;
  }
  if (TypeOf(obj) == 'j' && MatchIntegralVar(obj)) return;
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) SubstituteInto(child);
}

ObjHandle SubstituteAtPath(ObjHandle obj, const SelRange& range) {
  ComputeScope scope(OwningProp(obj));
  BindingsScope bindings;
  OwnedObj part(ExtractPart(obj, range, false));
  if (!part.get()) FailWithObj(kErrSelectionGone, obj);
  // A match of the whole part takes precedence over matches inside it.
  int index = FindDropEquation(part.get());
  if (index >= 0) {
    part.reset(Instantiated(index));
  } else {
    // The part's root matches nothing: hold it in a parenthesis so that SubstituteInto can
    // replace any child in place.
    OwnedObj holder(NewUnary('(', part.release()));
    SubstituteInto(ChildAt(holder.get(), 0));
    part.reset(TakeChild0(holder.get()));
  }
  // Returns what now stands in the expression; callers go on from this handle and not from obj.
  return ReplacePart(obj, range, part.release());
}

void RecordSubstSources(ObjHandle conclusion) {
  for (size_t i = 0; i < gTable.equations.size(); ++i) {
    RecordContingency(conclusion, gTable.equations[i].equation);
    // Two equations used in reverse give the flags 1 and 3: each carries the direction, and only
    // the last one carries the end mark. SubstituteReplay reads the source index first and these
    // flags second, so the two calls keep this order.
    int32_t flags = gTable.direction & kSubstFlagReverse;
    if (i + 1 == gTable.equations.size()) flags |= kSubstFlagLast;
    RememberWord(flags);
  }
}

void SubstituteReplay(ObjHandle c, const DecodedSelection& sel, const std::vector<int32_t>& words,
                      size_t pos) {
  // Starts from an empty table, since equations left from another use would take part in the
  // matching.
  gTable = {};
  for (;;) {
    // Each round needs two words; a list that runs out before the end mark raises 746.
    if (pos + 1 >= words.size()) FailWithObj(kErrSelectionGone, ChildAt(c, 0));
    ObjHandle e = ChildAt(StepPathChild(c, words[pos]), 0);
    int32_t flags = words[pos + 1];
    pos += 2;
    // The source is read as it stands now and may have been edited into something other than an
    // equation since the step was recorded.
    if (TypeOf(e) != '=') FailWithObj(kErrSubstituteNoEquation, e);
    if (gTable.equations.size() >= kMaxDropEquations) FailWithObj(kErrSelectionGone, ChildAt(c, 0));
    AddDropEquation(e);
    gTable.direction = flags & kSubstFlagReverse;
    if (flags & kSubstFlagLast) break;
  }
  // The range code is decoded against the object that the path found, after its positions were
  // adjusted to the present expression.
  ObjHandle now = SubstituteAtPath(sel.object, DecodeRange(sel.object, sel.range));
  gTable = {};
  SimplifyDropTarget(OuterTermOf(now));
}

void SubstituteCommand() {
  if (gCurDoc == nullptr) return;
  Selection* selection = CurrentSelection();
  if (!selection || SelectionCount(*selection) == 0) return;
  Engine().FinishApply();
  // The command asks about the names of what it computes, not of every row.
  const SelectionQuestionsScope questions;
  Engine().ReEncodeIfDirty();
  CollectDropEquations();
  if (gTable.equations.empty() || gTable.targets.empty()) {
    gTable = {};
    Fail(kErrBadSubstitute);
  }
  std::vector<SelEntry> targets = gTable.targets;
  // The entry without an object ends the list for CopySelectedRoots, which also redirects the
  // entries to the copies; the loops below therefore stop one short of the size.
  targets.push_back({kNoObj, kRangeWhole});
  std::vector<ObjHandle> rightSides;
  for (const DropEquation& e : gTable.equations) rightSides.push_back(e.right);
  ClearSelection();
  // Holding Alt asks for the computation in place. It has to be set before the copying, which
  // depends on it.
  SetComputeInPlace((CurrentHost().KeyState(kVkAlt) & 0x8000) != 0);
  int copyFailure = RunGuarded([&] {
    CopySelectedRoots(targets.data(), rightSides.data(), static_cast<int>(rightSides.size()),
                      false);
  });
  if (copyFailure != 0) {
    gTable = {};
    WithdrawUnchangedCopies(targets.data());
    Fail(copyFailure);
  }
  MarkNotebookChanged();
  gTable.direction = 0;
  UndoReset();

  std::vector<ObjHandle> changed;
  ObjHandle lastConclusion = kNoObj;
  int failure = 0;
  // Stops at the first failure. Targets done before it keep their result and their recorded step.
  for (size_t t = 0; t + 1 < targets.size() && failure == 0; ++t) {
    ObjHandle obj = targets[t].obj;
    SelRange range = targets[t].range;
    // A proposition selected as a whole stands for its expression, the only thing a path can name.
    if (IsStructuralObj(obj)) {
      obj = ChildAt(obj, 0);
      range = kRangeWhole;
    }
    ObjHandle c = OwningProp(obj);
    // The old state is saved before anything below it changes.
    UndoSave(ParentOf(obj), IndexInParent(obj));
    failure = RunGuarded([&] {
      // The path is taken before the replacement, because a replay looks for the part in the
      // expression as it was. The source pairs follow it, and RecordStep then takes all the words
      // together.
      RememberSelPath(c, obj, range);
      ObjHandle now = SubstituteAtPath(obj, range);
      InvalSizeUp(now);
      ObjHandle outer = OuterTermOf(now);
      // Two targets within the same term are entered once, so that the term is simplified once.
      if (std::find(changed.begin(), changed.end(), outer) == changed.end()) changed.push_back(outer);
      RecordSubstSources(c);
      RecordStep(kComputationSubstitute, c);
      lastConclusion = c;
    });
    // Words of the unfinished step would otherwise end up at the head of the next one.
    if (failure != 0) ClearRemember();
  }
  std::vector<ObjHandle> selected;
  // Simplification waits until all targets are done, because it replaces whole terms and could
  // remove an object that a later target still names.
  for (ObjHandle term : changed) {
    // Looked up first, since the simplification may take term out of the expression.
    ObjHandle prop = OwningProp(term);
    SimplifyDropTarget(term);
    if (std::find(selected.begin(), selected.end(), prop) != selected.end()) continue;
    selected.push_back(prop);
    Select_Nowin(prop, kRangeWhole);
  }
  // The copy of a target that failed is withdrawn again.
  if (failure != 0) WithdrawUnchangedCopies(CurrentSelection()->entries);
  gTable = {};
  if (lastConclusion) Changes().Relayout(lastConclusion);
  Changes().ShowSelection();
  // Raised last, so that the finished targets are already selected and shown.
  if (failure != 0) Fail(failure);
}

// Uses the equations already in the table, with the direction given by the caller, on a single
// target. The steps match those of SubstituteCommand, but the result is never computed in place.
void SubstituteByDrop(ObjHandle target, int direction) {
  if (gCurDoc == nullptr || gTable.equations.empty()) return;
  target = WithoutParens(target);
  Engine().FinishApply();
  Engine().ReEncodeIfDirty();
  ClearSelection();
  // The second entry ends the list, as in the menu command, and entries[0] names the copy after
  // the call.
  SelEntry entries[2] = {{target, kRangeWhole}, {kNoObj, kRangeWhole}};
  std::vector<ObjHandle> rightSides;
  for (const DropEquation& e : gTable.equations) rightSides.push_back(e.right);
  SetComputeInPlace(false);
  CopySelectedRoots(entries, rightSides.data(), static_cast<int>(rightSides.size()), false);
  ObjHandle part = entries[0].obj;
  if (IsStructuralObj(part)) part = ChildAt(part, 0);
  ObjHandle copy = OwningProp(part);
  Select_Nowin(copy, kRangeWhole);
  MarkNotebookChanged();
  UndoResetAndSave(copy);
  gTable.direction = direction;
  RememberSelPath(copy, part, kRangeWhole);
  int failure = RunGuarded([&] {
    ObjHandle now = SubstituteAtPath(part, kRangeWhole);
    RecordSubstSources(copy);
    // Recorded under its own number, though its words have the same layout as those of the menu
    // command.
    RecordStep(kStepSubstituteByDrop, copy);
    SimplifyDropTarget(OuterTermOf(now));
  });
  if (failure != 0) {
    // The copy goes again, and the selection back to the target.
    ClearRemember();
    WithdrawUnchangedCopies(CurrentSelection()->entries);
    Changes().ShowSelection();
    Fail(failure);
  }
  Changes().Relayout(copy);
  Changes().ShowSelection();
}

namespace {

void ReplaySubstituteStep(const StepNode& node, ObjHandle c) {
  DecodedSelection sel;
  // The path comes first; pos is then where the source pairs begin.
  size_t pos = DecodeStepPath(c, node.words, 0, sel);
  SubstituteReplay(c, sel, node.words, pos);
}

}  // namespace

void RegisterSubstituteReplays() {
  // One function replays both kinds of step, since they differ only in their number.
  RegisterStepReplay(kComputationSubstitute, ReplaySubstituteStep);
  RegisterStepReplay(kStepSubstituteByDrop, ReplaySubstituteStep);
}

void WithdrawSubstituteReplays() {
  // A null function takes the place of each replay registered above.
  RegisterStepReplay(kComputationSubstitute, nullptr);
  RegisterStepReplay(kStepSubstituteByDrop, nullptr);
}

SubstituteFeedback FindSubstituteMatches(ObjHandle within) {
  SubstituteFeedback feedback;
  // Covers the whole search, so that no binding outlives the call even if a match fails part way.
  BindingsScope bindings;
  int skip = 0, period = 0;
  FindMatchesIn(within, feedback, skip, period);
  return feedback;
}

}  // namespace zv
