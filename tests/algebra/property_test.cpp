// Properties over generated expressions: simplifying keeps the value (at complex points, so that
// a rewrite that only holds for positive reals shows), simplifying twice changes nothing, and
// the order of the input terms does not change the result.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "algebra/equiv.h"
#include "algebra/numeric_guard.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "tests/algebra/algebra_test_support.h"
#include "tests/support/expr_eval.h"

namespace zv::test {
namespace {

// Writes random expression texts from one seeded engine. The same seed and the same calls give the
// same texts again, so an added, dropped or reordered draw changes what is generated after it.
// std::uniform_int_distribution may map the engine's output differently in another standard
// library, so the texts can differ there.
class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  std::string Expr(int depth) {
    if (depth == 0) return Leaf();
    switch (Pick(8)) {
      // C++ leaves the order of the two Expr calls open, so compilers may draw the operands in a
      // different order.
      case 0: return "(" + Expr(depth - 1) + "+" + Expr(depth - 1) + ")";
      case 1: return "(" + Expr(depth - 1) + "-" + Expr(depth - 1) + ")";
      case 2: return "(" + Expr(depth - 1) + "*" + Expr(depth - 1) + ")";
      case 3: return "(" + Expr(depth - 1) + "/" + Leaf() + ")";
      case 4: return "(" + Expr(depth - 1) + ")^" + std::to_string(Pick(4));
      // The base may be zero, as in ((x-x))^(-1); ExpectSameValues leaves out points where
      // evaluation fails or the value is not finite.
      case 5: return "(" + Expr(depth - 1) + ")^(-" + std::to_string(1 + Pick(2)) + ")";
      case 6: return "sqrt(" + Expr(depth - 1) + ")";
      default: return "(" + Expr(depth - 1) + ")^(" + std::to_string(1 + Pick(3)) + "/" +
                      std::to_string(2 + Pick(2)) + ")";
    }
  }

  std::string Leaf() {
    static const char* const kLeaves[] = {"x", "y", "z", "2", "3", "1/2", "i", "pi", "5"};
    // The 9 must stay equal to the length of kLeaves: a smaller number hides leaves, a larger one
    // reads past the end.
    return kLeaves[Pick(9)];
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  double Uniform() { return std::uniform_real_distribution<double>(-2, 2)(rng_); }
  std::mt19937& Rng() { return rng_; }

 private:
  std::mt19937 rng_;
};

class PropertyTest : public AlgebraTest {
 protected:
  // Every point's value must agree, where both sides evaluate to a finite number.
  void ExpectSameValues(ObjHandle before, ObjHandle after, Generator& gen, const std::string& text) {
    // Each round draws its five numbers before anything can skip it, so the expressions generated
    // later do not depend on which points were usable. y stays real and is often negative, where
    // roots have their branch cut.
    for (int k = 0; k < 4; ++k) {
      Complex x(gen.Uniform(), gen.Uniform()), y(gen.Uniform(), 0), z(gen.Uniform(), gen.Uniform());
      NameValues values = [&](const std::string& name) {
        return name == "x" ? x : name == "y" ? y : z;
      };
      Complex a, b;
      try {
        a = EvalExpr(before, values);
        b = EvalExpr(after, values);
      } catch (const EvalError&) {
        continue;
      }
      // The size limit tests a alone: when b is finite but far too large, the comparison below
      // still fails.
      if (!std::isfinite(std::abs(a)) || !std::isfinite(std::abs(b)) || std::abs(a) > 1e8) continue;
      // The tolerance is absolute up to magnitude 1 and relative above it: for |a| = 1e4 a
      // difference of 1e-3 is allowed.
      EXPECT_LE(std::abs(a - b), 1e-7 * std::max(1.0, std::abs(a)))
          << text << " became " << Print(after) << " at x=" << x << " y=" << y << " z=" << z;
    }
  }

