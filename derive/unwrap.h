// Solving an equation for a part, level by level: the walk from the side of the equation down to
// the part, one peeling step (algebra/unwrap_steps.h) per level on every current case. With Auto
// Casing on, a step with several solutions turns the conclusion into case theories, one per
// solution, each starting with the condition that selects it. Each case keeps the choices made
// at its splitting steps (its branch record), which the step records so that a recompute takes
// the same branch again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/objects.h"

namespace zv {

constexpr int kErrTooManyCases = 729;
constexpr int kErrCaseGone = 758;
constexpr int kErrCaseNotLast = 759;
// More cases than this are not added.
constexpr int kMaxCasesBeforeSplit = 18;
constexpr int kBranchPairs = 5;

// (choice, count) of a splitting step: the solution taken and how many the step had.
struct BranchPair {
  int32_t choice = 0;
  int32_t count = 1;
};
// Newest first; a case that never split holds (0, 1).
using BranchRecord = std::array<BranchPair, kBranchPairs>;

struct UnWrapCase {
  ObjHandle node;  // the part still to be peeled, a side of its equation
  BranchRecord record{};
};

// The cases of the current walk; the error code of the last step (0 or 729).
std::vector<UnWrapCase>& UnWrapCases();
int UnWrapError();
void ResetUnWrap();
// Starts the walk with one case at node (a side of its equation), with the record (0, 1), or in
// replay with the record being replayed.
void StartSingleCase(ObjHandle node);

// While it lives, steps take the recorded choices in turn (oldest first) instead of splitting,
// and records are left alone.
class UnWrapReplay {
 public:
  explicit UnWrapReplay(const BranchRecord& record);
  ~UnWrapReplay();
  UnWrapReplay(const UnWrapReplay&) = delete;
  UnWrapReplay& operator=(const UnWrapReplay&) = delete;
};

// Peels every level above node, its parent's side first. `special` is kPeelQuadratic or
// kPeelAbsolute to peel node itself with that step (after the levels above it).
void UnWrapToTarget(ObjHandle node, int special = 0);
// One step towards child `index` on every current case.
void UnWrapFrontier(int index);

// The pairs a step records: the newest first up to and including the first whose count is 1,
// or all of them.
std::vector<int32_t> CaseWords(const BranchRecord& record);
// The record the words name: pairs read while the count is 2 to 4 and the choice 0 to 4.
BranchRecord RecordFromWords(const std::vector<int32_t>& words, size_t pos);

}  // namespace zv
