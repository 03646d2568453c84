// Escape held during a computation or a recompute: the computation is abandoned with 594 and
// its copy withdrawn, a recompute stores 594 in the conclusion, and no record is left behind
// (the fixture counts them).
#include <gtest/gtest.h>

#include <string>

#include "algebra/collect.h"
#include "algebra/expand.h"
#include "algebra/factor_commands.h"
#include "algebra/multiply_by_one.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "derive/commands.h"
#include "derive/encode.h"
#include "derive/encode_marks.h"
#include "derive/macros.h"
#include "derive/solving_macros.h"
#include "numeric/builtin_ids.h"
#include "tests/derive/derive_test_support.h"
#include "tests/support/builtin_test_names.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

// A clock that runs a second per reading, with Escape held: the third poll of a busy stretch
// raises 594.
class EscapeHost : public ScriptedHost {
 public:
  EscapeHost() {
    HoldEscape(true);
    Poll() = PollState{};
    Poll().suppressed = false;
  }
  ~EscapeHost() override { Poll() = PollState{}; }
  uint32_t Ticks() override {
    Advance(1000);
    return ScriptedHost::Ticks();
  }
};

using InterruptTest = DeriveTest;

TEST_F(InterruptTest, InterruptedComputationLeavesTheNotebookAsItWas) {
  ObjHandle a = Assume("y=x+x+x*x+x^2");
  Select(Rhs(a));
  int failure;
  {
    EscapeHost escape;
    failure = RunGuarded(SimplifyCommand);
  }
  EXPECT_EQ(failure, kErrUserInterrupt);
  EXPECT_EQ(PropCount(), 1);
  EXPECT_EQ(Text(a), "y=x+x+x*x+x^2");
}

// An encoding stopped at any poll leaves the knowledge to be built again: the next computation
// that encodes if needed reads the notebook whole, not the tables the stopped pass left half
// built.
TEST_F(InterruptTest, AnInterruptedEncodingLeavesTheKnowledgeToBeBuiltAgain) {
  // Rows as typed with a name nothing declares yet: the encoding declares it (as the person
  // answers) and goes round again.
  auto typed = [&] {
    if (ObjHandle declared = FindDeclByName(Root(), "q"))
      DeleteChildRange(Root(), IndexInParent(declared), IndexInParent(declared) + 1);
    DeleteChildRange(Root(), FirstProp(Root()), ChildCount(Root()));
    for (const char* text : {"y='q^2+1", "a=3*y"}) Assume(text);
    host.ForgetDeclareAnswers();
    host.AnswerNextDeclare(kDeclareVariable);
    ClearEncodeMarks();
  };
  typed();
  const uint32_t interrupted = InjectInterrupts([&] { ReEncodeAll(Root()); },
                                                [&](const InjectionRun& run) {
                                                  const bool dirty =
                                                      run.failure == 0 || KnowledgeDirty();
                                                  EXPECT_TRUE(dirty) << "at poll " << run.poll;
                                                  typed();
                                                  return dirty;
                                                });
  EXPECT_GT(interrupted, 0u);
}

// Escape stops the recompute: the conclusion keeps its last result, dirty, without an error, and
// the next recompute brings it up to date.
TEST_F(InterruptTest, InterruptedRecomputeLeavesTheConclusionDirtyAsItWas) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c = Derive(a, 1);
  ASSERT_EQ(Recompute(), 0);
  const std::string before = Text(c);
  Edit(a, "y=x+x+x");
  int failure;
  {
    EscapeHost escape;
    failure = Recompute();
  }
  EXPECT_EQ(failure, kErrUserInterrupt);
  EXPECT_EQ(StatementError(c), 0);
  EXPECT_TRUE(StatementFlags(c) & kStatementDirty);
  EXPECT_EQ(Text(c), before);
  EXPECT_TRUE(host.boxes.empty());
  ASSERT_EQ(Recompute(), 0);
  EXPECT_FALSE(StatementFlags(c) & kStatementDirty);
  EXPECT_EQ(Text(c), "y=3*x");
}

