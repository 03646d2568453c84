// Grading a limit's answer by the body's own values at points approaching the limit point:
// 10^-2 .. 10^-6 away from a finite point on the limit's side (on both for a two-sided limit),
// 10 .. 10^6 towards an infinity. A side shows a value its samples approach (up to where rounding
// takes over), growth towards an infinity, or nothing (no trend, or fewer than three samples
// with a value).
#pragma once

#include <string>

#include "core/objects.h"

namespace zv::test {

enum class LimitGrade { kAgrees, kDisagrees, kInconclusive };

// Grades `answer` (NaN: undefined) of the limit record; why says what the samples showed when it
// disagrees or nothing can be said. Runs its own calculation.
LimitGrade GradeLimitAnswer(ObjHandle limit, double answer, std::string* why);

}  // namespace zv::test
