// Matrix algebra: products and scalar multiples through Expand, determinants by cofactors and by
// elimination, the adjugate inverse, vector norms and row reduction; interrupts at every poll
// leave nothing behind.
#include "algebra/matrix_algebra.h"

#include <random>

#include "algebra/collect.h"
#include "algebra/expand.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "tests/algebra/algebra_test_support.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/support/builtin_test_names.h"
#include "tests/support/expr_eval.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

// Runs matrix operations on parsed text and compares the printed result, or the number of the
// failure, with what is expected. Expected expressions mostly go through Simplify first, so both
// sides have the same term order. Symbolic results that may be written in different forms are
// evaluated at sample points instead. A global flag chooses between cofactors and elimination for
// determinants, so it has to be set before the operation runs. The interrupt tests count live
// records before and after each run.
class MatrixAlgebraTest : public AlgebraTest {
 protected:
  void TearDown() override {
    // The flag is global and Det leaves it as last set, so without this a test that ended with
    // elimination would change the method used by the tests after it.
    gDeterminantByElimination = false;
    AlgebraTest::TearDown();
  }
  std::string Expand(const std::string& text) { return Run(text, ExpandStep); }
  std::string Det(const std::string& text, bool elimination) {
    gDeterminantByElimination = elimination;
    return Run(text, Determinant);
  }
};

class MatrixExpandCases : public MatrixAlgebraTest,
                          public ::testing::WithParamInterface<TextCase> {};

TEST_P(MatrixExpandCases, Expands) {
  std::string expected = GetParam().expected;
  // A failure such as "fail 714" is a message and not an expression, so it is compared as it
  // stands.
  if (expected.rfind("fail", 0) != 0) expected = Simplify(expected);
  EXPECT_EQ(Expand(GetParam().input), expected) << GetParam().input;
}

// A row times a column gives a plain number, 1*4+2*5+3*6 = 32, and factors whose sizes do not fit
// stay an unevaluated product. The bars mean the determinant for a square matrix but the length
// for a vector, sqrt(9+16) = 5. For the power -2, the determinant 8 and the adjugate [4,0;0,2] are
// both squared, giving 1/64 and [16,0;0,4].
INSTANTIATE_TEST_SUITE_P(
    ProductsAndDeterminants, MatrixExpandCases,
    ::testing::Values(TextCase{"[1,2;3,4]*[5,6;7,8]", "[19,22;43,50]"},
                      TextCase{"[1,2,3]*[4;5;6]", "32"},
                      TextCase{"[1,2,3;4,5,6]*[1,2,3;4,5,6]", "[1,2,3;4,5,6]*[1,2,3;4,5,6]"},
                      TextCase{"2*[1,x]", "[2,2*x]"}, TextCase{"[1,x]*3", "[3,3*x]"},
                      TextCase{"[2,4]/2", "[1,2]"}, TextCase{"abs([1,2;3,4])", "-2"},
                      TextCase{"abs([a,b;c,u])", "a*u-b*c"}, TextCase{"abs([3,4])", "5"},
                      TextCase{"abs([2,0,0;0,3,0;1,1,4])", "24"},
                      TextCase{"abs([1,2,3;4,5,6])", "fail 714"},
                      TextCase{"[1,2;3,4]^(-1)", "(1/(-2))*[4,-2;-3,1]"},
                      TextCase{"[2,0;0,4]^(-2)", "(1/64)*[16,0;0,4]"}));

// Each matrix's determinant by both methods.
class BothMethods : public MatrixAlgebraTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(BothMethods, CofactorsAndEliminationAgree) {
  std::string expected = Simplify(GetParam().expected);
  EXPECT_EQ(Det(GetParam().input, false), expected) << GetParam().input;
  EXPECT_EQ(Det(GetParam().input, true), expected) << GetParam().input;
}

