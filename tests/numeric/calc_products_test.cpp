/*
 * Evaluates sums, iterated products, matrix products, substitutions, conditionals and relations,
 * steps a range iterator by hand, and rewrites expressions in place with CalculateObj. The state
 * these share is the knowledge entry of an index variable: evaluation binds a value there for each
 * term, and IsBound checks that the binding is gone afterwards, also when a term fails. ValueOf
 * and FailureOfCalc keep the expression they are given until the test ends, so a tree passed to
 * them must not be kept or disposed of again.
 */
#include <cmath>
#include <vector>

#include "base/float_values.h"
#include "calc_fixture.h"
#include "core/alert_obj.h"
#include "numeric/calc_products.h"
#include "numeric/calculate.h"
#include "numeric/name_bindings.h"
#include "numeric/range_iter.h"

namespace zv::test {
namespace {

using ProductsTest = CalcTest;

ObjHandle Summation(std::initializer_list<ObjHandle> children) { return Node('s', children); }
// Builds variable = a..b, the range as a single child of a summation in place of three separate
// ones.
ObjHandle RangeSpec(ObjHandle variable, ObjHandle a, ObjHandle b) {
  return NewEquation(variable, NewRange(a, b));
}
// A name without a knowledge entry counts as unbound.
bool IsBound(ObjHandle name) {
  const KnowledgeEntry* entry = FindKnowledgeEntry(name);
  return entry && (entry->flags & kKnowValueBound);
}

TEST_F(ProductsTest, SumsAndIteratedProductsOverIntegerRanges) {
  ObjHandle k = Declare("k");
  EXPECT_EQ(ValueOf(Prod({Summation({V(k), I(1), I(10)}), V(k)})).Re(), 55);
  // An upper end below the lower one is an empty range: the sum is 0, and the iterated product
  // further down is 1.
  EXPECT_EQ(ValueOf(Prod({Summation({V(k), I(5), I(4)}), V(k)})).Re(), 0);
  // 2 · Σ k for k = 1..3 · k: the summation takes every factor after it.
  EXPECT_EQ(ValueOf(Prod({I(2), Summation({V(k), I(1), I(3)}), V(k), V(k)})).Re(), 28);
  // Here the body is the first child, before index and ends: 1·2·3·4·5 = 120. A summation instead
  // takes its body from the factors that follow it.
  EXPECT_EQ(ValueOf(Node('x', {V(k), V(k), I(1), I(5)})).Re(), 120);
  EXPECT_EQ(ValueOf(Node('x', {V(k), V(k), I(3), I(1)})).Re(), 1);
  // A range specification, and the value form [index, value].
  EXPECT_EQ(ValueOf(Prod({Summation({RangeSpec(V(k), I(1), I(4))}), V(k)})).Re(), 10);
  EXPECT_EQ(ValueOf(Prod({Summation({V(k), I(7)}), V(k)})).Re(), 7);
  EXPECT_FALSE(IsBound(Keep(V(k))));
  ObjHandle c = Declare("c", kClassConstant);
  EXPECT_EQ(FailureOfCalc(Prod({Summation({V(c), I(1), I(3)}), V(c)})), kErrIndexNotVariable);
  EXPECT_EQ(FailureOfCalc(Prod({Summation({I(3)}), I(1)})), kErrRangeSpecForm);
  // An iterated product read with no index (iprod(x)) names nothing to iterate over.
  EXPECT_EQ(FailureOfCalc(Node('x', {I(3)})), kErrNotNumeric);
  // A failing term leaves no binding behind.
  ObjHandle y = Declare("y");
  // k is already bound to 1 when y fails for want of a value, so the failure itself has to undo
  // the binding.
  EXPECT_EQ(FailureOfCalc(Prod({Summation({V(k), I(1), I(3)}), V(y)})), kErrNoValueForVariable);
  EXPECT_FALSE(IsBound(Keep(V(k))));
}

TEST_F(ProductsTest, MatrixProductsKeepTheirWrittenOrder) {
  // Each call builds a new tree, since a record may have only one owner and A and B are used
  // twice.
  auto A = [] { return Matrix(2, 2, {I(1), I(2), I(3), I(4)}); };
  auto B = [] { return Matrix(2, 2, {I(0), I(1), I(1), I(0)}); };
  Entry ab = ValueOf(Prod({A(), B()}));
  // The order shows in the result: A·B is [2,1;4,3], while B·A would be [3,4;1,2].
  EXPECT_EQ((std::vector<double>{ab.Re(0), ab.Re(1), ab.Re(2), ab.Re(3)}),
            (std::vector<double>{2, 1, 4, 3}));
  // Π of matrices over k = 1..2 of (k = 1: A, k = 2: B) is A·B, not B·A.
  ObjHandle k = Declare("k");
  // Each row holds a value and its condition: k < 2 picks A for k = 1, and k >= 2 picks B for k =
  // 2.
  ObjHandle body = NewUnary('{', Matrix(2, 2, {A(), NewBinary('<', V(k), I(2)), B(),
                                               NewBinary(']', V(k), I(2))}));
  Entry product = ValueOf(Node('x', {body, V(k), I(1), I(2)}));
  ASSERT_EQ(product.rows, 2);
  EXPECT_EQ(product.Re(0), 2);
}

TEST_F(ProductsTest, EvaluateAtConditionalsAndRelations) {
  ObjHandle x = Declare("x"), yDecl = Declare("y");
  auto at = [&](std::initializer_list<ObjHandle> children) { return Node(')', children); };
  EXPECT_EQ(ValueOf(at({NewPower(V(x), I(2)), NewEquation(V(x), I(3))})).Re(), 9);
  // Two equations for the same variable give the difference of the values: 2^2 - 1^2 = 3.
  EXPECT_EQ(ValueOf(at({NewPower(V(x), I(2)), NewEquation(V(x), I(1)), NewEquation(V(x), I(2))}))
                .Re(),
            3);
  // Both equations must name the same variable, and what follows the body must be an equation.
  EXPECT_EQ(FailureOfCalc(at({V(x), NewEquation(V(x), I(1)), NewEquation(V(yDecl), I(2))})),
            kErrBadEvaluateAt);
  EXPECT_EQ(FailureOfCalc(at({V(x), I(1)})), kErrBadEvaluateAt);
  EXPECT_FALSE(IsBound(Keep(V(x))));

  auto conditional = [&](ObjHandle c1, ObjHandle c2) {
    return NewConditional2(I(1), c1, I(2), c2);
  };
  // The conditions need a value for x: with 5, x < 0 fails and x >= 0 holds, which selects the
  // second value, 2.
  ObjHandle xBound = Keep(V(x));
  SetNameReal(xBound, 5);
  EXPECT_EQ(ValueOf(conditional(NewBinary('<', V(x), I(0)), NewBinary(']', V(x), I(0)))).Re(), 2);
  // When no condition holds the value is undefined; that is not an error, unlike a row that does
  // not form pairs of value and condition.
  EXPECT_TRUE(std::isnan(ValueOf(conditional(I(0), I(0))).Re()));
  // An undefined first condition ends the choice (the second one would fail).
  EXPECT_TRUE(std::isnan(ValueOf(conditional(NewQuestion(), V(yDecl))).Re()));
  EXPECT_EQ(FailureOfCalc(NewUnary('{', Row({I(1), I(2), I(3)}))), kErrBadConditional);
  ClearNameValue(xBound);

  struct Case {
    ObjHandle relation;
    double expected;
  };
  // Relations give 1, 0 or the undefined value. In doubles 0.1 + 0.2 is 0.30000000000000004, yet
  // it equals 0.3, so equality allows for rounding; 0 and 1e-300 still differ, which a fixed
  // absolute tolerance would miss. Ordering against a complex number is undefined.
  const Case cases[] = {
      {NewEquation(Sum({R(0.1), R(0.2)}), R(0.3)), 1},
      {NewEquation(I(1), R(1.000001)), 0},
      {NewEquation(I(0), R(1e-300)), 0},
      {NewEquation(Row({I(1), I(2)}), Row({I(1), I(2)})), 1},
      {NewEquation(Row({I(1), I(2)}), Row({Prod({R(0.5), I(2)}), I(2)})), 0},
      {NewEquation(Name("\xB0"), Name("\xB0")), 1},
      {NewBinary('<', I(3), Sum({I(2), Name("i")})), NotANumber},
      {NewBinary('\\', I(3), I(3)), 0},
      {NewBinary('\\', I(3), NewQuestion()), NotANumber},
      {NewBinary('[', I(2), I(2)), 1},
      {NewBinary('>', I(2), I(2)), 0},
  };
  // Tolerance 0 asks for the exact value, and the rows expecting NotANumber rely on Near accepting
  // two undefined values as a match.
  for (const Case& c : cases) EXPECT_TRUE(Near(ValueOf(c.relation).Re(), c.expected, 0));
}

TEST_F(ProductsTest, RangeIteratorSteps) {
  RangeIter iter;
  // Four steps give five values, because both ends count; the first is current before any call of
  // Next.
  iter.InitSteps(0, 1, 4);
  std::vector<double> values{iter.Current()};
  while (iter.Next()) values.push_back(iter.Current());
  EXPECT_EQ(values, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  EXPECT_EQ(iter.NumValues(), 5);
  // With no steps only the start is left, and the end 5 is not visited.
  iter.InitSteps(2, 5, 0);
  EXPECT_EQ(iter.NumValues(), 1);
  EXPECT_EQ(iter.Current(), 2);

  ObjHandle t = Declare("t");
  ObjHandle tName = Keep(V(t));
  // Fractional and negative increments, bound as they go; going back past the start.
  iter.InitBounds(tName, 1, 0, -0.25, kStepByIncrement);
  // The values are 1, 0.75, 0.5, 0.25 and 0; Last binds t to the final one, which CalcReal then
  // reads through the name.
  EXPECT_EQ(iter.NumValues(), 5);
  iter.Last();
  EXPECT_EQ(CalcReal(tName), 0);
  int back = 0;
  while (iter.Prev()) ++back;
  // From index 4 four steps back succeed; the fifth returns false and leaves the index at -1,
  // before the start.
  EXPECT_EQ(back, 4);
  EXPECT_EQ(iter.Index(), -1);
  iter.InitBounds(tName, 0, 1, 0.3, kStepByIncrement);
  EXPECT_EQ(iter.NumValues(), 4);  // 0, 0.3, 0.6, 0.9
  // With kStepByCount the fourth argument is the number of steps, so the step is 1/4.
  iter.InitBounds(tName, 0, 1, 4, kStepByCount);
  EXPECT_EQ(iter.Step(), 0.25);
  // The ends move inward to whole numbers, 0.5 to 1 and 3.7 to 3.
  iter.InitBounds(tName, 0.5, 3.7, 1, kStepByIncrement + kIntegerEnds);
  EXPECT_EQ(iter.NumValues(), 3);  // 1, 2, 3
  EXPECT_EQ(FailureOf([&] { iter.InitBounds(tName, 0, 1, 0, kStepByIncrement); }),
            kErrZeroIncrement);
  EXPECT_EQ(FailureOf([&] { iter.InitBounds(tName, 0, PlusInfinity, 1, kStepByIncrement); }),
            kErrUnusableValue);
  // The number of steps would be 1e600, beyond the range of a double, so it is refused before any
  // iteration.
  EXPECT_EQ(FailureOf([&] { iter.InitBounds(tName, 0, 1e300, 1e-300, kStepByIncrement); }),
            kErrTooLargeOrStrange);
  // Declared bounds narrow an integer range: t > 2 and t <= 4.5 leave 3 and 4.
  FindKnowledgeEntry(tName)->lowerBound = Keep(NewBinary('>', V(t), I(2)));
  FindKnowledgeEntry(tName)->upperBound = Keep(NewBinary('[', V(t), R(4.5)));
  // Only the upper bound is marked inclusive; the lower one stays strict, so 2 is left out and
  // -10..10 shrinks to 3..4.
  FindKnowledgeEntry(tName)->flags |= kKnowUpperInclusive;
  iter.InitIntegerClamped(tName, -10, 10);
  EXPECT_EQ(iter.Current(), 3);
  EXPECT_EQ(iter.NumValues(), 2);
  // A list range binds each element's value; one that fails leaves the variable unbound.
  iter.InitList(tName, Row({I(7), Prod({I(2), V(Declare("nothing"))}), R(0.5)}));
  EXPECT_EQ(CalcReal(tName), 7);
  iter.Next();
  // The second element has no value, but Next goes on past it: t is unbound for that position and
  // bound again at the third.
  EXPECT_FALSE(IsBound(tName));
  iter.Next();
  EXPECT_EQ(CalcReal(tName), 0.5);
  iter.Clear();
  EXPECT_FALSE(IsBound(tName));
  {
    // t still carries its declared bounds, which exclude 0..1, hence kSkipDeclaredBounds. Leaving
    // the block destroys the iterator, and that alone must unbind t.
    RangeIter scoped;
    scoped.InitBounds(tName, 0, 1, 1, kStepByIncrement + kSkipDeclaredBounds);
    EXPECT_TRUE(IsBound(tName));
  }
  EXPECT_FALSE(IsBound(tName));
}

using CalculateTest = CalcTest;

TEST_F(CalculateTest, WholeValuesOrPartsThatCanBeCalculated) {
  ObjHandle x = Declare("x"), a = Declare("a");
  // x + 2·3 gives x + 6.
  ObjHandle sum = Keep(Sum({V(x), Prod({I(2), I(3)})}));
  // The same record comes back because only its parts changed, so the handle kept above stays
  // valid.
  EXPECT_EQ(CalculateObj(sum), sum);
  EXPECT_EQ(TypeOf(ChildAt(sum, 0)), 'v');
  EXPECT_EQ(IntPayload(ChildAt(sum, 1)), 6);
  EXPECT_EQ(AlertObj(), kNoObj);
  // sin(y) keeps its function name and its argument.
  ObjHandle sine = Keep(Fn("sin", V(x)));
  EXPECT_EQ(CalculateObj(sine), sine);
  EXPECT_EQ(TypeOf(ChildAt(sine, 0)), '\'');
  // a = 1/4 + 1/4 gives a = 0.5.
  ObjHandle equation = Keep(NewEquation(V(a), Sum({NewQuotient(I(1), I(4)), NewQuotient(I(1), I(4))})));
  // The result can be ignored, as the equation is rewritten in place: a has no value and stays,
  // the right side becomes 0.5.
  CalculateObj(equation);
  EXPECT_EQ(TypeOf(ChildAt(equation, 0)), 'v');
  EXPECT_EQ(RealPayload(ChildAt(equation, 1)), 0.5);
  // A detached expression is replaced by its value.
  ObjHandle power = Keep(CalculateObj(NewPower(I(2), I(40))));
  EXPECT_EQ(RealPayload(power), 1099511627776.0);
  // Other errors abort: the circular definition, and nothing is lost.
  {
    // Makes a = a + 1 the definition of a, so evaluating a needs a itself.
    ObjHandle loop = Keep(NewEquation(V(a), Sum({V(a), I(1)})));
    FindKnowledgeEntry(ChildAt(loop, 0))->definition = loop;
  }
  ObjHandle looping = Keep(Sum({I(1), Prod({I(2), V(a)})}));
  EXPECT_EQ(FailureOf([&] { CalculateObj(looping); }), kErrCircularDefinition);
  EXPECT_EQ(ChildCount(looping), 2);
  // The factor a is still a name, so the failure left no half-replaced tree.
  EXPECT_EQ(TypeOf(ChildAt(ChildAt(looping, 1), 1)), 'v');
}

TEST_F(CalculateTest, StepSimplifiesThroughTheInstalledSimplifier) {
  // The lambda below captures nothing, so the counter it raises has to be static.
  static int calls = 0;
  // The simplifier in force before is returned here and installed again at the end, so that other
  // tests don't run with this one.
  ResultSimplifier old = InstallCalculateSimplifier([](ObjHandle e) {
    ++calls;
    return e;
  });
  ObjHandle result = Keep(CalculateStep(Sum({I(1), I(2)})));
  EXPECT_EQ(IntPayload(result), 3);
  EXPECT_EQ(calls, 1);
  InstallCalculateSimplifier(old);
}

}  // namespace
}  // namespace zv::test
