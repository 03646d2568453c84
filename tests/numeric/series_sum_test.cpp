// Infinite series from their first terms: a value only where the series converges fast enough
// to tell, to nine digits; divergent series, and series whose terms do not shrink, get none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "numeric/series_sum.h"

namespace zv {
namespace {

// Evaluates the formula at kSeriesTermsRead consecutive indices, so every series built here has
// exactly the length SeriesSum is tested with. The index reaches the formula as a double, which
// keeps 1 / (k * k) a real division.
std::vector<double> TermsFrom(int first, const std::function<double(double)>& term) {
  std::vector<double> terms;
  for (int k = first; k < first + kSeriesTermsRead; ++k) terms.push_back(term(k));
  return terms;
}

// One row of the table. The starting index matters twice: it keeps a formula off its own poles, as
// 1/k^2 at 0, and it changes the sum, since starting at 2 instead of 1 takes 1 from pi^2/6.
struct Series {
  const char* name;
  int first;
  std::function<double(double)> term;
  std::optional<double> sum;  // nothing: no value may be given
};

TEST(SeriesSum, ConvergentSeriesGetTheirSumAndOthersNone) {
  const double pi = std::numbers::pi;
  const Series cases[] = {
      {"1/k^2", 1, [](double k) { return 1 / (k * k); }, pi * pi / 6},
      {"1/k^2 from 2", 2, [](double k) { return 1 / (k * k); }, pi * pi / 6 - 1},
      {"1/k^4", 1, [](double k) { return std::pow(k, -4); }, std::pow(pi, 4) / 90},
      {"(-1)^k/k", 1, [](double k) { return std::pow(-1, k) / k; }, -std::numbers::ln2},
      {"1/2^k", 0, [](double k) { return std::pow(0.5, k); }, 2},
      {"1/(k(k+1))", 1, [](double k) { return 1 / (k * (k + 1)); }, 1},
      {"1/(k^2+1)", 1, [](double k) { return 1 / (k * k + 1); }, (pi / std::tanh(pi) - 1) / 2},
      {"1/k!", 0, [](double k) { return 1 / std::tgamma(k + 1); }, std::numbers::e},
      {"1/k", 1, [](double k) { return 1 / k; }, std::nullopt},
      {"1/sqrt(k)", 1, [](double k) { return 1 / std::sqrt(k); }, std::nullopt},
      {"1/((k+1)ln(k+1))", 1, [](double k) { return 1 / ((k + 1) * std::log(k + 1)); },
       std::nullopt},
      {"1", 1, [](double) { return 1.0; }, std::nullopt},
      {"(-1)^k", 1, [](double k) { return std::pow(-1, k); }, std::nullopt},
      {"k", 1, [](double k) { return k; }, std::nullopt},
      {"1/(k+1e6)", 1, [](double k) { return 1 / (k + 1e6); }, std::nullopt},
      {"a term of 0", 0, [](double k) { return k == 12 ? 0 : std::pow(0.5, k); }, std::nullopt},
      {"an undefined term", 1, [](double k) { return k == 20 ? NAN : 1 / (k * k); }, std::nullopt},
  };
  for (const Series& c : cases) {
    const std::optional<double> sum = SeriesSum(TermsFrom(c.first, c.term));
    // Has to be an ASSERT: it ends the test when only one side has a value, so both optionals are
    // known to be filled when they are dereferenced below.
    ASSERT_EQ(sum.has_value(), c.sum.has_value()) << c.name << (sum ? " gave a sum" : " gave none");
    if (sum) {
      // The tolerance is relative to the expected sum: for 1/k^2 from 2, about 0.645, the error
      // may reach about 6.4e-9.
      EXPECT_NEAR(*sum, *c.sum, 1e-8 * std::fabs(*c.sum)) << c.name;
    }
  }
  EXPECT_FALSE(SeriesSum({1, 0.5, 0.25}).has_value());  // too few terms
}

}  // namespace
}  // namespace zv
