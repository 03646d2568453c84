/*
 * Samples a point expression along a range and refines the samples by how sharply the curve turns
 * on screen. CachedCurveOver returns the plot's stored samples when they are usable; otherwise
 * SampleCurve computes a first set in one run, refines it with Sampler, and the result replaces
 * the plot's data. A resolution change only halves the stored samples or marks them, and the next
 * drawing refines them. Turns are measured in pixels, so the graph's coordinates must be set up
 * before sampling.
 */
#include "graphs/curve_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "algebra/linear.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_defaults.h"
#include "graphs/point_evaluator.h"
#include "numeric/compiled_eval.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/range_iter.h"

namespace zv {
namespace {

constexpr int kTurnStraight = 0;
constexpr int kTurnSomeInvalid = -2;
constexpr int kTurnAllInvalid = -3;
// Divided by the shorter leg in pixels, because pixel rounding bends short legs most: a leg of 10
// allows 2 extra degrees, one of 30 or more none.
constexpr int kTurnTolerance = 29;
constexpr int kFreshState = -1;

// One sampling: the range's variable bound to sample after sample.
class Sampler {
 public:
  Sampler(ObjHandle point, ObjHandle variable, double start, double step, int turnThreshold)
      : evaluator_(point), slot_(variable), binding_(variable), start_(start), step_(step),
        threshold_(turnThreshold) {}

  void Compute(CurveSample& s) {
    PollInterrupt();
    slot_.SetReal(start_ + step_ * s.parameter);
    Store(s, evaluator_.Evaluate());
  }

  // Computes fresh samples in one run of the compiled components along their parameters.
  void ComputeRun(std::vector<CurveSample>& samples) {
    PollInterrupt();
    at_.resize(samples.size());
    points_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) at_[i] = start_ + step_ * samples[i].parameter;
    evaluator_.EvaluateAlong(slot_, at_, points_);
    for (size_t i = 0; i < samples.size(); ++i) Store(samples[i], points_[i]);
  }

  void FailWhenNowhereDefined(ObjHandle point) const { evaluator_.FailWhenNowhereDefined(point); }

  // Needs at least two samples in parameter order. The first and last are kept; an inner one
  // survives only if Subdivide appends it, so straight stretches thin out while bends gain
  // samples.
  std::vector<CurveSample> Refine(std::vector<CurveSample>& in) {
    out_.clear();
    out_.reserve(in.size() * 2 + 2);
    out_.push_back(in.front());
    if (in.size() < 3) {
      CurveSample mid = Fresh((in[0].parameter + in[1].parameter) / 2);
      Subdivide(mid, in[1]);
    } else {
      for (size_t i = 1; i + 1 < in.size(); ++i) Subdivide(in[i], in[i + 1]);
    }
    out_.push_back(in.back());
    return std::move(out_);
  }

 private:
  static void Store(CurveSample& s, const FixedPoint& p) {
    s.flags = p.flags;
    s.x = p.x;
    s.y = p.y;
    s.z = p.z;
  }

  CurveSample Fresh(int parameter) {
    CurveSample s{static_cast<uint16_t>(parameter), 0, kFixedInvalid, kFixedInvalid, kFixedInvalid};
    Compute(s);
    return s;
  }

  static bool Pixel(const CurveSample& s, int32_t& x, int32_t& y) {
    FixedPoint p{s.flags, s.x, s.y, s.z};
    return ProjectToScreen(p, x, y);
  }

  // An octant approximation of the turn at p1 in degrees; negative codes for invalid points.
  static int TurnAngle(const CurveSample& p0, const CurveSample& p1, const CurveSample& p2, int& tol, int& len1,
                       int& len2) {
    tol = 0;
    int32_t x[3], y[3];
    const bool v0 = Pixel(p0, x[0], y[0]), v1 = Pixel(p1, x[1], y[1]), v2 = Pixel(p2, x[2], y[2]);
    if (!v0 || !v1 || !v2) return v0 || v1 || v2 ? kTurnSomeInvalid : kTurnAllInvalid;
    const int64_t d1x = x[1] - x[0], d1y = y[1] - y[0], d2x = x[2] - x[1], d2y = y[2] - y[1];
    if ((d1x == 0 && d1y == 0) || (d2x == 0 && d2y == 0)) return kTurnStraight;
    len1 = static_cast<int>(std::max(std::llabs(d1x), std::llabs(d1y)));
    len2 = static_cast<int>(std::max(std::llabs(d2x), std::llabs(d2y)));
    tol = kTurnTolerance / std::min(len1, len2);
    const int64_t dot = d1x * d2x + d1y * d2y;
    const int64_t cross = std::llabs(d1x * d2y - d1y * d2x);
    // Legs (10, 0) and (10, 5) give dot 100, cross 50 and a turn of 22; a right angle gives 90 and
    // a full reversal 180. Fractions are cut off, so a result below one degree counts as straight.
    if (std::llabs(dot) > cross) return static_cast<int>(dot > 0 ? cross * 45 / dot : cross * 45 / dot + 180);
    return static_cast<int>(90 - dot * 45 / cross);
  }

