// Computations on the selection make conclusions that record their steps; editing an
// assumption recomputes what depends on it.
#include <gtest/gtest.h>

#include "algebra/builtin_naming.h"
#include "base/errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "derive/cascades.h"
#include "derive/commands.h"
#include "derive/computations.h"
#include "derive/conclusions.h"
#include "derive/recompute.h"
#include "derive/selected_copies.h"
#include "derive/selection_apply.h"
#include "derive/step_nodes.h"
#include "derive/step_paths.h"
#include "numeric/builtin_ids.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

using ScenarioTest = DeriveTest;

// The command works on a copy: the assumption keeps its text, and the copy, one outline level
// deeper, lists the assumption as its one source. The selection moves to the matching part of the
// new conclusion, so a following command would act on the result.
TEST_F(ScenarioTest, SimplifyOfRightSideMakesConclusionOneLevelDeeper) {
  ObjHandle a = Assume("y=x+x");
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  ASSERT_EQ(PropCount(), 2);
  ObjHandle c = PropAt(1);
  EXPECT_EQ(TypeOf(c), 'C');
  EXPECT_EQ(Hdr(c).outlineLevel, Hdr(a).outlineLevel + 1);
  EXPECT_EQ(Text(c), "y=2*x");
  EXPECT_EQ(Text(a), "y=x+x");
  // The leading blank belongs to the copy step recorded ahead of Simplify. That step has no name
  // and adds just the separator.
  EXPECT_EQ(StepSummary(c), " Simplify");
  ASSERT_EQ(ContingencyCount(c), 1);
  EXPECT_EQ(ContingencyAt(c, 0), a);
  const Selection& selection = *CurrentSelection();
  EXPECT_EQ(SelectionCount(selection), 1);
  EXPECT_EQ(selection.entries[0].obj, Rhs(c));
}

// Edit only marks the conclusion dirty. Recompute then replays its steps on the new text: the copy
// step brings in y=x+x+x, and Simplify at the recorded right side gives 3*x. The conclusion keeps
// its handle, so c stays valid throughout.
TEST_F(ScenarioTest, EditedAssumptionIsRecomputedThroughTheRecordedSteps) {
  ObjHandle a = Assume("y=x+x");
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  ObjHandle c = PropAt(1);
  Edit(a, "y=x+x+x");
  EXPECT_TRUE(StatementFlags(c) & kStatementDirty);
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(c), "y=3*x");
  EXPECT_EQ(StatementError(c), 0);
  EXPECT_FALSE(StatementFlags(c) & kStatementDirty);
}

// With both settings on, Edit puts the dependent into the recompute queue at once. With
// rippleChanges off it only marks the dependent dirty, even though alwaysRecompute is still 1.
TEST_F(ScenarioTest, RippleSettingsQueueDependentsAtOnce) {
  Doc().settings.alwaysRecompute = 1;
  Doc().settings.rippleChanges = 1;
  ObjHandle a = Assume("y=x+x");
  ObjHandle c = Derive(a, 1);
  // Clearing the flag by hand gives a known start, so what is seen afterwards comes from Edit.
  SetStatementFlag(c, kStatementDirty, false);
  Edit(a, "y=x+x+x");
  EXPECT_TRUE(Doc().recomputeQueue.Contains(c));
  Doc().settings.rippleChanges = 0;
  ObjHandle b = Assume("z=x+x");
  ObjHandle d = Derive(b, 1);
  SetStatementFlag(d, kStatementDirty, false);
  Edit(b, "z=x");
  EXPECT_FALSE(Doc().recomputeQueue.Contains(d));
  EXPECT_TRUE(StatementFlags(d) & kStatementDirty);
}

// The selection is a run inside the sum, not a whole child. RunRange(1, 3) has an exclusive end
// and covers the terms at 1 and 2, both x, leaving a alone.
TEST_F(ScenarioTest, RunOfTermsIsSimplifiedAndRemappedWhenTheSumGrows) {
  ObjHandle a = Assume("y=a+x+x");
  Select_Nowin(Rhs(a), RunRange(1, 3));
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  ASSERT_EQ(PropCount(), 2);
  ObjHandle c = PropAt(1);
  EXPECT_EQ(Text(c), "y=a+2*x");
  Edit(a, "y=a+x+x+x");
  EXPECT_EQ(Recompute(), 0);
  // The run recorded as 1 to 3 of three terms has to become 1 to 4 of four terms. If it stayed at
  // 1 to 3, the last x would be left out of the simplification.
  EXPECT_EQ(Text(c), "y=a+3*x");
}

