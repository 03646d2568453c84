// Whether a run of a product may be taken out without parting an operator from its operand.
#include "algebra/dlinear_range.h"

#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

using DLinearRangeTest = AlgebraTest;

TEST_F(DLinearRangeTest, AnOperatorMustReachWhatItActsOn) {
  struct Case {
    const char* product;
    int start, end;
    bool separable;
  } cases[] = {
      {"'u*x*y", 0, 1, false},  // an undeclared name acts on everything after it
      {"'u*x*y", 0, 3, true},   // the run reaches the end
      {"'u*x*y", 0, 9, true},   // clamped to the end
      {"x*'u*y", 0, 2, false},   {"x*'u*y", 0, 1, true},  // the operator is not in the run
      {"x*y*z", 0, 1, true},                              // scalars only
      {"x*(1:3)*y", 0, 2, true},                          // a range of numbers leaves y alone
      {"x+y", 0, 1, true},                                // not a product
  };
  for (const Case& c : cases) {
    ObjHandle e = Parse(c.product);
    EXPECT_EQ(CheckDLinearRange(e, c.start, c.end), c.separable)
        << c.product << " " << c.start << ".." << c.end;
    DisposeObj(e);
  }
}

}  // namespace
}  // namespace zv::test
