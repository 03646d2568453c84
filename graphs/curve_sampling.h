// Adaptive sampling of a curve: a point expression (a 2-vector in a 2D graph) evaluated while one
// variable runs over "variable = a...b". Samples start evenly spread (slightly jittered so that
// periodic functions do not alias) and are refined where the drawn line turns, so that the
// refinement stops at pixel scale; points where the expression fails or leaves the graph are
// invalid and break the line. Points evaluate through the compiled form of each component, the
// starting samples together in one run along the range.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph_records.h"
#include "core/objects.h"

namespace zv {

constexpr uint16_t kLastParameter = 65535;

// The sampled curve of a plot in the current graph's coordinates.
struct SampledCurve {
  bool straight = false;
  double start = 0, end = 0;  // the range the parameter 0...65535 maps onto
  std::vector<CurveSample> samples;
};

// The evenly spread, jittered parameters of count samples, none computed yet.
void InitCurveSamples(std::vector<CurveSample>& samples, int count);

// Samples and refines point over range (656 when the range is not "variable = a...b"; the
// range's own errors as the range iterator raises them). `resolution` is the graph's exponent n:
// 4 x 2^n starting samples and a turn threshold of 90 / 2^n degrees. A `kept` block marked to be
// refined again (see ResampleCurveSamples) is refined from its samples instead.
SampledCurve SampleCurve(ObjHandle point, ObjHandle range, int resolution, ObjHandle kept = kNoObj);

// The curve a samples block holds; false for a fresh (never sampled) or empty block and for one
// to be refined again.
bool CurveFromSamples(ObjHandle data, SampledCurve& curve);
// After the graph's resolution changed by `change` steps: a straight line or a fresh block stays
// as it is; a finer resolution keeps the samples and marks them to be refined again at the next
// draw; a coarser one halves them (sample 0, every odd-indexed inner sample and the last, into a
// new block, marked the same way). Returns the halved block (owned by the caller), else null.
ObjHandle ResampleCurveSamples(ObjHandle samples, int change);
// ResampleCurveSamples on a curve or axis plot's samples.
void ResampleCurvePlot(ObjHandle plot, int change);
// A new samples block holding the curve (owned by the caller).
ObjHandle SamplesOfCurve(const SampledCurve& curve);
// The plot's cached samples, sampled anew when the cache is empty; the cache then holds them.
SampledCurve CachedCurve(ObjHandle plot, int pointChild, int rangeChild);
// The same for a point and range that are not the plot's own children.
SampledCurve CachedCurveOver(ObjHandle plot, ObjHandle point, ObjHandle range);
// A new fresh samples block of count samples (owned by the caller): spread as InitCurveSamples
// spreads them, none computed, sampled anew at its first draw.
ObjHandle NewFreshSamples(int count);
// Whether a samples block holds a straight line in its parameter.
bool IsStraightSamples(ObjHandle data);
// Empties a plot's cached samples (the graph changed).
void ResetCurveCache(ObjHandle plot);

}  // namespace zv
