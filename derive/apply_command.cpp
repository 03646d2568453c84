/*
 * Runs an Apply: two slots are opened, or both sides of an equation selected, and the keys typed
 * into them become the words of one step. ApplyCommand copies the statement, writes the head of
 * the step and calls SetUpApply; ApplyKey then adds keys until FinishApply or SuspendApply records
 * the step. ResumeApplying begins a new step on the first two selected entries. ReplayApply reads
 * such words back and routes the keys again. They share gApply, whose replaying flag keeps
 * replayed keys from being recorded a second time.
 */
#include "derive/apply_command.h"

#include "base/errors.h"
#include "base/host.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/numbers.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/change_report.h"
#include "core/view_services.h"
#include "derive/recompute.h"
#include "derive/selected_copies.h"
#include "derive/step_nodes.h"
#include "derive/step_paths.h"
#include "derive/step_words.h"

namespace zv {

namespace {

ApplyState gApply;

constexpr int kVkAlt = 18;
constexpr int kClassMask = 0xFF00;
constexpr int kComputationClass = 0x7000;
constexpr int kSelectionMoveClass = 0x6300;
constexpr int kNewAssumption = 0x5401;
constexpr int kFirstCommandClass = 0x6000;
constexpr int kRandomNumber = 0x8000;
constexpr int kLastComputedInsertion = 0x8008;

bool IsWholeEquation(ObjHandle obj) {
  ObjHandle parent = ParentOf(obj);
  return TypeOf(obj) == '=' && parent && (TypeOf(parent) == 'A' || TypeOf(parent) == 'C') &&
         ChildAt(parent, 0) == obj;
}

bool CanApplyTo(ObjHandle obj) {
  switch (TypeOf(obj)) {
    case '=': return IsWholeEquation(obj);
    case '+':
    case '-':
    case '*':
    case '/': return true;
    default: return false;
  }
}

// Ends the step of the Apply so far: the terminating 0, the step recorded, the conclusion laid
// out again.
void RecordApplyStep() {
  // The 0 is where ReplayApply stops reading keys. If the conclusion has been deleted meanwhile,
  // the words belong to nothing and are dropped, so that they do not end up in the next step.
  RememberWord(0);
  ObjHandle c = gApply.conclusion;
  if (c && IsLiveHandle(c)) {
    RecordStep(kComputationApply, c);
    Changes().Relayout(c);
  } else {
    ClearRemember();
  }
}

// A new slot (?) in parentheses; the '?' inside is returned through slot.
ObjHandle NewParenSlot(ObjHandle& slot) {
  slot = NewQuestion();
  return NewUnary('(', slot);
}

// a + b becomes a + b + (?) - (?); a·b becomes a·b·(?)·(1/(?)).
void OpenSlotsIn(ObjHandle node, bool sum) {
  // Both slots receive the same keys, so the added parts cancel: typing 3 on x + y gives x + y +
  // (3) - (3). The parentheses keep a typed sum whole under the minus or the reciprocal.
  ObjHandle first = kNoObj, second = kNoObj;
  InsertChild(node, ChildCount(node), NewParenSlot(first));
  ObjHandle slot = NewParenSlot(second);
  InsertChild(node, ChildCount(node), sum ? NewNegation(slot) : NewReciprocal(slot));
  Select_Nowin(first, kRangeWhole);
  Select_Nowin(second, kRangeWhole);
}

// Clears the Apply state when a replay ends, whichever way.
struct ReplayScope {
  ReplayScope() = default;
  ~ReplayScope() {
    gApply.replaying = gApply.applying = gApply.resume = false;
    ClearSelection();
  }
  ReplayScope(const ReplayScope&) = delete;
  ReplayScope& operator=(const ReplayScope&) = delete;
};

}  // namespace

ApplyState& CurrentApply() { return gApply; }

// Below 0x6000 everything positive except 0x5401 passes; above it only 0x6300 to 0x63FF and 0x8000
// to 0x8008 do. So 0x6301 is recorded, 0x6200 and 0x8009 are not. Replay uses the same test, so
// narrowing it makes stored steps fail.
bool IsApplyRecordable(int code) {
  if (code <= 0 || code == kNewAssumption) return false;
  if (code < kFirstCommandClass) return true;
  if ((code & kClassMask) == kSelectionMoveClass) return true;
  return code >= kRandomNumber && code <= kLastComputedInsertion;
}

void SetUpApply(ObjHandle obj) {
  ClearSelection();
  switch (TypeOf(obj)) {
    case '-': {
      ObjHandle parent = ParentOf(obj);
      if (parent && TypeOf(parent) == '+') {
        obj = parent;
      } else {
        // The negation becomes the one term of a new sum in its place.
        ObjHandle sum = NewNary('+', 1);
        // SwapInParent puts the sum into the tree and hands back the negation, which can then
        // become the sum's child: -a turns into -a + (?) - (?).
        ObjHandle negation = SwapInParent(obj, sum);
        SetChild(sum, 0, negation);
        obj = sum;
      }
      OpenSlotsIn(obj, true);
      break;
    }
    case '+':
    case '*':
      OpenSlotsIn(obj, TypeOf(obj) == '+');
      break;
    case '/': {
      ObjHandle top = NewQuestion();
      SetChild0(obj, NewProduct(top, TakeChild0(obj)));
      ObjHandle bottom = NewQuestion();
      SetChild1(obj, NewProduct(bottom, TakeChild1(obj)));
      Select_Nowin(top, kRangeWhole);
      Select_Nowin(bottom, kRangeWhole);
      break;
    }
    case '=':
      Select_Nowin(ChildAt(obj, 0), kRangeWhole);
      Select_Nowin(ChildAt(obj, 1), kRangeWhole);
      break;
    default:
      FailWithObj(kErrBadApply, obj);
  }
  Changes().Relayout(obj);
  // PropositionChanged returns early while this is set; without it, a key typed into the
  // conclusion would reach the assertion there against changing one.
  gApply.applying = true;
}

void ApplyCommand() {
  if (gCurDoc == nullptr) return;
  SetComputeInPlace((CurrentHost().KeyState(kVkAlt) & 0x8000) != 0);
  Selection* selection = CurrentSelection();
  if (!selection || SelectionCount(*selection) == 0) return;
  if (gApply.applying) return FinishApply();
  if (SelectionCount(*selection) != 1 || !CanApplyTo(selection->entries[0].obj))
    Fail(kErrBadApply);
  Selection working;
  TakeSelection(working);
  // On failure the selection, already taken into working, is put back before the error goes on. On
  // success the entries point into the copy.
  int failure = RunGuarded([&] { CopySelectedRoots(working.entries, nullptr, 0, false); });
  if (failure != 0) {
    WithdrawUnchangedCopies(working.entries);
    SetSelection(working);
    Fail(failure);
  }
  ObjHandle obj = working.entries[0].obj;
  gApply.conclusion = OwningProp(obj);
  ClearRemember();
  RememberWord(kApplyStarted);
  // Written before SetUpApply changes the tree, because ReplayApply decodes this path first and
  // opens the slots afterwards.
  RememberSelPath(gApply.conclusion, obj, working.entries[0].range);
  SetUpApply(obj);
  Changes().ShowSelection();
}

void FinishApply() {
  if (gApply.applying && !gApply.replaying) {
    gApply.applying = false;
    RecordApplyStep();
    CurrentHost().Beep();
  }
  gApply.resume = false;
}

void ApplyKey(int code) {
  if (!gApply.applying || gApply.replaying) return;
  // A computation must not end the Apply here: SuspendApply needs applying still set to arrange
  // the resumption.
  if ((code & kClassMask) == kComputationClass) return;
  if (IsApplyRecordable(code)) return RememberWord(code);
  FinishApply();
}

void SuspendApply() {
  gApply.resume = gApply.applying && !gApply.replaying;
  if (!gApply.resume) return;
  RecordApplyStep();
  gApply.applying = false;
}

void ResumeApplying() {
  bool resume = gApply.resume && !gApply.replaying;
  // Cleared before the checks, so that a request which cannot be met is dropped instead of taking
  // effect after some later computation.
  gApply.resume = false;
  Selection* selection = CurrentSelection();
  if (!resume || !selection || SelectionCount(*selection) < 2) return;
  const SelEntry& first = selection->entries[0];
  const SelEntry& second = selection->entries[1];
  ObjHandle c = GetSelProp(first);
  // Computed in place on an assumption: there is no conclusion to go on recording in.
  if (TypeOf(c) != 'C') return;
  gApply.conclusion = c;
  ClearRemember();
  RememberWord(kApplyResumed);
  RememberSelPath(c, first.obj, first.range);
  RememberSelPath(c, second.obj, second.range);
  gApply.applying = true;
}

void ReplayApply(ObjHandle c, const std::vector<int32_t>& words) {
  if (words.size() <= 1) FailWithObj(kErrApplyDataCorrupt, ChildAt(c, 0));
  ReplayScope scope;
  size_t pos = 0;
  int32_t mode = kApplyStarted;
  // A step with no mode word begins directly with a path and is read as started on an object; pos
  // then stays 0.
  if (words[0] & 0x8000) mode = words[pos++];
  if (mode == kApplyStarted) {
    DecodedSelection sel;
    pos = DecodeStepPath(c, words, pos, sel);
    SetUpApply(sel.object);
  } else if (mode == kApplyResumed) {
    ClearSelection();
    DecodedSelection a, b;
    pos = DecodeStepPath(c, words, pos, a);
    pos = DecodeStepPath(c, words, pos, b);
    Select_Nowin(a.object, DecodeRange(a.object, a.range));
    Select_Nowin(b.object, DecodeRange(b.object, b.range));
    gApply.applying = true;
  } else {
    FailWithObj(kErrApplyDataCorrupt, ChildAt(c, 0));
  }
  gApply.conclusion = c;
  gApply.replaying = true;
  // Only keys are sent on, and only when every word is one: a notebook never runs a menu
  // command by being opened.
  size_t first = pos;
  // A list without the closing 0 is read to its end.
  for (; pos < words.size() && words[pos] != 0; ++pos)
    if (!IsApplyRecordable(words[pos])) FailWithObj(kErrApplyDataCorrupt, ChildAt(c, 0));
  for (size_t k = first; k < pos; ++k)
    if (!View().RouteCommand(words[k])) Fail(kErrUnimplemented);
}

namespace {

void ReplayApplyStep(const StepNode& node, ObjHandle c) { ReplayApply(c, node.words); }

}  // namespace

void RegisterApplyReplay() { RegisterStepReplay(kComputationApply, ReplayApplyStep); }
void WithdrawApplyReplay() { RegisterStepReplay(kComputationApply, nullptr); }

}  // namespace zv
