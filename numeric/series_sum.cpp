#include "numeric/series_sum.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

// The first terms are added as they are; the transform works on the rest, whose orders run to
// kHighestOrder.
constexpr int kAddedDirectly = 8;
constexpr int kHighestOrder = kSeriesTermsRead - kAddedDirectly - 1;
// Three transformed sums in a row must agree to this (relative); the transform is good to about
// 1e-10 on slowly converging series, so the value is given to nine digits.
constexpr double kAgreement = 1e-9;
// Over the terms read, the last must be at most this fraction of the first transformed one.
constexpr double kShrinking = 0.5;

double Binomial(int n, int k) {
  double result = 1;
  for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return result;
}

// Levin's u-transform of order k of the partial sums s[0..k] of the terms b[0..k], the first
// of which is term number beta of the series.
double LevinU(const std::vector<double>& s, const std::vector<double>& b, int k, double beta) {
  double numerator = 0, denominator = 0;
  for (int j = 0; j <= k; ++j) {
    const double remainder = (beta + j) * b[static_cast<size_t>(j)];
    const double weight =
        (j % 2 == 0 ? 1 : -1) * Binomial(k, j) * std::pow((beta + j) / (beta + k), k - 1);
    numerator += weight * s[static_cast<size_t>(j)] / remainder;
    denominator += weight / remainder;
  }
  return numerator / denominator;
}

}  // namespace

std::optional<double> SeriesSum(const std::vector<double>& terms) {
  if (terms.size() < static_cast<size_t>(kSeriesTermsRead)) return std::nullopt;
  double added = 0;
  for (int i = 0; i < kAddedDirectly; ++i) added += terms[static_cast<size_t>(i)];
  std::vector<double> tail(terms.begin() + kAddedDirectly, terms.begin() + kSeriesTermsRead);
  for (double t : tail)
    if (t == 0 || !std::isfinite(t)) return std::nullopt;
  if (!(std::fabs(tail.back()) <= kShrinking * std::fabs(tail.front()))) return std::nullopt;
  std::vector<double> sums;
  for (double t : tail) sums.push_back((sums.empty() ? added : sums.back()) + t);
  std::vector<double> transformed;
  for (int k = 1; k <= kHighestOrder; ++k)
    transformed.push_back(LevinU(sums, tail, k, 1.0 + kAddedDirectly));
  // The closest agreement of three orders in a row: higher orders lose digits to cancellation.
  std::optional<double> best;
  double bestSpread = 0;
  for (size_t k = 2; k < transformed.size(); ++k) {
    const double spread = std::max(std::fabs(transformed[k] - transformed[k - 1]),
                                   std::fabs(transformed[k - 1] - transformed[k - 2]));
    if (!std::isfinite(transformed[k]) || !std::isfinite(spread)) continue;
    if (!best || spread < bestSpread) {
      best = transformed[k];
      bestSpread = spread;
    }
  }
  if (!best || !(bestSpread <= kAgreement * std::fabs(*best))) return std::nullopt;
  const double scale = std::pow(10.0, 8 - std::floor(std::log10(std::fabs(*best))));
  return std::round(*best * scale) / scale;
}

}  // namespace zv
