// The same sums as simplify_bench.cpp, brought to normal form by GiNaC, so that the two programs
// can be compared on one machine in one run. GiNaC puts each product in normal form as it builds
// it, and the sum as it builds the sum from its terms: the terms are built before the clock
// starts, as simplify_bench.cpp builds the unsimplified sum, and the sum built from them (its like
// terms merged, its terms in order) is what is timed, as Simplify of the sum is there; the result
// is freed after the clock stops on both sides. Built only where GiNaC is installed; neither the
// program nor its tests depend on it.
#include <benchmark/benchmark.h>
#include <ginac/ginac.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/peak_memory.h"

namespace {

// A term c/q * x^a * y^b * z^d; `negate` puts a minus sign before it, or on its coefficient
// with `signInside` (GiNaC builds the same product either way).
struct Term {
  int c, a, b;
  bool negate;
  int d = 0;
  int q = 1;
  bool signInside = false;
};

// k*x^k in shuffled order: n distinct terms.
std::vector<Term> ShuffledPolynomial(int n) {
  std::vector<int> order(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k + 1;
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  std::vector<Term> terms;
  for (int k : order) terms.push_back({k, k, 0, false});
  return terms;
}

// k*x^(k/2) for k = 2..n+1 shuffled, every third one negated: like terms that merge.
std::vector<Term> ShuffledLikeTerms(int n) {
  std::vector<int> order(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k + 2;
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  std::vector<Term> terms;
  for (int k : order) terms.push_back({k, k / 2, 0, k % 3 == 0});
  return terms;
}

// ±c*x^a*y^b, c from 2 to 1000, a and b from 1 to 32, as simplify_bench.cpp draws them.
std::vector<Term> RandomMonomials(int n) {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> coefficient(2, 1000), exponent(1, 32), sign(0, 1);
  std::vector<Term> terms;
  for (int i = 0; i < n; ++i) {
    int c = coefficient(random), a = exponent(random), b = exponent(random);
    bool negative = sign(random) == 1;
    terms.push_back({c, a, b, negative});
  }
  return terms;
}

// ±c*x^a*y^b*z^d, c from 2 to 1000, a, b and d from 1 to 64, as simplify_bench.cpp draws them:
// terms that mostly stay distinct.
std::vector<Term> RandomDistinctMonomials(int n) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coefficient(2, 1000), exponent(1, 64), sign(0, 1);
  std::vector<Term> terms;
  for (int i = 0; i < n; ++i) {
    int c = coefficient(random), a = exponent(random), b = exponent(random), d = exponent(random);
    bool negative = sign(random) == 1;
    terms.push_back({c, a, b, negative, d});
  }
  return terms;
}

// ±p/q*x^a*y^b*z^d, p from 1 to 9, q from 1 to 6, a, b and d from 0 to 29, as
// simplify_bench.cpp draws them: most terms of a long sum have like terms, their fractions adding.
std::vector<Term> RandomFractionalMonomials(int n) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> numerator(1, 9), denominator(1, 6), exponent(0, 29), sign(0, 1);
  std::vector<Term> terms;
  for (int i = 0; i < n; ++i) {
    int p = numerator(random), q = denominator(random);
    bool negative = sign(random) == 1;
    int a = exponent(random), b = exponent(random), d = exponent(random);
    terms.push_back({p, a, b, negative, d, q});
  }
  return terms;
}

// The same sums with the minus sign on each negative product's coefficient, as simplify_bench.cpp
// builds them.
std::vector<Term> RandomFractionalMonomialsSignInside(int n) {
  std::vector<Term> terms = RandomFractionalMonomials(n);
  for (Term& t : terms) t.signInside = true;
  return terms;
}

// The terms of the sum, each built as a product in GiNaC's normal form.
GiNaC::exvector Terms(const std::vector<Term>& terms) {
  static const GiNaC::symbol x("x"), y("y"), z("z");
  GiNaC::exvector sum;
  sum.reserve(terms.size());
  for (const Term& t : terms) {
    bool minusInside = t.negate && t.signInside;
    GiNaC::ex term = GiNaC::numeric(minusInside ? -t.c : t.c, t.q) * GiNaC::pow(x, t.a) *
                     GiNaC::pow(y, t.b) * GiNaC::pow(z, t.d);
    sum.push_back(t.negate && !minusInside ? -term : term);
  }
  return sum;
}

template <std::vector<Term> (*Make)(int)>
void BM_PeerSimplify(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<Term> terms = Make(n);
  for (auto _ : state) {
    state.PauseTiming();
    GiNaC::exvector sum = Terms(terms);
    state.ResumeTiming();
    GiNaC::ex result = GiNaC::add(sum);
    benchmark::DoNotOptimize(result.nops());
    state.PauseTiming();
    result = GiNaC::ex();
    sum.clear();
    state.ResumeTiming();
  }
  // The memory of building the sum and bringing it to normal form, per term.
  size_t bytes = zv::bench::TouchedBytesOf([&] { benchmark::DoNotOptimize(GiNaC::add(Terms(terms)).nops()); });
  state.counters["bytes_per_term"] = static_cast<double>(bytes) / n;
  state.counters["per_term"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

BENCHMARK(BM_PeerSimplify<ShuffledPolynomial>)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSimplify<RandomMonomials>)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond);
// GiNaC has no limit on a sum's length: 100,000 terms too, for the growth past the sizes both take.
BENCHMARK(BM_PeerSimplify<RandomDistinctMonomials>)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)
    ->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSimplify<RandomFractionalMonomials>)->Arg(1000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSimplify<RandomFractionalMonomialsSignInside>)->Arg(1000)->Arg(10000)
    ->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSimplify<ShuffledLikeTerms>)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