  // Decides about cur, the last appended sample standing before it.
  void Subdivide(CurveSample cur, const CurveSample& next) {
    // A copy, because the appends below may move the storage of out_.
    const CurveSample prev = out_.back();
    if (prev.parameter > cur.parameter || cur.parameter > next.parameter) AssertionFailure("BackwardsAngle");
    int tol = 0, len1 = 0, len2 = 0;
    const int c = TurnAngle(prev, cur, next, tol, len1, len2);
    // A sharp turn keeps cur and adds samples on both sides of it while the legs are longer than
    // two pixels; a milder one just keeps cur. With no turn, or all three points invalid, cur is
    // dropped.
    if (c > threshold_ + tol) {
      if (len1 > 2) Split(prev, 5, cur);
      out_.push_back(cur);
      if (len2 > 2) Split(cur, 3, next);
    } else if (c > 0) {
      out_.push_back(cur);
    } else if (c == kTurnSomeInvalid) {
      // The curve becomes valid or invalid somewhere here, so the gap is halved towards that edge
      // until the parameters are within 5 of each other.
      if (cur.parameter - prev.parameter > 5) Split(prev, 4, cur);
      out_.push_back(cur);
      if (next.parameter - cur.parameter > 5) Split(cur, 4, next);
    }
  }

  // The sample p must be the last one in out_, which Subdivide takes as its left neighbour. The
  // new sample stands k eighths of the way to q, so 5 before a bend and 3 after it both fall
  // nearer the bend: 500 and 1100 for a bend at 800 between 0 and 1600.
  void Split(const CurveSample& p, int k, const CurveSample& q) {
    // No whole parameter lies between neighbours, so the recursion ends here.
    if (std::abs(p.parameter - q.parameter) < 2) return;
    const CurveSample q0 = q;
    Subdivide(Fresh((p.parameter * (8 - k) + k * q0.parameter) / 8), q0);
  }

  PointEvaluator evaluator_;
  NameSlot slot_;
  NameBindingScope binding_;
  double start_, step_;
  int threshold_;
  std::vector<CurveSample> out_;
  std::vector<double> at_;
  std::vector<FixedPoint> points_;
};

}  // namespace

void InitCurveSamples(std::vector<CurveSample>& samples, int count) {
  samples.assign(static_cast<size_t>(count), CurveSample{0, 0, kFixedInvalid, kFixedInvalid, kFixedInvalid});
  if (count < 2) return;
  const int spacing = kLastParameter / (count - 1);
  const int jitter = std::max(1, spacing / 8);
  for (int i = 0; i < count; ++i) {
    int u = static_cast<int>(static_cast<int64_t>(i) * kLastParameter / (count - 1));
    // Every third inner sample, and the last inner one, is shifted, up for odd i and down for
    // even: with a spacing of 800, sample 1 moves by +100 and sample 4 by -100. Evenly spaced
    // samples could all meet a periodic curve at the same phase.
    if (i > 0 && i < count - 1 && (i % 3 == 1 || i == count - 2)) u += i % 2 == 1 ? jitter : -jitter;
    samples[static_cast<size_t>(i)].parameter = static_cast<uint16_t>(u);
  }
}

SampledCurve SampleCurve(ObjHandle point, ObjHandle range, int resolution, ObjHandle kept) {
  PollInterrupt();
  ObjHandle variable = RangeVariable(range);
  // At resolution 5 r is 32, which means 128 first samples and a turn threshold of 2 degrees (90 /
  // 32).
  const int r = 1 << std::clamp(resolution, 0, 12);
  SampledCurve curve;
  curve.straight = !CurrentGraphCoords().is3D && IsLinearIn(point, variable);
  RangeIter iter;
  iter.InitFromSpec(range, kLastParameter, kStepByCount);
  curve.start = iter.Start();
  const double step = iter.Step();
  curve.end = curve.start + step * kLastParameter;
  iter.Clear();

  Sampler sampler(point, variable, curve.start, step, 90 / r);
  // Kept samples marked for refining are not computed again; only those that Refine adds are.
  if (kept && SamplesHeader(kept).refineAgain && SamplesHeader(kept).count >= 2 &&
      !IsStraightSamples(kept)) {
    const CurveSample* s = SamplesOf(kept);
    curve.straight = false;
    curve.samples.assign(s, s + SamplesHeader(kept).count);
    curve.samples = sampler.Refine(curve.samples);
    return curve;
  }
  InitCurveSamples(curve.samples, curve.straight ? 2 : 4 * r);
  sampler.ComputeRun(curve.samples);
  const bool anyInvalid =
      std::any_of(curve.samples.begin(), curve.samples.end(), [](const CurveSample& s) { return (s.flags & kPointInvalid) != 0; });
  // A linear expression can still be undefined at an end, and two samples cannot show where it
  // begins, so the full set is taken.
  if (curve.straight && anyInvalid) {
    curve.straight = false;
    InitCurveSamples(curve.samples, 4 * r);
    sampler.ComputeRun(curve.samples);
  }
  if (!curve.straight) curve.samples = sampler.Refine(curve.samples);
  sampler.FailWhenNowhereDefined(point);
  return curve;
}

