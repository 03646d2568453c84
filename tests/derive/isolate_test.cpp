// Isolate and Move Over through the derivation layer: an assumption typed as linear text, the
// command on a selected part, and the conclusions (and case theories) it makes.
#include "derive/isolate.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/host.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "derive/commands.h"
#include "derive/encode.h"
#include "derive/selection_apply.h"
#include "derive/unwrap.h"
#include "derive/working_statements.h"
#include "numeric/builtin_ids.h"
#include "tests/derive/derive_test_support.h"
#include "tests/support/expr_eval.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

class IsolateTest : public DeriveTest {
 protected:
  void SetUp() override {
    DeriveTest::SetUp();
    gAutoCasingOn = 0;
    for (auto [name, id] : {std::pair{"sin", kBuiltinSin},
                            {"cos", kBuiltinCos},
                            {"arcsin", kBuiltinArcSin},
                            {"arccos", kBuiltinArcCos},
                            {"exp", kBuiltinExp},
                            {"ln", kBuiltinLn},
                            {"log", kBuiltinLog},
                            {"tan", kBuiltinTan},
                            {"arctan", kBuiltinArcTan},
                            {"cosh", kBuiltinCosh},
                            {"arccosh", kBuiltinArcCosh}})
      DeclareTestName(name, kKindFunction, id);
  }
  void TearDown() override {
    gAutoCasingOn = 0;
    DeriveTest::TearDown();
  }
  // The nth occurrence (from 0, in tree order) of a name in a statement.
  static ObjHandle Find(ObjHandle statement, const char* name, int nth = 0) {
    std::vector<ObjHandle> found;
    Collect(ChildAt(statement, 0), name, found);
    return nth < static_cast<int>(found.size()) ? found[static_cast<size_t>(nth)] : kNoObj;
  }
  static void Collect(ObjHandle obj, const char* name, std::vector<ObjHandle>& found) {
    if (!obj) return;
    const char* text = NameText(obj);
    if (text && std::strcmp(text, name) == 0) found.push_back(obj);
    if (IsLeaf(obj)) return;
    for (int i = 0; i < ChildCount(obj); ++i) Collect(ChildAt(obj, i), name, found);
  }
  // The object at a path of child indexes from a statement's expression.
  static ObjHandle At(ObjHandle statement, const std::vector<int>& path) {
    ObjHandle obj = ChildAt(statement, 0);
    for (int i : path) obj = ChildAt(obj, i);
    return obj;
  }
  // Empties the notebook.
  void Clear() {
    ClearSelection();
    while (PropCount() > 0) DeleteChildRange(Root(), FirstProp(Root()), FirstProp(Root()) + 1);
  }
  // Isolates (or moves over) the nth occurrence of name in the statement; the failure id.
  int Run(ObjHandle statement, const char* name, bool isolate = true, int nth = 0) {
    ClearSelection();
    Select(Find(statement, name, nth));
    return RunGuarded(isolate ? IsolateCommand : MoveOverCommand);
  }
  // The texts of every statement of the notebook, case theories as [condition; ...].
  std::string Outline() const { return OutlineOf(Root()); }
  static std::string OutlineOf(ObjHandle container) {
    std::string out;
    for (int i = FirstProp(container); i < ChildCount(container); ++i) {
      ObjHandle prop = ChildAt(container, i);
      if (!out.empty()) out += " | ";
      if (!prop) {
        out += "<null>";
        continue;
      }
      if (TypeOf(prop) == 'T')
        out += "[" + OutlineOf(prop) + "]";
      else
        out += Text(prop);
    }
    return out;
  }
};

struct IsolateCase {
  const char* assumption;
  const char* name;  // the part selected: the first occurrence of this name
  bool autoCasing;
  const char* outline;  // the notebook afterwards
};

