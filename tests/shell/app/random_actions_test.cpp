// A few random actions on the notebook window with a fixed seed, each followed by the check
// that the notebook reads back as saved (tests/shell/app/random_actions.h). The longer run with
// many seeds is shell_random_actions_long.
#include "tests/shell/app/random_actions.h"

#include <gtest/gtest.h>

#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

using RandomActionsTest = ProgramFilesTest;

TEST_F(RandomActionsTest, EveryActionLeavesANotebookThatReadsBackAsSaved) {
  RunRandomActions(68, 24, folder_);
}

}  // namespace
}  // namespace zv::test
