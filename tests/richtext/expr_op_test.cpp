// Formulas of the notebook typeset as rich text: words, Symbol glyphs and spaces in the order the
// operators write them, the bracket shapes cycling with the depth, and the boxes of fractions,
// radicals, scripts, fences and big operators with their slots; what cannot be typeset is refused
// with nothing left behind.
#include "richtext/expr_op.h"

#include <cstdio>
#include <string>

#include "base/errors.h"
#include "core/dup_dispose.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "richtext/boxes.h"
#include "richtext/chars.h"
#include "richtext/grid.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

// The row as text: words as they stand ("S:" and the byte in hex for a Symbol glyph), "_" for a
// space, a box as {kind|slot|slot...} with its kind code in hex.
std::string Typeset(const eExpr& row) {
  std::string out;
  for (int32_t i = 0; i < row.childCount; ++i) {
    const eExpr* c = row.child(i);
    if (i > 0) out += ' ';
    if (c->isSpace()) {
      out += '_';
    } else if (c->isWord()) {
      const auto* word = static_cast<const eWord*>(c);
      TextStyle style;
      UnpackTextStyle(style, word->ownStyle);
      if (std::string(style.fontName) == "Symbol") {
        char hex[8];
        std::snprintf(hex, sizeof hex, "S:%02X", static_cast<unsigned char>(word->text()[0]));
        out += hex;
      } else {
        out += std::string(word->text());
      }
    } else if (c->isBox()) {
      char kind[8];
      std::snprintf(kind, sizeof kind, "%04X", static_cast<const eBox*>(c)->kindCode());
      out += std::string("{") + kind;
      for (int32_t s = 0; s < c->childCount; ++s) out += "|" + Typeset(*c->child(s));
      out += '}';
    } else if (c->isGrid()) {
      const auto* matrix = static_cast<const eMatrix*>(c);
      out += '[';
      for (int32_t k = 0; k < matrix->childCount; ++k) {
        if (k > 0) out += k % matrix->columns() == 0 ? ';' : ',';
        out += Typeset(*matrix->child(k));
      }
      out += ']';
    } else {
      out += '#';
    }
  }
  return out;
}

class ExprOpTest : public RichTextTest {
 protected:
  void TearDown() override {
    ResetTestNames();
    RichTextTest::TearDown();
  }
  std::string Of(const char* text) {
    const ObjHandle expr = Parse(text);
    NodeOwner row(ExprToEObject(expr));
    DisposeObj(expr);
    return Typeset(*row);
  }
};

TEST_F(ExprOpTest, OperatorsWriteTheirChildrenInOrder) {
  struct Case {
    const char* expr;
    const char* typeset;
  } const cases[] = {
      {"a+b-c", "a _ + _ b _ - _ c"},
      {"a=b", "a _ = _ b"},
      {"a<=b", "a _ S:A3 _ b"},
      {"a>=b", "a _ S:B3 _ b"},
      {"3*x", "3 _ x"},
      {"n!", "n !"},
      {"-x", "- _ x"},
      {"f(x)", "f {1111|x}"},
      {"f(g(h(k(x))))", "f {1111|g {1771|h {1221|k {1111|x}}}}"},
      {"1/2", "{0012|1|2}"},
      {"sqrt(x)", "{0032|x|}"},
      {"root(x,3)", "{0032|x|3}"},
      {"x^2", "{5003|x||2}"},
      {"x_1", "{5003|x|1|}"},
      {"abs(x)", "{1441|x}"},
      {"dot(a,b)", "a _ S:B7 _ b"},
      {"'y", "y"},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(c.expr), c.typeset) << c.expr;
}

TEST_F(ExprOpTest, BigOperatorsHaveTheirLimitsInPlace) {
  struct Case {
    const char* expr;
    const char* typeset;
  } const cases[] = {
      {"sum(i,1,n)", "{50E4||S:E5|i _ = _ 1|n}"},
      {"lim(x,0,y)", "{50E4|y|lim|x _ S:AE _ 0|}"},
      {"integral(f,a,b)", "{2003|f|a|b}"},
      {"integral(f)", "{2003|f||}"},
      {"at(f,x=a)", "{5093|{1701|f}|x _ = _ a|}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(c.expr), c.typeset) << c.expr;
}

// A matrix stands in the brackets of its depth, its elements typeset in its cells; explicit
// brackets around it give only the matrix's own.
TEST_F(ExprOpTest, MatricesStandInTheirBrackets) {
  struct Case {
    const char* expr;
    const char* typeset;
  } const cases[] = {
      {"[1,2;3,4]", "{1111|[1,2;3,4]}"},
      {"paren([a,b])", "{1111|[a,b]}"},
      {"x+[1;y^2]", "x _ + _ {1111|[1;{5003|y||2}]}"},
      {"f([u,v])", "f {1111|{1771|[u,v]}}"},
      {"[f(x),1]", "{1111|[f {1771|x},1]}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(c.expr), c.typeset) << c.expr;
}

TEST_F(ExprOpTest, WhatCannotBeTypesetIsRefusedWhole) {
  const ObjHandle assumption = NewAssumption(Parse("x=1"));
  EXPECT_EQ(RunGuarded([&] { NodeOwner row(ExprToEObject(assumption)); }), kErrCannotConvert);
  DisposeObj(assumption);
}

}  // namespace
}  // namespace zv::test
