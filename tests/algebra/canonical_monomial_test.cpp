// Products and powers already in simplest form are handed back as they are: random monomials
// and near-monomials simplify to the same records (structure, values and headers), the same
// text and the same alerts with the shortcut as without it.
#include "algebra/canonical_monomial.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "algebra/commute.h"
#include "algebra/sums_products.h"
#include "core/child_ops.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "numeric/contingencies.h"
#include "numeric/knowledge.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

// Header fields a layout leaves on records: the shortcut must not keep them where the full path
// builds a record anew.
void MarkHeaders(ObjHandle e) {
  ObjHeader& h = Hdr(e);
  h.outlineLevel = 3;
  h.flags |= kObjSizeValid | kObjDrawn | kObjCollapsed;
  h.sizeLevel = 2;
  h.box = Zone{1, 2, 3, 4, 5, 6};
  SetObjBackground(e, 0x123456);
  SetObjForeground(e, 0x654321);
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ChildAt(e, i)) MarkHeaders(ChildAt(e, i));
}

// The first difference of two trees, records and headers, as text; empty when there is none.
std::string Difference(ObjHandle a, ObjHandle b, const std::string& at = "") {
  std::string where = at.empty() ? "root" : at;
  if (!a || !b) return a || b ? where + ": one null" : "";
  if (TypeOf(a) != TypeOf(b)) return where + ": type " + TypeOf(a) + " vs " + TypeOf(b);
  if (ChildCount(a) != ChildCount(b)) return where + ": child count";
  const ObjHeader &ha = Hdr(a), &hb = Hdr(b);
  if (ha.flags != hb.flags)
    return where + ": flags " + std::to_string(ha.flags) + " vs " + std::to_string(hb.flags);
  if (ha.outlineLevel != hb.outlineLevel || ha.sizeLevel != hb.sizeLevel || !(ha.box == hb.box) ||
      ObjBackground(a) != ObjBackground(b) || ObjForeground(a) != ObjForeground(b) ||
      ha.indexInParent != hb.indexInParent)
    return where + ": header";
  switch (TypeOf(a)) {
    case 'i':
      if (IntPayload(a) != IntPayload(b)) return where + ": integer";
      break;
    case 'r':
      if (RealPayload(a) != RealPayload(b)) return where + ": real";
      break;
    case 'v':
      if (getvardef(a) != getvardef(b)) return where + ": name";
      break;
    default:
      if (IsLeaf(a) && Print(a) != Print(b)) return where + ": leaf";
      break;
  }
  for (int i = FirstChildIndex(a); i < ChildCount(a); ++i) {
    std::string d = Difference(ChildAt(a, i), ChildAt(b, i), where + "/" + std::to_string(i));
    if (!d.empty()) return d;
  }
  return "";
}

// Monomials and near-monomials, and sums of them: coefficients from -3 to 3 and large ones,
// scalars, a declared constant, the built-in constants, an operator and a matrix, exponents from -2
// to 5, names repeated and out of order, nested products and quotients.
class MonomialGenerator {
 public:
  explicit MonomialGenerator(unsigned seed) : rng_(seed) {}

  std::string Product() {
    std::ostringstream text;
    int coefficient = Pick(10);
    if (coefficient < 7)
      text << coefficient - 3 << "*";
    else if (coefficient == 7)
      text << kLarge[Pick(3)] << "*";
    int factors = 1 + Pick(4);
    for (int f = 0; f < factors; ++f) {
      if (f > 0) text << (Pick(12) == 0 ? "/" : "*");
      text << Factor();
    }
    return text.str();
  }
  // Two to four of them added or subtracted.
  std::string Sum() {
    std::string text = Product();
    for (int terms = 1 + Pick(3); terms > 0; --terms) text += (Pick(2) ? "+" : "-") + Product();
    return text;
  }

 private:
  static constexpr const char* kNames[] = {"x",  "y", "z", "x",   "y", "z", "c",
                                           "pi", "e", "i", "inf", "q", "M"};
  static constexpr const char* kLarge[] = {"1000000", "2147483647", "65536"};

  std::string Factor() {
    switch (Pick(14)) {
      case 0:
        return "(" + Name() + "*" + Name() + ")";
      case 1:
        return "(" + Name() + "/" + Name() + ")";
      default: {
        std::string name = Name();
        int exponent = Pick(9) - 2;
        if (exponent == 1 || Pick(3) == 0) return name;
        return exponent < 0 ? name + "^(" + std::to_string(exponent) + ")"
                            : name + "^" + std::to_string(exponent);
      }
    }
  }
  std::string Name() { return kNames[Pick(static_cast<int>(std::size(kNames)))]; }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::mt19937 rng_;
};

class CanonicalMonomialTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    DeclareTestName("c", kKindConstant);
    DeclareTestName("q", kKindDLinearOperator);
  }
  void TearDown() override {
    SetCanonicalMonomialShortcut(true);
    AlgebraTest::TearDown();
  }

  struct Outcome {
    ObjHandle result = kNoObj;  // owned by the caller
    int error = 0;
    size_t alerts = 0;
    std::vector<ObjHandle> contingencies;  // sorted
  };

  // step on a copy of e (marked as a laid-out expression), with the shortcut on or off.
  Outcome Run(ObjHandle e, ObjHandle (*step)(ObjHandle), bool shortcut) {
    SetCanonicalMonomialShortcut(shortcut);
    size_t alertsBefore = host.boxes.size() + static_cast<size_t>(host.beeps);
    Outcome outcome;
    ObjHandle copy = DupObj(e);
    MarkHeaders(copy);
    Hdr(copy).indexInParent = 7;  // as a detached child keeps its old place
    ClearContingencies();
    outcome.error = RunGuarded([&] { copy = step(copy); });
    outcome.result = outcome.error == 0 ? copy : kNoObj;
    outcome.contingencies = RecordedContingencies();
    std::sort(outcome.contingencies.begin(), outcome.contingencies.end(),
              [](ObjHandle a, ObjHandle b) { return a.value < b.value; });
    outcome.alerts = host.boxes.size() + static_cast<size_t>(host.beeps) - alertsBefore;
    SetCanonicalMonomialShortcut(true);
    return outcome;
  }

  // The same result, text and alerts with the shortcut as without it; the result without it.
  ObjHandle ExpectSameWithShortcut(ObjHandle e, ObjHandle (*step)(ObjHandle),
                                   const std::string& text) {
    Outcome fast = Run(e, step, true), full = Run(e, step, false);
    EXPECT_EQ(fast.error, full.error) << text;
    EXPECT_EQ(fast.alerts, full.alerts) << text;
    EXPECT_TRUE(fast.contingencies == full.contingencies) << text;
    if (fast.result && full.result) {
      EXPECT_EQ(Print(fast.result), Print(full.result)) << text;
      EXPECT_EQ(Difference(fast.result, full.result), "")
          << text << " gives " << Print(full.result);
    }
    DisposeObj(fast.result);
    return full.result;
  }
};

TEST_F(CanonicalMonomialTest, RandomProductsAndSumsSimplifyAsWithoutTheShortcut) {
  MonomialGenerator generator(20261214);
  for (int n = 0; n < 1500; ++n) {
    std::string text = n % 3 == 0 ? generator.Sum() : generator.Product();
    ObjHandle e = Parse(text);
    DisposeObj(ExpectSameWithShortcut(e, AutoSimplify, text));
    // One pass, and one pass again on its result: the result of a pass is mostly in the form
    // the shortcut takes as it is.
    ObjHandle once = ExpectSameWithShortcut(e, SimpOne, text);
    if (once) {
      DisposeObj(ExpectSameWithShortcut(once, SimpOne, text + " twice"));
      DisposeObj(once);
    }
    DisposeObj(e);
  }
}

// Products with a fraction before their factors, as sums of them are typed: kept where the
// fraction is in lowest terms and the factors in order, with the records the full path gives.
TEST_F(CanonicalMonomialTest, FractionalCoefficientsSimplifyAsWithoutTheShortcut) {
  for (const char* text : {"(3/4)*x^2*y", "(1/2)*x", "(5/6)*c*pi*x*y^3", "(4/6)*x*y", "(7/3)*y*x",
                           "(1/2)*x*x", "(2/3)*x^2*y+(1/3)*x^2*y", "(1/2)*x-(1/3)*y^2*z+(5/4)",
                           "(6/4)*x^2*y", "(4/2)*x*y^3", "(3/3)*x*y", "(5/5)*x", "(8/6)*c*x",
                           "-(6/9)*x*z+(2/2)*y*z-(9/3)*x^2"}) {
    ObjHandle e = Parse(text);
    DisposeObj(ExpectSameWithShortcut(e, AutoSimplify, text));
    DisposeObj(ExpectSameWithShortcut(e, SimpOne, text));
    DisposeObj(e);
  }
}

