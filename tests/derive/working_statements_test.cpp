// Working statements give names values and bounds; encoding binds the notebook's names and
// rebuilds that knowledge, so a conclusion calculated from a definition follows its edits.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/commands.h"
#include "derive/conclusions.h"
#include "derive/encode.h"
#include "derive/step_paths.h"
#include "derive/working_statements.h"
#include "exprtext/expr_text.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

class WorkingStatementsTest : public DeriveTest {
 protected:
  void SetUp() override {
    DeriveTest::SetUp();
    for (const char* name : {"x", "y"}) NewDeclarationByName(name, kKindVariable, Root());
  }
  // Switches the statement on with the Make Working Stmt command.
  void MakeWorking(ObjHandle statement, bool on = true) {
    ClearSelection();
    Select(statement);
    DeclarationsOnOffCommand(on);
    ClearSelection();
  }
  KnowledgeEntry& EntryOfX() {
    ObjHandle x = ChildAt(ChildAt(PropAt(3), 0), 0);
    return *GVK(x);
  }
};

TEST_F(WorkingStatementsTest, CalculatedConclusionFollowsItsDefinition) {
  ObjHandle definition = Assume("'x=3");
  ObjHandle a = Assume("'y='x+1");
  MakeWorking(definition);
  EXPECT_TRUE(StatementFlags(definition) & kStatementDefinition);
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(CalculateCommand), 0);
  ObjHandle c = PropAt(PropCount() - 1);
  EXPECT_EQ(Text(c), "y=4");
  EXPECT_TRUE(DependsOn(c, definition));
  Edit(definition, "'x=5");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(c), "y=6");
}

TEST_F(WorkingStatementsTest, GuessedWorkingStatementOnlyWithTheSettingOn) {
  ObjHandle definition = Assume("'x=3");
  ObjHandle a = Assume("'y='x+1");
  Doc().settings.guessWorkingStatements = 0;
  SetCurrentNotebook(&Doc());
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(CalculateCommand), 0);
  EXPECT_EQ(PropCount(), 4);  // nothing to calculate: no conclusion
  EXPECT_FALSE(StatementFlags(definition) & kStatementDefinition);
  Doc().settings.guessWorkingStatements = 1;
  SetCurrentNotebook(&Doc());
  ClearSelection();
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(CalculateCommand), 0);
  EXPECT_EQ(Text(PropAt(PropCount() - 1)), "y=4");
  EXPECT_TRUE(StatementFlags(definition) & kStatementDefinition);
}

TEST_F(WorkingStatementsTest, DefinitionByAFailedConclusionGivesItsFailure) {
  ObjHandle definition = Assume("'x=3");
  MakeWorking(definition);
  txconc(definition, kNoObj);
  SetStatementError(definition, kErrSelectionGone);
  ObjHandle a = Assume("'y='x+1");
  Select(Rhs(a));
  EXPECT_EQ(RunGuarded(CalculateCommand), kErrSelectionGone);
}

TEST_F(WorkingStatementsTest, BoundsAreRecordedWithTheirInclusiveness) {
  ObjHandle lower = Assume("'x>0");
  ObjHandle upper = Assume("'x<=5");
  MakeWorking(lower);
  MakeWorking(upper);
  ReEncodeIfDirty();
  KnowledgeEntry* entry = GVK(ChildAt(ChildAt(lower, 0), 0));
  EXPECT_EQ(entry->lowerBound, ChildAt(lower, 0));
  EXPECT_EQ(entry->upperBound, ChildAt(upper, 0));
  EXPECT_EQ(entry->flags & (kKnowLowerInclusive | kKnowUpperInclusive), kKnowUpperInclusive);
}

TEST_F(WorkingStatementsTest, SecondDefinitionSwitchesTheFirstOff) {
  ObjHandle first = Assume("'x=3");
  ObjHandle second = Assume("'x=4");
  MakeWorking(first);
  MakeWorking(second);
  EXPECT_FALSE(StatementFlags(first) & kStatementDefinition);
  EXPECT_TRUE(StatementFlags(second) & kStatementDefinition);
  EXPECT_EQ(GVK(ChildAt(ChildAt(second, 0), 0))->definition, ChildAt(second, 0));
}

