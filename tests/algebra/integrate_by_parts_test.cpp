// Integration by parts on selected parts of an integrand: the rewrite, the boundary term between
// limits against the numeric integral, and the refusals.
#include "algebra/integrate_by_parts.h"

#include <cmath>

#include "algebra/equiv.h"
#include "core/child_ops.h"
#include "numeric/calc.h"
#include "tests/algebra/calculus_test_support.h"

namespace zv::test {
namespace {

class ByPartsTest : public CalculusTest {
 protected:
  // Selects children [start, end) of the integrand product of the integral on the right of
  // `text` (an equation y = integral(...)), or the whole child `start` when end is 0.
  std::string ByParts(const std::string& text, int start, int end) {
    ObjHandle statement = Parse(text);
    ObjHandle integrand = ChildAt(ChildAt(statement, 1), 0);
    Selection parts;
    parts.entries[0] = end ? SelEntry{integrand, RunRange(start, end)}
                           : SelEntry{ChildAt(integrand, start), kRangeWhole};
    std::string printed;
    int id = RunGuarded([&] {
      IntegrateByPartsAt(parts);
      printed = Print(ChildAt(statement, 1));
    });
    if (id == 0) result_ = Keep(statement);
    else DisposeObj(statement);
    return id == 0 ? printed : "fail " + std::to_string(id);
  }
  // The value of the last result with its inner indefinite integral replaced by antiderivative.
  double ValueWith(const char* integral, const char* antiderivative) {
    ObjHandle e = DupObj(ChildAt(result_, 1));
    ObjHandle old = Parse(integral), replacement = Parse(antiderivative);
    e = ReplaceAll(e, old, replacement);
    double value = CalcReal(e);
    DisposeObj(e);
    DisposeObj(old);
    DisposeObj(replacement);
    return value;
  }

  ObjHandle result_ = kNoObj;
};

TEST_F(ByPartsTest, ExponentialTimesX) {
  // The integrals left by the rewrite are integrated as it simplifies.
  EXPECT_EQ(ByParts("y=integral(x*e^x*d*x)", 1, 4), "-e^x+e^x*x");
}

TEST_F(ByPartsTest, LogTimesX) {
  EXPECT_EQ(ByParts("y=integral(ln(x)*x*d*x)", 1, 4), "(1/2)*x^2*ln(x)-(1/4)*x^2");
}

TEST_F(ByPartsTest, WithLimitsTheBoundaryTermIsUVBetweenThem) {
  ByParts("y=integral(x*e^x*d*x,0,1)", 1, 4);
  ObjHandle direct = Keep(Parse("integral(x*e^x*d*x,0,1)"));
  EXPECT_NEAR(ValueWith("integral(e^x*d*x)", "e^x"), CalcReal(direct), 1e-7);
  EXPECT_NEAR(ValueWith("integral(e^x*d*x)", "e^x"), 1.0, 1e-7);
  ByParts("y=integral(ln(x)*x*d*x,1,2)", 1, 4);
  ObjHandle direct2 = Keep(Parse("integral(ln(x)*x*d*x,1,2)"));
  EXPECT_NEAR(ValueWith("integral(x*d*x)", "x^2/2"), CalcReal(direct2), 1e-7);
}

TEST_F(ByPartsTest, PartsWithoutTheDifferentialLeaveTheIntegral) {
  EXPECT_EQ(ByParts("y=integral(x*e^x*d*x)", 1, 0), "integral(x*e^x*d*x)");
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("Int. by Parts"), std::string::npos);
}

TEST_F(ByPartsTest, PartsOutsideAnIntegralOrInTwoIntegralsAreRefused) {
  ObjHandle statement = Keep(Parse("y=integral(x*d*x)+integral(t*d*t)"));
  ObjHandle sum = ChildAt(statement, 1);
  Selection parts;
  parts.entries[0] = {ChildAt(ChildAt(sum, 0), 0), kRangeWhole};
  parts.entries[1] = {ChildAt(ChildAt(sum, 1), 0), kRangeWhole};
  EXPECT_EQ(RunGuarded([&] { IntegrateByPartsAt(parts); }), kErrIntegrateByParts);
  Selection outside;
  outside.entries[0] = {ChildAt(statement, 0), kRangeWhole};
  EXPECT_EQ(RunGuarded([&] { IntegrateByPartsAt(outside); }), kErrIntegrateByParts);
}

}  // namespace
}  // namespace zv::test
