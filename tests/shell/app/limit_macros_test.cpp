// The limit macros from the Compute menu of the running program: L'Hopital's rule and factoring
// take limits a substitution cannot. The notebook's
// statements, as text, are the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "shell/app/menu_ids.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

constexpr int kComputeMenuPosition = 4;

class LimitMacros : public NotebookWindowTest {
 public:
  static ObjHandle Row(const char* text) { return Rows({text})[0]; }
};

using Statements = std::vector<std::string>;

// Lays the limit out as the notebook's statement and selects it whole.
void SelectLimit(const char* text) {
  const ObjHandle row = LimitMacros::Row(text);
  ClearSelection();
  Select_Nowin(ChildAt(row, 0), kRangeWhole);
}

TEST_F(LimitMacros, LHopitalDifferentiatesUntilTheLimitCanBeTakenBySubstitution) {
  SelectLimit("lim('x,1,('x^3-3*'x+2)/('x^2-2*'x+1))");
  ChooseMenu(kComputeMenuPosition, kMenuLimitsViaLHopital);
  // 0/0 twice: two rounds of derivatives, then the point substituted and simplified.
  const std::string limit = "lim(x,1,(x^3-3*x+2)/(x^2-2*x+1))";
  EXPECT_EQ(StatementTexts(), (Statements{"?", limit, limit + "=lim(x,1,(3*x^2-3)/(2*x-2))",
                                          limit + "=lim(x,1,6*x/2)", limit + "=6*1/2",
                                          limit + "=3"}));
}

TEST_F(LimitMacros, FactoringCancelsTheCommonFactorThenSubstitutes) {
  SelectLimit("lim('x,1,('x^2-1)/('x-1))");
  ChooseMenu(kComputeMenuPosition, kMenuLimitsViaFactoring);
  const Statements texts = StatementTexts();
  const std::string limit = "lim(x,1,(x^2-1)/(x-1))";
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[2], limit + "=lim(x,1,(x+1)*(x-1)/(x-1))");
  EXPECT_NE(std::find(texts.begin(), texts.end(), limit + "=lim(x,1,x+1)"), texts.end());
  EXPECT_EQ(texts.back(), limit + "=2");
}

// Calculate on a limit whose sides differ, one of them infinite (e^(1/(x-2)) tends to 0 below 2
// and grows without bound above): no limit, shown as the undefined value, never the infinity of
// one side. A limit that exists keeps its value.
TEST_F(LimitMacros, CalculateOnSidesThatDifferGivesNoLimit) {
  SelectLimit("lim('x,2,e^(1/('x-2)))");
  ChooseMenu(kComputeMenuPosition, kMenuCalculate);
  SelectLimit("lim('x,inf,1/'x)");
  ChooseMenu(kComputeMenuPosition, kMenuCalculate);
  const Statements texts = StatementTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "lim(x,2,e^(1/(x-2)))=?"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "lim(x,inf,1/x)=0"), texts.end());
}

}  // namespace
}  // namespace zv::test