TEST_F(IsolateTest, IsolatePeelsOneLevelAtATime) {
  const IsolateCase cases[] = {
      {"3*x+5=9", "x", false, "3*x+5=9 | x=4/3"},
      {"9=3*x+5", "x", false, "9=3*x+5 | x=4/3"},  // the sides are swapped first
      {"a+x+b=y", "x", false, "a+x+b=y | x=-a-b+y"},
      {"sqrt(x)=y", "x", false, "sqrt(x)=y | x=y^2"},
      {"10^x=y", "x", false, "10^x=y | x=log(y)"},
      {"2^x=y", "x", false, "2^x=y | x=log_2(y)"},
      {"e^x=y", "x", false, "e^x=y | x=ln(y)"},
      {"ln(x)=y", "x", false, "ln(x)=y | x=exp(y)"},
      {"sin(x)=y", "x", false, "sin(x)=y | x=arcsin(y)"},
      {"x^2=y", "x", false, "x^2=y | x=y^(1/2)"},
      {"3*x=y", "x", true, "3*x=y | x=(1/3)*y"},  // a nonzero factor: no cases
  };
  for (const IsolateCase& c : cases) {
    SCOPED_TRACE(c.assumption);
    gAutoCasingOn = c.autoCasing;
    ObjHandle a = Assume(c.assumption);
    ASSERT_EQ(Run(a, c.name), 0);
    EXPECT_EQ(Outline(), c.outline);
    EXPECT_EQ(gAutoCasingOn, c.autoCasing ? 1 : 0);
    Clear();
  }
}

TEST_F(IsolateTest, AutoCasingSplitsIntoCaseTheoriesWithTheirConditions) {
  const IsolateCase cases[] = {
      {"x^2=4", "x", true, "x^2=4 | [x=2] | [x=-2]"},
      {"a*x=y", "x", true, "a*x=y | [a!=0 | x=y/a] | [a=0 | 0=y]"},
      // With y = 0 there is no solution: the case keeps its equation, never x = inf.
      {"1/x=y", "x", true, "1/x=y | [y!=0 | x=1/y] | [y=0 | 1/x=y]"},
      {"x^3=y", "x", true,
       "x^3=y | [x=y^(1/3)] | [x=(-(1/2)+(1/2)*sqrt(3)*i)*y^(1/3)] | "
       "[x=(-(1/2)-(1/2)*sqrt(3)*i)*y^(1/3)]"},
      {"x^4=y", "x", true, "x^4=y | [x=y^(1/4)] | [x=i*y^(1/4)] | [x=-y^(1/4)] | [x=-(i*y^(1/4))]"},
      // The periodic solutions carry a fresh integer constant; its declaration goes first.
      {"sin(x)=y", "x", true,
       "'n | sin(x)=y | [x=arcsin(y)+2*n_101*pi] | [x=-arcsin(y)+2*n_100*pi+pi]"},
      {"cos(x)=y", "x", true,
       "'n | cos(x)=y | [x=arccos(y)+2*n_101*pi] | [x=-arccos(y)+2*n_100*pi]"},
      {"e^x=y", "x", true, "'n | e^x=y | x=ln(y)+2*n_100*pi*i"},
      // The other roots of a power that is not an integer.
      {"x^a=y", "x", true, "'n | x^a=y | x=e^(2*(n_100*pi*i/a))*y^(1/a)"},
      {"tan(x)=y", "x", true, "'n | tan(x)=y | x=arctan(y)+n_100*pi"},
      {"cosh(x)=y", "x", true, "cosh(x)=y | [x=arccosh(y)] | [x=-arccosh(y)]"},
      // One solution each, or none.
      {"[x,2;3,4]=M", "x", true, "[x,2;3,4]=M | x=M_[1,1]"},
      {"root(x,3)=y", "x", true, "root(x,3)=y | x=y^3"},
      {"f(x)=y", "x", true, "f(x)=y | f(x)=y"},
  };
  for (const IsolateCase& c : cases) {
    SCOPED_TRACE(c.assumption);
    gAutoCasingOn = 1;
    Doc().settings.serialNumber = 100;
    host.AnswerNextDeclare(kDeclareConstant);
    ObjHandle a = Assume(c.assumption);
    ASSERT_EQ(Run(a, c.name), 0);
    EXPECT_EQ(Outline(), c.outline);
    Clear();
  }
}