// A computation that changes nothing withdraws its copy at the very end; Escape there must not
// leave the copy's row empty, which the next save, autosave or recovery copy would trip over.
TEST_F(InterruptTest, EscapeNearTheEndOfAComputationThatChangedNothingLeavesNoEmptyRow) {
  struct Case {
    int id;
    const char* text;
  };
  static constexpr Case kCases[] = {
      {kComputationSimplify, "y=x+1"},       {kComputationExpand, "y=x+1"},
      {kComputationCollect, "y=x+1"},        {kComputationFactor, "y=x+1"},
      {kComputationMultiplyByOne, "y=x+1"},  {kComputationSimplify, "y=x^3+3*x^2+3*x+1"},
  };
  for (const Case& c : kCases) {
    ObjHandle a = Assume(c.text);
    UndoReset();
    uint32_t interrupted = InjectInterrupts(
        [&] {
          ClearSelection();
          Select(Rhs(a));
          ApplyComputationCommand(c.id);
        },
        [&](const InjectionRun& run) {
          ClearAlertObj();
          ClearSelection();
          UndoReset();
          const bool sound = NotebookWholeAndSaves();
          EXPECT_TRUE(sound) << c.text << " computation " << c.id << " at poll " << run.poll;
          DeleteChildRange(Root(), FirstProp(Root()) + 1, ChildCount(Root()));
          return sound;
        });
    EXPECT_GT(interrupted, 0u) << c.text << " computation " << c.id;
    DeleteChildRange(Root(), FirstProp(Root()), ChildCount(Root()));
  }
}

// Escape at any poll of a computation frees every record the computation made: each record it
// makes is owned until it is attached to the notebook. One test a computation, so that each runs
// on its own.
struct InterruptedComputation {
  int id;
  const char* text;
  bool wholeRelation = false;  // the computation applies to the relation, not its right side
};

class InterruptEveryComputationTest : public DeriveTest,
                                      public testing::WithParamInterface<InterruptedComputation> {};

TEST_P(InterruptEveryComputationTest, LeavesNoRecordBehind) {
  const InterruptedComputation& c = GetParam();
  // The built-in Solve by Newton's Method calls, as a notebook names it.
  DeclareTestName("SolveNewton", kKindFunction, kBuiltinSolveNewton);
  ObjHandle a = Assume(c.text);
  auto run = [&] {
    ClearSelection();
    Select(c.wholeRelation ? ChildAt(a, 0) : Rhs(a));
    ApplyComputationCommand(c.id);
  };
  // The notebook as it was, with no history to undo (its steps hold copies).
  auto tidy = [&] {
    ClearAlertObj();
    ClearSelection();
    UndoReset();
    DeleteChildRange(Root(), FirstProp(Root()) + 1, ChildCount(Root()));
    UndoForgetHistory();
  };
  // Once through first, so that what a computation builds once and keeps is there already.
  ASSERT_EQ(RunGuarded(run), 0) << c.text;
  tidy();
  const uint32_t live = LiveRecords();
  uint32_t interrupted = InjectInterrupts(run, [&](const InjectionRun& injected) {
    tidy();
    EXPECT_EQ(LiveRecords(), live) << c.text << " computation " << c.id << " at poll "
                                   << injected.poll << " failure " << injected.failure;
    return LiveRecords() == live;
  });
  EXPECT_GT(interrupted, 0u) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    InterruptTest, InterruptEveryComputationTest,
    testing::Values(InterruptedComputation{kComputationFactor, "y=x^6-1"},
                    InterruptedComputation{kComputationFactor, "y=x^4+2*x^3-x-2"},
                    InterruptedComputation{kComputationExpand, "y=(x+1)^5*(x-2)"},
                    // a product whose result terms are made many at a time, with negations
                    InterruptedComputation{kComputationExpand, "y=(x+y+z+1)^3*(x-y+z-2)"},
                    InterruptedComputation{kComputationSimplify, "y=(x^2-1)/(x-1)+x*x"},
                    // a quotient of names nothing declares
                    InterruptedComputation{kComputationSimplify, "y=a/b"},
                    // a denominator with a root, a sum with a root, and a product simplified again
                    InterruptedComputation{kComputationMultiplyByOne, "y=x/sqrt(2)"},
                    InterruptedComputation{kComputationMultiplyByOne, "y=1/(1+sqrt(x))"},
                    InterruptedComputation{kComputationMultiplyByOne, "y=x/(2*x)"},
                    InterruptedComputation{kComputationCompleteSquare, "x^2+4*x+1=0", true},
                    // the solution's name and the call of Newton's method made of copies
                    InterruptedComputation{kComputationSolveByNewton, "x^2-2=0", true}));

}  // namespace
}  // namespace zv::test
