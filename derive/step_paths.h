// Finding again the part of a conclusion that a recorded step path names. The expression may
// have changed since the step was recorded: the decoder follows the recorded types and child
// indexes, remaps indexes when a sum or product gained or lost terms, and keeps a mismatch
// score; past 30 (or on a path that cannot be followed) it gives up with 746.
#pragma once

#include <cstdint>
#include <vector>

#include "algebra/commute_step.h"  // kErrSelectionGone, raised when a path cannot be followed
#include "core/objects.h"

namespace zv {

constexpr int kErrSourceHasError = 755;
constexpr int kMaxPathMismatch = 30;

// What a recorded path names: an object of the expression and the stored range code on it.
struct DecodedSelection {
  ObjHandle object;
  int32_t range = -1;
};

// Decodes the path words starting at words[pos] against the conclusion's expression; returns
// the position after the path. Running out of words, a recorded count of 0 where one is divided
// by, and an index outside the object raise 746 (showing the object).
size_t DecodeStepPath(ObjHandle conclusion, const std::vector<int32_t>& words, size_t pos,
                      DecodedSelection& out);
// The mismatch score of the last decoded path.
int64_t PathMismatch();

// The index-th source of a conclusion: 746 when there is none; 755 (showing its expression)
// when it is a conclusion whose last recompute failed.
ObjHandle StepPathChild(ObjHandle conclusion, int64_t index);

}  // namespace zv
