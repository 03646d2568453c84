// Shared helpers of the polynomial tests: the main variable set from a name, lists printed as
// simplified polynomials, and values compared at sample points.
#pragma once

#include <complex>
#include <random>
#include <string>

#include "algebra/poly_lists.h"
#include "core/dup_dispose.h"
#include "tests/algebra/algebra_test_support.h"
#include "tests/support/expr_eval.h"

namespace zv::test {

class PolyTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    SetAutoSimplify(false);
  }
  void TearDown() override {
    PolyVarClear();
    AlgebraTest::TearDown();
  }

  void UseVar(const char* name) {
    ObjHandle v = Parse(name);
    ASSERT_TRUE(FindPolyVar(v));
    DisposeObj(v);
  }
  // A list (consumed) as its polynomial, simplified and printed in canonical form.
  std::string ListText(ObjHandle list) { return Canonical(CoeffListToExpr(list)); }
  // e (consumed) simplified to the canonical form and printed.
  std::string Canonical(ObjHandle e) {
    bool autoSimplify = AutoSimplifyOn();
    SetAutoSimplify(true);
    e = AutoSimplify(e);
    SetAutoSimplify(autoSimplify);
    std::string text = Print(e);
    DisposeObj(e);
    return text;
  }
  // The value of e with x (and any other name) at the point.
  static Complex ValueAt(ObjHandle e, Complex x) {
    return EvalExpr(e, [&](const std::string&) { return x; });
  }
  // Whether a and b agree at a few random complex points (relative 1e-9).
  static void ExpectSameFunction(ObjHandle a, ObjHandle b, std::mt19937& rng) {
    std::uniform_real_distribution<double> d(-3, 3);
    for (int k = 0; k < 5; ++k) {
      Complex x(d(rng), d(rng));
      Complex u = ValueAt(a, x), v = ValueAt(b, x);
      EXPECT_LE(std::abs(u - v), 1e-9 * std::max(1.0, std::abs(u)))
          << Print(a) << " vs " << Print(b) << " at " << x;
    }
  }
};

}  // namespace zv::test
