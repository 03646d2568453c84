// Equality modes and pattern matching: wildcard classes, repeated wildcards, commutative
// matching with rests, the order of non-commuting factors, and the step budget.
#include "algebra/equiv.h"
#include "algebra/pattern.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/numbers.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

// Compares two parsed expressions for equality, and matches expressions against patterns whose
// backquoted letters are wildcards. A match leaves its bindings in state shared outside the
// fixture, where the template step reads them, so the order is match, instantiate, reset. The
// tables give expression, pattern, template and expected text, with "no" standing for a failed
// match. The remaining tests cover large sums, records that cannot be compared, and replacement,
// which uses equality without wildcards.
class MatchingTest : public AlgebraTest {
 protected:
  void TearDown() override {
    ResetPatternBindings();
    AlgebraTest::TearDown();
  }
  bool Equal(const std::string& a, const std::string& b, bool numeric = false) {
    ObjHandle x = Parse(a), y = Parse(b);
    bool equal = numeric ? ExprEqualNumeric(x, y) : ExprEqual(x, y);
    DisposeObj(x);
    DisposeObj(y);
    return equal;
  }
  // Whether expr matches pattern; the template instantiated from the bindings, or "no".
  std::string Match(const std::string& expr, const std::string& pattern, const std::string& templ) {
    // The template is parsed only after a match, and InstantiatePattern takes it over, so only its
    // result is disposed. The bindings must last until then. The reset at the end also runs after
    // a failed match, so no call starts with what an earlier one bound.
    ObjHandle e = Parse(expr), p = Parse(pattern);
    bool matched = MatchPattern(e, p);
    std::string result = "no";
    if (matched) {
      ObjHandle t = InstantiatePattern(Parse(templ));
      result = Print(t);
      DisposeObj(t);
    }
    DisposeObj(e);
    DisposeObj(p);
    ResetPatternBindings();
    return result;
  }
};

TEST_F(MatchingTest, EqualityModes) {
  EXPECT_FALSE(Equal("2", "2.0"));
  EXPECT_TRUE(Equal("2", "2.0", true));
  // In doubles 0.1 + 0.2 is 0.30000000000000004, so exact mode still has to forgive a rounding
  // difference between reals, though it keeps the integer 2 apart from the real 2.0.
  ObjHandle sum = NewReal(0.1 + 0.2), third = NewReal(0.3);
  EXPECT_TRUE(ExprEqual(sum, third));
  DisposeObj(sum);
  DisposeObj(third);
  EXPECT_FALSE(Equal("?", "?"));
  EXPECT_TRUE(Equal("?", "?", true));
  EXPECT_TRUE(Equal("paren(x)", "x"));
  EXPECT_FALSE(Equal("a+b", "b+a"));  // only matching reorders
}

struct MatchCase {
  const char* expr;
  const char* pattern;
  const char* templ;
  const char* expected;
};

class MatchCases : public MatchingTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchCases, BindsAndInstantiates) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(Match(c.expr, c.pattern, c.templ), c.expected) << c.expr << " against " << c.pattern;
}

// A repeated wildcard must meet equal operands: in 3*3 both places of `a take 3, while in 3*4 the
// second finds 4 after 3 is bound.
INSTANTIATE_TEST_SUITE_P(
    WildcardClasses, MatchCases,
    ::testing::Values(MatchCase{"3", "`a", "`a", "3"}, MatchCase{"x", "`a", "`a", "no"},
                      MatchCase{"3", "`i", "`i", "3"}, MatchCase{"3.5", "`i", "`i", "no"},
                      MatchCase{"sin(x)+y", "`p", "`p", "sin(x)+y"},
                      MatchCase{"y", "`x", "`x", "y"}, MatchCase{"5", "`x", "`x", "5"},
                      MatchCase{"A", "`x", "`x", "no"}, MatchCase{"3*3", "`a*`a", "`a", "3"},
                      MatchCase{"3*4", "`a*`a", "`a", "no"},
                      MatchCase{"sin(3)", "sin(`a)", "2*`a", "2*3"}));

