// Properties over generated polynomials: Expand keeps the value at random points, Collect then
// Expand gives back the expanded form, and the sparse product equals the general one.
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "algebra/collect.h"
#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/sparse_poly.h"
#include "tests/algebra/algebra_test_support.h"
#include "tests/support/expr_eval.h"

namespace zv::test {
namespace {

class PolyGenerator {
 public:
  explicit PolyGenerator(unsigned seed, std::vector<const char*> names = {"x", "y", "z"},
                         bool halves = false)
      : rng_(seed), names_(std::move(names)), halves_(halves) {}

  // A sum of a few monomials with small integer coefficients; with halves, now and then a real
  // that is an odd multiple of one half (exact in binary, so any order of the sums gives the same
  // coefficients, and some products of them are integers again).
  std::string Poly() {
    std::string text;
    for (int k = 1 + Pick(3); k > 0; --k) {
      int c = Pick(7) - 3;
      if (c == 0) c = 1;
      std::string coefficient = std::to_string(c) + (halves_ && Pick(3) == 0 ? ".5" : "");
      text += (text.empty() ? "" : "+") + std::string("(") + coefficient + ")";
      for (const char* name : names_) {
        int e = Pick(3);
        if (e > 0) text += std::string("*") + name + "^" + std::to_string(e);
      }
    }
    return text;
  }
  // Products and small powers of such sums.
  std::string Expr(int depth) {
    if (depth == 0) return "(" + Poly() + ")";
    switch (Pick(3)) {
      case 0:
        return Expr(depth - 1) + "*" + Expr(depth - 1);
      case 1:
        return "(" + Expr(depth - 1) + ")^" + std::to_string(1 + Pick(3));
      default:
        return "(" + Expr(depth - 1) + "+" + Expr(depth - 1) + ")";
    }
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  Complex Point() {
    std::uniform_real_distribution<double> d(-1.5, 1.5);
    return {d(rng_), d(rng_)};
  }

 private:
  std::mt19937 rng_;
  std::vector<const char*> names_;
  bool halves_;
};

class ExpandPropertyTest : public AlgebraTest {
 protected:
  ObjHandle Expanded(ObjHandle e) {
    EXPECT_EQ(RunGuarded([&] { e = ExpandStep(e); }), 0);
    return e;
  }
};

TEST_F(ExpandPropertyTest, ExpandKeepsTheValue) {
  PolyGenerator gen(2024);
  for (int n = 0; n < 150; ++n) {
    std::string text = gen.Expr(1 + gen.Pick(2));
    ObjHandle input = Parse(text);
    ObjHandle output = Expanded(DupObj(input));
    for (int k = 0; k < 3; ++k) {
      Complex x = gen.Point(), y = gen.Point(), z = gen.Point();
      NameValues values = [&](const std::string& name) {
        return name == "x" ? x : name == "y" ? y : z;
      };
      Complex a = EvalExpr(input, values), b = EvalExpr(output, values);
      EXPECT_LE(std::abs(a - b), 1e-9 * std::max(1.0, std::abs(a)))
          << text << " became " << Print(output);
    }
    DisposeObj(input);
    DisposeObj(output);
  }
}

TEST_F(ExpandPropertyTest, CollectThenExpandGivesTheExpandedForm) {
  PolyGenerator gen(99);
  for (int n = 0; n < 150; ++n) {
    std::string text = gen.Expr(gen.Pick(2));
    ObjHandle expanded = Expanded(Parse(text));
    ObjHandle collected = kNoObj;
    ASSERT_EQ(RunGuarded([&] { collected = CollectObj(DupObj(expanded)); }), 0) << text;
    std::string collectedText = Print(collected);
    ObjHandle again = Expanded(collected);
    EXPECT_TRUE(ExprEqual(expanded, again)) << text << ": " << Print(expanded) << " collected to "
                                            << collectedText << " expanded to " << Print(again);
    DisposeObj(expanded);
    DisposeObj(again);
  }
}

// Three names, and four: more factors per term than the sum's own sort keys hold, in either
// order of the names; with reals among the coefficients, whose terms hold one factor more, and
// whose products can be integers (a term with the coefficient 1.0 once kept it, and one with
// 3.0 went before the products it goes after).
struct GeneratedProducts {
  unsigned seed;
  std::vector<const char*> names;
  bool halves;
};

class SparseProducts : public ExpandPropertyTest,
                       public ::testing::WithParamInterface<GeneratedProducts> {};

TEST_P(SparseProducts, SparseAndGeneralProductsAgreeTermForTerm) {
  PolyGenerator gen(GetParam().seed, GetParam().names, GetParam().halves);
  for (int n = 0; n < 150; ++n) {
    ObjHandle left = AutoSimplify(Parse(gen.Poly() + "+" + gen.Poly()));
    ObjHandle right = AutoSimplify(Parse(gen.Poly() + "+" + gen.Poly()));
    ObjHandle both[2] = {left, right};
    ObjHandle sparse = SparseProduct(both, 2);
    ASSERT_TRUE(sparse);
    SetAutoSimplify(false);
    ObjHandle general = MultiplyOut(DupObj(left), DupObj(right));
    SetAutoSimplify(true);
    general = AutoSimplify(general);
    EXPECT_TRUE(ExprEqual(sparse, general)) << Print(left) << " times " << Print(right) << ": "
                                            << Print(sparse) << " vs " << Print(general);
    for (ObjHandle e : {left, right, sparse, general}) DisposeObj(e);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, SparseProducts,
                         ::testing::Values(GeneratedProducts{7, {"x", "y", "z"}, false},
                                           GeneratedProducts{11, {"x", "y", "z", "t"}, false},
                                           GeneratedProducts{13, {"t", "b", "y", "a"}, false},
                                           GeneratedProducts{17, {"x", "y", "z", "t"}, true},
                                           GeneratedProducts{19, {"t", "b", "y", "a"}, true}));

// Sums the sparse product does not take are merged as their products form; the result is the
// simplified unmerged cross product.
TEST_F(ExpandPropertyTest, MergedAndUnmergedProductsAgree) {
  PolyGenerator gen(31);
  for (int n = 0; n < 100; ++n) {
    ObjHandle left = AutoSimplify(Parse(gen.Poly() + "+sin(x)*" + gen.Poly()));
    ObjHandle right = AutoSimplify(Parse(gen.Poly() + "+sqrt(y)+" + gen.Poly()));
    ObjHandle merged = AutoSimplify(MultiplyOut(DupObj(left), DupObj(right)));
    SetAutoSimplify(false);
    ObjHandle cross = MultiplyOut(DupObj(left), DupObj(right));
    SetAutoSimplify(true);
    cross = AutoSimplify(cross);
    EXPECT_TRUE(ExprEqual(merged, cross)) << Print(left) << " times " << Print(right) << ": "
                                          << Print(merged) << " vs " << Print(cross);
    for (ObjHandle e : {left, right, merged, cross}) DisposeObj(e);
  }
}

}  // namespace
}  // namespace zv::test
