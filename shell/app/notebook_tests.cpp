/*
 * Walks a notebook's propositions in order as a script. Comments set the directives, which live in
 * the shared state and stay in force, into and out of nested containers, until others replace
 * them. At an assumption the walk selects what to act on, runs the named computation, compares the
 * row stored next with the row after that, and deletes the latter. A difference or an absent row
 * raises out of the whole walk, leaving the failing row and the count so far in the state.
 */
#include "shell/app/notebook_tests.h"

#include <array>
#include <string_view>

#include "algebra/collect.h"
#include "algebra/commute_step.h"
#include "algebra/computation_steps.h"
#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/factor_commands.h"
#include "algebra/integrate_by_parts.h"
#include "algebra/simp.h"
#include "algebra/taylor.h"
#include "algebra/uncalculate.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/outline_edit.h"
#include "core/outline_rows.h"
#include "core/selection.h"
#include "core/view_services.h"
#include "derive/apply_command.h"
#include "derive/commands.h"
#include "derive/isolate.h"
#include "derive/substitute.h"
#include "numeric/calculate.h"
#include "richtext/chars.h"
#include "richtext/comments.h"
#include "richtext/paragraph.h"
#include "view/edit/edit_bracket.h"

namespace zv {
namespace {

struct NamedComputation {
  std::string_view name;
  int id;
};

constexpr std::array<NamedComputation, 16> kTestComputations{{
    {"Simplify", kComputationSimplify},
    {"Calculate", kComputationCalculate},
    {"Expand", kComputationExpand},
    {"Collect", kComputationCollect},
    {"Factor", kComputationFactor},
    {"FactorNice", kComputationFactorNice},
    {"Isolate", kComputationIsolate},
    {"Apply", kComputationApply},
    {"Transform", kComputationTransform},
    {"UnCalculate", kComputationUnCalculate},
    {"MiniExpand", kComputationMiniExpand},
    {"Substitute", kComputationSubstitute},
    {"Taylor", kComputationTaylor},
    {"IntegrateByParts", kComputationIntegrateByParts},
    {"Commute", kComputationCommute},
    {"MoveOver", kComputationMoveOver},
}};

void RunNamedComputation(const std::string& name) {
  // The match is case-sensitive. A computation that answers false ends in the same error as an
  // unknown name.
  for (const NamedComputation& computation : kTestComputations)
    if (computation.name == name && ApplyComputationCommand(computation.id)) return;
  Fail(kErrUnknownTestComputation);
}

// The text of a comment's first one or two words.
std::string CommentDirectiveText(ObjHandle comment) {
  // Words are joined with nothing between them, so a comment split into # and Simplify gives
  // #Simplify. An element that is not a word ends the text, which may then be empty.
  const eParagraph& paragraph = CommentParagraphOf(comment);
  std::string text;
  for (int32_t i = 0, words = 0; i < paragraph.childCount && words < 2; ++i) {
    const eExpr* element = paragraph.child(i);
    if (!element || !element->isWord()) break;
    text += static_cast<const eWord*>(element)->text();
    ++words;
  }
  return text;
}

ObjHandle ExpressionOf(ObjHandle prop) { return IsStatement(prop) ? ChildAt(prop, 0) : prop; }

bool IsSelected(ObjHandle obj) {
  const Selection& selection = *CurrentSelection();
  for (int i = 0; i < SelectionCount(selection); ++i)
    if (selection.entries[i].obj == obj) return true;
  return false;
}

// The first part of expr (expr itself first, then its children depth first) not yet selected
// that equals target numerically; null when none does.
ObjHandle MatchingPart(ObjHandle expr, ObjHandle target) {
  // Parts already selected are passed over so that equal statements take different parts: for x +
  // x with two statements x, the first takes the left x and the second the right one.
  if (!IsSelected(expr) && ExprEqualNumeric(expr, target)) return expr;
  for (int i = FirstChildIndex(expr); i < ChildCount(expr); ++i) {
    ObjHandle child = ChildAt(expr, i);
    if (child == kNoObj) continue;
    ObjHandle found = MatchingPart(child, target);
    if (found != kNoObj) return found;
  }
  return kNoObj;
}

// Selects what the test of the assumption at slot row acts on; its row ends at slot end.
void SelectTestedParts(ObjHandle container, int row, int end, const NotebookTestState& state) {
  ObjHandle assumption = ChildAt(container, row);
  if (end == row + 1 || state.computation.empty()) {
    Select_Nowin(ExpressionOf(assumption), kRangeWhole);
    return;
  }
  for (int j = row + 1; j < end; ++j) {
    ObjHandle statement = ChildAt(container, j);
    if (!IsStatement(statement)) continue;
    ObjHandle part = MatchingPart(ExpressionOf(assumption), ExpressionOf(statement));
    Select_Nowin(part != kNoObj ? part : ExpressionOf(statement), kRangeWhole);
  }
}

[[noreturn]] void FailTest(ObjHandle container, int row, ObjHandle shown) {
  // Repaints first, because the raise skips the repaint at the end of RunNotebookTests.
  if (gCurDoc) View().InvalAllPanes(gCurDoc);
  FailWithObj(kErrTestFailed, shown != kNoObj ? shown : ChildAt(container, row));
}

// Removes the proposition at slot i of container as deleting it would.
void RemoveResultRow(ObjHandle container, int i) {
  ObjHandle removed = ChildAt(container, i);
  // The journal, the engine and the selection are told while the object still exists; SelDropFreed
  // has to follow the deletion.
  JournalPropDeleted(removed);
  Engine().PropositionRemoved(removed);
  Unselect_nowin(removed);
  DeleteChildRange(container, i, i + 1);
  SelDropFreed();
}

// Tests the assumption at slot row; answers where the walk goes on.
int RunTestRow(ObjHandle container, int row, NotebookTestState& state) {
  ClearSelection();
  // Set before the steps that raise, so that the caller finds it after a failure. With the first
  // proposition at slot 2, slot 4 is row 3.
  state.failedRow = row - FirstProp(container) + 1;
  const int end = NextRowStart(container, row);
  // Under no directive an assumption is no test case, even as the last row.
  if (state.computation.empty() && state.graph.empty()) {
    state.failedRow = -1;
    return BlockEnd(container, row);
  }
  SelectTestedParts(container, row, end, state);
  if (end >= ChildCount(container)) FailTest(container, row, kNoObj);
  if (state.computation.empty()) Fail(kErrUnknownTestGraph);
  RunNamedComputation(state.computation);
  // Looked up after the run, which adds a row. With the assumption alone in its row at slot 2, the
  // stored conclusion is at 3 and the new result is expected at 4. This relies on the computation
  // inserting nothing above the conclusion.
  const int second = NextRowStart(container, end);
  if (second >= ChildCount(container)) FailTest(container, row, kNoObj);
  ObjHandle expected = ExpressionOf(ChildAt(container, end));
  ObjHandle result = ExpressionOf(ChildAt(container, second));
  if (!ExprEqualNumeric(expected, result)) FailTest(container, row, result);
  // Removed before BlockEnd is asked, so that the walk goes on over the rows as they were before
  // the test.
  RemoveResultRow(container, second);
  ClearSelection();
  state.failedRow = -1;
  ++state.testsRun;
  return BlockEnd(container, row);
}

void RunTestsIn(ObjHandle container, NotebookTestState& state) {
  // The child count is read again on each pass, as a test adds and deletes rows.
  for (int i = FirstProp(container); i < ChildCount(container);) {
    PollInterrupt();
    ObjHandle prop = ChildAt(container, i);
    switch (TypeOf(prop)) {
      case 'A':
        i = RunTestRow(container, i, state);
        continue;
      case 'Q':
        ReadTestDirective(CommentDirectiveText(prop), state);
        break;
      case 'T':
        RunTestsIn(prop, state);
        break;
      default:
        break;
    }
    i = NextShownRow(container, i);
  }
}

}  // namespace

void ReadTestDirective(const std::string& text, NotebookTestState& state) {
  // The substr(1) below would throw on an empty string, which a comment that does not begin with a
  // word gives.
  if (text.empty()) return;
  const std::string argument = text.substr(1);
  switch (text[0]) {
    case '#':
      // A bare # empties the name, so the assumptions that follow are no longer tests unless a
      // graph name is set.
      state.computation = argument;
      break;
    case '@':
      state.graph = argument;
      break;
    case '(':
    case ')':
      SetAutoSimplify(text[0] == ')');
      if (gCurDoc) gCurDoc->settings.autoSimplify = text[0] == ')';
      MarkNotebookChanged();
      break;
    default:
      break;
  }
}

void RunNotebookTests(NotebookTestState& state) {
  // testsRun is not reset here: a state used for two runs counts both.
  state.computation.clear();
  state.graph.clear();
  state.failedRow = -1;
  if (!gCurDoc) return;
  gCurDoc->settings.serialNumber = 100;
  RunTestsIn(gCurDoc->root, state);
  View().InvalAllPanes(gCurDoc);
}

}  // namespace zv