// The fourth matrix starts with 0, so elimination has to exchange rows and account for the sign:
// 0-1*(27-30)+2*(21-24) = -3. The last has a zero column, so elimination finds no pivot there and
// must still answer 0.
INSTANTIATE_TEST_SUITE_P(Numeric, BothMethods,
                         ::testing::Values(TextCase{"[1,2;3,4]", "-2"}, TextCase{"[7]", "7"},
                                           TextCase{"[2,1,3;0,4,5;1,0,6]", "41"},
                                           TextCase{"[0,1,2;3,4,5;6,7,9]", "-3"},
                                           TextCase{"[1,0,2;2,0,5;3,0,7]", "0"}));

TEST_F(MatrixAlgebraTest, TheTwoByTwoSymbolicDeterminant) {
  EXPECT_EQ(Det("[a,b;c,u]", false), Simplify("a*u-c*b"));
}

// Random symbolic matrices: both methods give the same value at sample points.
TEST_F(MatrixAlgebraTest, SymbolicDeterminantsAgreeNumerically) {
  // The fixed seed repeats the generator's sequence, but the standard leaves the distribution's
  // mapping to the library, so the matrices can differ between platforms. Failures therefore print
  // the matrix text.
  std::mt19937 random(27);
  std::uniform_int_distribution<int> pick(0, 6);
  const char* atoms[] = {"a", "b", "c", "1", "2", "-3", "a*b"};
  auto values = [](const std::string& name) -> Complex {
    return name == "a" ? 1.3 : name == "b" ? -0.7 : name == "c" ? 2.1 : 0.0;
  };
  for (int size : {3, 4}) {
    for (int trial = 0; trial < 2; ++trial) {
      std::string text = "[";
      for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
          text += atoms[pick(random)];
          // A comma separates elements, a semicolon ends each row but the last, and the bracket
          // closes the matrix after the last element.
          text += j + 1 < size ? "," : (i + 1 < size ? ";" : "]");
        }
      }
      ObjHandle m = Parse(text);
      ObjHandle byCofactors = kNoObj, byElimination = kNoObj;
      // The count must rise by exactly one over both calls. This shows that the second really
      // eliminated and the first did not, since otherwise the comparison could set one method
      // against itself.
      const uint64_t eliminations = EliminationCount();
      ASSERT_EQ(RunGuarded([&] {
                  gDeterminantByElimination = false;
                  byCofactors = Determinant(DupObj(m));
                  gDeterminantByElimination = true;
                  // Determinant consumes its argument: the first call gets a copy, this one the
                  // original, so m is not disposed afterwards.
                  byElimination = Determinant(m);
                }),
                0)
          << text;
      EXPECT_EQ(EliminationCount(), eliminations + 1);
      Complex x = EvalExpr(byCofactors, values), y = EvalExpr(byElimination, values);
      // The tolerance grows with the size of the value, and the added 1 keeps it above zero when
      // the determinant is 0.
      EXPECT_NEAR(std::abs(x - y), 0.0, 1e-9 * (1 + std::abs(x))) << text;
      DisposeObj(byCofactors);
      DisposeObj(byElimination);
    }
  }
}

// Exactly for numbers; at a sample point for symbols, whose quotients the simplifier leaves
// apart.
TEST_F(MatrixAlgebraTest, InverseTimesTheMatrixIsTheIdentity) {
  auto values = [](const std::string& name) -> Complex {
    return name == "a" ? 1.5 : name == "b" ? 2.0 : name == "c" ? -0.5 : 3.0;
  };
  for (const char* text : {"[a,b;c,u]", "[a,b,1;c,u,2;1,a,b]", "[2,1,3;0,4,5;1,0,6]", "[1,2;3,4]"}) {
    ObjHandle m = Parse(text);
    ObjHandle product = kNoObj;
    ASSERT_EQ(RunGuarded([&] {
                // The inverse consumes a copy because the matrix itself becomes the right factor.
                // The product owns both factors and ExpandStep consumes the product, so one record
                // is left to dispose.
                ObjHandle inverse = MatrixInverse(DupObj(m));
                product = ExpandStep(NewProduct(inverse, m));
              }),
              0);
    ASSERT_EQ(TypeOf(product), 'm') << Print(product);
    // Elements are stored row by row and the list holds only 2 by 2 and 3 by 3 matrices, so four
    // children mean n = 2. With n = 3, row 1 and column 2, counted from 0, is child 5.
    int n = ChildCount(product) == 4 ? 2 : 3;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        Complex value = EvalExpr(ChildAt(product, i * n + j), values);
        EXPECT_NEAR(std::abs(value - Complex(i == j ? 1.0 : 0.0)), 0.0, 1e-12) << text;
      }
    }
    // Both symbolic matrices contain the letter a, so its absence picks out the numeric ones,
    // whose product must print as the exact identity.
    if (std::string(text).find('a') == std::string::npos) {
      EXPECT_EQ(Print(product), Simplify(n == 2 ? "[1,0;0,1]" : "[1,0,0;0,1,0;0,0,1]"));
    }
    DisposeObj(product);
  }
}