TEST_F(CanonicalMonomialTest, SimplestFormsAreKeptAndOthersRebuilt) {
  struct Case {
    const char* text;
    bool kept;
  };
  const Case cases[] = {
      {"3*x^2*y", true},        {"x*y*z", true},  {"2147483647*x", true}, {"pi*x^5", true},
      {"2*c*e*pi*x*y^3", true}, {"x^4", true},    {"e*x", true},          {"y*x", false},
      {"x*x", false},           {"x^2*x", false}, {"1*x*y", false},       {"x*3", false},
      {"x^1*y", false},         {"x^0*y", false}, {"x^(-2)*y", false},    {"pi^2*x", false},
      {"i*x", false},           {"x*M", false},   {"x*q", false},         {"(x*y)*z", false},
      {"x^(-1)", false},        {"x^1", false},   {"pi^2", false},        {"0*x", false},
      {"(3/4)*x^2*y", true},    {"(1/2)*x", true}, {"(2/7)*pi*x", true},  {"(2/4)*x", true},
      {"(3/1)*x", true},        {"(0/2)*x", false}, {"(1/2)*y*x", false}, {"(1/2)*2*x", false},
      {"(2/2)*x*y", true},      {"(2/2)*x", false}, {"(4/2)*x*x", false}, {"(2/4)*x^1", false},
  };
  for (const Case& c : cases) {
    // A product or power the shortcut keeps is the same record; the full path builds a new one.
    ObjHandle e = Parse(c.text);
    ObjHandle result = e;
    ASSERT_EQ(RunGuarded([&] { result = SimpOne(e); }), 0) << c.text;
    EXPECT_EQ(result == e, c.kept) << c.text << " gives " << Print(result);
    // A kept monomial's class read from its names is the class Commute finds.
    if (result == e) {
      EXPECT_EQ(CanonicalMonomialClass(result), Commute(result)) << c.text;
    }
    DisposeObj(result);
  }
  for (const char* text : {"x", "c", "pi"}) {
    ObjHandle e = Parse(text);
    EXPECT_EQ(CanonicalMonomialClass(e), Commute(e)) << text;
    DisposeObj(e);
  }
}

// Sums of monomials as people type them, each term maybe negated: whole and fractional
// coefficients in lowest terms and out of them (4/6, 6/3, 2/2, 0/2, 1, one past the sum's
// reach), plain numbers and fractions, names in order and out of it, repeated, to the powers 0,
// 1 and more, pi and e, a name with a declared order (w), the imaginary unit and an operator; now
// and then a term of another kind. A product's coefficient and factors now and then stand under
// negations, as Expand, a derivative or a substitution leave them: one, two, or more than a sum
// of monomials is read through.
class TypedSumGenerator {
 public:
  explicit TypedSumGenerator(unsigned seed) : rng_(seed) {}

  // The text, and whether every term is such a monomial.
  std::string Sum(bool& typed) {
    typed = true;
    std::string text = Pick(4) == 0 ? "-" : "";
    for (int terms = 2 + Pick(10), t = 0; t < terms; ++t) {
      if (t > 0) text += Pick(3) == 0 ? "-" : "+";
      text += Term(typed);
    }
    return text;
  }

 private:
  static constexpr const char* kNumbers[] = {"0", "1", "5", "4/6", "6/3", "2/2", "3/4"};
  static constexpr const char* kCoefficients[] = {
      "2",   "3",   "1",   "0",   "7",   "2147483647", "1/2",         "3/4",
      "4/6", "6/3", "2/2", "0/2", "5/1", "9/6",        "100000000/3", "200000000/400000000"};
  static constexpr const char* kInOrder[] = {"c", "e", "pi", "w", "x", "y", "z"};
  static constexpr const char* kAny[] = {"x", "y", "z", "x", "pi", "e", "w", "c", "i", "q"};
  static constexpr const char* kExponents[] = {"", "", "^0", "^1", "^2", "^3", "^5"};

  std::string Term(bool& typed) {
    switch (Pick(12)) {
      case 0:
        return kNumbers[Pick(static_cast<int>(std::size(kNumbers)))];
      case 1:
        typed = false;
        return "sin(x)";
      default:
        break;
    }
    std::string text;
    if (Pick(3) != 0) {
      std::string c = kCoefficients[Pick(static_cast<int>(std::size(kCoefficients)))];
      text = Negated(c.find('/') != std::string::npos ? "(" + c + ")" : c) + "*";
    }
    std::vector<std::string> names;
    int factors = 1 + Pick(3);
    if (Pick(2) == 0) {
      for (const char* name : kInOrder)
        if (Pick(7) < 2 * factors) names.push_back(name);
      if (names.empty()) names.push_back("x");
    } else {
      for (int f = 0; f < factors; ++f)
        names.push_back(kAny[Pick(static_cast<int>(std::size(kAny)))]);
    }
    for (size_t f = 0; f < names.size(); ++f)
      text += (f > 0 ? "*" : "") +
              Negated(names[f] + kExponents[Pick(static_cast<int>(std::size(kExponents)))]);
    return text;
  }
  // The factor, now and then under one to five negations.
  std::string Negated(std::string factor) {
    if (Pick(5) != 0) return factor;
    int negations = Pick(3) != 0 ? 1 : 2 + Pick(2) * Pick(4);
    for (int k = 0; k < negations; ++k) factor = "(-" + factor + ")";
    return factor;
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::mt19937 rng_;
};

// With w^3 = 0 declared: powers of w from the third on vanish, and a result relying on that
// depends on the declaration.
class TypedSumTest : public CanonicalMonomialTest {
 protected:
  void SetUp() override {
    CanonicalMonomialTest::SetUp();
    DeclareKnowledge(DeclareTestName("w", kKindVariable), kClassVariable);
    order_ = Parse("w^3=0");
    GVK(ChildAt(ChildAt(order_, 0), 0))->order = order_;
  }
  void TearDown() override {
    GVK(ChildAt(ChildAt(order_, 0), 0))->order = kNoObj;
    DisposeObj(order_);
    CanonicalMonomialTest::TearDown();
  }