TEST_F(IsolateTest, DeclaredBoundsDecideTheSignsOfASquareRoot) {
  const struct {
    const char* name;
    const char* bound;
    const char* equation;
    const char* conclusion;
  } cases[] = {
      {"p", "'p>0", "'p^2='y", "p=y^(1/2)"},
      // Zero is allowed, but no negative base: still the principal root only.
      {"q", "'q>=0", "'q^2='y", "q=y^(1/2)"},
      {"r", "'r<0", "'r^2='y", "r=-y^(1/2)"},
      {"s", "'s<=-1", "'s^2='y", "s=-y^(1/2)"},
  };
  for (const char* name : {"y", "p", "q", "r", "s"})
    NewDeclarationByName(name, kKindVariable, Root());
  gAutoCasingOn = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bound);
    ObjHandle bound = Assume(c.bound);
    ClearSelection();
    Select(bound);
    ASSERT_EQ(RunGuarded([] { DeclarationsOnOffCommand(true); }), 0);
    ObjHandle a = Assume(c.equation);
    MarkEncodeDirty();  // as typing the equation does: its names are bound before the walk
    int before = PropCount();
    ASSERT_EQ(Run(a, c.name), 0);
    ASSERT_EQ(PropCount(), before + 1);  // one conclusion, no case theories
    EXPECT_EQ(Text(PropAt(IndexInParent(a) - FirstProp(Root()) + 1)), c.conclusion);
  }
  // Without a bound both roots are cases.
  ObjHandle a = Assume("'y^2='p");
  int before = PropCount();
  ASSERT_EQ(Run(a, "y"), 0);
  EXPECT_EQ(PropCount(), before + 2);
  EXPECT_EQ(TypeOf(PropAt(before)), 'T');
}

// Every case's solution, put back into the equation it came from, satisfies it at sample values.
TEST_F(IsolateTest, EveryCaseSatisfiesTheEquation) {
  NameValues values = [](const std::string& name) -> Complex {
    if (name == "y") return 5.0;
    if (name == "a") return 3.0;
    if (name == "b") return -7.0;
    if (name == "c") return 2.0;
    throw EvalError(name);
  };
  gAutoCasingOn = 1;
  for (const char* text : {"x^2=y", "x^3=y", "x^4=y", "a*x=y", "a*x^2+b*x+c=0"}) {
    SCOPED_TRACE(text);
    ObjHandle a = Assume(text);
    ClearSelection();
    Select(Find(a, "x"));
    if (Find(a, "x", 1)) Select_Nowin(Find(a, "x", 1), kRangeWhole);
    ASSERT_EQ(RunGuarded(IsolateCommand), 0);
    int solutions = 0;
    for (int i = 1; i < PropCount(); ++i) {
      ObjHandle theory = PropAt(i);
      ObjHandle c = ChildAt(theory, ChildCount(theory) - 1);
      ObjHandle left = ChildAt(ChildAt(c, 0), 0);
      if (!NameText(left) || std::strcmp(NameText(left), "x") != 0) continue;
      Complex x = EvalExpr(Rhs(c), values);
      auto withX = [&](const std::string& name) { return name == "x" ? x : values(name); };
      ObjHandle equation = ChildAt(a, 0);
      EXPECT_LT(
          std::abs(EvalExpr(ChildAt(equation, 0), withX) - EvalExpr(ChildAt(equation, 1), withX)),
          1e-9)
          << Text(c);
      ++solutions;
    }
    EXPECT_GE(solutions, 1);
    Clear();
  }
}