// A matrix whose determinant simplifies to 0 has no inverse: refused with the matrix shown,
// never (1/0) times its adjugate.
TEST_F(MatrixAlgebraTest, SingularMatricesHaveNoInverse) {
  for (const char* singular :
       {"[1,2;2,4]", "[0]", "[a,b;a,b]", "[1,2,3;4,5,6;7,8,9]", "[x,x^2;1,x]"})
    EXPECT_EQ(Run(singular, MatrixInverse), "fail 716") << singular;
  // The alert keeps the matrix of the latest refusal, here the last of the list, whose determinant
  // is x*x-x^2*1.
  EXPECT_EQ(Print(AlertObjCopy()), "[x,x^2;1,x]");
  EXPECT_EQ(Run("[1,2;3,4]^(-1)", ExpandStep).find("fail"), std::string::npos);
  EXPECT_EQ(Run("[1,2;2,4]^(-1)", ExpandStep), "fail 716");
}

// A determinant that is zero by an identity the simplifier leaves alone (exp(2a) = exp(a)^2,
// sin^2+cos^2 = 1, sin 2a = 2 sin a cos a) is zero all the same: the inverse is refused, never
// (1/0) times the adjugate; near misses still invert, and an interrupt anywhere leaves nothing.
using SingularByIdentityTest = CalculusTest;

TEST_F(SingularByIdentityTest, TheInverseIsRefused) {
  struct Case {
    const char* matrix;
    bool singular;
  };
  // The first determinant is exp(2*a)*1-exp(a)*exp(a), which is zero for every a. Among the
  // invertible rows, the one with 1+10^(-6) has the determinant exp(a+b)*10^(-6), so the zero test
  // must not take a small value for zero.
  for (const Case& c : {Case{"[exp(2*a),exp(a);exp(a),1]", true},
                        Case{"[sin(a)^2+cos(a)^2,1;1,1]", true},
                        Case{"[exp(a+b),exp(a);exp(b),1]", true},
                        Case{"[sin(2*a),sin(a);2*cos(a),1]", true},
                        Case{"[sin(1)^2+cos(1)^2,1;1,1]", true},
                        Case{"[cosh(x)^2-sinh(x)^2,1;1,1]", true},
                        Case{"[1,0,0;0,exp(2*a),exp(a);0,exp(a),1]", true},
                        Case{"[exp(2*a),exp(a);exp(a),2]", false},
                        Case{"[sin(a)^2,1;1,1]", false},
                        Case{"[sin(2*a),sin(a);cos(a),1]", false},
                        Case{"[exp(a+b),exp(a);exp(b),1+10^(-6)]", false},
                        Case{"[a,1;1,a]", false}}) {
    std::string inverse = Run(std::string(c.matrix) + "^(-1)", ExpandStep);
    if (c.singular) {
      EXPECT_EQ(inverse, "fail 716") << c.matrix;
    } else {
      EXPECT_EQ(inverse.find("fail"), std::string::npos) << c.matrix << " " << inverse;
    }
  }
}

