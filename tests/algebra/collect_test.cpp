// Collect: common factors, leading and trailing factors, products, powers and evaluate-at.
#include "algebra/collect.h"

#include "core/declarations.h"
#include "numeric/knowledge.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

// Runs CollectObj on parsed text and compares the printed result with a table of expected forms.
// Each table row goes through the Collect helper, which turns a raised error into text, so a
// refusal can stand in the same tables as a result. SetUp declares x as a variable on top of the
// base fixture, and TearDown clears that knowledge before the base fixture ends.
class CollectTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    DeclareKnowledge(DeclareTestName("x", kKindVariable), kClassVariable);
  }
  void TearDown() override {
    ClearKnowledge();
    AlgebraTest::TearDown();
  }
  std::string Collect(const std::string& text) {
    ObjHandle e = Parse(text);
    std::string printed;
    // Printing and releasing happen inside the guard, so an error raised by CollectObj skips both
    // and only its number is reported, as in "fail 694".
    int id = RunGuarded([&] {
      e = CollectObj(e);
      printed = Print(e);
      DisposeObj(e);
    });
    return id == 0 ? printed : "fail " + std::to_string(id);
  }
};

TEST_F(CollectTest, RecordsWithoutAHandlerRaiseAnAlert) {
  ObjHandle prop = NewObj('A', SlotsSize(1));
  EXPECT_EQ(RunGuarded([&] { CollectObj(prop); }), kErrUnimplemented);
  DisposeObj(prop);
}

class CollectCases : public CollectTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CollectCases, Collects) {
  EXPECT_EQ(Collect(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    CommonFactors, CollectCases,
    ::testing::Values(TextCase{"6*x^2+9*x", "3*x*(2*x+3)"},
                      TextCase{"x^(3/2)*y+z*x^(3/2)", "x^(3/2)*(y+z)"},
                      TextCase{"x^(1/2)*y+z*x^(1/2)",
                               "sqrt(x)*y+sqrt(x)*z"},  // an exponent of 1/2 is not taken
                      TextCase{"a/x+b/x", "(a+b)/x"}, TextCase{"a*x^(-2)+b*x^(-1)", "(a+b*x)/x^2"},
                      TextCase{"A*x*B+A*y*B", "A*(x+y)*B"}, TextCase{"x+y", "x+y"}));

// Here a single term is split into factors: 12*x becomes 2^2*3*x, and x^3 is written out as x*x*x
// while x^20 stays a power.
INSTANTIATE_TEST_SUITE_P(ProductsAndPowers, CollectCases,
                         ::testing::Values(TextCase{"x^3", "x*x*x"}, TextCase{"x^20", "x^20"},
                                           TextCase{"x^(-2)", "(1/x)*(1/x)"},
                                           TextCase{"a^(b+c)", "a^b*a^c"},
                                           TextCase{"a^(2*c)", "(a^2)^c"},
                                           TextCase{"12*x", "2^2*3*x"}));

// The two conditions become integration limits only when both name the same variable: x=0 with x=1
// gives integral(x^2,0,1), while x=0 with y=1 is left as typed. A bare x in place of a condition
// raises 694.
INSTANTIATE_TEST_SUITE_P(
    EvaluateAt, CollectCases,
    ::testing::Values(TextCase{"at(integral(x^2),x=0,x=1)", "integral(x^2,0,1)"},
                      TextCase{"at(integral(x^2),x=0,y=1)", "at(integral(x^2),x=0,y=1)"},
                      TextCase{"at(integral(x^2),x,x=1)", "fail 694"}));

}  // namespace
}  // namespace zv::test