// One bad entry refuses the whole command: the right side of the assumption is a valid target, yet
// no conclusion is made for it.
TEST_F(ScenarioTest, EntryInADeclarationRaises768) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle declaration = NewDeclarationByName("w", kKindVariable, Root());
  Select(Rhs(a));
  Select(ChildAt(declaration, 0));
  EXPECT_EQ(RunGuarded(SimplifyCommand), kErrTableOrDeclaration);
  // These two are the assumption and the declaration itself.
  EXPECT_EQ(PropCount(), 2);
}

// Computation 2 is Expand, reached here through the engine's service table and not through a
// command function. The step it records must replay like any other: (x+2)^2 expands to x^2+4*x+4.
TEST_F(ScenarioTest, ExpandThroughTheEngineServicesAndItsReplay) {
  ObjHandle a = Assume("y=(x+1)^2");
  Select(Rhs(a));
  // ASSERT_TRUE needs a function returning void, which this lambda is.
  ASSERT_EQ(RunGuarded([] { ASSERT_TRUE(Engine().ApplyComputation(2)); }), 0);
  ObjHandle c = PropAt(1);
  EXPECT_EQ(Text(c), "y=x^2+2*x+1");
  Edit(a, "y=(x+2)^2");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(c), "y=x^2+4*x+4");
}

// A whole statement without a relation has no side to replace. The result is therefore set equal
// to the original expression, so that the conclusion states x+x=2*x and not just 2*x.
TEST_F(ScenarioTest, WholeNonRelationBecomesItselfEqualsResult) {
  ObjHandle a = Assume("x+x");
  Select(a);
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  ASSERT_EQ(PropCount(), 2);
  EXPECT_EQ(Text(PropAt(1)), "x+x=2*x");
}

// 2*x is already simplified. The command still succeeds, but no conclusion remains, and the
// selection is on the assumption's right side as before.
TEST_F(ScenarioTest, ComputationThatChangesNothingLeavesNoConclusion) {
  ObjHandle a = Assume("y=2*x");
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  EXPECT_EQ(PropCount(), 1);
  EXPECT_EQ(CurrentSelection()->entries[0].obj, Rhs(a));
}

// With Alt held, the computation changes the assumption itself, so the count stays at 1 and there
// is no source left to recompute from. Undo is then the way back to the old text.
TEST_F(ScenarioTest, AltComputesInPlaceAndUndoRestores) {
  ObjHandle a = Assume("y=x+x");
  Select(Rhs(a));
  // 18 is the virtual key code of Alt, and the high bit of a key state means the key is down.
  host.SetKeyState(18, static_cast<int16_t>(0x8000));
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  // The key is released before anything else runs, or later commands would compute in place too.
  host.SetKeyState(18, 0);
  EXPECT_EQ(PropCount(), 1);
  EXPECT_EQ(Text(a), "y=2*x");
  // Undo encodes the notebook again; the test's names are declared outside it, so the question
  // comes and is cancelled, and the restored statement keeps its names unbound.
  host.AnswerNextDeclare(kDeclareCancel);
  UndoPerform();
  EXPECT_EQ(Text(PropAt(0)), "'y='x+'x");
}

// Both selected sides belong to the same statement, so they are worked on in one copy instead of
// giving two conclusions.
TEST_F(ScenarioTest, TwoPartsOfOneAssumptionShareOneConclusion) {
  ObjHandle a = Assume("x+x=y+y");
  Select(ChildAt(ChildAt(a, 0), 0));
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  ASSERT_EQ(PropCount(), 2);
  EXPECT_EQ(Text(PropAt(1)), "2*x=2*y");
  // One copy step plus one Simplify step for each of the two sides.
  EXPECT_EQ(StepCount(PropAt(1)), 3);
}

// The first call has no selection at all, the second has just an empty slot. Both are refused with
// their own error, and the count of 1 at the end is the assumption alone.
TEST_F(ScenarioTest, SelectionProblemsRaiseBeforeAnythingIsCopied) {
  EXPECT_EQ(RunGuarded(SimplifyCommand), kErrNothingSelected);
  ObjHandle a = Assume("?");
  Select(ChildAt(a, 0));
  EXPECT_EQ(RunGuarded(SimplifyCommand), kErrOnlyEmptySlot);
  EXPECT_EQ(PropCount(), 1);
}

