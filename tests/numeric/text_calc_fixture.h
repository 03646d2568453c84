// Evaluation tests written as linear text: built-in functions are declared under their usual
// names, every other name in a parsed expression gets a knowledge entry, and the expressions
// are freed when the test ends.
#pragma once

#include <string>
#include <vector>

#include "core/dup_dispose.h"
#include "numeric/calc.h"
#include "numeric/contingencies.h"
#include "numeric/knowledge.h"
#include "numeric/value_stack.h"
#include "numeric_fixture.h"
#include "exprtext/expr_text.h"
#include "text_names.h"

namespace zv::test {

class TextCalcTest : public NumericTest {
 protected:
  void SetUp() override {
    NumericTest::SetUp();
    ClearContingencies();
    DeclareBuiltinFunctionNames();
  }
  void TearDown() override {
    for (ObjHandle expr : owned_) DisposeObj(expr);
    ClearKnowledge();
    ResetTestNames();
    ClearContingencies();
    NumericTest::TearDown();
  }

  // The parsed text, kept until the test ends; its names get knowledge entries.
  ObjHandle Expr(const std::string& text) {
    ObjHandle expr = ParseForCalc(text);
    owned_.push_back(expr);
    return expr;
  }

  // A whole calculation of the text: its value entry.
  Entry ValueOf(const std::string& text) {
    ObjHandle expr = Expr(text);
    BeginCalc(kCalcWithDefinitions);
    Calc(expr);
    Entry e = PopEntry();
    EndCalc();
    return e;
  }
  double RealOf(const std::string& text) { return ValueOf(text).Re(); }
  // The id a whole calculation of the text fails with, 0 when it succeeds.
  int FailureOfCalc(const std::string& text) {
    ObjHandle expr = Expr(text);
    return FailureOf([&] {
      BeginCalc(kCalcWithDefinitions);
      Calc(expr);
    });
  }
  // Whether a name has a numeric binding.
  bool IsBound(const std::string& name) {
    const KnowledgeEntry* entry = FindKnowledgeEntry(Expr(name));
    return entry && (entry->flags & kKnowValueBound);
  }

 private:
  std::vector<ObjHandle> owned_;
};

}  // namespace zv::test
