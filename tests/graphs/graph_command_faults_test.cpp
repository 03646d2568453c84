// The graph commands interrupted at every poll they reach: each run leaves the record pool as it
// found it once the graph it may have made is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/notebook_settings.h"
#include "core/notebook_writer.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/table_record.h"
#include "core/text_output.h"
#include "core/undo_journal.h"
#include "derive/encode.h"
#include "derive/encode_marks.h"
#include "derive/statement_flags.h"
#include "derive/working_statements.h"
#include "graphs/graph_creation.h"
#include "graphs/graphing_macros.h"
#include "numeric/builtin_ids.h"
#include "richtext/comments.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/builtin_test_names.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

using GraphCommandFaults = GraphTest;

// The notebook as its file would hold it.
std::string NotebookText(NotebookDoc& doc) {
  oOMemoryStream buffer(kTextBufferSize);
  WriteNotebookText(buffer, nullptr, doc);
  return buffer.text();
}

// The names of the Declare Name questions asked from the first on.
std::vector<std::string> QuestionsFrom(const ScriptedHost& host, size_t first) {
  std::vector<std::string> names;
  for (size_t i = first; i < host.declareQuestions.size(); ++i)
    names.push_back(host.declareQuestions[i].name);
  return names;
}

// The elementary functions and i declared in the notebook, as the built-ins they are.
void DeclareNotebookFunctions(ObjHandle root) {
  for (const NamedBuiltin& f : kElementaryFunctions)
    SetDeclBehaviour(NewDeclarationByName(f.name, kKindFunction, root), f.id);
  SetDeclBehaviour(NewDeclarationByName("i", kKindConstant, root), kBuiltinImaginaryUnit);
}