  ObjHandle Simplified(ObjHandle e) {
    // AutoSimplify takes over the handle it is given and may return another, so callers that still
    // need the input pass a DupObj copy.
    int id = RunGuarded([&] { e = AutoSimplify(e); });
    EXPECT_EQ(id, 0);
    return e;
  }
};

TEST_F(PropertyTest, SimplifyingKeepsTheValueAndIsIdempotent) {
  Generator gen(12345);
  for (int n = 0; n < 300; ++n) {
    std::string text = gen.Expr(1 + gen.Pick(3));
    ObjHandle original = Parse(text);
    ObjHandle once = Simplified(DupObj(original));
    ExpectSameValues(original, once, gen, text);
    ObjHandle twice = Simplified(DupObj(once));
    EXPECT_TRUE(ExprEqual(once, twice)) << text << ": " << Print(once) << " then " << Print(twice);
    DisposeObj(original);
    DisposeObj(once);
    DisposeObj(twice);
  }
}

TEST_F(PropertyTest, TheOrderOfInputTermsDoesNotMatter) {
  Generator gen(777);
  for (int n = 0; n < 100; ++n) {
    std::vector<std::string> terms;
    for (int k = 2 + gen.Pick(5); k > 0; --k) terms.push_back(gen.Expr(gen.Pick(2)));
    auto joined = [&] {
      std::string text;
      for (const std::string& t : terms) text += (text.empty() ? "" : "+") + t;
      return text;
    };
    std::string first = joined();
    ObjHandle a = Simplified(Parse(first));
    // The shuffle uses the generator's own engine, so it repeats with the seed. The text in first
    // was saved above because joined reads the terms in their current order.
    std::shuffle(terms.begin(), terms.end(), gen.Rng());
    ObjHandle b = Simplified(Parse(joined()));
    EXPECT_TRUE(ExprEqual(a, b)) << first << " gave " << Print(a) << " but " << joined() << " gave "
                                 << Print(b);
    DisposeObj(a);
    DisposeObj(b);
  }
}

// Constant expressions, negative bases under powers and roots among them: Simplify's result has
// the value Calc gives the original.
std::string ConstantExpr(Generator& gen, int depth) {
  static const char* const kLeaves[] = {"-8", "-2", "3", "1/2", "5", "-27", "2", "(-1)"};
  if (depth == 0) return kLeaves[gen.Pick(8)];
  // Both operands are drawn even when the case uses a alone, so depth 3 draws eight leaves
  // whichever operators come up. No leaf is 0, but (-2+2) is, so a division by zero can arise.
  std::string a = ConstantExpr(gen, depth - 1), b = ConstantExpr(gen, depth - 1);
  switch (gen.Pick(7)) {
    case 0: return "(" + a + "+" + b + ")";
    case 1: return "(" + a + "*" + b + ")";
    case 2: return "(" + a + "/" + b + ")";
    case 3:
      return "(" + a + ")^(" + std::to_string(1 + gen.Pick(4)) + "/" +
             std::to_string(1 + gen.Pick(5)) + ")";
    case 4: return "root(" + a + "," + std::to_string(2 + gen.Pick(4)) + ")";
    case 5: return "sqrt(" + a + ")";
    default: return "(" + a + ")^" + std::to_string(gen.Pick(5) - 2);
  }
}

TEST_F(PropertyTest, SimplifyAndCalcAgreeOnConstants) {
  Generator gen(2026);
  int compared = 0;
  for (int n = 0; n < 400; ++n) {
    std::string text = ConstantExpr(gen, 1 + gen.Pick(3));
    ObjHandle original = Parse(text);
    ObjHandle simplified = Simplified(DupObj(original));
    // zv::Complex, with fields re and im, is what Calc fills in; the plain Complex of these tests
    // is another type, which std::abs accepts, hence the conversions below.
    zv::Complex calcBefore{}, calcAfter{};
    // Finiteness is tested for the value before simplifying; an infinity or NaN in calcAfter makes
    // EXPECT_LE fail instead of skipping the expression.
    if (TryCalcComplex(original, calcBefore) && TryCalcComplex(simplified, calcAfter) &&
        std::isfinite(calcBefore.re) && std::isfinite(calcBefore.im) &&
        std::abs(Complex(calcBefore.re, calcBefore.im)) < 1e8) {
      ++compared;
      Complex before(calcBefore.re, calcBefore.im), after(calcAfter.re, calcAfter.im);
      EXPECT_LE(std::abs(after - before), 1e-9 * std::max(1.0, std::abs(before)))
          << text << " = " << before << " became " << Print(simplified) << " = " << after;
    }
    DisposeObj(original);
    DisposeObj(simplified);
  }
  // Guards against filters that reject nearly everything: more than half of the 400 expressions
  // must really have been compared.
  EXPECT_GT(compared, 200);
}

// Products, powers and roots of one name w: merging powers of a base that may be negative or
// complex must keep the value Calc gives (real odd roots of negative reals).
std::string PowersOfOneBase(Generator& gen, int depth) {
  static const char* const kLeaves[] = {"w",         "w^2",     "w^3",      "sqrt(w)",
                                        "root(w,3)", "w^(1/3)", "w^(2/3)",  "w^(1/2)",
                                        "(-w)",      "w^(3/2)", "w^(-1/3)", "(w^2)"};
  if (depth == 0) return kLeaves[gen.Pick(12)];
  std::string a = PowersOfOneBase(gen, depth - 1);
  switch (gen.Pick(5)) {
    case 0: return "(" + a + "*" + PowersOfOneBase(gen, depth - 1) + ")";
    case 1:
      return "(" + a + ")^(" + std::to_string(1 + gen.Pick(4)) + "/" +
             std::to_string(1 + gen.Pick(4)) + ")";
    case 2: return "(" + a + ")^(-" + std::to_string(1 + gen.Pick(3)) + "/" +
                   std::to_string(1 + gen.Pick(3)) + ")";
    case 3: return "sqrt(" + a + ")";
    default: return "root(" + a + ",3)";
  }
}

// The text with every w replaced by the point's value.
std::string AtPoint(const std::string& text, const std::string& point) {
  std::string out;
  // The brackets keep the point one operand: w^2 at -1.7 becomes (-1.7)^2, not -1.7^2. Each letter
  // w is replaced, so the text must not contain a longer word with a w in it.
  for (char c : text) out += c == 'w' ? "(" + point + ")" : std::string(1, c);
  return out;
}

TEST_F(PropertyTest, SimplifyAndCalcAgreeOnPowersOfOneBase) {
  Generator gen(4242);
  const char* const points[] = {"-1.7", "-0.6", "0.8", "2.3", "0.7+1.1*i", "-1.3-0.4*i"};
  int compared = 0;
  for (int n = 0; n < 300; ++n) {
    std::string text = PowersOfOneBase(gen, 1 + gen.Pick(2));
    // Simplified once with w still a name, so the result cannot rely on its sign; that one result
    // must then hold at all six points.
    std::string simplified = Simplify(text);
    for (const char* point : points) {
      ObjHandle before = Parse(AtPoint(text, point));
      ObjHandle after = Parse(AtPoint(simplified, point));
      zv::Complex a{}, b{};
      if (TryCalcComplex(before, a) && TryCalcComplex(after, b) && std::isfinite(a.re) &&
          std::isfinite(a.im) && std::abs(Complex(a.re, a.im)) < 1e8) {
        ++compared;
        Complex x(a.re, a.im), y(b.re, b.im);
        EXPECT_LE(std::abs(x - y), 1e-9 * std::max(1.0, std::abs(x)))
            << text << " became " << simplified << "; at w = " << point << ": " << x << " vs " << y;
      }
      DisposeObj(before);
      DisposeObj(after);
    }
  }
  // 300 texts at six points make 1800 comparisons at most.
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace zv::test