TEST_F(WorkingStatementsTest, StatementsThatDefineNothingAreRefusedAndLeftOff) {
  struct Case {
    const char* text;
    int alert;
  } cases[] = {{"'x='x", kErrDefinesItself}, {"'x+1=3", kErrDefinitionNotName},
               {"'x^300=0", kErrOrderOutOfRange}, {"'x^2=1", kErrOrderNotZero}};
  for (const Case& c : cases) {
    ObjHandle statement = Assume(c.text);
    host.boxes.clear();
    int failure = RunGuarded([&] { MakeWorking(statement); });
    EXPECT_FALSE(StatementFlags(statement) & kStatementDefinition) << c.text;
    bool shown = !host.boxes.empty();
    EXPECT_TRUE(failure == c.alert || shown) << c.text << " " << failure;
    ClearFailing();
  }
}

TEST_F(WorkingStatementsTest, OrderOfApproximationIsRecorded) {
  ObjHandle order = Assume("'x^3=0");
  MakeWorking(order);
  EXPECT_TRUE(StatementFlags(order) & kStatementDefinition);
  EXPECT_EQ(GVK(ChildAt(ChildAt(ChildAt(order, 0), 0), 0))->order, ChildAt(order, 0));
}

// Simplify relies on a declared order of approximation (powers at or above it vanish) and on a
// lower bound that keeps a name from being negative (the power of a power is taken whole); the
// conclusion depends on that statement and follows its edits.
TEST_F(WorkingStatementsTest, SimplifyFollowsTheWorkingStatementsItReliesOn) {
  struct Case {
    const char* statement;
    const char* assumption;
    const char* simplified;
    const char* edited;
    const char* recomputed;
  } cases[] = {
      {"'x^3=0", "'y='x^4+'x^3+'x^2+'x", "y=x^2+x", "'x^2=0", "y=x"},
      {"'x^3=0", "'y='x*'x^2+'x*'x", "y=x^2", "'x^2=0", "y=0"},
      {"'x^3=0", "'y=2*'x^4+3*'x^2-'x^3+'x+1/2*'x^2", "y=(7/2)*x^2+x", "'x^2=0", "y=x"},
      {"'x>=0", "'y=('x^2)^(1/2)", "y=x", "'x>=-1", "y=(x^2)^(1/2)"},
  };
  for (const Case& c : cases) {
    ObjHandle statement = Assume(c.statement);
    MakeWorking(statement);
    ObjHandle a = Assume(c.assumption);
    Select(Rhs(a));
    ASSERT_EQ(RunGuarded(SimplifyCommand), 0) << c.assumption;
    ObjHandle conclusion = PropAt(PropCount() - 1);
    EXPECT_EQ(Text(conclusion), c.simplified);
    EXPECT_TRUE(DependsOn(conclusion, statement)) << c.statement;
    Edit(statement, c.edited);
    EXPECT_EQ(Recompute(), 0);
    EXPECT_EQ(Text(conclusion), c.recomputed);
    MakeWorking(statement, false);
    ClearSelection();
  }
}