// The same with the names never declared, as a notebook leaves a name typed without a
// declaration: the identities are sampled all the same, never (1/0) times the adjugate, and so
// with the name declared a constant.
class SingularWithUndeclaredNamesTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    // Only the function names are declared, so that sin(a) is read as a call while a itself
    // remains undeclared.
    for (const NamedBuiltin& f : kElementaryFunctions) DeclareTestName(f.name, kKindFunction, f.id);
  }
};

TEST_F(SingularWithUndeclaredNamesTest, TheInverseIsRefused) {
  struct Case {
    const char* matrix;
    bool singular;
  };
  // The last row has the determinant 3*(cosh(a)^2+sinh(a)^2)-3 = 6*sinh(a)^2, which vanishes at a
  // = 0 but not as a function, so a zero at that one point must not count as singular.
  const Case kCases[] = {{"[cosh(a)^2-sinh(a)^2,1;3,3]", true},
                         {"[sin(2*a),2*sin(a);cos(a),1]", true},
                         {"[e^(2*a),(e^a)^2;1,1]", true},
                         {"[tan(a),sin(a);1,cos(a)]", true},
                         {"[cos(a)^2,1;1-sin(a)^2,1]", true},
                         {"[cos(2*a),1;cos(a)^2-sin(a)^2,1]", true},
                         {"[2^a,4^a;2^a,2^(2*a)]", true},
                         {"[sinh(2*a),sinh(a);2*cosh(a),1]", true},
                         {"[e^(w+a),e^w;e^a,1]", true},
                         {"[1,0,0;0,e^(2*a),e^a;0,e^a,1]", true},
                         {"[sin(2*a),sin(a);cos(a),1]", false},
                         {"[e^(2*a),e^a;e^a,2]", false},
                         {"[cosh(a)^2+sinh(a)^2,1;3,3]", false}};
  // The undeclared round has to come first, because the declaration made in the second stays in
  // force for the rest of the test.
  for (bool declared : {false, true}) {
    if (declared) DeclareKnowledge(DeclareTestName("a", kKindConstant), kClassConstant);
    for (const Case& c : kCases) {
      std::string inverse = Run(std::string(c.matrix) + "^(-1)", ExpandStep);
      if (c.singular) {
        EXPECT_EQ(inverse, "fail 716") << c.matrix << (declared ? " (a a constant)" : "");
      } else {
        EXPECT_EQ(inverse.find("fail"), std::string::npos) << c.matrix << " " << inverse;
      }
    }
  }
}

TEST_F(SingularByIdentityTest, InterruptsLeaveThePoolAsItWas) {
  ObjHandle source = Parse("[exp(a+b),exp(a);exp(b),1]");
  uint32_t live = LiveRecords();
  uint32_t interrupted = InjectInterrupts(
      [&] { DisposeObj(MatrixInverse(DupObj(source))); },
      [&](const InjectionRun& r) {
        // An uninterrupted run ends in refusal 716, and the alert then holds a matrix record of
        // its own. Unless it is cleared before the count, it would look like a leak.
        if (r.failure == 716) ClearAlertObj();  // the refused matrix, shown by the alert
        EXPECT_EQ(LiveRecords(), live) << "at poll " << r.poll;
        return LiveRecords() == live;
      });
  EXPECT_GT(interrupted, 2u);
  DisposeObj(source);
}

TEST_F(MatrixAlgebraTest, NonSquareAndOversizedDeterminantsAreRefused) {
  EXPECT_EQ(Det("[1,2,3;4,5,6]", false), "fail 714");
  EXPECT_EQ(Run("[1,2,3;4,5,6]", MatrixInverse), "fail 714");
  // Nine rows: 9! cofactor products are refused; elimination takes it.
  std::string nine = "[";
  // The matrix is upper triangular, with 2 on the diagonal and 1 just to its right, so its
  // determinant is the product of the diagonal, 2^9 = 512.
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      nine += std::string(i == j ? "2" : (j == i + 1 ? "1" : "0")) +
              (j < 8 ? "," : (i < 8 ? ";" : "]"));
  EXPECT_EQ(Det(nine, false), "fail 654");
  EXPECT_EQ(Det(nine, true), "512");
  // A column of 200 times a row of 200 would have 40,000 elements.
  std::string column = "[1", row = "[1";
  // Both texts already hold one element, so the 199 rounds bring each to 200.
  for (int k = 1; k < 200; ++k) {
    column += ";1";
    row += ",1";
  }
  EXPECT_EQ(Expand(column + "]*" + row + "]"), "fail 654");
}

