// The regression runner from the command line: "zorvanta -TESTNOTEBOOK a.zvn b.zvn ..." opens
// each notebook without a window, runs its tests, prints one line per notebook and exits with 0
// when every notebook passed, 1 otherwise. Nothing is saved.
#pragma once

#include <string>
#include <vector>

namespace zv {

constexpr int kStrTestsPassed = 1186;
constexpr int kStrTestFailedAtRow = 1187;
constexpr int kStrTestErrorAtRow = 1188;
constexpr int kStrTestNotOpened = 1189;

// Whether the process arguments ask for a test run (the first is the switch).
bool IsNotebookTestRun(const std::vector<std::string>& arguments);
// Runs the tests of the notebooks named after the switch; answers the exit code.
int RunNotebookTestsFromCommandLine(const std::vector<std::string>& arguments);

}  // namespace zv