TEST_F(IsolateTest, QuadraticSelectionSolvesWithTheFormulaAndRestoresAutoCasing) {
  // Also just after typing, before the notebook is encoded: the exponent is still number text.
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "exponent as typed" : "encoded");
    ObjHandle a = Assume("x^2-3*x+2=0");
    if (typed) DisposeObj(SwapInParent(ChildAt(ParentOf(Find(a, "x", 0)), 1), NewNumberText("2")));
    ClearSelection();
    Select(Find(a, "x", 0));
    Select_Nowin(Find(a, "x", 1), kRangeWhole);
    ASSERT_EQ(RunGuarded(IsolateCommand), 0);
    EXPECT_EQ(Outline(), "x^2-3*x+2=0 | [x=2] | [x=1]");
    EXPECT_EQ(gAutoCasingOn, 0);
    Clear();
  }
}

TEST_F(IsolateTest, AbsoluteValueGivesItsTwoCases) {
  ObjHandle a = Assume("abs(x-1)=2");
  ClearSelection();
  Select(At(a, {0, 0}));
  Select_Nowin(At(a, {1}), kRangeWhole);
  ASSERT_EQ(RunGuarded(IsolateCommand), 0);
  EXPECT_EQ(Outline(), "abs(x-1)=2 | [x-1=2] | [-x+1=2]");
  EXPECT_EQ(gAutoCasingOn, 0);
  // Isolating x inside each case theory finishes the two solutions there.
  for (int i : {1, 2}) {
    ObjHandle theory = PropAt(i);
    ASSERT_EQ(Run(ChildAt(theory, FirstProp(theory)), "x"), 0);
  }
  EXPECT_EQ(Outline(), "abs(x-1)=2 | [x-1=2 | x=3] | [-x+1=2 | x=-1]");
}

TEST_F(IsolateTest, MoveOverCarriesThePartAcross) {
  struct MoveCase {
    const char* assumption;
    std::vector<int> path;  // the part moved, from the equation
    const char* outline;
  };
  const MoveCase cases[] = {
      {"3*x+5=9", {0, 1}, "3*x+5=9 | 3*x=4"},
      {"x=3", {0}, "x=3 | 0=-x+3"},
      {"3*x=9", {0, 0}, "3*x=9 | x=3"},
      {"y=a+x", {1, 1}, "y=a+x | -x+y=a"},  // the sides are swapped back afterwards
      // Nested products and quotients are flattened around the part first.
      {"-(a*x)=y", {0, 0, 0}, "-(a*x)=y | -x=y/a"},
      {"(a*x)/b=y", {0, 0, 0}, "a*x/b=y | x/b=y/a"},
      {"b/(a*x)=y", {0, 1, 0}, "b/(a*x)=y | b/x=a*y"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.assumption);
    ObjHandle a = Assume(c.assumption);
    ClearSelection();
    Select(At(a, c.path));
    ASSERT_EQ(RunGuarded(MoveOverCommand), 0);
    EXPECT_EQ(Outline(), c.outline);
    Clear();
  }
}

TEST_F(IsolateTest, MoveOverOfARunOfTermsMovesThemTogether) {
  ObjHandle a = Assume("a+b+x=y");
  Select_Nowin(At(a, {0}), RunRange(0, 2));
  ASSERT_EQ(RunGuarded(MoveOverCommand), 0);
  EXPECT_EQ(Outline(), "a+b+x=y | x=-a-b+y");
}

TEST_F(IsolateTest, SelectionsThatCannotBeIsolatedAreRefused) {
  ObjHandle a = Assume("x+1=y");
  Select_Nowin(Find(a, "x"), SelRange{RangeKind::kCaretAfter, false, 0, 0, {}});
  EXPECT_EQ(RunGuarded(IsolateCommand), kErrCaretOnly);
  ObjHandle b = Assume("x+1<y");
  ClearSelection();
  Select(Find(b, "x"));
  EXPECT_EQ(RunGuarded(MoveOverCommand), kErrNotAnEquation);
  EXPECT_EQ(Outline(), "x+1=y | x+1<y");
}