// Each run interrupted at a poll leaves the record pool and the notebook as they were (the graph
// and whatever it declared taken back), and a complete run after it asks what the first run
// asked and makes the same graph, which Undo takes away again.
TEST_F(GraphCommandFaults, AnInterruptedGraphCommandLeavesTheNotebookAsItWas) {
  struct Case {
    std::vector<const char*> statements;
    GraphKind kind;
    const char* declared = nullptr;  // a variable declared before the case
  };
  // A polar curve of a name the command asks about; a plain curve; kinds that add definitions
  // of their own to the graph (z = x + y i in a 3D graph, the implicit difference) or a range
  // over a logarithmic axis; polar, curvilinear and parametric graphs with their own grid lines
  // and axes; surfaces, contours, fields and curves in space; scatters of a matrix's rows.
  const Case cases[] = {{{"'r=1+cos('t)"}, kKindPolarCurve},
                        {{"'y='x^2"}, kKindCurve, "r"},
                        {{"'w='z^2"}, kKindComplexColour},
                        {{"'x^2+'y^2=4"}, kKindImplicit},
                        {{"'y=10^'x"}, kKindSemiLog},
                        {{"'y=10^'x"}, kKindLogLog},
                        {{"'r=1+cos('t)"}, kKindPolarCurve},
                        {{"'x=sin(3*'t)", "'y=cos(2*'t)"}, kKindParametric},
                        {{"'z='x*'y"}, kKindSurface},
                        {{"'z='x^2+'y^2"}, kKindContour},
                        {{"'z='x+'y*i"}, kKindDensity},
                        {{"'v=['y,-'x]"}, kKindVectorField},
                        {{"'E=['y,-'x,'z]"}, kKindVectorField3D},
                        {{"'S=['u,'v,'u*'v/3]"}, kKindParametricSurface},
                        {{"'F=['t,'t^2,'t^3]"}, kKindSpaceCurve},
                        {{"'P=[1,2,-3]"}, kKindScatter3D},
                        {{"'r=2+0*'u*'v"}, kKindSpherical},
                        {{"'r=1+0*'u*'z"}, kKindCylindrical},
                        {{"'A=[1,2;2,4;3,9]"}, kKindScatter}};
  DeclareTestName("FromSpherical", kKindFunction, kBuiltinFromSpherical);
  DeclareTestName("FromCylindrical", kKindFunction, kBuiltinFromCylindrical);
  for (const char* name : {"k", "E"}) NewDeclarationByName(name, kKindVariable, Root());
  for (const char* name : {"A", "F", "P", "S"}) NewDeclarationByName(name, kKindMatrix, Root());
  // A statement Undo puts back is encoded again: the functions it calls are the notebook's.
  DeclareNotebookFunctions(Root());
  NotebookSettings& settings = Doc().settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements.back());
    if (c.declared) NewDeclarationByName(c.declared, kKindVariable, Root());
    std::vector<ObjHandle> statements;
    for (const char* text : c.statements) statements.push_back(Assume(text));
    const int first = IndexInParent(statements.front());
    // Undo and the command's rollback put a journalled statement back as its copy.
    auto refind = [&] {
      for (size_t i = 0; i < statements.size(); ++i)
        statements[i] = ChildAt(Root(), first + static_cast<int>(i));
    };
    // A name nothing declares stays undeclared until the command asks about it.
    host.AnswerNextDeclare(kDeclareCancel);
    ReEncodeAll(Root());
    host.ForgetDeclareAnswers();
    UndoReset();
    UndoForgetHistory();
    // Each run finds the notebook as after an edit, its declarations to be read again; a name the
    // command asks about is declared a variable.
    auto run = [&] {
      MarkKnowledgeDirty();
      ClearSelection();
      refind();
      for (ObjHandle statement : statements) Select(statement);
      host.AnswerNextGraphVariables([](GraphVariablesRequest&) { return true; });
      for (int i = 0; i < 4; ++i) host.AnswerNextDeclare(kDeclareVariable);
      NewGraphCommand(c.kind);
    };
    const int32_t serialNumber = settings.serialNumber;
    const int32_t macroNameCounter = settings.macroNameCounter;
    // After a run: no answers left over, no alert, no selection, no history.
    auto settle = [&] {
      host.ForgetGraphVariablesAnswers();
      host.ForgetDeclareAnswers();
      ClearAlertObj();
      ClearSelection();
      UndoReset();
      UndoForgetHistory();
    };
    // Undo takes the graph of a complete run away and switches the equations off again; the
    // counters of fresh names go back as well.
    auto takeBack = [&] {
      ClearSelection();
      UndoReset();
      EXPECT_TRUE(UndoPerform());
      settle();
      settings.serialNumber = serialNumber;
      settings.macroNameCounter = macroNameCounter;
    };
    const std::string before = NotebookText(Doc());
    size_t asked = host.declareQuestions.size();
    // Once through first, so that what the command builds once and keeps is there already.
    ASSERT_EQ(RunGuarded(run), 0);
    const std::vector<std::string> questions = QuestionsFrom(host, asked);
    const std::string graphed = NotebookText(Doc());
    takeBack();
    ASSERT_EQ(NotebookText(Doc()), before);
    const uint32_t live = LiveRecords();
    const uint32_t interrupted = InjectInterrupts(run, [&](const InjectionRun& injected) {
      SCOPED_TRACE(testing::Message()
                   << "at poll " << injected.poll << " failure " << injected.failure);
      // A run that completed (past its last poll) is taken back.
      if (injected.failure == 0) takeBack();
      settle();
      EXPECT_EQ(LiveRecords(), live);
      EXPECT_EQ(NotebookText(Doc()), before);
      EXPECT_TRUE(NotebookWholeAndSaves());
      bool sound = LiveRecords() == live && NotebookText(Doc()) == before;
      if (injected.failure == 0) return sound;
      asked = host.declareQuestions.size();
      EXPECT_EQ(RunGuarded(run), 0);
      EXPECT_EQ(QuestionsFrom(host, asked), questions);
      EXPECT_EQ(NotebookText(Doc()), graphed);
      sound = sound && QuestionsFrom(host, asked) == questions && NotebookText(Doc()) == graphed;
      takeBack();
      return sound;
    });
    EXPECT_GT(interrupted, 0u);
    DeleteChildRange(Root(), first, ChildCount(Root()));
  }
}