// Unmatched top-level operands stay around the instantiated template on the side where they stood:
// 5+sin(z)+1 gives 5+cos(z), and sin(z)+1+5 gives cos(z)+5. Inside a power no rest is allowed, so
// (x+1+y)^2 fails. The last two rows differ only in wildcard class: `a does not accept the name t,
// `q does.
INSTANTIATE_TEST_SUITE_P(
    Commutative, MatchCases,
    ::testing::Values(MatchCase{"a+b", "b+a", "1", "1"},
                      MatchCase{"5+sin(z)+1", "sin(`p)+1", "cos(`p)", "5+cos(z)"},
                      MatchCase{"sin(z)+1+5", "1+sin(`p)", "cos(`p)", "cos(z)+5"},
                      MatchCase{"x+y+1", "`p+1", "`p", "x+y"}, MatchCase{"2*x", "x*2", "1", "1"},
                      MatchCase{"A*B", "B*A", "1", "no"}, MatchCase{"2*A*B", "A*`a", "`a", "2*B"},
                      MatchCase{"B*A*2", "A*2", "C", "B*C"},
                      MatchCase{"(x+1+y)^2", "(x+1)^2", "1", "no"},
                      MatchCase{"sin(t)^2+cos(t)^2", "cos(`a)^2+sin(`a)^2", "1", "no"},
                      MatchCase{"sin(t)^2+cos(t)^2", "cos(`q)^2+sin(`q)^2", "1", "1"}));

// 16 terms against a pattern of 16 wildcards and against one that cannot match: both finish.
TEST_F(MatchingTest, SixteenTermMatchesFinish) {
  // The wildcard letters cycle through o, p, q and r, so each occurs four times. No term is a
  // sine, which rules out the first pattern. The sixteen names all differ, so the second has no
  // consistent binding either: at k = 4 the letter o returns and would need a term equal to its
  // first.
  std::string expr, pattern, hopeless;
  for (int k = 0; k < 16; ++k) {
    std::string t = "x" + std::to_string(k);
    expr += (k ? "+" : "") + t;
    pattern += std::string(k ? "+" : "") + "sin(`" + static_cast<char>('o' + k % 4) + ")";
    hopeless += std::string(k ? "+" : "") + "`" + static_cast<char>('o' + k % 4);
  }
  EXPECT_EQ(Match(expr, pattern, "1"), "no");
  // Repeated wildcards of the 'anything' class bound to different terms: a large search that
  // the step budget ends.
  EXPECT_EQ(Match(expr, hopeless, "1"), "no");
  // One wildcard collects the fifteen terms the pattern does not name.
  std::string fifteen = expr.substr(0, expr.rfind("+x15"));
  EXPECT_EQ(Match(expr, "x15+`p", "`p"), fifteen);
}

// A record Equiv has no comparison for, reached from user input, raises an alert.
TEST_F(MatchingTest, RecordsWithoutAComparisonRaiseAnAlert) {
  ObjHandle a = NewDeclaration(NewName("p"), kKindVariable);
  ObjHandle b = NewDeclaration(NewName("q"), kKindVariable);
  EXPECT_EQ(RunGuarded([&] { ExprEqual(a, b); }), kErrUnimplemented);
  DisposeObj(a);
  DisposeObj(b);
}

TEST_F(MatchingTest, BeyondSixteenTermsOnlyThePositionsCount) {
  std::string ordered, reversed;
  // Prepending builds the reverse order, x2+x1+x0 after three rounds. Both sums hold the same 17
  // terms, so only their positions can make the second match fail.
  for (int k = 0; k < 17; ++k) {
    ordered += (k ? "+" : "") + std::string("x") + std::to_string(k);
    reversed = std::string("x") + std::to_string(k) + (k ? "+" : "") + reversed;
  }
  EXPECT_EQ(Match(ordered, ordered, "1"), "1");
  EXPECT_EQ(Match(ordered, reversed, "1"), "no");
}

TEST_F(MatchingTest, ReplaceAllReplacesEverySubexpression) {
  ObjHandle e = Parse("sin(x+1)+(x+1)^2"), old = Parse("x+1"), with = Parse("u");
  e = ReplaceAll(e, old, with);
  EXPECT_EQ(Print(e), "sin(u)+u^2");
  // Here the tree is also the expression searched for, so the root itself is replaced and the
  // returned handle must be kept. The replacement remains the caller's: it went in at two places
  // above and is still disposed once at the end.
  e = ReplaceAll(e, e, with);
  EXPECT_EQ(Print(e), "u");
  DisposeObj(e);
  DisposeObj(old);
  DisposeObj(with);
}

}  // namespace
}  // namespace zv::test
