#include "numeric/precise_limit.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "numeric/precise_eval.h"

namespace zv {
namespace {

// The samples stand sqrt(p)·10^k out (as far from a finite point), k about sqrt(2) times the
// one before, p the primes in turn. The factors keep the points off every lattice a body may
// repeat on (at whole numbers x - floor(x) and sin(pi x) are 0, though neither has a limit), and
// no two of them share one.
struct SamplePlace {
  long exponent;
  unsigned long prime;
};
constexpr std::array<SamplePlace, 20> kSamplePlaces = {
    {{1, 2},    {2, 3},    {3, 5},    {4, 7},    {6, 11},   {8, 13},   {11, 17},
     {16, 19},  {23, 23},  {32, 29},  {45, 31},  {64, 37},  {91, 41},  {128, 43},
     {181, 47}, {256, 53}, {362, 59}, {512, 61}, {724, 67}, {1024, 71}}};
constexpr mpfr_prec_t kSampleBits = 128;  // the digits kept of each sample
constexpr mpfr_prec_t kExtraBits = 192;   // beyond the digits the point itself needs
constexpr int kMaxPrecisionFactor = 8;
constexpr size_t kEnoughSamples = 6;
constexpr size_t kUndefinedTail = 4;  // so many last points without a value: no opinion
constexpr size_t kSettledRun = 3;
constexpr mpfr_exp_t kSettledBits = 60;  // agreement of a settled run, relative to its value
constexpr double kVanishing = 1e-18;     // a run this small that keeps shrinking settles on 0
constexpr size_t kGrowthRun = 8;
constexpr double kGrowthFactor = 2;        // a growing run ends at least this far out
constexpr double kSteadyIncrements = 0.9;  // growth whose steps shrink faster tends to a value

struct Sample {
  PreciseOutcome outcome;
  std::unique_ptr<BigFloat> value;
};

double ToDouble(mpfr_srcptr v) { return mpfr_get_d(v, MPFR_RNDN); }

// The last kSettledRun values agree to kSettledBits of their size: their limit is the last.
bool SettledOnValue(const std::vector<mpfr_srcptr>& v) {
  if (v.size() < kSettledRun) return false;
  mpfr_srcptr last = v.back();
  if (!mpfr_number_p(last)) return false;
  BigFloat difference(kSampleBits);
  for (size_t i = v.size() - kSettledRun; i + 1 < v.size(); ++i) {
    if (!mpfr_number_p(v[i])) return false;
    mpfr_sub(difference.get(), v[i], last, MPFR_RNDN);
    if (mpfr_zero_p(difference.get())) continue;
    if (mpfr_zero_p(last) || mpfr_get_exp(last) - mpfr_get_exp(difference.get()) < kSettledBits)
      return false;
  }
  return true;
}

// The last kSettledRun values are all below kVanishing in size and no larger than the one
// before: they vanish.
bool SettledOnZero(const std::vector<mpfr_srcptr>& v) {
  if (v.size() <= kSettledRun) return false;
  for (size_t i = v.size() - kSettledRun; i < v.size(); ++i) {
    if (!mpfr_number_p(v[i]) || !(std::fabs(ToDouble(v[i])) <= kVanishing)) return false;
    if (mpfr_cmpabs(v[i], v[i - 1]) > 0) return false;
  }
  return true;
}

// The last kGrowthRun values keep one sign and grow in size at every point, by steps that do
// not shrink as an approach to a value's do, to at least kGrowthFactor times the run's first:
// +1 or -1 for the infinity they grow towards, 0 when they do not.
int GrowsWithoutBound(const std::vector<mpfr_srcptr>& v) {
  if (v.size() < kGrowthRun) return 0;
  const size_t first = v.size() - kGrowthRun;
  const int sign = mpfr_sgn(v[first]);
  if (sign == 0) return 0;
  BigFloat step(kSampleBits), previousStep(kSampleBits), ratio(kSampleBits);
  for (size_t i = first + 1; i < v.size(); ++i) {
    if (mpfr_nan_p(v[i]) || mpfr_sgn(v[i]) != sign) return 0;
    if (mpfr_inf_p(v[i])) continue;  // past the largest number: still growing
    if (mpfr_cmpabs(v[i], v[i - 1]) <= 0) return 0;
    mpfr_sub(step.get(), v[i], v[i - 1], MPFR_RNDN);
    mpfr_abs(step.get(), step.get(), MPFR_RNDN);
    if (i > first + 1) {
      mpfr_div(ratio.get(), step.get(), previousStep.get(), MPFR_RNDN);
      if (mpfr_cmp_d(ratio.get(), kSteadyIncrements) < 0) return 0;
    }
    mpfr_set(previousStep.get(), step.get(), MPFR_RNDN);
  }
  if (!mpfr_inf_p(v.back())) {
    mpfr_mul_d(ratio.get(), v[first], kGrowthFactor, MPFR_RNDN);
    if (mpfr_cmpabs(v.back(), ratio.get()) < 0) return 0;
  }
  return sign;
}

// The point of `place` on `side` of a, or out towards the infinity, into x (exact from there on).
// False when the point has no value in many digits.
bool SamplePoint(const PreciseExpr* point, int infinity, char side, SamplePlace place, mpfr_ptr x) {
  const mpfr_prec_t precision = mpfr_get_prec(x);
  BigFloat factor(precision);
  mpfr_sqrt_ui(factor.get(), place.prime, MPFR_RNDN);
  mpfr_ui_pow_ui(x, 10, static_cast<unsigned long>(place.exponent), MPFR_RNDN);
  if (point == nullptr) {
    mpfr_mul(x, x, factor.get(), MPFR_RNDN);
    if (infinity < 0) mpfr_neg(x, x, MPFR_RNDN);
    return true;
  }
  BigFloat a(precision), unused(precision);
  mpfr_set_zero(unused.get(), 1);
  if (point->ValueAt(unused.get(), precision, kMaxPrecisionFactor * precision, a.get()) !=
      PreciseOutcome::kValue)
    return false;
  if (!mpfr_number_p(a.get())) return false;
  // sqrt(p) / 10^k.
  mpfr_div(x, factor.get(), x, MPFR_RNDN);
  if (side == '-') mpfr_neg(x, x, MPFR_RNDN);
  mpfr_add(x, a.get(), x, MPFR_RNDN);
  return !mpfr_equal_p(x, a.get());
}

// Bits for the sample points 10^-exponent from a point or 10^exponent out (5^k takes 2.33 k bits,
// a distance 10^-k below a number of size 1 about 3.33 k), with room for the factor's digits.
mpfr_prec_t PointPrecision(long exponent) {
  return static_cast<mpfr_prec_t>(std::ceil(3.33 * static_cast<double>(exponent))) + kExtraBits;
}

}  // namespace

std::optional<double> PreciseOneSidedLimit(ObjHandle variable, ObjHandle point, int infinity,
                                           ObjHandle body, char side) {
  std::unique_ptr<PreciseExpr> f = PreciseExpr::Translate(body, variable);
  if (!f) return std::nullopt;
  std::unique_ptr<PreciseExpr> at;
  if (point) {
    at = PreciseExpr::Translate(point, kNoObj);
    if (!at) return std::nullopt;
  }
  WidestExponents exponents;
  std::vector<Sample> samples;
  for (SamplePlace place : kSamplePlaces) {
    PollInterrupt();
    mpfr_prec_t precision = PointPrecision(place.exponent);
    BigFloat x(precision);
    if (!SamplePoint(at.get(), infinity, side, place, x.get())) return std::nullopt;
    auto value = std::make_unique<BigFloat>(kSampleBits);
    PreciseOutcome outcome =
        f->ValueAt(x.get(), precision, kMaxPrecisionFactor * precision, value->get());
    samples.push_back({outcome, std::move(value)});
  }
  // Nothing next to the point: the double approach decides (a side on which a root has no value).
  size_t undefinedTail = 0;
  for (size_t i = samples.size(); i-- > 0 && samples[i].outcome == PreciseOutcome::kUndefined;)
    ++undefinedTail;
  if (undefinedTail >= kUndefinedTail) return std::nullopt;
  std::vector<mpfr_srcptr> sound;
  for (const Sample& s : samples) {
    if (s.outcome == PreciseOutcome::kValue) sound.push_back(s.value->get());
    // Values that come and go as the point nears: no limit.
    if (s.outcome == PreciseOutcome::kUndefined && !sound.empty()) return NotANumber;
  }
  // Too few points whose digits held: the samples cannot settle anything.
  if (sound.size() < kEnoughSamples) return NotANumber;
  if (SettledOnValue(sound)) return ToDouble(sound.back());
  if (SettledOnZero(sound)) return 0.0;
  if (int sign = GrowsWithoutBound(sound)) return sign > 0 ? PlusInfinity : MinusInfinity;
  // Values whose reciprocals grow without bound vanish, however slowly (1 / ln(x)).
  std::vector<std::unique_ptr<BigFloat>> reciprocals;
  std::vector<mpfr_srcptr> inverted;
  for (mpfr_srcptr v : sound) {
    reciprocals.push_back(std::make_unique<BigFloat>(kSampleBits));
    mpfr_ui_div(reciprocals.back()->get(), 1, v, MPFR_RNDN);
    inverted.push_back(reciprocals.back()->get());
  }
  if (GrowsWithoutBound(inverted) != 0) return 0.0;
  return NotANumber;
}

}  // namespace zv
