// The box trees of a table of expressions on the fixed-width port, against a golden file
// (ZV_UPDATE_GOLDEN=1 rewrites it).
#include <string>

#include "exprtext/expr_text.h"
#include "tests/core/golden_text.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/box_tree_text.h"
#include "view/layout/layout.h"

namespace zv::test {
namespace {

// The order here is the order of the sections in the golden file, so adding, removing or moving an
// entry means rewriting that file.
constexpr const char* kExpressions[] = {
    "a+b",          "a-b",           "-(a+b)",          "(a+b)*c",       "(a+(b+(c+d)))*e",
    "2*3",          "3x",            "a:b",             "a<b",           "a<=b",
    "a>=b",          "x=y",             "'name",         "?",
    "12",           "f(x)",          "x/y",             "1/2",           "x^2",
    "x^(a+b)",      "(a+b)^2",       "x_1",             "sqrt(x)",       "root(x,3)",
    "abs(x)",       "x!",            "adj(A)",          "paren(x)",      "[1,2,3]",
    "[1,2;3,4]",    "[1,2,3;4,5,6;7,8,9]",              "cond([1,x>0;2,x<=0])",
    "integral(x)",  "integral(x^2,0,1)",                "at(x^2,x=0,x=1)", "lim(x,0,f(x))",
};

TEST_F(LayoutTest, BoxTreesMatchTheGoldenFile) {
  std::string all;
  for (const char* text : kExpressions) {
    // Each tree goes under its source text, as in "== a+b", so a difference in the golden file can
    // be traced to its expression.
    all += "== ";
    all += text;
    all += '\n';
    all += BoxTreeText(Sized(text));
  }
  // Compared once, after the loop: the golden file holds the trees of the whole table as one text.
  EXPECT_TRUE(MatchesGolden("view_box_trees.txt", all));
}

}  // namespace
}  // namespace zv::test