// A name defined by a value that does not exist has none either: x - x, 0·x and x/x do not
// cancel into a number under Simplify or Calculate, and follow the definition once it is edited
// to a number.
TEST_F(WorkingStatementsTest, NameDefinedWithoutAValueNeverCancels) {
  DeclareTestName("tan", kKindFunction, kBuiltinTan);
  struct Case {
    const char* assumption;
    const char* recomputed;
  } cases[] = {{"'y='x-'x", "y=0"}, {"'y=0*'x", "y=0"}, {"'y='x/'x", "y=1"}};
  for (void (*command)() : {SimplifyCommand, CalculateCommand}) {
    for (const Case& c : cases) {
      ObjHandle definition = Assume("'x=tan(pi/2)");
      MakeWorking(definition);
      ObjHandle a = Assume(c.assumption);
      int before = PropCount();
      Select(Rhs(a));
      ASSERT_EQ(RunGuarded(command), 0) << c.assumption;
      ASSERT_EQ(PropCount(), before + 1) << c.assumption;
      ObjHandle conclusion = PropAt(PropCount() - 1);
      EXPECT_EQ(Text(conclusion), "y=?") << c.assumption;
      Edit(definition, "'x=3");
      EXPECT_EQ(Recompute(), 0);
      EXPECT_EQ(Text(conclusion), c.recomputed) << c.assumption;
      MakeWorking(definition, false);
      ClearSelection();
    }
  }
}

// Bounds that lead round in a circle say nothing of a name's sign, and end.
TEST_F(WorkingStatementsTest, BoundsInACircleNarrowNothing) {
  MakeWorking(Assume("'x>='y"));
  MakeWorking(Assume("'y>='x"));
  ObjHandle a = Assume("'y=('x^2)^(1/2)");
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  EXPECT_EQ(Text(PropAt(PropCount() - 1)), "y=(x^2)^(1/2)");
}

TEST_F(WorkingStatementsTest, StopWorkingStatementMarksItsDependents) {
  ObjHandle definition = Assume("'x=3");
  ObjHandle a = Assume("'y='x+1");
  MakeWorking(definition);
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(CalculateCommand), 0);
  ObjHandle c = PropAt(PropCount() - 1);
  ASSERT_FALSE(StatementFlags(c) & kStatementDirty);
  MakeWorking(definition, false);
  EXPECT_FALSE(StatementFlags(definition) & kStatementDefinition);
  EXPECT_TRUE(StatementFlags(c) & kStatementDirty);
}

TEST_F(WorkingStatementsTest, CombinedResultsPreferAnySuccessThenTheSpecificProblem) {
  EXPECT_EQ(CombineDefinitionResults(kErrCannotDefine, 0), 0);
  EXPECT_EQ(CombineDefinitionResults(kErrCannotDefine, kErrDefinesItself), kErrDefinesItself);
  EXPECT_EQ(CombineDefinitionResults(kErrDefinesItself, kErrCannotDefine), kErrDefinesItself);
}

TEST_F(WorkingStatementsTest, EncodingBindsNamesAndMakesApplications) {
  ObjHandle f = NewDeclarationByName("f", kKindFunction, Root());
  ASSERT_TRUE(f);
  ObjHandle a = Assume("'y='f*'x");
  ReEncodeAll(Root());
  EXPECT_EQ(TypeOf(ChildAt(ChildAt(a, 0), 0)), 'v');
  EXPECT_EQ(TypeOf(Rhs(a)), ';');
  Decl(f).kind.value = kKindVariable;
  ReEncodeAll(Root());
  EXPECT_EQ(TypeOf(Rhs(a)), '*');
}

// A name the user declares while a full encode runs (the host answers the question) is bound in
// the same re-encode, and what its kind decides is encoded with it: f declared a function turns
// f*x into f applied to x.
TEST_F(WorkingStatementsTest, ANameDeclaredWhileEncodingIsEncodedAsItsKindSays) {
  ObjHandle a = Assume("'y='f*'x");
  host.AnswerNextDeclare(kDeclareFunction);
  ReEncodeAll(Root());
  ASSERT_EQ(host.declareQuestions.size(), 1u);
  EXPECT_EQ(host.declareQuestions[0].name, "f");
  EXPECT_EQ(TypeOf(Rhs(a)), ';');
}

