// Simplify of large sums and of products of nested sums, reported per term so that the growth
// of the cost with the size shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "algebra/simp.h"
#include "base/errors.h"
#include "bench/peak_memory.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "shell/app/application.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

struct Names {
  Names() {
    for (const char* text : {"x", "y", "z"}) decls.push_back(NewDeclaration(NewName(text), kKindVariable));
  }
  ~Names() {
    for (ObjHandle decl : decls) DisposeObj(decl);
  }
  ObjHandle Var(int k) const { return NewBoundVar(decls[static_cast<size_t>(k)]); }
  // Variable k to the power e, as a person types it (x^1 as x).
  ObjHandle Power(int k, int e) const { return e == 1 ? Var(k) : NewPower(Var(k), NewInt(e)); }
  std::vector<ObjHandle> decls;
};

// k*x^k + ... in shuffled order: n distinct terms.
ObjHandle ShuffledPolynomial(const Names& names, int n) {
  std::vector<int> order(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k + 1;
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  ObjHandle sum = NewNary('+', n);
  for (int i = 0; i < n; ++i) {
    int k = order[static_cast<size_t>(i)];
    SetChild(sum, i, NewProduct(NewInt(k), NewPower(names.Var(0), NewInt(k))));
  }
  return sum;
}

// k*x^(k/2) for k = 2..n+1 in shuffled order, every third one negated: pairs of like terms
// that merge, some keeping a coefficient, some changing it, some cancelling.
ObjHandle ShuffledLikeTerms(const Names& names, int n) {
  std::vector<int> order(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k + 2;
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  ObjHandle sum = NewNary('+', n);
  for (int i = 0; i < n; ++i) {
    int k = order[static_cast<size_t>(i)];
    ObjHandle term = NewProduct(NewInt(k), NewPower(names.Var(0), NewInt(k / 2)));
    SetChild(sum, i, k % 3 == 0 ? NewNegation(term) : term);
  }
  return sum;
}

// ±c*x^a*y^b as a person types them: c from 2 to 1000 with a random sign (a minus sign before the
// product), a and b from 1 to 32 (x^1 typed as x); the same sequence as the peer benchmark draws:
// many terms, some of them alike.
ObjHandle RandomMonomials(const Names& names, int n) {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> coefficient(2, 1000), exponent(1, 32), sign(0, 1);
  ObjHandle sum = NewNary('+', n);
  for (int i = 0; i < n; ++i) {
    int c = coefficient(random), a = exponent(random), b = exponent(random);
    bool negative = sign(random) == 1;
    ObjHandle term = NewProduct3(NewInt(c), names.Power(0, a), names.Power(1, b));
    SetChild(sum, i, negative ? NewNegation(term) : term);
  }
  return sum;
}

// ±c*x^a*y^b*z^d with c from 2 to 1000 and a, b, d from 1 to 64: of 262,144 monomials, n drawn
// mostly stay distinct, so that the sum Simplify writes is about as long as the one it is given.
// The same sequence as the peer benchmark draws.
ObjHandle RandomDistinctMonomials(const Names& names, int n) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coefficient(2, 1000), exponent(1, 64), sign(0, 1);
  ObjHandle sum = NewNary('+', n);
  for (int i = 0; i < n; ++i) {
    int c = coefficient(random), a = exponent(random), b = exponent(random), d = exponent(random);
    bool negative = sign(random) == 1;
    ObjHandle term = NewNary('*', 4);
    SetChild(term, 0, NewInt(c));
    for (int k = 0; k < 3; ++k) SetChild(term, k + 1, names.Power(k, k == 0 ? a : k == 1 ? b : d));
    SetChild(sum, i, negative ? NewNegation(term) : term);
  }
  return sum;
}

// ±p/q*x^a*y^b*z^d as a person types them: p from 1 to 9 with a random sign (a minus sign before
// the term), q from 1 to 6 (p/1 typed as p, 1/1 left out), a, b and d from 0 to 29 (x^0 left out,
// x^1 typed as x); a term with no factor left is its number. Of 27,000 monomials, most terms of
// a long sum have like terms to merge with, their fractions adding. The same sequence as the peer
// benchmark draws. With kSignInside, the sum as Expand, a derivative or a substitution builds it:
// the minus sign on the product's coefficient inside it, -(5/4)*x^19*y^3 read (-(5/4))*x^19*y^3,
// or on its first factor where it has no coefficient.
template <bool kSignInside>
ObjHandle FractionalMonomials(const Names& names, int n) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> numerator(1, 9), denominator(1, 6), exponent(0, 29), sign(0, 1);
  ObjHandle sum = NewNary('+', n);
  for (int i = 0; i < n; ++i) {
    int p = numerator(random), q = denominator(random);
    bool negative = sign(random) == 1;
    int powers[3] = {exponent(random), exponent(random), exponent(random)};
    std::vector<ObjHandle> factors;
    if (q != 1) factors.push_back(NewQuotient(NewInt(p), NewInt(q)));
    else if (p != 1) factors.push_back(NewInt(p));
    for (int k = 0; k < 3; ++k)
      if (powers[k] > 0) factors.push_back(names.Power(k, powers[k]));
    if (kSignInside && negative && factors.size() > 1) {
      factors[0] = NewNegation(factors[0]);
      negative = false;
    }
    ObjHandle term;
    if (factors.empty()) {
      term = NewInt(1);
    } else if (factors.size() == 1) {
      term = factors[0];
    } else {
      term = NewNary('*', static_cast<int>(factors.size()));
      for (size_t k = 0; k < factors.size(); ++k) SetChild(term, static_cast<int>(k), factors[k]);
    }
    SetChild(sum, i, negative ? NewNegation(term) : term);
  }
  return sum;
}

