// Set-up of the evaluation tests: the numeric fixture plus the expression builder, an empty
// knowledge table and no recorded contingencies; expressions made by a test are freed with it.
#pragma once

#include <vector>

#include "core/dup_dispose.h"
#include "expr_builders.h"
#include "numeric/calc.h"
#include "numeric/contingencies.h"
#include "numeric/value_stack.h"
#include "numeric_fixture.h"

namespace zv::test {

class CalcTest : public NumericTest {
 protected:
  void SetUp() override {
    NumericTest::SetUp();
    builder_ = std::make_unique<ExprBuilder>();
    ClearContingencies();
  }
  void TearDown() override {
    for (ObjHandle obj : owned_) DisposeObj(obj);
    builder_.reset();
    ClearContingencies();
    NumericTest::TearDown();
  }
  // Keeps expr until the test ends.
  ObjHandle Keep(ObjHandle expr) {
    owned_.push_back(expr);
    return expr;
  }
  ObjHandle Declare(const char* text, int nameClass = kClassVariable) {
    return builder_->Declare(text, nameClass);
  }
  // Evaluates expr (kept) in a whole calculation and returns the value entry.
  Entry ValueOf(ObjHandle expr) {
    Keep(expr);
    BeginCalc(kCalcWithDefinitions);
    Calc(expr);
    Entry e = PopEntry();
    EndCalc();
    return e;
  }
  // The id a whole calculation of expr (kept) fails with, 0 when it succeeds.
  int FailureOfCalc(ObjHandle expr) {
    Keep(expr);
    return FailureOf([&] {
      BeginCalc(kCalcWithDefinitions);
      Calc(expr);
    });
  }

 private:
  std::unique_ptr<ExprBuilder> builder_;
  std::vector<ObjHandle> owned_;
};

}  // namespace zv::test
