// The value of an infinite series from its first terms: the partial sums accelerated by Levin's
// u-transform, taken only where the transform settles.
#pragma once

#include <optional>
#include <vector>

namespace zv {

// How many terms SeriesSum reads.
constexpr int kSeriesTermsRead = 33;

// The sum of the series whose first kSeriesTermsRead terms are given, to nine significant digits;
// nothing when the terms do not shrink, when one is zero or no number, or when the transformed
// partial sums do not settle on one value (a divergent series, or one converging too slowly to
// tell).
std::optional<double> SeriesSum(const std::vector<double>& terms);

}  // namespace zv
