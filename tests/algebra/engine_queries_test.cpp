// The queries simplification asks: commutativity classes, structural equality, dependence.
#include "algebra/commute.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "core/engine_services.h"
#include "core/numbers.h"
#include "numeric/expr_checks.h"
#include "numeric/integral_variable.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

// Checks the answers that algebra queries give on small parsed expressions. Each fixture helper
// parses text, asks one query, disposes of what it parsed and returns a plain value, so most tests
// are tables of expectations that own no handles. The replacement and declaration-notice tests
// hold their handles themselves, because they look at the expression after the call.
class EngineQueriesTest : public AlgebraTest {
 protected:
  int ClassOf(const char* text) {
    ObjHandle e = Parse(text);
    int c = Commute(e);
    DisposeObj(e);
    return c;
  }
  bool Equal(const char* a, const char* b, bool numeric) {
    ObjHandle x = Parse(a), y = Parse(b);
    bool equal = numeric ? ExprEqualNumeric(x, y) : ExprEqual(x, y);
    DisposeObj(x);
    DisposeObj(y);
    return equal;
  }
  // The variable FindIntegrationVar finds, printed; "none" for null.
  std::string IntegrationVar(const char* text) {
    ObjHandle e = Parse(text);
    ObjHandle v = FindIntegrationVar(e);
    // The handle found is printed while the parsed expression is still alive, and it is not
    // disposed of separately here.
    std::string found = v ? Print(v) : "none";
    DisposeObj(e);
    return found;
  }
  bool RealConstant(const char* text) {
    ObjHandle e = Parse(text);
    bool constant = IsRealConstantExpr(e);
    DisposeObj(e);
    return constant;
  }
  bool Free(const char* text, const char* variable) {
    // A null variable becomes kNoObj, which asks about dependence on variables in general: 3*x+2
    // is not free then, while sqrt(2)+1 is.
    ObjHandle e = Parse(text), v = variable ? Parse(variable) : kNoObj;
    bool free = IsFreeOf(e, v);
    DisposeObj(e);
    DisposeObj(v);
    return free;
  }
};

TEST_F(EngineQueriesTest, CommutativityClasses) {
  EXPECT_EQ(ClassOf("[1,2;3,4]"), kClassMatrix);
  EXPECT_EQ(ClassOf("abs(M)"), kClassScalar);
  EXPECT_EQ(ClassOf("3+pi"), kClassConstant);
  // One matrix factor is enough to make the whole product a matrix for ordering purposes.
  EXPECT_EQ(ClassOf("x*A"), kClassMatrix);
  EXPECT_EQ(ClassOf("1:3"), kClassOperator);
  EXPECT_EQ(ClassOf("'u"), kClassOperator);  // a name without declaration
  EXPECT_EQ(ClassOf("f(x)"), kClassScalar);
  // A relation is classed with numbers such as 3+pi, not with scalars such as f(x).
  EXPECT_EQ(ClassOf("x<=y"), kClassConstant);
}

TEST_F(EngineQueriesTest, VariableOfIntegration) {
  EXPECT_EQ(IntegrationVar("x^2*d*x"), "x");
  EXPECT_EQ(IntegrationVar("x*d*x+y*d*y"), "y");  // the last child first
  // The search goes into function arguments, so a differential inside sin is found.
  EXPECT_EQ(IntegrationVar("sin(t*d*t)"), "t");
  EXPECT_EQ(IntegrationVar("x^2"), "none");
  // A d followed by a number is no differential; a variable has to follow it.
  EXPECT_EQ(IntegrationVar("d*2"), "none");
  EXPECT_EQ(IntegrationVar("integral(x*d*x, 0, 1)"), "none");  // an integral keeps its own
}

TEST_F(EngineQueriesTest, RealConstantExpressions) {
  EXPECT_TRUE(RealConstant("0.5"));
  EXPECT_TRUE(RealConstant("-0.5"));
  EXPECT_TRUE(RealConstant("1+0.5*i"));
  EXPECT_TRUE(RealConstant("2/(3+0.5)"));
  EXPECT_TRUE(RealConstant("sqrt(x)+0.5"));  // other operators are taken whole
  EXPECT_FALSE(RealConstant("1/2"));          // no real number
  EXPECT_FALSE(RealConstant("sqrt(0.5)"));    // not looked into
  EXPECT_FALSE(RealConstant("0.5*x"));
  EXPECT_FALSE(RealConstant("0.5*2*3"));      // products of two factors only
  EXPECT_FALSE(RealConstant("pi+0.5"));
}

TEST_F(EngineQueriesTest, ExactAndNumericEquality) {
  EXPECT_FALSE(Equal("2", "2.0", false));
  EXPECT_TRUE(Equal("2", "2.0", true));
  // Exact equality still lets reals differ by rounding in the last digits, yet it keeps the
  // integer 2 apart from the real 2.0.
  EXPECT_TRUE(Equal("0.30000000000000004", "0.3", false));
  // A placeholder does not equal even itself exactly; only the numeric comparison matches the two.
  EXPECT_FALSE(Equal("?", "?", false));
  EXPECT_TRUE(Equal("?", "?", true));
  EXPECT_TRUE(Equal("paren(x)", "x", false));
  EXPECT_FALSE(Equal("x+y", "y+x", false));
  EXPECT_FALSE(Equal("[1,2]", "[1;2]", false));
}

TEST_F(EngineQueriesTest, ReplaceAllSubstitutesEveryOccurrence) {
  ObjHandle e = Parse("x^2+f(x)"), x = Parse("x"), two = Parse("2");
  // The result replaces e, while x and two stay with the caller and are disposed of below. Nothing
  // is simplified, so 2^2 is not turned into 4.
  e = ReplaceAll(e, x, two);
  EXPECT_EQ(Print(e), "2^2+f(2)");
  for (ObjHandle obj : {e, x, two}) DisposeObj(obj);
}

TEST_F(EngineQueriesTest, DependenceOnVariables) {
  EXPECT_TRUE(Free("sqrt(2)+1", nullptr));
  EXPECT_FALSE(Free("3*x+2", nullptr));
  EXPECT_FALSE(Free("sin(x)", "x"));
  EXPECT_FALSE(Free("sin(y)", "x"));  // y may depend on x unless declared independent
  EXPECT_TRUE(Free("sin(2)", "x"));
  EXPECT_TRUE(Free("pi*i", nullptr));
}

// Counts the engine's notices that declarations changed.
class DeclarationNotices : public EngineServices {
 public:
  void MarkDeclarationsChanged() override { ++count; }
  int count = 0;
};

TEST_F(EngineQueriesTest, AnUnboundNameIsFreeLeftAsItIsAndAsksForAReEncode) {
  DeclarationNotices notices;
  // Installed before parsing, so the count of 1 expected below covers the parse and the query
  // together.
  EngineServices* previous = InstallEngineServices(&notices);
  ObjHandle e = Parse("'u+1"), x = Parse("x");
  EXPECT_TRUE(IsFreeOf(e, x));
  EXPECT_EQ(notices.count, 1);
  EXPECT_EQ(Print(e), "'u+1");  // the query binds nothing in its argument
  // The previous services go back before notices leaves scope, otherwise the engine would keep a
  // pointer to a dead local. The checks above are EXPECT, not ASSERT, so a failure still reaches
  // this line.
  InstallEngineServices(previous);
  DisposeObj(e);
  DisposeObj(x);
}

}  // namespace
}  // namespace zv::test