// False sends CachedCurveOver on to SampleCurve. On success only `straight` and the samples are
// filled in; start and end are left alone.
bool CurveFromSamples(ObjHandle data, SampledCurve& curve) {
  if (!data || SamplesHeader(data).state == kFreshState || SamplesHeader(data).count <= 0 ||
      SamplesHeader(data).refineAgain)
    return false;
  curve.straight = IsStraightSamples(data);
  const CurveSample* s = SamplesOf(data);
  curve.samples.assign(s, s + SamplesHeader(data).count);
  return true;
}

ObjHandle NewFreshSamples(int count) {
  std::vector<CurveSample> samples;
  InitCurveSamples(samples, count);
  return NewCurveSamples(kFreshState, samples.data(), count);
}

bool IsStraightSamples(ObjHandle data) { return SamplesHeader(data).state == 1; }

ObjHandle SamplesOfCurve(const SampledCurve& curve) {
  return NewCurveSamples(curve.straight ? 1 : 0, curve.samples.data(), static_cast<int>(curve.samples.size()));
}

SampledCurve CachedCurve(ObjHandle plot, int pointChild, int rangeChild) {
  return CachedCurveOver(plot, ChildAt(plot, pointChild), ChildAt(plot, rangeChild));
}

SampledCurve CachedCurveOver(ObjHandle plot, ObjHandle point, ObjHandle range) {
  SampledCurve curve;
  ObjHandle data = Slot(plot, kPlotDataWord).handle;
  if (CurveFromSamples(data, curve)) return curve;
  curve = SampleCurve(point, range, GetGraphResolution(plot), data);
  ReplacePlotData(plot, SamplesOfCurve(curve));
  return curve;
}

namespace {

// A new block (owned by the caller) of sample 0, the odd-indexed inner samples and the last, its
// state that of `samples`, to be refined again.
ObjHandle HalveCurveSamples(ObjHandle samples) {
  const CurveSamplesHeader& header = SamplesHeader(samples);
  const CurveSample* s = SamplesOf(samples);
  std::vector<CurveSample> halved;
  halved.reserve(static_cast<size_t>(header.count / 2 + 2));
  halved.push_back(s[0]);
  // Of six samples, 0, 1, 3 and 5 are kept; of seven, 0, 1, 3, 5 and 6.
  for (int i = 1; i + 1 < header.count; i += 2) halved.push_back(s[i]);
  if (header.count > 1) halved.push_back(s[header.count - 1]);
  ObjHandle block = NewCurveSamples(header.state, halved.data(), static_cast<int>(halved.size()));
  SamplesHeader(block).refineAgain = true;
  return block;
}

}  // namespace

// For a finer resolution the stored samples stay and are only marked, so null is returned; a
// coarser one returns a new block for the caller to put in place. Fresh, straight or empty blocks
// are left as they are.
ObjHandle ResampleCurveSamples(ObjHandle samples, int change) {
  CurveSamplesHeader& header = SamplesHeader(samples);
  if (header.state == kFreshState || IsStraightSamples(samples) || header.count <= 0) return kNoObj;
  if (change < 0) return HalveCurveSamples(samples);
  header.refineAgain = true;
  return kNoObj;
}

void ResampleCurvePlot(ObjHandle plot, int change) {
  if (ObjHandle data = Slot(plot, kPlotDataWord).handle)
    if (ObjHandle halved = ResampleCurveSamples(data, change)) ReplacePlotData(plot, halved);
}

// The empty fresh block is refused by CurveFromSamples, so the next drawing samples the whole
// curve.
void ResetCurveCache(ObjHandle plot) { ReplacePlotData(plot, NewCurveSamples(kFreshState, nullptr, 0)); }

}  // namespace zv
