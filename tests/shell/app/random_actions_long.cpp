// The random actions of tests/shell/app/random_actions.h over many seeds and many actions each:
// too long for every test run, started by hand (ZV_SEEDS=first-last, ZV_ACTIONS=count; every kind
// of action unless ZV_EVERY_KIND=0; ZV_PROGRESS=1 writes every action to standard error before it
// is taken, so that a run that stops moving shows where).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/shell/app/random_actions.h"
#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

using RandomActionsLong = ProgramFilesTest;

TEST_F(RandomActionsLong, ManySeeds) {
  const std::string seeds = std::getenv("ZV_SEEDS") != nullptr ? std::getenv("ZV_SEEDS") : "1-40";
  const size_t dash = seeds.find('-');
  const int first = std::atoi(seeds.c_str());
  const int last = dash == std::string::npos ? first : std::atoi(seeds.c_str() + dash + 1);
  const int actions = FromEnvironment("ZV_ACTIONS", 150);
  const ActionKinds kinds = FromEnvironment("ZV_EVERY_KIND", 1) != 0 ? ActionKinds::kEvery
                                                                    : ActionKinds::kStatements;
  for (int seed = first; seed <= last; ++seed)
    RunRandomActions(static_cast<uint32_t>(seed), actions, folder_, kinds,
                     FromEnvironment("ZV_PROGRESS", 0) != 0 ? &std::cerr : nullptr);
}

// Seed 71 pastes rows holding a graph's declarations of its ranges into another graph, whose
// plots come to name them; Undo, Redo and Undo take the pasted rows into the journal, and the
// computation at action 58 frees the undone step. The plots left in the notebook must not go on
// naming the freed declarations (the notebook's text could no longer be written).
TEST_F(RandomActionsLong, UndoTakingAGraphsRangesOutLeavesNoPlotNamingThem) {
  RunRandomActions(71, 60, folder_);
}

}  // namespace
}  // namespace zv::test