TEST_F(IsolateTest, MatrixFactorBetweenOthersIsRefusedSilently) {
  ObjHandle a = Assume("A*B*C=Y");
  Select(At(a, {0, 1}));
  ASSERT_EQ(RunGuarded(MoveOverCommand), 0);
  EXPECT_EQ(Outline(), "A*B*C=Y");
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(IsolateTest, DropZonesIsolateOrMoveOverAndSwapSides) {
  ObjHandle a = Assume("x+1=y");
  Select(Find(a, "x"));
  EXPECT_FALSE(DropIsolateZoneAllowed(1));  // its own side
  ASSERT_EQ(RunGuarded([] { DropIsolate(3); }), 0);
  EXPECT_EQ(Text(PropAt(1)), "y-1=x");
  ClearSelection();
  Select(Find(a, "x"));
  ASSERT_EQ(RunGuarded([] { DropIsolate(2); }), 0);
  EXPECT_EQ(Text(PropAt(2)), "1=-x+y");
}

TEST_F(IsolateTest, TooManyCasesStopWithAnAlert) {
  gAutoCasingOn = 1;
  ObjHandle a = Assume("((x^4)^4)^4=y");
  ASSERT_EQ(Run(a, "x"), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("too many special cases"), std::string::npos);
}

TEST_F(IsolateTest, RecomputeReplaysTheStepAndTheRecordedCase) {
  ObjHandle a = Assume("3*x+5=9");
  ASSERT_EQ(Run(a, "x"), 0);
  Edit(a, "3*x+5=12");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Outline(), "3*x+5=12 | x=7/3");

  Clear();
  gAutoCasingOn = 1;
  a = Assume("x^2=4");
  ASSERT_EQ(Run(a, "x"), 0);
  gAutoCasingOn = 0;
  Edit(a, "x^2=9");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Outline(), "x^2=9 | [x=3] | [x=-3]");

  // The special selections and Move Over replay too.
  Clear();
  a = Assume("x^2-3*x+2=0");
  ClearSelection();
  Select(Find(a, "x", 0));
  Select_Nowin(Find(a, "x", 1), kRangeWhole);
  ASSERT_EQ(RunGuarded(IsolateCommand), 0);
  Edit(a, "x^2-5*x+6=0");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Outline(), "x^2-5*x+6=0 | [x=3] | [x=2]");

  Clear();
  a = Assume("abs(x-1)=2");
  ClearSelection();
  Select(At(a, {0, 0}));
  Select_Nowin(At(a, {1}), kRangeWhole);
  ASSERT_EQ(RunGuarded(IsolateCommand), 0);
  Edit(a, "abs(x-1)=5");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Outline(), "abs(x-1)=5 | [x-1=5] | [-x+1=5]");

  Clear();
  a = Assume("3*x+5=9");
  Select(At(a, {0, 1}));
  ASSERT_EQ(RunGuarded(MoveOverCommand), 0);
  Edit(a, "3*x+5=10");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Outline(), "3*x+5=10 | 3*x=5");
}

// A value where a side of the equation has no value is no root: the case keeps its equation, in
// the command and when the conclusion is recomputed after an edit.
TEST_F(IsolateTest, ExcludedValuesAreNoRootsAlsoOnRecompute) {
  gAutoCasingOn = 1;
  ObjHandle a = Assume("(x^2-9)/(x+3)=0");
  ASSERT_EQ(Run(a, "x"), 0);
  EXPECT_EQ(Outline(), "(x^2-9)/(x+3)=0 | [x=3] | [(x^2-9)/(x+3)=0]");
  gAutoCasingOn = 0;
  Edit(a, "(x^2-16)/(x-4)=0");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Outline(), "(x^2-16)/(x-4)=0 | [(x^2-16)/(x-4)=0] | [x=-4]");
}

