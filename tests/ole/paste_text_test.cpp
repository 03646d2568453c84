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

}  // namespace
}  // namespace zv
