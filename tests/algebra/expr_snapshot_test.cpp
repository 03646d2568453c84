// The snapshot AutoSimplify compares a pass's result with answers as ExprEqualNumeric does
// against a copy of the expression as it was taken.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "algebra/equiv.h"
#include "algebra/expr_snapshot.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

// ExprEqualNumeric serves as the reference: no answer is written down, each test only requires the
// snapshot to agree with it, whether that answer is true or false.
class ExprSnapshotTest : public AlgebraTest {
 protected:
  // Both ways round: the snapshot of b against a, and of a against b.
  void ExpectSameAnswer(ObjHandle a, ObjHandle b, const std::string& what) {
    // The handles are passed by value, so the swap turns only the local pair round and the
    // caller's lists keep their order.
    for (int round = 0; round < 2; ++round) {
      ExprSnapshot snapshot;
      ASSERT_TRUE(snapshot.Take(b)) << what;
      EXPECT_EQ(snapshot.EqualNumeric(a), ExprEqualNumeric(a, b)) << what << " round " << round;
      std::swap(a, b);
    }
  }
};

// Writes the payload directly, so that NaN, the infinities and -0.0 enter the record exactly as
// given.
ObjHandle RawReal(double value) {
  ObjHandle r = NewObj('r', sizeof(double));
  RealPayload(r) = value;
  return r;
}

TEST_F(ExprSnapshotTest, AnswersAsTheComparisonWithACopy) {
  // Near misses matter most here: x+y beside y+x, and [1,2;3,4] beside [1,2,3,4], which has the
  // same entries in another shape.
  const char* texts[] = {"x",         "y",         "2",           "-2",          "x+y",
                         "y+x",       "x+y+1",     "2*x",         "x*2",         "x^2",
                         "x^3",       "sqrt(x)",   "root(x,3)",   "sin(x)",      "cos(x)",
                         "x/y",       "x-y",       "[1,2;3,4]",   "[1,2,3,4]",   "[1,2;3,5]",
                         "?",         "x=y",       "x<y",         "abs(x)",      "x!",
                         "f(x)",      "x_1",       "x+y+1+2",     "(x+1)*(y-1)", "x^(1/2)",
                         "2.5",       "2.5*x",     "1/3",         "i",           "i*x"};
  std::vector<ObjHandle> parsed;
  for (const char* t : texts) parsed.push_back(Parse(t));
  // Includes i == j, an expression against its own handle. The handles are used again for every
  // pair, so neither comparison may consume or change them.
  for (size_t i = 0; i < parsed.size(); ++i)
    for (size_t j = 0; j < parsed.size(); ++j)
      ExpectSameAnswer(parsed[i], parsed[j], std::string(texts[i]) + " vs " + texts[j]);
  for (ObjHandle e : parsed) DisposeObj(e);
}

// Numbers of both kinds, reals a rounding apart, undefined and infinite reals, parentheses.
TEST_F(ExprSnapshotTest, NumbersAndParenthesesCompareAsEquivDoes) {
  double nan = std::numeric_limits<double>::quiet_NaN(), inf = HUGE_VAL;
  // 2.0000000000000004 is the next double after 2.0, while 2.1 is a real difference. The integers
  // 2 and 0 below meet the reals of the same value.
  const double reals[] = {2.0, 2.0000000000000004, 2.1, 0.0, -0.0, nan, inf, -inf, 1e308};
  std::vector<ObjHandle> values{NewInt(2), NewInt(0), NewInt(-2)};
  for (double r : reals) values.push_back(RawReal(r));
  // Parentheses and NaN are tried at the top level and again inside a sum, where the comparison
  // reaches them through the parent.
  values.push_back(NewUnary('(', NewInt(2)));
  values.push_back(NewUnary('(', RawReal(2.0)));
  values.push_back(NewSum(NewUnary('(', NewInt(2)), RawReal(nan)));
  values.push_back(NewSum(RawReal(2.0), RawReal(nan)));
  for (size_t i = 0; i < values.size(); ++i)
    for (size_t j = 0; j < values.size(); ++j)
      ExpectSameAnswer(values[i], values[j], std::to_string(i) + " vs " + std::to_string(j));
  for (ObjHandle e : values) DisposeObj(e);
}

TEST_F(ExprSnapshotTest, LeavesOutWhatItDoesNotCover) {
  ExprSnapshot snapshot;
  ObjHandle text = NewObj('\'', kObjTextSize);
  SetTextPayload(text, "undeclared");
  EXPECT_FALSE(snapshot.Take(text));
  // The sum takes text over, so disposing of the sum frees both. One uncovered child is enough for
  // Take to refuse the whole expression.
  ObjHandle sum = NewSum(Parse("x"), text);
  EXPECT_FALSE(snapshot.Take(sum));
  DisposeObj(sum);
}

}  // namespace
}  // namespace zv::test
