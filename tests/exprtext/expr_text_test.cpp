// The linear-text reader refuses malformed text with ParseError and frees what it had read.
#include <gtest/gtest.h>

#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

using ExprTextTest = AlgebraTest;

TEST_F(ExprTextTest, MalformedTextIsRefusedAndLeavesNothing) {
  for (const char* text : {"f()", "f()x+f(y)", "sum()", "iprod()*x", "sqrt(x", "x+", "(x+1))",
                           "[1,2;3]", "root(x)", "integral(x,1)", "x$y", "J_2()",
                           "J_2(x", "log_2(x)(y"}) {
    EXPECT_THROW(DisposeObj(Parse(text)), ParseError) << text;
  }
}

TEST_F(ExprTextTest, ReadAndPrintedBack) {
  for (const char* text : {"f(x)+f(y)", "f(x,y)", "sum(i=1:n)*i", "[1,2;3,4]_0", "J_2(x)+1",
                           "J_(-2.5)(3.0)", "log_2.5(x)", "log_b(x)*J_n(x)"}) {
    ObjHandle e = Parse(text);
    EXPECT_EQ(Print(e), text);
    DisposeObj(e);
  }
}

}  // namespace
}  // namespace zv::test