ObjHandle RandomFractionalMonomials(const Names& names, int n) {
  return FractionalMonomials<false>(names, n);
}

ObjHandle RandomFractionalMonomialsSignInside(const Names& names, int n) {
  return FractionalMonomials<true>(names, n);
}

// n*x^n + ... + 2*x^2 + x: the same terms as Simplify writes them.
ObjHandle SortedPolynomial(const Names& names, int n) {
  ObjHandle sum = NewNary('+', n);
  for (int i = 0; i < n; ++i) {
    int k = n - i;
    ObjHandle power = k == 1 ? names.Var(0) : NewPower(names.Var(0), NewInt(k));
    SetChild(sum, i, k == 1 ? power : NewProduct(NewInt(k), power));
  }
  return sum;
}

// (x + y + 1) * (x + 2y + 2) * ...: m sums of three terms.
ObjHandle ProductOfSums(const Names& names, int m) {
  ObjHandle product = NewNary('*', m);
  for (int i = 0; i < m; ++i)
    SetChild(product, i, NewSum3(names.Var(0), NewProduct(NewInt(i + 1), names.Var(1)), NewInt(i + 1)));
  return product;
}

template <ObjHandle (*Make)(const Names&, int)>
void BM_Simplify(benchmark::State& state) {
  test::ScriptedHost host;
  StartEngineModules(false);
  Names names;
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ObjHandle e = Make(names, n);
    state.ResumeTiming();
    RunGuarded([&] { e = AutoSimplify(e); });
    state.PauseTiming();
    DisposeObj(e);
    state.ResumeTiming();
  }
  // The memory of building the sum and simplifying it, per term.
  size_t bytes = bench::TouchedBytesOf([&] {
    ObjHandle e = Make(names, n);
    RunGuarded([&] { e = AutoSimplify(e); });
    DisposeObj(e);
  });
  state.counters["bytes_per_term"] = static_cast<double>(bytes) / n;
  state.counters["per_term"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  StopEngineModules();
}

BENCHMARK(BM_Simplify<ShuffledPolynomial>)->RangeMultiplier(4)->Range(16, 32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify<ShuffledPolynomial>)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify<RandomMonomials>)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
// A sum is at most 32,000 terms long (654 beyond), so 30,000 is the largest size.
BENCHMARK(BM_Simplify<RandomDistinctMonomials>)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify<RandomFractionalMonomials>)->Arg(1000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify<RandomFractionalMonomialsSignInside>)->Arg(1000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify<ShuffledLikeTerms>)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify<SortedPolynomial>)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify<ProductOfSums>)->RangeMultiplier(4)->Range(4, 1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