// A table's points scattered by the command (over its header's variable, in a polar graph, with
// a logarithmic axis, or of a function's values alone) stopped at every poll: each run leaves the
// record pool and the notebook as they were.
TEST_F(GraphCommandFaults, AnInterruptedScatterOfATableLeavesTheNotebookAsItWas) {
  struct Case {
    const char* function;
    const char* variable;  // null: a plain name heads the table
    GraphKind kind;
  };
  const Case cases[] = {{"'y", "'x", kKindScatter},
                        {"'r", "'t", kKindPolarScatter},
                        {"'y", "'x", kKindDataSemiLog},
                        {"'y", nullptr, kKindScatter}};
  for (const char* name : {"k", "r"}) NewDeclarationByName(name, kKindVariable, Root());
  NotebookSettings& settings = Doc().settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    const double values[] = {1, 2, 4, 8};
    OwnedObj made(NewRealTable(1, 1, 4, values));
    OwnedObj head(Parse(c.function));
    if (c.variable) head.reset(NewCall(head.release(), Parse(c.variable)));
    SetChild(made.get(), 0, head.release());
    const ObjHandle appended = made.release();
    AppendProp(appended, Root());
    // The command's rollback puts the table it switched on back as its copy.
    const int at = IndexInParent(appended);
    auto table = [&] { return ChildAt(Root(), at); };
    ReEncodeAll(Root());
    auto run = [&] {
      ClearSelection();
      Select(ChildAt(table(), 0));
      host.AnswerNextGraphVariables([](GraphVariablesRequest&) { return true; });
      NewGraphCommand(c.kind);
    };
    const int32_t serialNumber = settings.serialNumber;
    // The notebook as it was: the table last and switched off, no history.
    auto tidy = [&] {
      host.ForgetGraphVariablesAnswers();
      ClearAlertObj();
      ClearSelection();
      UndoReset();
      DeleteChildRange(Root(), at + 1, ChildCount(Root()));
      UndoForgetHistory();
      SetDefinitionFlag(table(), false);
      settings.serialNumber = serialNumber;
    };
    tidy();
    const std::string before = NotebookText(Doc());
    ASSERT_EQ(RunGuarded(run), 0);
    ASSERT_GT(ChildCount(Root()), at + 1);
    tidy();
    const uint32_t live = LiveRecords();
    const uint32_t interrupted = InjectInterrupts(run, [&](const InjectionRun& injected) {
      SCOPED_TRACE(testing::Message()
                   << "at poll " << injected.poll << " failure " << injected.failure);
      const bool sound = injected.failure == 0 || NotebookText(Doc()) == before;
      EXPECT_TRUE(sound) << NotebookText(Doc());
      tidy();
      EXPECT_EQ(LiveRecords(), live);
      return sound && LiveRecords() == live;
    });
    EXPECT_GT(interrupted, 0u);
    DeleteChildRange(Root(), at, ChildCount(Root()));
  }
}

// Equations a graph command draws, each off and selected before the command, with the kinds the
// command fits the ranges of: a curve, a parametric curve, a curve in space, a matrix scattered.
struct GraphedEquations {
  std::vector<const char*> statements;
  GraphKind kind;
};
const GraphedEquations kFittedGraphs[] = {{{"'y='x^2"}, kKindCurve},
                                          {{"'x=sin(3*'t)", "'y=cos(2*'t)"}, kKindParametric},
                                          {{"'F=['t,'t^2,'t^3]"}, kKindSpaceCurve},
                                          {{"'A=[1,2;2,4;3,9]"}, kKindScatter}};

// Runs the graph command on each case's equations, switched off and selected, with `check`
// after it: a notebook with them at `first` and nothing after them, no history.
template <class Check>
void ForEachGraphedCase(ObjHandle root, ScriptedHost& host, Check&& check) {
  for (const char* name : {"A", "F"}) NewDeclarationByName(name, kKindMatrix, root);
  NewDeclarationByName("k", kKindVariable, root);
  DeclareNotebookFunctions(root);
  for (const GraphedEquations& c : kFittedGraphs) {
    SCOPED_TRACE(c.statements.front());
    const int first = ChildCount(root);
    for (const char* text : c.statements) AppendProp(NewAssumption(Parse(text)), root);
    ReEncodeAll(root);
    UndoReset();
    UndoForgetHistory();
    auto run = [&] {
      ClearSelection();
      for (size_t i = 0; i < c.statements.size(); ++i)
        Select_Nowin(ChildAt(root, first + static_cast<int>(i)), kRangeWhole);
      host.AnswerNextGraphVariables([](GraphVariablesRequest&) { return true; });
      NewGraphCommand(c.kind);
    };
    check(c, first, run);
    host.ForgetGraphVariablesAnswers();
    ClearAlertObj();
    ClearSelection();
    UndoReset();
    UndoForgetHistory();
    DeleteChildRange(root, first, ChildCount(root));
  }
}

// Escape while the command fits the ranges to the plot (the last polls of a run) stops the
// command: the graph and whatever it declared are taken back.
TEST_F(GraphCommandFaults, EscapeWhileTheRangesAreFittedStopsTheCommand) {
  NotebookSettings& settings = Doc().settings;
  ForEachGraphedCase(Root(), host, [&](const GraphedEquations&, int, auto& run) {
    const int32_t serialNumber = settings.serialNumber;
    const std::string before = NotebookText(Doc());
    PollState& poll = Poll();
    const bool suppressed = poll.suppressed;
    poll.suppressed = false;
    // A complete run counts its polls; Undo takes it back.
    constexpr uint32_t kUnreached = 1u << 30;
    poll.count = 0;
    poll.failAfterPolls = kUnreached;
    ASSERT_EQ(RunGuarded(run), 0);
    const uint32_t polls = kUnreached - poll.failAfterPolls;
    poll.failAfterPolls = 0;
    UndoReset();
    ASSERT_TRUE(UndoPerform());
    ClearSelection();
    UndoReset();
    UndoForgetHistory();
    settings.serialNumber = serialNumber;
    ASSERT_EQ(NotebookText(Doc()), before);
    const uint32_t live = LiveRecords();
    // Escape at the last poll, within the fitting.
    poll.count = 0;
    poll.failAfterPolls = polls;
    EXPECT_EQ(RunGuarded(run), kErrUserInterrupt);
    EXPECT_EQ(poll.failAfterPolls, 0u);
    poll.failAfterPolls = 0;
    poll.suppressed = suppressed;
    ClearAlertObj();
    EXPECT_EQ(NotebookText(Doc()), before);
    EXPECT_EQ(LiveRecords(), live);
  });
}

