/*
 * Peels an equation level by level until the wanted part stands alone on its side. UnWrapToTarget
 * climbs to the side, starts one case there and, on the way back down, has UnWrapFrontier take one
 * step per level on each case. StepCase then peels in place, splits the statement into case
 * theories or, during a replay, follows the recorded choice. All of them share gWalk, so walks
 * cannot be nested, and an error set there stops the remaining steps.
 */
#include "derive/unwrap.h"

#include "algebra/unwrap_steps.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "derive/encode.h"
#include "derive/selected_copies.h"

namespace zv {
namespace {

struct WalkState {
  std::vector<UnWrapCase> cases;
  int error = 0;
  bool replay = false;
  BranchRecord replayRecord{};
  int replayNext = 0;  // splitting pairs of replayRecord still to take, counted from the oldest
};
WalkState gWalk;

bool IsSide(ObjHandle obj) {
  ObjHandle parent = ParentOf(obj);
  return parent && TypeOf(parent) == '=';
}

int SplitCount(const BranchRecord& record) {
  int n = 0;
  while (n < kBranchPairs && record[static_cast<size_t>(n)].count >= 2) ++n;
  return n;
}

// Shifts the record by one place; when all five are in use the oldest pair falls off. Pushing (1,
// 2) onto (0, 3), (0, 1) gives (1, 2), (0, 3), (0, 1).
BranchRecord PushPair(const BranchRecord& record, BranchPair pair) {
  BranchRecord moved{};
  moved[0] = pair;
  for (size_t i = 1; i < moved.size(); ++i) moved[i] = record[i - 1];
  return moved;
}

// The recorded choice of the next splitting step in replay; (0, 1) once they are used up.
BranchPair NextReplayedPair() {
  // The record is newest first, so counting down yields the oldest first: with two splits, index 1
  // and then index 0.
  if (gWalk.replayNext <= 0) return {};
  return gWalk.replayRecord[static_cast<size_t>(--gWalk.replayNext)];
}

// One step on case i with the choice, on the equation that holds the case's node.
void PerformUnWrap(ObjHandle equation, int choice, int index, size_t i, int count) {
  // During a split, equation may be the one in a copy while the case's node is still in the
  // original; the side index is the same in both.
  int side = IndexInParent(gWalk.cases[i].node);
  OwnedObj node(DupObj(ChildAt(equation, side)));
  OwnedObj other(DupObj(ChildAt(equation, 1 - side)));
  UnWrapPerform(node, other, index, choice);
  SetChild(equation, side, node.release());
  SetChild(equation, 1 - side, other.release());
  // Both sides have been replaced, so the node has to be fetched again from the equation.
  ObjHandle peeled = ChildAt(equation, side);
  if (gWalk.replay) {
    gWalk.cases[i].node = peeled;
    return;
  }
  if (choice != 0) {
    // With 18 cases held one more is still added; with 19 the walk stops with 729.
    if (gWalk.cases.size() > static_cast<size_t>(kMaxCasesBeforeSplit)) {
      gWalk.error = kErrTooManyCases;
      return;
    }
    // The new case extends the record as it was before this split, which holds because choice 0,
    // the one that updates case i, is performed last.
    BranchRecord record = PushPair(gWalk.cases[i].record, {choice, count});
    gWalk.cases.push_back({peeled, record});
    return;
  }
  gWalk.cases[i].node = peeled;
  if (count >= 2) gWalk.cases[i].record = PushPair(gWalk.cases[i].record, {0, count});
}

// Puts the condition of case `choice` first in theory.
void AddCondition(ObjHandle theory, ObjHandle node, int index, int choice) {
  ObjHandle equation = ParentOf(node);
  OwnedObj condition(
      UnWrapCondition(node, ChildAt(equation, 1 - IndexInParent(node)), index, choice));
  if (!condition) return;
  OwnedObj assumption(NewAssumption(condition.release()));
  InsertChild(theory, FirstProp(theory), assumption.get());
  UndoSavePropIns(assumption.release());
}

// A new case theory at slot `at` of container, journaled, with prop (taken over) as its first
// proposition; it becomes the current theory.
ObjHandle InsertCaseTheory(ObjHandle container, int at, uint8_t level, OwnedObj& prop) {
  OwnedObj theory(NewCaseTheory());
  Hdr(theory.get()).outlineLevel = level;
  InsertChild(container, at, theory.get());
  ObjHandle inserted = theory.release();
  UndoSavePropIns(inserted);
  Hdr(prop.get()).outlineLevel = 0;
  InsertChild(inserted, FirstProp(inserted), prop.get());
  UndoSavePropIns(prop.release());
  ReEncodeAll(inserted);
  // The condition and the peeling step that follow in the caller run with the new theory as the
  // current one.
  SetCurrentTheory(inserted);
  return inserted;
}

// Declaring a fresh name on the way inserts at the top of the notebook, so slots are found
// again after each step.
void SplitIntoCaseTheories(int n, size_t i, int index, ObjHandle node, ObjHandle equation) {
  ObjHandle prop = OwningProp(equation);
  ObjHandle container = ParentOf(prop);
  uint8_t level = Hdr(prop).outlineLevel;
  // Copies are made while the original is still unpeeled, and it becomes choice 0 only at the end.
  // With three solutions and the statement at slot 4, choices 1 and 2 go to slots 5 and 6, and
  // choice 0 then takes slot 4.
  for (int choice = 1; choice < n; ++choice) {
    OwnedObj copy(DupObj(prop));
    ObjHandle copiedNode = InsideObj(prop, node, copy.get());
    int at = IndexInParent(prop) + choice;
    ObjHandle theory = InsertCaseTheory(container, at, kOutlineInline, copy);
    AddCondition(theory, copiedNode, index, choice);
    PerformUnWrap(ParentOf(copiedNode), choice, index, i, n);
    if (gWalk.error != 0) return;
  }
  // The deletion is journaled while the statement still stands in its container.
  UndoSavePropDel(prop);
  int at = IndexInParent(prop);
  OwnedObj detached(DetachFromParent(prop));
  DeleteChildRange(container, at, at + 1);
  ObjHandle theory = InsertCaseTheory(container, at, level, detached);
  AddCondition(theory, node, index, 0);
  PerformUnWrap(equation, 0, index, i, n);
}

void StepCase(size_t i, int index) {
  ObjHandle node = gWalk.cases[i].node;
  ObjHandle equation = ParentOf(node);
  ObjHandle other = ChildAt(equation, 1 - IndexInParent(node));
  int n = UnWrapCaseCount(node, other, index);
  if (gWalk.replay && n > 1 && gAutoCasingOn) {
    // A replay never adds cases, so the recorded choices belong to exactly one.
    if (gWalk.cases.size() != 1) AssertionFailure("UnWrapFrontier");
    BranchPair recorded = NextReplayedPair();
    // A recorded choice 2 cannot be taken when the step now has only two solutions, 0 and 1.
    if (recorded.choice >= n) FailWithObj(kErrCaseGone, node);
    // A choice that was the last of its step must still be the last: (1, 2) fails when there are
    // now three solutions. Choice 0 is exempt, which also lets the used-up pair (0, 1) through.
    if (recorded.count != n && recorded.count == recorded.choice + 1 && recorded.choice != 0)
      FailWithObj(kErrCaseNotLast, node);
    return PerformUnWrap(equation, recorded.choice, index, i, n);
  }
  if (n == 0) return;
  if (n > 1 && gAutoCasingOn) return SplitIntoCaseTheories(n, i, index, node, equation);
  // With Auto Casing off, solution 0 is taken and the count passed as 1, so the record gets no
  // pair.
  PerformUnWrap(equation, 0, index, i, 1);
}

}  // namespace

std::vector<UnWrapCase>& UnWrapCases() { return gWalk.cases; }
int UnWrapError() { return gWalk.error; }

void ResetUnWrap() {
  gWalk.cases.clear();
  gWalk.error = 0;
}

void StartSingleCase(ObjHandle node) {
  gWalk.cases.clear();
  // In a replay the case carries the old record, so it can be recorded again unchanged.
  gWalk.cases.push_back({node, gWalk.replay ? gWalk.replayRecord : BranchRecord{}});
}

UnWrapReplay::UnWrapReplay(const BranchRecord& record) {
  gWalk.replay = true;
  gWalk.replayRecord = record;
  gWalk.replayNext = SplitCount(record);
}

UnWrapReplay::~UnWrapReplay() {
  gWalk.replay = false;
  gWalk.replayNext = 0;
}

// For x in (x + 1) * 2 = 6, the call for x recurses with x + 1, whose parent is a side and starts
// the case. The first step goes towards x + 1, the second towards x. Without special, node must
// lie below a side; otherwise the climb reaches a structural object and asserts.
void UnWrapToTarget(ObjHandle node, int special) {
  ObjHandle p = special != 0 ? node : ParentOf(node);
  int index = special != 0 ? special : IndexInParent(node);
  if (!p || IsStructuralObj(p)) AssertionFailure("UnWrapToTarget");
  if (IsSide(p)) {
    StartSingleCase(p);
  } else {
    UnWrapToTarget(p);
    if (gWalk.error != 0) return;
  }
  UnWrapFrontier(index);
}

void UnWrapFrontier(int index) {
  // The number of cases is fixed beforehand: those added by a split at this level have already
  // been peeled and must wait for the next.
  for (size_t i = 0, n = gWalk.cases.size(); i < n && gWalk.error == 0; ++i) StepCase(i, index);
}

// A case that split once as (1, 2) gives the words 1, 2, 0, 1; five splits give ten words without
// a closing (0, 1).
std::vector<int32_t> CaseWords(const BranchRecord& record) {
  std::vector<int32_t> words;
  for (const BranchPair& pair : record) {
    words.push_back(pair.choice);
    words.push_back(pair.count);
    if (pair.count == 1) break;
  }
  return words;
}

BranchRecord RecordFromWords(const std::vector<int32_t>& words, size_t pos) {
  BranchRecord record{};
  for (size_t k = 0; k < record.size() && pos + 1 < words.size(); ++k, pos += 2) {
    BranchPair pair{words[pos], words[pos + 1]};
    // The closing pair (0, 1) ends the reading here, and the places left over keep their default
    // (0, 1).
    if (pair.count < 2 || pair.count > kMaxStepCases || pair.choice < 0 || pair.choice > 4) break;
    record[k] = pair;
  }
  return record;
}

}  // namespace zv
