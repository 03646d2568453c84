// Exact forms of numbers: the table of recognised forms, round trips of generated exact values,
// and how often the recognisers give a form to numbers that have none (random doubles and
// transcendental constants measured against long-double values).
#include "algebra/uncalculate.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "algebra/rational_number.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "tests/algebra/algebra_test_support.h"
#include "tests/support/expr_eval.h"

namespace zv::test {
namespace {

class UnCalcTest : public AlgebraTest {
 protected:
  // The built-in constants the forms name, declared as the tests' parser declares them.
  void SetUp() override {
    AlgebraTest::SetUp();
    DisposeObj(Parse("pi+e+i"));
  }
  // The form of x printed; "none" without one.
  std::string Form(double x, bool extended) {
    ObjHandle f = UnCalcNumber(x, extended);
    if (!f) return "none";
    std::string text = Print(f);
    DisposeObj(f);
    return text;
  }
  // The value of a form, or NaN without one.
  static double FormValue(ObjHandle f) {
    if (!f) return std::nan("");
    return EvalExpr(f, [](const std::string&) { return Complex(0, 0); }).real();
  }
};

struct FormCase {
  double x;
  bool extended;
  const char* expected;
};

class FormCases : public UnCalcTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormCases, Recognise) {
  EXPECT_EQ(Form(GetParam().x, GetParam().extended), GetParam().expected) << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(Table, FormCases,
                         ::testing::Values(FormCase{0.75, false, "3/4"}, FormCase{3.0, false, "3"},
                                           FormCase{70000.5, true, "none"},
                                           FormCase{1.4142135623730951, false, "sqrt(2)"},
                                           FormCase{-1.4142135623730951, false, "-sqrt(2)"},
                                           FormCase{0.8660254037844386, false, "sqrt(12)/4"},
                                           FormCase{0.61803398874989, false, "-1/2+sqrt(20)/4"},
                                           FormCase{6.283185307179586, false, "2*pi"},
                                           FormCase{1.0471975511966, false, "(1/3)*pi"},
                                           FormCase{7.38905609893065, false, "none"},
                                           FormCase{7.38905609893065, true, "e^2"},
                                           FormCase{1.4099434858699083, true, "(1/7)*pi^2"},
                                           FormCase{1.2599210498948732, true, "2^(1/3)"},
                                           FormCase{-2.718281828459045 / 3, false, "(-1/3)*e"}));

TEST_F(UnCalcTest, ComplexValuesAndTheCommand) {
  ObjHandle c = UnCalcComplex(0.5, 0.8660254037844386);
  EXPECT_EQ(Print(c), "1/2+(sqrt(12)/4)*i");
  DisposeObj(c);
  c = UnCalcComplex(1e-10, 2);
  EXPECT_EQ(Print(c), "2*i");
  DisposeObj(c);
  // The command: reals and number texts replaced, tiny ones zeroed, integers and others kept.
  ObjHandle e = NewSum3(NewReal(0.75), NewProduct(NewReal(1e-14), Parse("x")),
                        NewSum(NewReal(-0.123456789012345), NewNumberText("1.5")));
  e = UnCalculateStep(e);
  EXPECT_EQ(Print(e), "3/4+0*x+(-0.123456789012345+3/2)");
  DisposeObj(e);
}

// Every p/q comes back as itself.
TEST_F(UnCalcTest, RationalsRoundTrip) {
  std::mt19937 rng(1);
  std::uniform_int_distribution<int32_t> part(1, 65535);
  for (int k = 0; k < 4000; ++k) {
    int32_t p = part(rng) * (rng() % 2 ? 1 : -1), q = part(rng);
    int64_t g = std::gcd(std::abs(p), q);
    ObjHandle f = ContinuedFractionForm(static_cast<double>(p) / q);
    ObjHandle expected =
        NewRationalNumber(static_cast<int32_t>(p / g), static_cast<int32_t>(q / g));
    ASSERT_TRUE(f) << p << "/" << q;
    EXPECT_EQ(Print(f), Print(expected)) << p << "/" << q;
    DisposeObj(f);
    DisposeObj(expected);
  }
}

// r + sqrt(s), c*pi and c*e: recognised, and to the value they were made from.
TEST_F(UnCalcTest, SurdsAndMultiplesOfPiAndERoundTrip) {
  std::mt19937 rng(2);
  // Integral r and radicands whose expansions repeat eight times before rounding noise sets in
  // (sqrt 17 and 3/2 + sqrt 8 do not: their terms go wrong after about ten).
  const int radicands[] = {2, 3, 5, 6, 7, 8, 11, 12, 13, 14, 15, 19, 20, 21};
  for (int k = 0; k < 300; ++k) {
    long double r = static_cast<int>(rng() % 19) - 9;
    long double s = radicands[rng() % 14];
    long double exact = r + std::sqrt(s);
    ObjHandle f = UnCalcNumber(static_cast<double>(exact), false);
    ASSERT_TRUE(f) << static_cast<double>(r) << " + sqrt " << static_cast<double>(s);
    EXPECT_NEAR(FormValue(f), static_cast<double>(exact),
                1e-14 * std::fabs(static_cast<double>(exact)));
    DisposeObj(f);
  }
  for (int k = 0; k < 1000; ++k) {
    int32_t p = 1 + static_cast<int32_t>(rng() % 1000), q = 1 + static_cast<int32_t>(rng() % 1000);
    bool pi = k % 2 == 0;
    long double exact =
        static_cast<long double>(p) / q * (pi ? 3.14159265358979323846L : 2.71828182845904523536L);
    ObjHandle f = UnCalcNumber(static_cast<double>(exact), false);
    ASSERT_TRUE(f) << p << "/" << q << (pi ? " pi" : " e");
    EXPECT_NE(Print(f).find(pi ? "pi" : "e"), std::string::npos) << Print(f);
    EXPECT_NEAR(FormValue(f), static_cast<double>(exact), 1e-14 * static_cast<double>(exact));
    DisposeObj(f);
  }
}

// Numbers without an exact form: how many get one anyway. A form given must agree with the
// number to 1e-12; the counts are printed for the record.
TEST_F(UnCalcTest, FalsePositivesOnRandomDoublesAndTranscendentals) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> uniform(-100, 100);
  const int kSamples = 20000;
  int given[2] = {0, 0};
  for (int k = 0; k < kSamples; ++k) {
    double x = uniform(rng);
    for (int extended = 0; extended < 2; ++extended) {
      ObjHandle f = UnCalcNumber(x, extended);
      if (!f) continue;
      ++given[extended];
      EXPECT_NEAR(FormValue(f), x, 1e-12 * std::fabs(x)) << x << " as " << Print(f);
      DisposeObj(f);
    }
  }
  std::printf("random doubles in (-100, 100) given a form: basic %d, extended %d of %d\n", given[0],
              given[1], kSamples);
  EXPECT_LE(given[1], kSamples / 1000);