class RowReduceCases : public MatrixAlgebraTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(RowReduceCases, ClearsBelowEachPivot) {
  EXPECT_EQ(Run(GetParam().input, RowReduceStep), Simplify(GetParam().expected))
      << GetParam().input;
}

// In [1,2;3,4], three times the first row is subtracted from the second, leaving 0 and 4-3*2 = -2.
// Rows are exchanged when the pivot place holds 0 and a lower row does not. In the fourth matrix
// the second column has no pivot below the first row, and the 1 and 2 in the third column both
// stay. Input that is not a matrix comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Echelon, RowReduceCases,
                         ::testing::Values(TextCase{"[0,1;2,3]", "[2,3;0,1]"},
                                           TextCase{"[1,2;3,4]", "[1,2;0,-2]"},
                                           TextCase{"[0,1,2;0,3,4]", "[0,1,2;0,3,4]"},
                                           TextCase{"[1,2,3;2,4,7;3,6,11]", "[1,2,3;0,0,1;0,0,2]"},
                                           TextCase{"[a,b;c,u]", "[a,b;0,(a*u-b*c)/a]"},
                                           TextCase{"x+1", "x+1"}));

TEST_F(MatrixAlgebraTest, VectorNormIsTheRootOfTheSumOfSquares) {
  EXPECT_EQ(Run("[x,y]", VectorNorm), "sqrt(x^2+y^2)");
}

// An interrupt at any poll frees every record the operation made.
TEST_F(MatrixAlgebraTest, InterruptsLeaveThePoolAsItWas) {
  using Op = ObjHandle (*)(ObjHandle);
  // Within this test the local type hides the fixture's Run, so the operations are called directly
  // through the pointer.
  struct Run {
    const char* text;
    Op op;
    bool elimination;
  };
  for (const Run& run : {Run{"[a,b,c;c,a+1,b;1,b,a]", Determinant, false},
                         Run{"[a,b,c;c,a+1,b;1,b,a]", MatrixInverse, false},
                         Run{"[x,y,2]", VectorNorm, false},
                         Run{"[0,a,2;1,1,a;a,1,3]", Determinant, true},
                         Run{"[0,a;c,a+1]", RowReduceStep, false},
                         Run{"[a,b;c,1]^(-1)", ExpandStep, false},
                         Run{"[a,1]*[b;c]+abs([a,b;1,c])", ExpandStep, false},
                         // What elimination expands and collects on the way.
                         Run{"(a*u-b*c)/a+(b-(c/a)*(a+1))", ExpandStep, false},
                         Run{"-(c*(1/a)*b)+(a+1)", CollectObj, false}}) {
    gDeterminantByElimination = run.elimination;
    ObjHandle source = Parse(run.text);
    // The count is taken after parsing, so it includes the source, which every run only copies.
    uint32_t live = LiveRecords();
    uint32_t interrupted = InjectInterrupts(
        [&] {
          // When an interrupt cuts the operation short there is no result to dispose, so the
          // operation itself must free the copy it was given as well as its partial results.
          ObjHandle result = run.op(DupObj(source));
          DisposeObj(result);
        },
        [&](const InjectionRun& r) {
          EXPECT_EQ(LiveRecords(), live) << run.text << " at poll " << r.poll;
          return LiveRecords() == live;
        });
    // An operation that hardly polls would pass the leak check with almost nothing tested, so a
    // minimum number of interrupted runs is required.
    EXPECT_GT(interrupted, 2u) << run.text;
    DisposeObj(source);
  }
}

}  // namespace
}  // namespace zv::test
