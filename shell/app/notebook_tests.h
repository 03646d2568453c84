// The regression runner of the developer mode: a notebook read as a test script. A comment that
// starts with '#' names the computation under test ("#Simplify"), one that starts with '@' a graph
// kind, '(' and ')' turn auto simplify off and on. Each assumption under a computation name is a
// test case: the computation runs on it (or on the parts of it that match the later statements of
// its row), and its new result must equal numerically the conclusion stored after it; the new
// result is then deleted again. The first difference raises 812 with the assumption, leaving the
// new result in place.
#pragma once

#include <string>

#include "core/objects.h"

namespace zv {

constexpr int kErrTestFailed = 812;
constexpr int kErrUnknownTestComputation = 4321;
constexpr int kErrUnknownTestGraph = 1234;

// The runner's directives between rows.
struct NotebookTestState {
  std::string computation;  // the computation name under test
  std::string graph;        // the graph name under test
  int testsRun = 0;         // test cases compared and found equal
  int failedRow = -1;       // when a run fails, the row being tested: its proposition's
                            // position (from 1) in its container
};

// Runs the tests of the current notebook (its root); raises on the first failure, with state
// telling where. Generated names restart at 100 so that they repeat from run to run.
void RunNotebookTests(NotebookTestState& state);

// The directive a comment's text gives, applied to state (the text without the comment).
void ReadTestDirective(const std::string& text, NotebookTestState& state);

}  // namespace zv