  struct Constant {
    const char* name;
    long double value;
  } constants[] = {{"sin 1", std::sin(1.0L)},
                   {"ln 3", std::log(3.0L)},
                   {"cos 2", std::cos(2.0L)},
                   {"e^pi", std::exp(3.14159265358979323846L)},
                   {"pi+e", 3.14159265358979323846L + 2.71828182845904523536L},
                   {"zeta 3", 1.20205690315959428540L},
                   {"sqrt 2 + cbrt 3", std::sqrt(2.0L) + std::cbrt(3.0L)},
                   {"2^(1/5)", std::pow(2.0L, 0.2L)},
                   {"euler gamma", 0.57721566490153286061L},
                   {"ln 2", std::log(2.0L)},
                   {"atan 2", std::atan(2.0L)},
                   {"pi^3", std::pow(3.14159265358979323846L, 3.0L)},
                   {"sqrt pi", std::sqrt(3.14159265358979323846L)}};
  int wrong = 0;
  for (const Constant& c : constants) {
    for (int extended = 0; extended < 2; ++extended) {
      ObjHandle f = UnCalcNumber(static_cast<double>(c.value), extended);
      if (f) {
        ++wrong;
        ADD_FAILURE() << c.name << " given the form " << Print(f);
        DisposeObj(f);
      }
    }
  }
  std::printf("transcendental constants given a form: %d of %zu\n", wrong,
              2 * sizeof(constants) / sizeof(constants[0]));
  // pi^2/7 has its form in the extended set only, and it is the right one.
  long double pi2over7 = 3.14159265358979323846L * 3.14159265358979323846L / 7;
  EXPECT_EQ(Form(static_cast<double>(pi2over7), false), "none");
  ObjHandle f = UnCalcNumber(static_cast<double>(pi2over7), true);
  EXPECT_NEAR(FormValue(f), static_cast<double>(pi2over7), 1e-15);
  DisposeObj(f);
}

}  // namespace
}  // namespace zv::test
