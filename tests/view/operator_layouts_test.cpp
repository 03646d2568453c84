// Operator layouts: levels of scripts, matrices, roots and the big operators.
#include "core/brackets.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/view_services.h"
#include "exprtext/expr_text.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"

namespace zv::test {
namespace {

int LevelOf(ObjHandle obj) { return Hdr(obj).sizeLevel & 3; }

TEST_F(LayoutTest, ScriptsAndFractionsChooseTheirLevels) {
  struct Case {
    const char* text;
    std::initializer_list<int> path;
    int level;
  };
  const Case cases[] = {
      {"1/2", {0}, 2}, {"x/2", {1}, 0},     {"x^2", {1}, 2},         {"x^(a+b)", {1}, 1},
      {"x_1", {1}, 2}, {"x^y^z", {1, 1}, 2}, {"x^(a+b^c)", {1, 1, 0}, 1}, {"x^(a+b^c)", {1, 1, 1}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelOf(At(Sized(c.text), c.path)), c.level) << c.text;
  // A power at the script level sets its exponent at the smallest.
  EXPECT_EQ(LevelOf(At(Sized("x^2", kScriptLevel), {1})), 2);
  EXPECT_EQ(LevelOf(At(Sized("x^(a+b)", kScriptLevel), {1})), 2);
}

TEST_F(LayoutTest, FractionAndPowerBoxes) {
  ObjHandle fraction = Sized("x/y");
  // Two 13-pixel names, a one-pixel rule: 3 rules between them.
  EXPECT_EQ(Width(fraction), 10 + 2);
  EXPECT_EQ(Height(fraction), 13 + 13 + 3);
  EXPECT_EQ(Axis(fraction), 14);
  EXPECT_EQ(Hdr(At(fraction, {1})).box.top, 16);
  Draw(fraction);
  EXPECT_EQ(port_.ops, (std::vector<std::string>{"start 1", "move 1 14", "line 10 14", "end"}));

  ObjHandle power = Sized("x^2");
  // The exponent "2" at level 2: 7 pixels high (cut at its baseline 5), axis 4.
  ObjHandle exponent = At(power, {1});
  EXPECT_EQ(Height(exponent), 5);
  EXPECT_EQ(Axis(power), std::max(4 / 2 + 7, 5));
  EXPECT_EQ(Hdr(exponent).box.left, 10);
  EXPECT_EQ(Hdr(exponent).box.top, 0);
}

TEST_F(LayoutTest, AThreeByThreeMatrix) {
  ObjHandle matrix = Sized("[1,2,3;4,5,6;7,8,9]");
  // Elements at level 1: 6 wide, 7 high (cut at the baseline), axis 5; columns 6 + 4 wide; rows
  // of (5 + 1) + (2 + 1).
  EXPECT_EQ(Width(matrix), 3 * 10);
  EXPECT_EQ(Height(matrix), 3 * 9);
  EXPECT_EQ(Axis(matrix), (27 - 9) / 2 + 6);
  ObjHandle middle = At(matrix, {4});
  EXPECT_EQ(LevelOf(middle), 1);
  EXPECT_EQ(Hdr(middle).box.left, 10 + 2);
  EXPECT_EQ(Hdr(middle).box.top, 9 + 6 - 5);
  EXPECT_EQ(Axis(Sized("[1,2;3,4]")), 18 / 2);
}

TEST_F(LayoutTest, MatricesWithoutRowsOrColumnsNeverDivideByZero) {
  // No constructor makes such a matrix; a damaged record still lays out.
  for (uint32_t dimensions : {3u, 3u << 16, 0u}) {
    ObjHandle matrix = NewObj('m', sizeof(ObjSlot));
    Slot(matrix, 0).uint32 = dimensions;
    roots_.push_back(matrix);
    SizeAtLevel(matrix, kNormalLevel);
    EXPECT_EQ(Width(matrix), 0);
    Draw(matrix);
  }
  // A dimension word that disagrees with the children is laid out as the list it holds.
  ObjHandle matrix = Sized("[1,2;3,4]");
  Slot(matrix, ChildCount(matrix)).uint32 = (7u << 16) | 5u;
  InvalSizeUp(matrix);
  SizeAtLevel(matrix, kNormalLevel);
  EXPECT_EQ(Width(matrix), 4 * 6 + 3 * 8);
}

TEST_F(LayoutTest, ASquareRootStartsItsRadicandHalfItsHeightIn) {
  for (const char* text : {"sqrt(x)", "sqrt(x/y)", "sqrt(1/2)"}) {
    ObjHandle root = Sized(text);
    ObjHandle radicand = At(root, {0});
    EXPECT_EQ(Hdr(radicand).box.left, Height(radicand) / 2 + 2) << text;
    EXPECT_EQ(Hdr(radicand).box.top, 2) << text;
    EXPECT_EQ(Width(root), Height(radicand) / 2 + Width(radicand) + 4) << text;
  }
}

TEST_F(LayoutTest, ASmallRadicandGetsTenPixelsMoreForItsIndex) {
  ObjHandle small = Sized("root(2,3)");
  ObjHandle large = Sized("root(x/y,3)");
  // 2 is 10 pixels high: the extra 10 pixels; x/y is 29.
  ASSERT_EQ(Height(At(small, {0})), 10);
  const int d = 3, r = 2;
  EXPECT_EQ(Width(small), 6 + 2 * d + d / 2 + 2 * r + 0 + 2 + 10);
  const int h0 = 29, dl = 7;
  EXPECT_EQ(Width(large), 12 + 2 * dl + dl / 2 + 2 * r + 0 + 2);
  (void)h0;
}

TEST_F(LayoutTest, BigOperatorsDrawTheirSigns) {
  // A summation with only its index: no "=" and no upper value.
  ObjHandle sum = NewObj('s', sizeof(ObjSlot));
  Hdr(sum).childCount = 1;
  SetChild(sum, 0, Parse("k"));
  roots_.push_back(sum);
  SizeAtLevel(sum, kNormalLevel);
  Draw(sum);
  EXPECT_EQ(DrawnTexts(), "k|\xE5");
  EXPECT_EQ(Height(sum), 0 + 12 + 3 + 4 + 3);  // index "k": axis 4, depth 3

  ObjHandle full = NewObj('s', 3 * sizeof(ObjSlot));
  Hdr(full).childCount = 3;
  SetChild(full, 0, Parse("k"));
  SetChild(full, 1, Parse("1"));
  SetChild(full, 2, Parse("n"));
  roots_.push_back(full);
  SizeAtLevel(full, kNormalLevel);
  Draw(full);
  EXPECT_EQ(DrawnTexts(), "k|1|n|\xE5|=");

  // A limit from above draws the plus after the target value.
  ObjHandle limit = NewLimit(Parse("x"), Parse("0"), Parse("f(x)"), '+');
  roots_.push_back(limit);
  SizeAtLevel(limit, kNormalLevel);
  Draw(limit);
  EXPECT_EQ(DrawnTexts(), "x|0|f|x|lim|\xAE|+");

  ObjHandle integral = Sized("integral(x,0,1)");
  Draw(integral);
  ASSERT_EQ(port_.ops.size(), 1u);
  EXPECT_EQ(port_.ops[0].rfind("integral 0 ", 0), 0u);
}

TEST_F(LayoutTest, EveryOperatorTypeSizesAndDraws) {
  const char* texts[] = {"paren(x)", "f(x)",        "x/y",           "x^2",      "x_1",
                         "sqrt(x)",  "root(x,3)",   "cond([1,x>0;2,x<=0])",     "abs(x)",
                         "x!",       "adj(A)",      "integral(x)",   "integral(x,a,b)",
                         "at(x^2,x=0,x=1)", "lim(x,0,x)", "a:b",     "a!=b",     "a>=b"};
  for (const char* text : texts) {
    ObjHandle e = Sized(text);
    EXPECT_GT(Width(e), 0) << text;
    EXPECT_GT(Height(e), 0) << text;
    Draw(e);
  }
  // Types the text form has no syntax for.
  auto derivative = [](int32_t kind, int children) {
    ObjHandle p = NewObj('p', (children + 1) * sizeof(ObjSlot));
    Hdr(p).childCount = children;
    for (int i = 0; i < children; ++i) SetChild(p, i, Parse(i == 0 ? "x" : "y"));
    Slot(p, children).int32 = kind;
    return p;
  };
  ObjHandle built[] = {derivative(kDerivD, 1), derivative(kDerivPartial, 1), derivative(kDerivDOverDx, 2),
                       derivative(kDerivPOverPx, 2), NewBinary('c', Parse("a"), Parse("b")),
                       NewBinary('d', Parse("a"), Parse("b"))};
  ObjHandle product = NewObj('x', 4 * sizeof(ObjSlot));
  Hdr(product).childCount = 4;
  SetChild(product, 0, Parse("f(k)"));
  SetChild(product, 1, Parse("k"));
  SetChild(product, 2, Parse("1"));
  SetChild(product, 3, Parse("n"));
  for (ObjHandle e : built) {
    roots_.push_back(e);
    SizeAtLevel(e, kNormalLevel);
    EXPECT_GT(Width(e), 0);
    Draw(e);
  }
  roots_.push_back(product);
  SizeAtLevel(product, kNormalLevel);
  Draw(product);
  EXPECT_EQ(DrawnTexts(), "f|k|k|1|n|\xD5|=");
}

}  // namespace
}  // namespace zv::test
