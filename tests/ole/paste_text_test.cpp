#include "core/paste_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

TEST(PasteText, ClassifiesTexts) {
  struct Case {
    const char* text;
    char language;
    char kind;
  };
  const Case cases[] = {
      {"12\t34\r\n56\t78\r\n", 'e', 'n'},
      {"1\t2\r\n3\t4\r\n", 'e', 0},  // a table needs more digits than other bytes
      {"1 2 3\n4 5 6\n", 'e', 0},    // blanks score as prose
      {"x^2+2*x", 'e', 't'},
      {"sin(x)", 'e', 't'},
      {"sin(x", 'e', 0},                      // unbalanced parentheses
      {"a+b http://x.org/a+b+c", 'e', 0},     // a web address is never a formula
      {"1\t2\r\n3\t4 see http://x", 'e', 0},  // nor a table
      {"the cat sat on the mat", 'e', 0},
      {"'a+1", 'e', 't'},                 // a declared name, an odd count of marks
      {"\x82\xa0\x82\xa2(x)", 'j', 'j'},  // double-byte text first, before any other test
      {"\x82\xa0\x82\xa2(x)", 'e', 't'},
      {"", 'e', 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeExpression(c.text, c.language), c.kind) << c.text;
}

TEST(PasteText, NumberTablesSeparatedByBlanks) {
  EXPECT_TRUE(IsNumberTable("1 2 3\n4 5 6\n"));
  EXPECT_TRUE(IsNumberTable("1.5\t-2e3\r\n7 8"));
  EXPECT_FALSE(IsNumberTable("1 2 3"));  // one line is a product, not a table
  EXPECT_FALSE(IsNumberTable("1 x\n2 3"));
  EXPECT_FALSE(IsNumberTable("\n\n"));
}

TEST(PasteText, TableTextBecomesMatrixText) {
  struct Case {
    const char* text;
    const char* matrix;
  };
  const Case cases[] = {
      {"1\t2\r\n3\t4\r\n", "1,2;3,4 "},
      {"1\t2\n3\t4\r5\t6", "1,2;3,4;5,6"},
      {"1.5\t-2e3", "1.5,-2e3"},
      {"12", "12"},                                // too short to be a table
      {"one\ttwo\r\nthree", "one\ttwo\r\nthree"},  // words are left alone
      {"\t\r\n", "  "},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    TableTextToMatrixText(text);
    EXPECT_EQ(text, c.matrix) << c.text;
  }
}

// The scan before a paste counts what typing would make of the text, never more: signs, the
// exponents of numbers and brackets do not add terms to the sum around them.
TEST(PasteText, CountsTheChildrenOfTheLargestOperator) {
  struct Case {
    const char* text;
    int64_t most;
  };
  const Case cases[] = {
      {"", 1},
      {"x", 1},
      {"x+y-z", 3},
      {"-x+-y", 2},                // signs are not terms
      {"1e-5+2E+3-x", 3},          // nor the signs of exponents
      {"x2e-y", 2},                // a name's e is no exponent
      {"a*b*c+d*e", 3},
      {"a*b/c*d", 2},              // a quotient ends the factors counted
      {"(a+b+c)*(d+e)", 3},        // each bracket level on its own
      {"f(x, y, z)+1", 3},
      {"1,2,3;4,5,6;7", 9},        // a matrix: its rows times its widest row
      {"x+y=z+w+v", 3},            // each side of a relation on its own
      {"x+y\nz+w+v", 3},           // each line
      {"~A(x+y)~p0\r\n0 ~A(a+b+c)", 3},  // each record
  };
  for (const Case& c : cases) EXPECT_EQ(MostChildrenOfOneOperator(c.text), c.most) << c.text;
  std::string sum = "x";
  for (int k = 1; k < 40000; ++k) sum += "+x";
  EXPECT_EQ(MostChildrenOfOneOperator(sum), 40000);
  EXPECT_EQ(MostChildrenOfOneOperator("(" + sum + ")+(" + sum + ")"), 40000);
}

}  // namespace
}  // namespace zv