// Breaking above turns the conclusion into an assumption with its present text. The later edit of
// its former source therefore no longer reaches it, and y=2*x stays.
TEST_F(ScenarioTest, BreakCascadeAboveKeepsTheOldValue) {
  ObjHandle a = Assume("y=x+x");
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  ObjHandle c = PropAt(1);
  ClearSelection();
  Select(c);
  ASSERT_EQ(RunGuarded(BreakCascadeAbove), 0);
  EXPECT_EQ(TypeOf(c), 'A');
  Edit(a, "y=x+x+x");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(c), "y=2*x");
  ClearSelection();
  // Without a selection there is no conclusion to detach, which raises an error.
  EXPECT_EQ(RunGuarded(BreakCascadeAbove), kErrNoCascadeToBreak);
}

// Only direct dependents count: ListDependents(a) gives c and not d, and breaking below a detaches
// c alone. d remains a conclusion resting on c.
TEST_F(ScenarioTest, BreakCascadeBelowDetachesDependents) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c = Derive(a, 1);
  ObjHandle d = Derive(c, 1);
  EXPECT_EQ(ListDependents(a), std::vector<ObjHandle>{c});
  Select(a);
  BreakCascadeBelow();
  EXPECT_EQ(TypeOf(c), 'A');
  EXPECT_EQ(TypeOf(d), 'C');
  EXPECT_EQ(ContingencyAt(d, 0), c);
}

// A conclusion that loses its source becomes an assumption and drops its steps, since there is
// nothing left to replay them on. d is untouched because its own source, c, still exists.
TEST_F(ScenarioTest, DeletingAnAssumptionTurnsItsConclusionsIntoAssumptions) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c = Derive(a, 1);
  ObjHandle d = Derive(c, 1);
  // The end of the range is exclusive, so this removes a alone.
  DeleteChildRange(Root(), IndexInParent(a), IndexInParent(a) + 1);
  Engine().PropositionRemoved(a);
  EXPECT_EQ(TypeOf(c), 'A');
  EXPECT_EQ(StepsOf(c), nullptr);
  EXPECT_EQ(TypeOf(d), 'C');
}

// Diverting between the first and third links of the chain a, c1, c2, c3 closes a ring through c1
// and c2. Recompute must still come to an end: it stores the error in both, clears their dirty
// flags and leaves the queue empty. A member left dirty or queued would be taken up again each
// time.
TEST_F(ScenarioTest, DivertCascadeIntoACycleGives750OnBoth) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c1 = Derive(a, 1);
  ObjHandle c2 = Derive(c1, 1);
  ObjHandle c3 = Derive(c2, 1);
  ASSERT_EQ(Recompute(), 0);
  Select(c1);
  Select(c3);
  ASSERT_EQ(RunGuarded(DivertCascadeCommand), 0);
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(StatementError(c1), kErrCircularCascade);
  EXPECT_EQ(StatementError(c2), kErrCircularCascade);
  EXPECT_FALSE(StatementFlags(c1) & kStatementDirty);
  EXPECT_FALSE(StatementFlags(c2) & kStatementDirty);
  EXPECT_TRUE(Doc().recomputeQueue.IsEmpty());
}

// Select adds to the selection. The first attempt sees one statement and needs two; the second
// sees a and c, and is refused because c is already derived from a.
TEST_F(ScenarioTest, DivertCascadeRefusals) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c = Derive(a, 1);
  Select(a);
  EXPECT_EQ(RunGuarded(DivertCascadeCommand), kErrSelectTwoEquations);
  Select(c);
  EXPECT_EQ(RunGuarded(DivertCascadeCommand), kErrSelfDerivation);
}

// Assumptions have no derivation to divert, so their expressions change places. The handles, and
// with them the positions in the notebook, stay.
TEST_F(ScenarioTest, DivertCascadeOfTwoAssumptionsExchangesTheirExpressions) {
  ObjHandle a = Assume("y=1");
  ObjHandle b = Assume("z=2");
  Select(a);
  Select(b);
  ASSERT_EQ(RunGuarded(DivertCascadeCommand), 0);
  EXPECT_EQ(TypeOf(a), 'A');
  EXPECT_EQ(TypeOf(b), 'A');
  EXPECT_EQ(Text(a), "z=2");
  EXPECT_EQ(Text(b), "y=1");
}

