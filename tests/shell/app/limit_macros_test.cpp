// The limit macros from the Compute menu of the running program: L'Hopital's rule and factoring
// take limits a substitution cannot. The notebook's
// statements, as text, are the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "exprtext/expr_text.h"
#include "numeric/calc.h"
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

// The value of linear text; NaN where it has none.
double ValueOfText(const std::string& text) {
  ObjHandle e = test::Parse(text);
  double value = NAN;
  if (RunGuarded([&] { value = CalcReal(e); }) != 0) ClearFailing();
  DisposeObj(e);
  return value;
}

struct MacroLimit {
  const char* limit;  // with the variable marked as a name
  double value;       // NaN: no limit (or an infinite one), no number may be stated
  int menuItem;
};

void PrintTo(const MacroLimit& c, std::ostream* out) { *out << c.limit; }

class MacroLimits : public LimitMacros, public testing::WithParamInterface<MacroLimit> {};

// The last statement the macro leaves is the limit, a limit still to take, or no number at all.
TEST_P(MacroLimits, StateOnlyTheLimit) {
  SelectLimit(GetParam().limit);
  ChooseMenu(kComputeMenuPosition, GetParam().menuItem);
  const std::string last = StatementTexts().back();
  const size_t equals = last.find(")=");
  if (equals == std::string::npos) return;
  const std::string answer = last.substr(equals + 2);
  if (answer.find("lim(") != std::string::npos) return;
  const double stated = ValueOfText(answer);
  if (std::isnan(GetParam().value))
    EXPECT_FALSE(std::isfinite(stated)) << GetParam().limit << " has no limit, stated " << answer;
  else
    EXPECT_NEAR(stated, GetParam().value, 1e-12) << GetParam().limit << " stated " << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Textbook, MacroLimits,
    testing::Values(MacroLimit{"lim('x,2,('x^2-4)/('x-2))", 4, kMenuLimitsViaFactoring},
                    MacroLimit{"lim('x,0,('x^2+'x)/'x)", 1, kMenuLimitsViaFactoring},
                    MacroLimit{"lim('x,1,('x-1)/('x^2-1))", 0.5, kMenuLimitsViaFactoring},
                    MacroLimit{"lim('x,3,('x^2-9)/('x^2-2*'x-3))", 1.5, kMenuLimitsViaFactoring},
                    MacroLimit{"lim('x,-1,('x^2-1)/('x+1))", -2, kMenuLimitsViaFactoring},
                    MacroLimit{"lim('x,1,('x+2)/('x-1))", NAN, kMenuLimitsViaFactoring},
                    MacroLimit{"lim('x,1,('x-1)/('x-1)^2)", NAN, kMenuLimitsViaFactoring},
                    MacroLimit{"lim('x,2,('x+1)/('x+3))", 0.6, kMenuLimitsViaFactoring},
                    MacroLimit{"lim('x,0,sin('x)/'x)", 1, kMenuLimitsViaLHopital},
                    MacroLimit{"lim('x,0,(1-cos('x))/'x^2)", 0.5, kMenuLimitsViaLHopital},
                    MacroLimit{"lim('x,0,'x/(e^'x-1))", 1, kMenuLimitsViaLHopital},
                    MacroLimit{"lim('x,0,cos('x)/'x)", NAN, kMenuLimitsViaLHopital},
                    MacroLimit{"lim('x,0,abs('x)/'x)", NAN, kMenuLimitsViaLHopital},
                    MacroLimit{"lim('x,inf,(1+1/'x)^'x)", M_E, kMenuLimitsViaLHopital},
                    MacroLimit{"lim('x,0,(1+'x)^(1/'x))", M_E, kMenuLimitsViaLHopital}));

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
