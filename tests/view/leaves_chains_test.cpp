// Leaves and infix chains.
#include <string>
#include <vector>

#include "core/constructors.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/view_services.h"
#include "exprtext/expr_text.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/infix_chain.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/parens.h"

namespace zv::test {
namespace {

ObjHandle NumberText(const char* text) {
  ObjHandle n = NewObj('n', kObjTextSize);
  SetTextPayload(n, text);
  return n;
}

TEST_F(LayoutTest, LeafBoxes) {
  struct Case {
    const char* text;
    int width, height, axis;
  };
  // Names: the text and a margin of a thick rule + 1 each side; 12 points: ascent 10, descent 3.
  // '?' is half a level size deep below its axis. Digits take no room below the baseline.
  const Case cases[] = {
      {"'x", 10, 13, 7}, {"'abc", 22, 13, 7}, {"x", 10, 13, 7}, {"?", 6, 13, 7}, {"12", 12, 10, 7},
  };
  for (const Case& c : cases) {
    ObjHandle leaf = Sized(c.text);
    EXPECT_EQ(Width(leaf), c.width) << c.text;
    EXPECT_EQ(Height(leaf), c.height) << c.text;
    EXPECT_EQ(Axis(leaf), c.axis) << c.text;
  }
}

TEST_F(LayoutTest, ADeclarationWithoutANameIsASquareOfQuestionMarks) {
  ObjHandle decl = NewDeclaration(NewQuestion(), kKindVariable);
  ObjHandle v = NewBoundVar(decl);
  SizeAtLevel(v, kNormalLevel);
  EXPECT_EQ(Width(v), 12);
  EXPECT_EQ(Height(v), 12);
  EXPECT_EQ(Axis(v), 12);
  Draw(v);
  EXPECT_EQ(DrawnTexts(), "??");
  DisposeObj(v);
  DisposeObj(decl);
}

TEST_F(LayoutTest, DigitsThatDescendKeepTheirDepth) {
  style_.digitsDescend = true;
  SetMathStyleFonts(style_);
  EXPECT_EQ(Height(Sized("12")), 13);
}

TEST_F(LayoutTest, SingleLetterNamesUseTheNameFonts) {
  Draw(Sized("'x"));
  ASSERT_FALSE(port_.texts.empty());
  EXPECT_EQ(port_.texts[0].font, style_.fonts[kItalicFonts][0]);
  EXPECT_EQ(port_.texts[0].x, 2);  // the name margin
  Draw(Sized("'ab"));
  EXPECT_EQ(port_.texts[0].font, style_.fonts[kTextFonts][0]);
}

TEST_F(LayoutTest, AnExponentMarkRaisesTheExponentAtTheSmallestLevel) {
  ObjHandle number = NumberText("1.5\x90" "3");
  roots_.push_back(number);
  SizeAtLevel(number, kNormalLevel);
  // "1.5" and the times-ten sign, then "3" at level 2 whose top is above the mantissa's.
  EXPECT_EQ(Width(number), 18 + 18 + 6);
  EXPECT_EQ(Axis(number), 8);
  EXPECT_EQ(Height(number), 11);  // cut at the baseline
  Draw(number);
  ASSERT_EQ(DrawnTexts(), "1.5|\xB4" "10|3");
  EXPECT_EQ(port_.texts[2].font, style_.fonts[kTextFonts][2]);
  EXPECT_EQ(port_.texts[2].x, 36);
  EXPECT_LT(port_.texts[2].y, port_.texts[0].y);
}

TEST_F(LayoutTest, ChainWidthsAndOperators) {
  struct Case {
    const char* text;
    int width;
    const char* drawn;
  };
  // Spaces of 2, 3 and 4 sixteenths of 12 pixels round to 2, 2 and 3 pixels.
  const Case cases[] = {
      {"a+b", 10 + 2 + 6 + 2 + 10, "a|b|+"},
      {"a-b", 10 + 2 + 6 + 2 + 10, "a|b|-"},  // a + (-b): the negation's own minus, no plus
      {"a=b", 10 + 3 + 6 + 3 + 10, "a|b|="},
      {"a<=b", 10 + 3 + 6 + 3 + 10, "a|b|\xA3"},
      {"a:b", 10 + 2 + 18 + 2 + 10, "a|b|..."},
      {"2*3", 6 + 3 + 6, "2|3"},   // juxtaposed numbers: room for a dot
      {"x*3", 10 + 3 + 6, "x|3"},
      {"3x", 6 + 10, "3|x"},
      {"[1,2,3]", 6 + 8 + 6 + 8 + 6, "1|2|3|,|,"},
  };
  for (const Case& c : cases) {
    ObjHandle chain = Sized(c.text);
    EXPECT_EQ(Width(chain), c.width) << c.text;
    Draw(chain);
    EXPECT_EQ(DrawnTexts(), c.drawn) << c.text;
  }
}

TEST_F(LayoutTest, JuxtaposedNumbersGetADot) {
  Draw(Sized("2*3"));
  EXPECT_EQ(port_.ops, (std::vector<std::string>{"start 1", "dot 7 5", "end"}));
  Draw(Sized("3x"));
  EXPECT_TRUE(port_.ops.empty());
}

TEST_F(LayoutTest, ANegatedSumIsBracketed) {
  ObjHandle negation = Sized("-(a+b)");
  Draw(negation);
  EXPECT_EQ(DrawnTexts(), "a|b|+|-");
  EXPECT_EQ(port_.ops.front(), "start 1");
  EXPECT_GT(Hdr(At(negation, {0})).box.left, 10);  // after the minus and its bracket
}

TEST_F(LayoutTest, ACollapsedChainShowsOneTermBetweenElisions) {
  ObjHandle sum = Sized("a+b+c+d+e");
  Hdr(sum).flags |= kObjCollapsed;
  Hdr(sum).outlineLevel = 2;
  InvalSizeUp(sum);
  SizeAtLevel(sum, kNormalLevel);
  EXPECT_EQ(Width(sum), 24 + 10 + 10 + 10 + 24);
  EXPECT_TRUE(Hdr(At(sum, {0})).flags & kObjHidden);
  EXPECT_FALSE(Hdr(At(sum, {2})).flags & kObjHidden);
  Draw(sum);
  EXPECT_EQ(DrawnTexts(), "c|+|+");
  // The last term with a leading elision only.
  Hdr(sum).outlineLevel = 9;
  InvalSizeUp(sum);
  SizeAtLevel(sum, kNormalLevel);
  EXPECT_EQ(Width(sum), 24 + 10 + 10);
  Draw(sum);
  EXPECT_EQ(DrawnTexts(), "e|+");
}

TEST_F(LayoutTest, WhereBracketsGo) {
  struct Case {
    const char* text;
    std::initializer_list<int> path;
    bool bracketed;
  };
  const Case cases[] = {
      {"(a+b)*c", {0}, true},  {"x^(a+b)", {1}, false}, {"(a+b)^2", {0}, true}, {"f(x)", {1}, true},
      {"[1,2]", {}, true},     {"a+b*c", {1}, false},   {"a-b", {1}, false},
  };
  for (const Case& c : cases) {
    ObjHandle root = Sized(c.text);
    ObjHandle child = At(root, c.path);
    EXPECT_EQ(ParenWidth(ParentOf(child), child) > 0, c.bracketed) << c.text;
  }
}

TEST_F(LayoutTest, ABracePointsAtTheAxisUnlessItIsNearAnEnd) {
  // Box 0..10 x 0..40, pen 1: the brace's inner x 9, shoulder 5, point at the outer x 1.
  DrawParenShape(Zone{0, 0, 10, 40, 0, 0}, 0, kBrace, 12);
  EXPECT_EQ(port_.ops[3], "line 1 12");
  port_.ops.clear();
  DrawParenShape(Zone{0, 0, 10, 40, 0, 0}, 0, kBrace, 3);  // within a bracket width of the top
  EXPECT_EQ(port_.ops[3], "line 1 19");
  port_.ops.clear();
  DrawParenShape(Zone{0, 0, 10, 40, 0, 0}, 1, kSquareBracket, 0);
  EXPECT_EQ(port_.ops, (std::vector<std::string>{"move 0 0", "line 8 0", "line 8 39", "line 0 39"}));
  EXPECT_THROW(DrawParenShape(Zone{0, 0, 10, 40, 0, 0}, 0, 3, 0), ProcessExit);
}

// A parenthesis too short for straight sides goes from its inner ends over its shoulders to one
// point on the outer x halfway down, as one smooth stroke; a taller one has straight sides
// between its shoulders, drawn as crisp lines.
TEST_F(LayoutTest, AParenthesisHasShouldersAndAPointOrStraightSides) {
  struct Case {
    Zone box;
    int side;
    std::vector<std::string> ops;
  };
  // Pen 1. Box 0..6 x 0..14: inner x 5, shoulder 3, outer x 1, bottom 13, w 4 (16 >= 13).
  const Case cases[] = {
      {Zone{0, 0, 6, 14, 0, 0}, 0, {"smooth 5 0 3 2 1 6 3 11 5 13"}},
      {Zone{0, 0, 6, 14, 0, 0}, 1, {"smooth 0 0 2 2 4 6 2 11 0 13"}},
      {Zone{0, 0, 6, 40, 0, 0},
       0,
       {"move 5 0", "line 3 2", "line 1 8", "line 1 31", "line 3 37", "line 5 39"}},
  };
  for (const Case& c : cases) {
    port_.ops.clear();
    DrawParenShape(c.box, c.side, kParenthesis, 0);
    EXPECT_EQ(port_.ops, c.ops) << c.box.bottom << " " << c.side;
  }
}

TEST_F(LayoutTest, NumberLeaves) {
  struct Case {
    const char* text;
    bool number;
  };
  const Case cases[] = {{"2", true}, {"2.5", true}, {"2^x", true}, {"1/2", true}, {"x/2", false}, {"x", false}};
  for (const Case& c : cases) {
    ObjHandle e = Parse(c.text);
    roots_.push_back(e);
    EXPECT_EQ(IsNumberLeaf(e), c.number) << c.text;
  }
}

}  // namespace
}  // namespace zv::test
