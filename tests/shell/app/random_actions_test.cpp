// The random actions of tests/shell/app/random_actions.h for one fixed seed and 15
// actions; the long run over many seeds is shell_random_actions_long.
#include <gtest/gtest.h>

#include "tests/shell/app/random_actions.h"
#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

using RandomActionsTest = ProgramFilesTest;

TEST_F(RandomActionsTest, ActionsOfAFixedSeedKeepTheNotebookAsSaved) { RunRandomActions(68, 15, folder_); }

}  // namespace
}  // namespace zv::test
