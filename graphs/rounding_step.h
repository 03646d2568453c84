// The 1-2-5 rounding step that axis ticks and range rounding use.
#pragma once

namespace zv {

// The largest of 1, 2, 5, 10, 20, ... not above |x| when |x| >= 1; the largest of 0.5, 0.2,
// 0.1, 0.05, ... strictly below |x| when 0 < |x| < 1; the smallest normal double for 0; 0 where
// no such step exists (an infinite or vanishingly small x).
double RoundingStepBelow(double x);

}  // namespace zv