// A marked step starts from the left side minus the right: y-(x+1) simplifies to -x+y-1. Once the
// source is y+z there are no two sides to subtract, so the replay fails and the error is stored in
// the conclusion.
TEST_F(ScenarioTest, SourceEquationStepReplaysAsLeftMinusRight) {
  ObjHandle a = Assume("y=x+1");
  ObjHandle c = Derive(a, 1);
  MarkSourceEquationStep(c);
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(c), "y=-x+y-1");
  Edit(a, "y+z");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(StatementError(c), kErrNoLongerEquationForGraph);
}

// A single Recompute has to carry the edit through all 101 links, each after its source. Taken in
// another order, a link would copy the old y=2*x from the one above it.
TEST_F(ScenarioTest, ChainOf101IsRecomputedFromTheTop) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle last = a;
  for (int i = 0; i < 101; ++i) last = Derive(last, 1);
  Edit(a, "y=x+x+x");
  EXPECT_EQ(Recompute(), 0);
  for (int i = 1; i < PropCount(); ++i) {
    EXPECT_EQ(Text(PropAt(i)), "y=3*x") << i;
    EXPECT_EQ(StatementError(PropAt(i)), 0) << i;
  }
}

// An empty slot is a state of editing, not an error. The conclusion keeps its last value and its
// place in the queue, and catches up once the slot is filled.
TEST_F(ScenarioTest, ConclusionWaitsWhileItsAssumptionHoldsAnEmptySlot) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c = Derive(a, 1);
  ASSERT_EQ(Recompute(), 0);
  Edit(a, "y=x+?");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_TRUE(Doc().recomputeQueue.Contains(c));
  EXPECT_EQ(Text(c), "y=2*x");
  Edit(a, "y=x+x+x");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(c), "y=3*x");
}

// The step was recorded on the term at index 2, which is c. With two terms left the path leads
// nowhere; the failure goes into the statement's error word, Recompute still returns 0 and no
// message box opens.
TEST_F(ScenarioTest, ReplayFailureIsStoredNotShown) {
  ObjHandle a = Assume("y=a+b+c");
  ObjHandle c = Derive(a, 1, 2);
  ASSERT_EQ(Recompute(), 0);
  Edit(a, "y=a+b");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(StatementError(c), kErrSelectionGone);
  EXPECT_FALSE(StatementFlags(c) & kStatementDirty);
  EXPECT_TRUE(host.boxes.empty());
}

// The error is planted in c1 while only c2 is made dirty. c2 must then refuse to compute from a
// source in error and take an error of its own.
TEST_F(ScenarioTest, SourceWithAnErrorGives755) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c1 = Derive(a, 1);
  ObjHandle c2 = Derive(c1, 1);
  ASSERT_EQ(Recompute(), 0);
  SetStatementError(c1, kErrUserInterrupt);
  SetStatementFlag(c2, kStatementDirty, true);
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(StatementError(c2), kErrSourceHasError);
}

// Duplicating a conclusion copies its list of steps but refers to the same source statement.
TEST_F(ScenarioTest, CopiedConclusionOwnsItsOwnDerivation) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c = Derive(a, 1);
  ObjHandle copy = DupObj(c);
  EXPECT_EQ(StepCount(copy), 2);
  EXPECT_NE(StepsOf(copy), StepsOf(c));
  EXPECT_EQ(ContingencyAt(copy, 0), a);
  // If the two shared their steps, disposing of the copy would free those of c as well.
  DisposeObj(copy);
  EXPECT_EQ(StepCount(c), 2);
}

// A replay may not open a dialog, so needing a new name becomes a stored error.
TEST_F(ScenarioTest, ReplayThatNeedsANewBuiltinNameFailsWithoutAsking) {
  // A computation whose result writes a built-in the notebook has not named yet.
  constexpr int kNamingComputation = kMaxComputationId;
  RegisterComputation(kNamingComputation, [](ObjHandle e) {
    return NewProduct(NameForBuiltin(kBuiltinArcCoth), e);
  });
  ObjHandle a = Assume("y=x");
  ObjHandle c = Derive(a, kNamingComputation);
  // An answer is ready on purpose: if the replay did ask, the naming would succeed and the
  // expected error would be missing.
  host.AnswerNextPredefinedName(1);
  Recompute();
  // The registry outlives this test, so the entry is cleared before the checks.
  RegisterComputation(kNamingComputation, nullptr);
  EXPECT_EQ(StatementError(c), kErrCannotAskForName);
  EXPECT_TRUE(host.dialogsShown.empty());
}

}  // namespace
}  // namespace zv::test
