/*
 * Checks evaluation at its core: values pushed on the value stack are turned back into expressions
 * by PopObj, and expressions are evaluated to entries whose type and parts are compared. Further
 * tests cover the entry points that pop a real, an integer, a vector or a complex number, the
 * alert left by an error, the nesting limit, and the probes for unknowns and circular definitions.
 * The value stack is shared by them all, so several tests end by checking that it is empty or
 * still holds what was there before.
 */
#include <cmath>
#include <numbers>

#include "base/float_values.h"
#include "calc_fixture.h"
#include "core/alert_obj.h"
#include "numeric/calc_names.h"
#include "numeric/pop_obj.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/stack_matrix.h"
#include "numeric/vector_products.h"

namespace zv::test {
namespace {

using PopObjTest = CalcTest;

// The expression PopObj makes of a pushed value, described by its shape.
TEST_F(PopObjTest, ScalarsBecomeNumbersAndComplexValuesUseI) {
  // PopObj takes the entry off the stack and returns a new expression, which Keep frees at the end
  // of the test.
  auto popped = [&](const Value& v) {
    Push(v);
    return Keep(PopObj());
  };
  EXPECT_EQ(IntPayload(popped(Int(7))), 7);
  EXPECT_EQ(TypeOf(popped(Real(NotANumber))), '?');
  EXPECT_EQ(TypeOf(popped(Real(2.5))), 'r');
  EXPECT_EQ(TypeOf(popped(Real(3.0))), 'i');  // integral reals snap
  // Infinity has no number record; it comes back as a built-in name, as i does below.
  EXPECT_EQ(TableBuiltinId(popped(Real(PlusInfinity))), 3);

  // A zero real part and a coefficient of 1 are both dropped, which leaves just the negated name.
  ObjHandle minusI = popped(Cx(0, -1));  // -i
  ASSERT_EQ(TypeOf(minusI), '-');
  EXPECT_EQ(TableBuiltinId(ChildAt(minusI, 0)), 4);
  ObjHandle sum = popped(Cx(2, 3));  // 2 + 3·i
  ASSERT_EQ(TypeOf(sum), '+');
  EXPECT_EQ(IntPayload(ChildAt(sum, 0)), 2);
  EXPECT_EQ(TypeOf(ChildAt(sum, 1)), '*');
  EXPECT_EQ(IntPayload(ChildAt(ChildAt(sum, 1), 0)), 3);
  ObjHandle negative = popped(Cx(0, -2.5));  // -(2.5·i)
  ASSERT_EQ(TypeOf(negative), '-');
  EXPECT_EQ(TypeOf(ChildAt(negative, 0)), '*');
  // One undefined part makes the whole value undefined.
  EXPECT_EQ(TypeOf(popped(Cx(NotANumber, 1))), '?');
  // Next to 4 the part 1e-18 is dropped, and what remains then snaps to an integer.
  EXPECT_EQ(IntPayload(popped(Cx(4, 1e-18))), 4);  // negligible imaginary part
  EXPECT_TRUE(ValueStackIsEmpty());
}

TEST_F(PopObjTest, MatricesAndSingleDimensionRows) {
  // The elements share one type on the stack but are converted one by one: 2.5 stays a real while
  // 4 becomes an integer.
  PushMatrix(kRealElement, 2, 2, {1, 2.5, 3, 4});
  ObjHandle m = Keep(PopObj());
  int rows, cols;
  GetDimensions(m, rows, cols);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 2);
  EXPECT_EQ(TypeOf(ChildAt(m, 1)), 'r');
  EXPECT_EQ(IntPayload(ChildAt(m, 3)), 4);
  int32_t three[3] = {1, 2, 3};
  PushValue({kIntElement, 3, 0, 0}, sizeof three, three);  // one dimension byte: a row of 3
  ObjHandle row = Keep(PopObj());
  GetDimensions(row, rows, cols);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(cols, 3);
  EXPECT_TRUE(ValueStackIsEmpty());
}

using CalcCoreTest = CalcTest;

// Each row: an expression and the value it evaluates to (type and parts).
TEST_F(CalcCoreTest, OperatorsEvaluateWithTheIntegerToRealBoundary) {
  struct Case {
    ObjHandle expr;
    Value expected;
  };
  // Integer results stay integers as long as they fit 32 bits: 46340^2 = 2147395600 does, 46341^2
  // = 2147488281 exceeds 2147483647 and becomes a real. Results also drop to the simpler type, so
  // i·i is the real -1, and 1/0 is infinity and no error.
  const Case cases[] = {
      {NewNumberText("42"), Int(42)},
      {NewNumberText("2.5"), Real(2.5)},
      {NewNumberText("3000000000"), Real(3e9)},
      {NewQuestion(), Real(NotANumber)},
      {NewUnary('(', I(5)), Int(5)},
      {Sum({I(2147483646), I(1)}), Int(2147483647)},
      {Sum({I(2147483647), I(1)}), Real(2147483648.0)},  // leaves 32 bits: a real
      {Prod({I(46340), I(46340)}), Int(2147395600)},
      {Prod({I(46341), I(46341)}), Real(2147488281.0)},
      {NewPower(I(2), I(40)), Real(1099511627776.0)},
      {NewNegation(I(3)), Int(-3)},
      {NewQuotient(I(6), I(3)), Int(2)},
      {NewQuotient(I(7), I(2)), Real(3.5)},
      {NewQuotient(I(1), I(0)), Real(PlusInfinity)},
      {NewSqrt(I(-4)), Cx(0, 2)},
      {NewRoot(I(-8), I(3)), Real(-2)},  // odd roots of negative numbers stay real
      {NewUnary('!', I(5)), Int(120)},
      {NewAbs(NewNegation(R(2.5))), Real(2.5)},
      {Prod({Name("i"), Name("i")}), Real(-1)},
  };
  for (const Case& c : cases) {
    Entry e = ValueOf(c.expr);
    // The type is compared as well, since an integer and a real of equal value would otherwise
    // pass for each other. Reading c.expr here is possible because ValueOf keeps it.
    EXPECT_EQ(e.type, c.expected.type) << TypeOf(c.expr);
    EXPECT_TRUE(Near(e.Re(), c.expected.re, 1e-15)) << e.Re() << " for " << TypeOf(c.expr);
    EXPECT_TRUE(Near(e.Im(), c.expected.im, 1e-15)) << TypeOf(c.expr);
  }
}

TEST_F(CalcCoreTest, MatricesVectorsAndTheirShapeErrors) {
  // A single real element makes the whole matrix real. Elements are numbered along the rows, so
  // index 1 is the upper right one.
  Entry m = ValueOf(Matrix(2, 2, {I(1), R(0.5), I(3), I(4)}));
  EXPECT_EQ(m.type, kRealElement);
  EXPECT_EQ(m.rows, 2);
  EXPECT_EQ(m.Re(1), 0.5);
  // An element that is itself a matrix becomes the undefined value.
  Entry nested = ValueOf(Row({I(1), Row({I(2), I(3)})}));
  EXPECT_TRUE(std::isnan(nested.Re(1)));
  // The cross product of the first two unit vectors is the third, [0,0,1]; the dot product below
  // is 1·3 + 2·4 = 11.
  Entry cross = ValueOf(NewBinary('c', Row({I(1), I(0), I(0)}), Row({I(0), I(1), I(0)})));
  EXPECT_EQ(cross.Re(2), 1);
  Entry dot = ValueOf(NewBinary('d', Row({I(1), I(2)}), Row({I(3), I(4)})));
  EXPECT_EQ(dot.Re(), 11);
  EXPECT_EQ(FailureOfCalc(NewBinary('c', Row({I(1), I(2), I(3), I(4)}), Row({I(1), I(2)}))),
            kErrBadCrossProduct);
  // 300 is more than a dimension byte can hold, so the matrix is refused and not cut down to a
  // smaller one.
  EXPECT_EQ(FailureOfCalc(NewMatrixObj(300, 1)), kErrMatricesTooLarge);
  // A record without rows or columns (no constructor makes one) has no value either.
  ObjHandle empty = NewObj('m', sizeof(ObjSlot));
  EXPECT_EQ(FailureOfCalc(empty), kErrNotNumeric);
  // A range or summation standing alone has no value.
  EXPECT_EQ(FailureOfCalc(NewRange(I(1), I(2))), kErrNotNumeric);
}

TEST_F(CalcCoreTest, EntryPointsPopAsAsked) {
  ObjHandle matrix = Keep(Matrix(2, 2, {I(1), I(2), I(3), I(4)}));
  // A matrix asked for as a real gives the undefined value, whereas a scalar asked for as a vector
  // is an error.
  EXPECT_TRUE(std::isnan(CalcReal(matrix)));
  // The half is rounded up here, to 3.
  EXPECT_EQ(CalcInt(Keep(R(2.5))), 3);
  // No integer can stand for an undefined or infinite value, so CalcInt has to fail where CalcReal
  // could return it.
  EXPECT_EQ(FailureOf([&] { CalcInt(Keep(NewQuestion())); }), kErrTooLargeOrStrange);
  EXPECT_EQ(FailureOf([&] { CalcInt(Keep(R(PlusInfinity))); }), kErrTooLargeOrStrange);
  double x, y, z;
  EXPECT_EQ(FailureOf([&] { Calc2Vector(Keep(I(7)), x, y); }), kErrVectorOf2Expected);
  Calc3Vector(Keep(Row({I(1), R(2.5), I(3)})), x, y, z);
  EXPECT_EQ(y, 2.5);
  Complex c = CalcComplex(Keep(Sum({I(2), Prod({I(3), Name("i")})})));
  EXPECT_EQ(c.re, 2);
  EXPECT_EQ(c.im, 3);
  // The failed calls above must have emptied the stack too.
  EXPECT_TRUE(ValueStackIsEmpty());
}

TEST_F(CalcCoreTest, AnErrorLeavesTheAlertAtTheInnermostRecord) {
  // The handle stays usable for the comparison below, because the tree that contains it is kept by
  // FailureOfCalc.
  ObjHandle bad = NewBinary('c', I(1), I(2));
  ObjHandle expr = Sum({I(1), Prod({I(2), bad})});
  SetAlertObj(kNoObj);
  EXPECT_EQ(FailureOfCalc(expr), kErrBadCrossProduct);
  // The sum and the product around it fail as well, but the alert must stay at the record where
  // the error arose.
  EXPECT_EQ(AlertObj(), bad);
  SetAlertObj(kNoObj);
  EXPECT_EQ(CalcReal(Keep(Sum({I(1), I(2)}))), 3);
  EXPECT_EQ(AlertObj(), kNoObj);  // put back after a calculation that succeeds
}

TEST_F(CalcCoreTest, DeepNestingStopsWithRunawayRecursion) {
  ObjHandle expr = I(1);
  // Each negation adds one level, so this goes ten past the limit; it must end in an error and not
  // exhaust the C++ stack.
  for (int k = 0; k < kMaxCalcDepth + 10; ++k) expr = NewNegation(expr);
  EXPECT_EQ(FailureOfCalc(expr), kErrRunawayRecursion);
  // Nesting well inside the limit evaluates.
  ObjHandle shallow = I(1);
  for (int k = 0; k < 1000; ++k) shallow = NewUnary('(', shallow);
  EXPECT_EQ(CalcReal(Keep(shallow)), 1);
}

TEST_F(CalcCoreTest, CalcTrappedFindsTheUnknown) {
  ObjHandle xDecl = Declare("x");
  ObjHandle x = V(xDecl);
  ObjHandle expr = Keep(Sum({NewPower(x, I(2)), NewNegation(I(2))}));
  // The result is the very record inside expr and not just an equal name, so a caller can point at
  // it.
  EXPECT_EQ(CalcTrapped(expr), x);
  // With a value x still counts: the second pass knows only built-ins.
  ObjHandle definition = Keep(NewEquation(V(xDecl), I(3)));
  FindKnowledgeEntry(x)->definition = definition;
  // With x = 3 the expression has the value 3^2 - 2 = 7, yet the next call still reports x.
  EXPECT_EQ(CalcReal(expr), 7);
  EXPECT_EQ(CalcTrapped(expr), x);
  EXPECT_EQ(CalcTrapped(Keep(Sum({NewPower(I(2), I(2)), I(-2)}))), kNoObj);
}

TEST_F(CalcCoreTest, IsCalculableRecognisesOnlyCircularDefinitions) {
  ObjHandle aDecl = Declare("a"), bDecl = Declare("b");
  // a = b + 1 and b = a · 2: evaluating either never ends.
  ObjHandle aDef = Keep(NewEquation(V(aDecl), Sum({V(bDecl), I(1)})));
  ObjHandle bDef = Keep(NewEquation(V(bDecl), Prod({V(aDecl), I(2)})));
  PushInt(99);  // a calculation in progress is left as it was
  // The equations exist but are not yet installed as definitions, so b merely lacks a value, and
  // that does not count as circular.
  EXPECT_TRUE(IsCalculable(ChildAt(aDef, 1), '='));
  FindKnowledgeEntry(ChildAt(aDef, 0))->definition = aDef;
  FindKnowledgeEntry(ChildAt(bDef, 0))->definition = bDef;
  // Now a needs b and b needs a, so the right side of a's definition leads back to itself.
  EXPECT_FALSE(IsCalculable(ChildAt(aDef, 1), '='));
  EXPECT_TRUE(IsCalculable(Keep(Name("nothing")), '='));
  // The second argument matters: the same circular side passes when it is 'o' and not '='.
  EXPECT_TRUE(IsCalculable(ChildAt(aDef, 1), 'o'));
  // The probes ran calculations of their own above this entry and must have removed only what they
  // pushed.
  EXPECT_EQ(PopInt(), 99);
  // A real calculation raises the error that IsCalculable only reports through its result.
  EXPECT_EQ(FailureOfCalc(V(aDecl)), kErrCircularDefinition);
}

}  // namespace
}  // namespace zv::test
