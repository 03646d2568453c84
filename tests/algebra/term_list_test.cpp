/*
 * Checks how sums and products are split into lists of terms with rational numbers, and how
 * expressions are rebuilt from such lists. The first tests call the list builder and the merge
 * directly and read the entries. The later ones mostly go through Simplify and compare printed
 * text, so they also depend on term order and on how the printer writes signs and fractions.
 * Between them they cover exact fractions, roots, cancelling terms and constants too large for
 * exact integers.
 */
#include <string>

#include "algebra/sums_products.h"
#include "algebra/term_list.h"
#include "core/numbers.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

class TermListTest : public AlgebraTest {
 protected:
  // The entries of a collected list as "num/den:term ..." and its constant.
  std::string Collected(const char* text, char op) {
    // The same entry reads differently in each mode: in a sum its number multiplies the term, in a
    // product it is the term's exponent. So -2/1:y means -2*y for '+' and y^(-2) for '*'.
    TermListPtr list = op == '+' ? BuildTermList(Parse(text), '+', '-', '*')
                                 : BuildTermList(Parse(text), '*', '/', '^');
    std::string out;
    for (const TermEntry& entry : list->entries)
      out += std::to_string(entry.num) + "/" + std::to_string(entry.den) + ":" + Print(entry.term) + " ";
    if (list->exact)
      out += "c=" + std::to_string(list->coefficient.num) + "/" + std::to_string(list->coefficient.den);
    else
      out += "c=real";
    return out;
  }
};

TEST_F(TermListTest, CollectsRationalCoefficientsAndExponents) {
  EXPECT_EQ(Collected("3/4*x", '+'), "3/4:x c=0/1");
  EXPECT_EQ(Collected("x-2*y+5", '+'), "1/1:x -2/1:y c=5/1");
  EXPECT_EQ(Collected("60000000/7*x", '*'), "1/1:x c=60000000/7");
  // 72 is 36*2, so 6 moves into the constant and sqrt(2) stays. In the next case sqrt(50) stays
  // whole beside the factor 2.
  EXPECT_EQ(Collected("sqrt(72)", '*'), "1/1:sqrt(2) c=6/1");
  EXPECT_EQ(Collected("2*sqrt(50)", '*'), "1/1:sqrt(50) c=2/1");
  // 1/sqrt(3) equals 3^(1/2)/3: the exponent becomes positive and the constant takes the 1/3.
  EXPECT_EQ(Collected("1/sqrt(3)", '*'), "1/2:3 c=1/3");
  EXPECT_EQ(Collected("1/i", '*'), "1/1:i c=-1/1");
  EXPECT_EQ(Collected("x^(-2/3)*y", '*'), "-2/3:x 1/1:y c=1/1");
  EXPECT_EQ(Collected("2^(-1/2)", '*'), "1/1:sqrt(2) c=1/2");
}

TEST_F(TermListTest, MergesEqualTermsAndNegatedSums) {
  TermListPtr list = BuildTermList(Parse("x*x"), '*', '/', '^');
  MergeTermList(*list);
  EXPECT_EQ(list->entries.back().num, 2);
  // a-b is -(-a+b), so the two factors merge into a square with a minus sign in front.
  EXPECT_EQ(Simplify("(a-b)*(-a+b)"), "-(-a+b)^2");
  // Half powers of negated sums are not merged: (-1)^(1/2) would pick one branch.
  EXPECT_EQ(Simplify("sqrt(a-b)*sqrt(-a+b)"), "sqrt(a-b)*sqrt(-a+b)");
}

TEST_F(TermListTest, OverflowingConstantsContinueAsReals) {
  EXPECT_EQ(Simplify("2147483647+2147483647+x"), "x+4294967294.0");
  EXPECT_EQ(Simplify("65536*65536*x"), "4294967296.0*x");
  // Exponents overflow too: 2147483647+1 no longer fits a signed 32-bit integer, so the exponent
  // prints as a real.
  EXPECT_EQ(Simplify("x^2147483647*x"), "x^2147483648.0");
}

TEST_F(TermListTest, BuildersWriteRationalPowersAndCoefficients) {
  ObjHandle results[] = {PowerFromRational(Parse("x"), 1, 1), PowerFromRational(Parse("x"), -3, 1),
                         PowerFromRational(Parse("x"), 1, 2), PowerFromRational(Parse("x"), -2, 3),
                         TermWithCoefficient(Parse("x*y"), 3, 1),
                         TermWithCoefficient(Parse("x"), 3, 4)};
  const char* expected[] = {"x", "x^(-3)", "sqrt(x)", "x^(-(2/3))", "3*x*y", "(3/4)*x"};
  // Results and expected texts are paired by index, so both arrays need the same order and length.
  for (size_t i = 0; i < std::size(results); ++i) {
    EXPECT_EQ(Print(results[i]), expected[i]);
    DisposeObj(results[i]);
  }
}

// Sum terms c*t keep their product for the rebuild: whether their coefficient stays, changes,
// comes back to c after merges or cancels, the sum is the one new records would make.
TEST_F(TermListTest, SumsRebuiltFromTheTermsOwnProductsAreTheNewlyBuiltOnes) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"3*x^2+5*x^2", "8*x^2"},
      {"3*x^2-3*x^2+3*x^2", "3*x^2"},
      {"2*x^2+x^2-x^2", "2*x^2"},
      {"3*y+2*x-3*y", "2*x"},
      {"3*x-3*x", "0"},
      {"3*x+1/2*x", "(7/2)*x"},
      {"3*x+2.5*x", "5.5*x"},
      {"2.5*x+3*x+y", "5.5*x+y"},
      {"-3*x^2+5*y-2*y", "-(3*x^2)+3*y"},
      {"4*sin(x)+4*sqrt(y)+4*root(z,3)+4*y-4*sin(x)", "4*sqrt(y)+4*y+4*root(z,3)"},
      {"3*paren(x+1)+2*paren(x+1)", "5*(x+1)"},
      {"2147483647*x+2147483647*x", "4294967294.0*x"},
      {"3*x*y+3*x*y+3*x", "3*x+6*x*y"},
      {"3*(x+y)+3*x+i*2+2*i", "3*(x+y)+3*x+4*i"},
      {"3*x^2+x^2*3+2*y^x-y^x", "6*x^2+y^x"},
      {"3*x-2*x+5*y^2-7*y^2", "x-2*y^2"},
      {"2*x-3*x+4*y-2*y-2*y+z", "-x+z"},
      {"-x-y-z+2*z-(a-b)", "-a+b-x-y+z"},
      {"x+y-3*x-(-y)", "-(2*x)+2*y"},
  };
  for (const Case& c : cases) {
    std::string once = Simplify(c.text);
    EXPECT_EQ(once, c.expected) << c.text;
    // Simplifying the printed result again must change nothing, which catches a rebuilt sum whose
    // form or order is not yet settled.
    EXPECT_EQ(Simplify(once), once) << c.text;
  }
}

}  // namespace
}  // namespace zv::test
