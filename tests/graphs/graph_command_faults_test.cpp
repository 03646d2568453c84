// The graph commands interrupted at every poll they reach: each run leaves the record pool as it
// found it once the graph it may have made is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/notebook_settings.h"
#include "core/notebook_writer.h"
#include "core/selection.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/undo_journal.h"
#include "derive/encode.h"
#include "graphs/graph_creation.h"
#include "numeric/builtin_ids.h"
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

// Each run interrupted at a poll leaves the record pool and the notebook as they were, and a
// complete run after it asks nothing the first run did not ask and makes the same graph.
TEST_F(GraphCommandFaults, AnInterruptedGraphCommandLeavesNoRecordBehind) {
  struct Case {
    std::vector<const char*> statements;
    GraphKind kind;
  };
  // A plain curve; kinds that add definitions of their own to the graph (z = x + y i in a 3D
  // graph, the implicit difference) or a range over a logarithmic axis; polar, curvilinear and
  // parametric graphs with their own grid lines and axes; surfaces, contours, fields and curves
  // in space.
  const Case cases[] = {{{"'y='x^2"}, kKindCurve},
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
  for (const char* name : {"r", "k", "E"}) NewDeclarationByName(name, kKindVariable, Root());
  for (const char* name : {"A", "F", "P", "S"}) NewDeclarationByName(name, kKindMatrix, Root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements.back());
    std::vector<ObjHandle> statements;
    for (const char* text : c.statements) statements.push_back(Assume(text));
    ReEncodeAll(Root());
    auto run = [&] {
      ClearSelection();
      for (ObjHandle statement : statements) Select(statement);
      host.AnswerNextGraphVariables([](GraphVariablesRequest&) { return true; });
      NewGraphCommand(c.kind);
      host.ForgetGraphVariablesAnswers();
    };
    // The notebook as it was: the statements last, no history.
    auto tidy = [&] {
      host.ForgetGraphVariablesAnswers();
      ClearAlertObj();
      ClearSelection();
      UndoReset();
      DeleteChildRange(Root(), IndexInParent(statements.back()) + 1, ChildCount(Root()));
      UndoForgetHistory();
    };
    // ... and its counters of fresh names as the first run found them.
    NotebookSettings& settings = Doc().settings;
    const int32_t serialNumber = settings.serialNumber,
                  macroNameCounter = settings.macroNameCounter;
    auto tidyAll = [&] {
      tidy();
      settings.serialNumber = serialNumber;
      settings.macroNameCounter = macroNameCounter;
    };
    // Once through first, so that what the command builds once and keeps is there already.
    ASSERT_EQ(RunGuarded(run), 0) << testing::PrintToString(host.namesSuggested);
    const std::string graphed = NotebookText(Doc());
    const size_t questions = host.declareQuestions.size();
    tidyAll();
    const uint32_t live = LiveRecords();
    const std::string before = NotebookText(Doc());
    const uint32_t interrupted = InjectInterrupts(run, [&](const InjectionRun& injected) {
      SCOPED_TRACE(testing::Message()
                   << "at poll " << injected.poll << " failure " << injected.failure);
      if (injected.failure == 0) {
        // A run that completed: past its last poll, or with the fitting of the ranges stopped.
        tidyAll();
        EXPECT_EQ(LiveRecords(), live);
        return LiveRecords() == live;
      }
      tidy();
      EXPECT_EQ(LiveRecords(), live);
      EXPECT_EQ(NotebookText(Doc()), before);
      bool sound = LiveRecords() == live && NotebookText(Doc()) == before;
      // A complete run after it asks what the first asked and makes the same graph.
      EXPECT_EQ(RunGuarded(run), 0);
      EXPECT_EQ(host.declareQuestions.size(), questions);
      EXPECT_EQ(NotebookText(Doc()), graphed);
      sound = sound && host.declareQuestions.size() == questions && NotebookText(Doc()) == graphed;
      tidyAll();
      return sound;
    });
    EXPECT_GT(interrupted, 0u);
    DeleteChildRange(Root(), IndexInParent(statements.front()), ChildCount(Root()));
  }
}

}  // namespace
}  // namespace zv::test