TEST_F(IsolateTest, ReplayThatNoLongerFitsStoresItsError) {
  // The source is no longer an equation.
  ObjHandle a = Assume("x+1=3");
  ASSERT_EQ(Run(a, "x"), 0);
  ObjHandle c = PropAt(1);
  Edit(a, "x+1<3");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(StatementError(c), kErrNotAnEquation);

  // The fourth root's last case has no counterpart in a square.
  Clear();
  gAutoCasingOn = 1;
  a = Assume("x^4=y");
  ASSERT_EQ(Run(a, "x"), 0);
  Edit(a, "x^2=y");
  EXPECT_EQ(Recompute(), 0);
  ObjHandle last = ChildAt(PropAt(4), FirstProp(PropAt(4)));
  EXPECT_EQ(StatementError(last), kErrCaseGone);

  // The second of two square roots is not the last of three cube roots.
  Clear();
  a = Assume("x^2=y");
  ASSERT_EQ(Run(a, "x"), 0);
  Edit(a, "x^3=y");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(StatementError(ChildAt(PropAt(1), FirstProp(PropAt(1)))), 0);
  EXPECT_EQ(StatementError(ChildAt(PropAt(2), FirstProp(PropAt(2)))), kErrCaseNotLast);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(IsolateTest, InterruptedIsolateLeavesTheNotebookAsItWas) {
  gAutoCasingOn = 1;
  ObjHandle a = Assume("a*x=y");
  uint32_t live = LiveRecords();
  uint32_t runs = InjectInterrupts(
      [&] {
        ClearSelection();
        Select(Find(a, "x"));
        IsolateCommand();
      },
      [&](const InjectionRun& run) {
        if (run.failure == 0) return true;
        EXPECT_EQ(run.failure, kErrUserInterrupt);
        // The alert keeps a copy of the object it would show.
        ClearAlertObj();
        EXPECT_EQ(Outline(), "a*x=y") << "poll " << run.poll;
        EXPECT_EQ(LiveRecords(), live) << "poll " << run.poll;
        EXPECT_TRUE(NotebookWholeAndSaves()) << "poll " << run.poll;
        return !HasFailure();
      });
  EXPECT_GT(runs, 0u);
  EXPECT_EQ(Outline(), "a*x=y | [a!=0 | x=y/a] | [a=0 | 0=y]");
  // Undo takes the whole split back.
  UndoPerform();
  EXPECT_EQ(Outline(), "a*x=y");
  EXPECT_TRUE(TreeIntact(Root()));
}

TEST_F(IsolateTest, InterruptedQuadraticAndRootsOfUnityLeaveNothingBehind) {
  for (const char* text : {"x^2-3*x+2=0", "x^3=y"}) {
    SCOPED_TRACE(text);
    ObjHandle a = Assume(text);
    // Encoding settles the notebook and the journal of the last command goes: what is counted
    // is what this command leaves.
    Engine().ReEncodeIfDirty();
    UndoReset();
    ClearAlertObj();
    // The test's declaration of i is made the first time a result names it.
    DisposeObj(NameForBuiltin(kBuiltinImaginaryUnit));
    uint32_t live = LiveRecords();
    std::string before = Outline();
    InjectInterrupts(
        [&] {
          gAutoCasingOn = 1;
          ClearSelection();
          Select(Find(a, "x", 0));
          if (Find(a, "x", 1)) Select_Nowin(Find(a, "x", 1), kRangeWhole);
          IsolateCommand();
        },
        [&](const InjectionRun& run) {
          if (run.failure == 0) return true;
          ClearAlertObj();
          EXPECT_EQ(Outline(), before) << "poll " << run.poll;
          EXPECT_EQ(LiveRecords(), live) << "poll " << run.poll;
          EXPECT_TRUE(NotebookWholeAndSaves()) << "poll " << run.poll;
          return !HasFailure();
        });
    Clear();
  }
}

}  // namespace
}  // namespace zv::test