  ObjHandle order_ = kNoObj;
};

// The sums AutoSimplify collects term by term from one walk give what the full path gives: the
// same records, headers, text, alerts and declarations relied on.
TEST_F(TypedSumTest, TypedSumsSimplifyAsWithoutTheShortcut) {
  for (unsigned seed : {1u, 2u, 3u, 20261217u}) {
    TypedSumGenerator generator(seed);
    for (int n = 0; n < 150; ++n) {
      bool typed;
      std::string text = generator.Sum(typed);
      ObjHandle e = Parse(text);
      DisposeObj(ExpectSameWithShortcut(e, AutoSimplify, text));
      DisposeObj(e);
    }
  }
}

// Sums whose products keep their coefficients while keys decide, met with what makes the records
// decide (a product of more factors than a key holds, a term typed out of order), merged past the
// coefficient's range, or merged into a coefficient of another kind (1, a fraction, a whole
// number, 0).
TEST_F(TypedSumTest, CoefficientsKeptInTheirProductsMergeAsWithoutTheShortcut) {
  std::string pastRange = "2*x*z";
  for (int k = 0; k < 45; ++k) pastRange += "+49999999*x*y";
  for (const std::string& text :
       {pastRange, std::string("2*x*y+3*a*b*c*x*y+5*x*y+4*a*b*c*x*y-(1/2)*x*z"),
        std::string("2*x*y+y*x*5*z*a+3*x*y+(2/3)*y*z"),
        std::string("2*x*y+y*x*5+3*a*b*c*x*y+z*y*x*2+4*x*y-x*z*y"),
        std::string("3*x*y-2*x*y+4*y*z"),
        std::string("(1/2)*x*y+3*x*y+2*x*z-(4/6)*x*z"),
        std::string("(1/2)*x*y+(3/2)*x*y+(6/3)*y*z-2*y*z+x"),
        std::string("-(5/3)*x*y*z+(2/3)*x*y*z+5*w^2*x-5*w^2*x"),
        std::string("(-(5/4))*x^19*y^3+(5/4)*x^19*y^3-(-2)*x*(-y)+2*x*y*(-(-z))"),
        std::string("(-(5/4))*x^19*y^3-(-(5/4))*x^19*y^3+(-(-(-(-(-3)))))*x+(-(1/1))*x*y"),
        std::string("(-(6/3))*x^2*y+(4/2)*x^2*y-(-(7/7))*x*y*z+(3/3)*x*(-y)+(-(9/6))*y^2*(-z)")}) {
    ObjHandle e = Parse(text);
    DisposeObj(ExpectSameWithShortcut(e, AutoSimplify, text));
    DisposeObj(e);
  }
}

// The sum handler on such a sum gives the same sum, records and headers, and the same answer
// to whether one more pass keeps it, whether its terms are collected from one walk or each
// through its own pass.
TEST_F(TypedSumTest, TypedSumsCollectAsThroughTheirTermsPasses) {
  CanonicalNamesScope names;
  for (unsigned seed : {4u, 5u, 6u}) {
    TypedSumGenerator generator(seed);
    for (int n = 0; n < 150; ++n) {
      bool typed;
      std::string text = generator.Sum(typed);
      ObjHandle e = Parse(text);
      if (!typed || TypeOf(e) != '+') {
        DisposeObj(e);
        continue;
      }
      SimplifiedExpr walked, passed;
      ObjHandle a = DupObj(e), b = DupObj(e);
      MarkHeaders(a);
      MarkHeaders(b);
      ASSERT_EQ(RunGuarded([&] { walked = SimpTypedMonomialSumKnowingFinal(a); }), 0) << text;
      ASSERT_EQ(RunGuarded([&] { passed = SimpSumKnowingFinal(b); }), 0) << text;
      EXPECT_EQ(Print(walked.result), Print(passed.result)) << text;
      EXPECT_EQ(Difference(walked.result, passed.result), "") << text;
      EXPECT_EQ(walked.knownFinal, passed.knownFinal) << text;
      DisposeObj(walked.result);
      DisposeObj(passed.result);
      DisposeObj(e);
    }
  }
}

}  // namespace
}  // namespace zv::test
