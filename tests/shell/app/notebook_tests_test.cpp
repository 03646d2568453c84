// The regression runner of the developer mode over notebooks built in the running program: a
// passing test leaves the notebook as it was, a changed expected result stops the run with 812
// and leaves the new result beside it, and the directives of comments.
#include "shell/app/notebook_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algebra/simp.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/commands.h"
#include "exprtext/expr_text.h"
#include "richtext/comment_session.h"
#include "shell/app/application.h"
#include "shell/app/shell_host.h"

namespace zv {
namespace {

class NotebookTests : public ::testing::Test {
 protected:
  void SetUp() override {
    TheShellHost().messageBoxScript = [this](const char* text, unsigned) {
      alerts_.push_back(text);
      return static_cast<int>(IDOK);
    };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Empty();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
  }
  static ObjHandle Root() { return gCurDoc->root; }
  // Removes what the new notebook starts with.
  static void Empty() {
    ClearSelection();
    DeleteChildRange(Root(), FirstProp(Root()), ChildCount(Root()));
  }
  static ObjHandle Prop(int i) { return ChildAt(Root(), FirstProp(Root()) + i); }
  static void Comment(const char* text) { AppendProp(NewCommentFromString(text, 0, 'c'), Root()); }
  // An assumption of the linear text and, computed from its whole expression by Simplify, its
  // conclusion (one level deeper).
  static void AssumeWithSimplified(const char* text) {
    ObjHandle assumption = NewAssumption(test::Parse(text));
    AppendProp(assumption, Root());
    ClearSelection();
    Select_Nowin(ChildAt(assumption, 0), kRangeWhole);
    ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
    ClearSelection();
  }
  int Run() {
    return RunGuarded([&] { RunNotebookTests(state_); });
  }
  NotebookTestState state_;
  std::vector<std::string> alerts_;
};

TEST_F(NotebookTests, StoredResultsThatAgreePassAndLeaveTheNotebookAsItWas) {
  Comment("#Simplify");
  AssumeWithSimplified("y=x+x");
  AssumeWithSimplified("z=3*x-x");
  ASSERT_EQ(PropCount(Root()), 5);
  EXPECT_EQ(test::Print(ChildAt(Prop(2), 0)), "y=2*x");

  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(state_.testsRun, 2);
  EXPECT_EQ(state_.failedRow, -1);
  EXPECT_EQ(PropCount(Root()), 5);
  EXPECT_EQ(test::Print(ChildAt(Prop(2), 0)), "y=2*x");
  EXPECT_EQ(gCurDoc->settings.serialNumber, 100);
  EXPECT_TRUE(alerts_.empty());
}

TEST_F(NotebookTests, AChangedStoredResultStopsTheRunThereWithTheNewResultBesideIt) {
  Comment("#Simplify");
  AssumeWithSimplified("y=x+x");
  AssumeWithSimplified("z=3*x-x");
  SetChild(Prop(2), 0, test::Parse("y=3*x"));

  EXPECT_EQ(Run(), kErrTestFailed);
  EXPECT_EQ(state_.testsRun, 0);
  EXPECT_EQ(state_.failedRow, 2);
  ASSERT_EQ(PropCount(Root()), 6);
  EXPECT_EQ(test::Print(ChildAt(Prop(2), 0)), "y=3*x");
  EXPECT_EQ(test::Print(ChildAt(Prop(3), 0)), "y=2*x");
}

TEST_F(NotebookTests, RowsWithoutWhatATestNeedsFailOrAreSkipped) {
  struct Case {
    const char* directive;
    bool lastRow;  // the assumption is the notebook's last row
    int failure;
  };
  const Case cases[] = {
      {"#Simplify", true, kErrTestFailed},
      {"#NoSuchComputation", false, kErrUnknownTestComputation},
      {"a comment", false, 0},  // no computation named: the assumptions are no test cases
      {"a comment", true, 0},
      {"@Polar", false, kErrUnknownTestGraph},  // graphs are not tested
  };
  for (const Case& c : cases) {
    Empty();
    Comment(c.directive);
    AppendProp(NewAssumption(test::Parse("y=x+x")), Root());
    if (!c.lastRow) {
      ObjHandle stored = NewAssumption(test::Parse("y=2*x"));
      AppendProp(stored, Root());
      Hdr(stored).outlineLevel = 1;
    }
    const int props = PropCount(Root());
    EXPECT_EQ(Run(), c.failure) << c.directive;
    EXPECT_EQ(PropCount(Root()), props) << c.directive;
    EXPECT_EQ(state_.testsRun, 0) << c.directive;
  }
}

TEST_F(NotebookTests, DirectivesComeFromTheCommentsFirstCharacter) {
  NotebookTestState state;
  ReadTestDirective("#Factor", state);
  ReadTestDirective("@Polar", state);
  EXPECT_EQ(state.computation, "Factor");
  EXPECT_EQ(state.graph, "Polar");
  ReadTestDirective("(", state);
  EXPECT_FALSE(AutoSimplifyOn());
  EXPECT_EQ(gCurDoc->settings.autoSimplify, 0);
  ReadTestDirective(")", state);
  EXPECT_TRUE(AutoSimplifyOn());
  ReadTestDirective("Factor", state);
  ReadTestDirective("", state);
  EXPECT_EQ(state.computation, "Factor");
}

}  // namespace
}  // namespace zv
