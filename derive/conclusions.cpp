/*
 * Turns assumptions into conclusions and back, and looks after the derivation a conclusion owns:
 * its contingency list and its steps. RecordContingency leaves an index in the step word buffer,
 * which the RecordStep call after it stores with the step. Once RegisterConclusionOps has run,
 * copying or disposing of a 'C' record goes through the two functions at the top.
 */
#include "derive/conclusions.h"

#include "core/child_ops.h"
#include "core/dup_dispose.h"
#include "base/errors.h"
#include "core/statement_record.h"
#include "derive/contingency_lists.h"
#include "derive/recompute.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"

namespace zv {
namespace {

// The derivation layer's copy and disposal of conclusions, which also carry step lists and sit
// in the recompute queue. A copy owns nothing until made: a failure frees only what was copied.
ObjHandle DupConclusionWithSteps(ObjHandle obj) {
  ObjHandle copy = DupFlat(obj);
  // The flat copy still names the source's expression, list and steps. They are cleared before
  // anything can fail, or disposing of the copy would free what the source owns.
  Slot(copy, 0).handle = kNoObj;
  Slot(copy, kStatementContingencyWord).handle = kNoObj;
  SetStepsOf(copy, nullptr);
  try {
    if (ObjHandle expr = ChildAt(obj, 0)) SetChild(copy, 0, DupObj(expr));
    CopyDerivation(copy, obj);
  } catch (...) {
    DisposeObj(copy);
    throw;
  }
  return copy;
}

void DisposeConclusionWithSteps(ObjHandle obj) {
  // Off the queue first, so that a recompute can't reach a freed conclusion.
  DequeueReCompute(obj);
  FreeStepList(StepsOf(obj));
  SetStepsOf(obj, nullptr);
  if (ObjHandle list = Slot(obj, kStatementContingencyWord).handle) DisposeHandle(list);
  Slot(obj, kStatementContingencyWord).handle = kNoObj;
  DisposeProp(obj);
}

}  // namespace

void txconc(ObjHandle statement, ObjHandle source) {
  if (TypeOf(statement) == 'A') {
    // The type has to be 'C' before the source is recorded below, since RecordContingency ignores
    // other records.
    Hdr(statement).type = 'C';
    SetStepsOf(statement, nullptr);
    SetStatementFlag(statement, kStatementDirty, false);
    SetStatementFlag(statement, kStatementDerived, true);
    SetStatementError(statement, 0);
  } else if (TypeOf(statement) == 'C') {
    ClearConclusionSteps(statement);
  } else {
    AssertionFailure("txconc");
  }
  SetContingencyList(statement, NewContingencyList(0));
  if (!source) return;
  // The list is new, so the source gets index 0, and that word must be in the buffer before
  // RecordStep.
  RecordContingency(statement, source);
  RecordStep(IsRelation(ExpressionOf(source)) ? kStepCopyRelation : kStepCopyNonRelation,
             statement);
}

void ClearConclusionSteps(ObjHandle conclusion) {
  DequeueReCompute(conclusion);
  FreeStepList(StepsOf(conclusion));
  SetStepsOf(conclusion, nullptr);
}

void ConclusionToAssumption(ObjHandle conclusion) {
  ClearConclusionSteps(conclusion);
  // A null list just frees the old one; the flags and the error code stay as they were.
  SetContingencyList(conclusion, kNoObj);
  Hdr(conclusion).type = 'A';
}

// The copy must arrive without a list or steps, since its words are overwritten without freeing.
// The duplicated list names the same propositions as the source's.
void CopyDerivation(ObjHandle copy, ObjHandle source) {
  ObjHandle list = Slot(source, kStatementContingencyWord).handle;
  if (list) {
    HandToHand(list);
    Slot(copy, kStatementContingencyWord).handle = list;
  }
  SetStepsOf(copy, CopyStepList(StepsOf(source)));
}

void MarkSourceEquationStep(ObjHandle conclusion) {
  if (StepNode* first = StepsOf(conclusion)) first->op = kStepSourceDifference;
}

void RecordContingency(ObjHandle conclusion, ObjHandle source) {
  if (TypeOf(conclusion) != 'C') return;
  if (!source) return RememberWord(-1);
  AddContingency(conclusion, source);
  // The same choice as in AddContingency: the owning proposition, or the source itself when it has
  // none.
  int index = ContingencyIndex(conclusion, OwningProp(source) ? OwningProp(source) : source);
  if (index < 0) AssertionFailure("Contingency Not Found");
  RememberWord(index);
}

void RegisterConclusionOps() {
  DupOps().Register('C', DupConclusionWithSteps);
  DisposeOps().Register('C', DisposeConclusionWithSteps);
}

}  // namespace zv