TEST_F(WorkingStatementsTest, CaseTheoryDefinitionShadowsTheRootsOnlyInside) {
  ObjHandle rootDefinition = Assume("'x=3");
  ObjHandle rootUse = Assume("'y='x+1");
  ObjHandle theory = NewCaseTheory();
  AppendProp(theory, Root());
  ObjHandle innerUse = NewAssumption(Parse("'y='x+2"));
  AppendProp(innerUse, theory);
  MakeWorking(rootDefinition);
  // Inside the case theory the root's definition is known too.
  Select(Rhs(innerUse));
  ASSERT_EQ(RunGuarded(CalculateCommand), 0);
  EXPECT_EQ(Text(ChildAt(theory, FirstProp(theory) + 1)), "y=5");
  ObjHandle innerDefinition = NewAssumption(Parse("'x=10"));
  InsertChild(theory, FirstProp(theory), innerDefinition);
  MakeWorking(innerDefinition);
  EXPECT_TRUE(StatementFlags(rootDefinition) & kStatementDefinition);
  ClearSelection();
  Select(Rhs(innerUse));
  Select(Rhs(rootUse));
  ASSERT_EQ(RunGuarded(CalculateCommand), 0);
  EXPECT_EQ(Text(PropAt(4)), "y=4");
  // The new conclusion follows the earlier one, which stands indented under its source.
  EXPECT_EQ(Text(ChildAt(theory, FirstProp(theory) + 3)), "y=12");
}

// A name used inside a nested theory finds its definition in the notebook around it by guessing,
// as a graph's plot finds the names its notebook defines.
TEST_F(WorkingStatementsTest, GuessingLooksOutsideANestedTheory) {
  ObjHandle definition = Assume("'x=3");
  ObjHandle theory = NewCaseTheory();
  AppendProp(theory, Root());
  ObjHandle innerUse = NewAssumption(Parse("'y='x+2"));
  AppendProp(innerUse, theory);
  Select(Rhs(innerUse));
  ASSERT_EQ(RunGuarded(CalculateCommand), 0);
  EXPECT_EQ(Text(ChildAt(theory, FirstProp(theory) + 1)), "y=5");
  EXPECT_TRUE(StatementFlags(definition) & kStatementDefinition);
}

TEST_F(WorkingStatementsTest, FullEncodeDropsTypedParenthesesAndMovesTheSelection) {
  ObjHandle a = Assume("'y=paren('x)+1");
  ObjHandle parens = ChildAt(Rhs(a), 0);
  ASSERT_EQ(TypeOf(parens), '(');
  Select(parens);
  ReEncodeAll(Root());
  ObjHandle name = ChildAt(Rhs(a), 0);
  EXPECT_EQ(TypeOf(name), 'v');
  EXPECT_EQ(CurrentSelection()->entries[0].obj, name);
}

TEST_F(WorkingStatementsTest, EncodingPassesOverASelectionEntryWhoseRecordWasFreed) {
  ObjHandle a = Assume("'y='x+1");
  ObjHandle sum = Rhs(a);
  Select(ChildAt(sum, 0));
  // The entry's record goes away without the selection being told.
  DisposeObj(TakeChild(sum, 0));
  SetChild(sum, 0, Parse("'x"));
  ReEncodeAll(Root());
  EXPECT_EQ(Text(a), "y=x+1");
}

TEST_F(WorkingStatementsTest, RecomputeShowsNoAlertOfTheEncode) {
  NewDeclarationByName("x", kKindVariable, Root());
  ObjHandle a = Assume("'y='x+'x");
  ObjHandle c = Derive(a, 1);
  Edit(a, "'y='x+'x+'x");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(c), "y=3*x");
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(WorkingStatementsTest, NameDeclaredTwiceIsShownOncePerPair) {
  NewDeclarationByName("x", kKindVariable, Root());
  ObjHandle theory = NewCaseTheory();
  AppendProp(theory, Root());
  NewDeclarationByName("y", kKindVariable, theory);
  ReEncodeAll(Root());
  int shown = 0;
  for (const auto& box : host.boxes) shown += box.text.find("declared twice") != std::string::npos;
  EXPECT_EQ(shown, 2);
  // The last pair reported leaves the root's declaration of y selected.
  EXPECT_EQ(CurrentSelection()->entries[0].obj, PropAt(1));
}

}  // namespace
}  // namespace zv::test