// Undo of a complete graph command switches the equations it switched on off again, and Redo
// switches them on with the graph.
TEST_F(GraphCommandFaults, UndoSwitchesTheGraphedEquationsOffAgain) {
  // The counter of fresh names is no part of what Undo puts back.
  int32_t& serialNumber = Doc().settings.serialNumber;
  ForEachGraphedCase(Root(), host, [&](const GraphedEquations& c, int first, auto& run) {
    auto switchedOn = [&] {
      std::vector<bool> on;
      for (size_t i = 0; i < c.statements.size(); ++i)
        on.push_back(HasStatementFlag(ChildAt(Root(), first + static_cast<int>(i)),
                                      kStatementDefinition));
      return on;
    };
    const std::vector<bool> off(c.statements.size(), false), on(c.statements.size(), true);
    const std::string before = NotebookText(Doc());
    const int32_t serialBefore = serialNumber;
    ASSERT_EQ(RunGuarded(run), 0);
    ASSERT_EQ(switchedOn(), on);
    const std::string graphed = NotebookText(Doc());
    const int32_t serialGraphed = serialNumber;
    ClearSelection();
    UndoReset();
    ASSERT_TRUE(UndoPerform());
    EXPECT_EQ(switchedOn(), off);
    serialNumber = serialBefore;
    EXPECT_EQ(NotebookText(Doc()), before);
    serialNumber = serialGraphed;
    ASSERT_TRUE(RedoPerform());
    EXPECT_EQ(switchedOn(), on);
    EXPECT_EQ(NotebookText(Doc()), graphed);
  });
}

// The macros' graphs hold comments (the curves' tags).
class GraphingMacroFaults : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    RegisterCommentRecords();
  }
};

// The Compute menu's macros that graph what is selected, stopped at every poll: each run leaves
// the record pool as it found it once the rows it added are gone, and the notebook whole.
TEST_F(GraphingMacroFaults, AnInterruptedGraphingMacroLeavesNoRecordBehind) {
  struct Case {
    std::vector<const char*> relations;
    void (*macro)();
  };
  const Case cases[] = {{{"x^2=x+1"}, GraphSolutionsMacro},
                        {{"x^2<2"}, Graph1DInequalityMacro},
                        {{"x^2+y^2<4"}, Graph2DInequalityMacro},
                        {{"y<x", "y>1-x"}, GraphInequalitySystemMacro}};
  // The built-ins the macros' axes name.
  DeclareTestName("max", kKindFunction, kBuiltinMax);
  DeclareTestName("min", kKindFunction, kBuiltinMin);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relations.front());
    std::vector<ObjHandle> statements;
    for (const char* text : c.relations) statements.push_back(Assume(text));
    ReEncodeAll(Root());
    auto run = [&] {
      ClearSelection();
      for (ObjHandle statement : statements) Select(ChildAt(statement, 0));
      c.macro();
    };
    // The notebook as it was: the relations last, no history. A conclusion follows the relation
    // it is drawn from.
    auto tidy = [&] {
      ClearAlertObj();
      ClearSelection();
      UndoReset();
      for (int i = ChildCount(Root()) - 1; i > IndexInParent(statements.front()); --i)
        if (std::find(statements.begin(), statements.end(), ChildAt(Root(), i)) == statements.end())
          DeleteChildRange(Root(), i, i + 1);
      UndoForgetHistory();
    };
    // Once through first, so that what the macro declares once and keeps is there already.
    ASSERT_EQ(RunGuarded(run), 0);
    ASSERT_GT(ChildCount(Root()), IndexInParent(statements.back()) + 1);
    tidy();
    const uint32_t live = LiveRecords();
    const uint32_t interrupted = InjectInterrupts(run, [&](const InjectionRun& injected) {
      SCOPED_TRACE(testing::Message()
                   << "at poll " << injected.poll << " failure " << injected.failure);
      const bool whole = NotebookWholeAndSaves();
      EXPECT_TRUE(whole);
      tidy();
      EXPECT_EQ(LiveRecords(), live);
      return whole && LiveRecords() == live;
    });
    EXPECT_GT(interrupted, 0u);
    DeleteChildRange(Root(), IndexInParent(statements.front()), ChildCount(Root()));
  }
}

}  // namespace
}  // namespace zv::test
