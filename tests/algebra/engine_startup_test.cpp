// The engine's start-up and the settings it reads: Calculate simplifies its results, and Auto
// Simplify is the current notebook's.
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "numeric/calculate.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

using EngineStartupTest = AlgebraTest;

TEST_F(EngineStartupTest, CalculateSimplifiesItsResultAfterStartUp) {
  // x + 6 + x without the simplifier; 2x + 6 with it.
  ObjHandle result = CalculateStep(Parse("x+2*3+x"));
  EXPECT_EQ(TypeOf(result), '+');
  EXPECT_EQ(ChildCount(result), 2);
  DisposeObj(result);
}

TEST_F(EngineStartupTest, AutoSimplifyIsTheCurrentNotebooksSetting) {
  NotebookView* plain = NewNotebookDocAndView(nullptr, true);
  plain->doc->settings.autoSimplify = 0;
  NotebookView* simplifying = NewNotebookDocAndView(nullptr, true);
  plain->activate();
  EXPECT_FALSE(AutoSimplifyOn());
  EXPECT_EQ(Simplify("x+x"), "x+x");
  simplifying->activate();
  EXPECT_TRUE(AutoSimplifyOn());
  EXPECT_EQ(Simplify("x+x"), "2*x");
  delete plain;
  delete simplifying;
}

}  // namespace
}  // namespace zv::test
