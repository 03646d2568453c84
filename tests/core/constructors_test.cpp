/*
 * Builds expression trees through the constructors and checks what comes back: child counts,
 * parent links, matrix dimensions, printed shapes and binding strengths. A child handed to a
 * constructor belongs to the new node, so disposing the root frees the whole tree. Refusals come
 * in two kinds: RunGuarded turns a raised error into its id, while a failed assertion throws
 * ProcessExit and leaves its name in LastAssertion.
 */
#include "base/app_strings.h"
#include "base/file_errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "tests/core/object_test_support.h"

namespace zv {
namespace {

using test::Describe;
using test::ObjectTest;
using test::ProcessExit;

using ConstructorsTest = ObjectTest;

// The limit itself must work and one more must raise. 32000 children have indexes 0 to 31999, and
// the last one reads empty because NewNary makes the slots without filling them.
TEST_F(ConstructorsTest, NaryNodesUpTo32000Children) {
  ObjHandle sum = NewNary('+', kMaxNaryChildren);
  EXPECT_EQ(ChildCount(sum), 32000);
  EXPECT_FALSE(ChildAt(sum, 31999));
  DisposeObj(sum);
  EXPECT_EQ(RunGuarded([] { NewNary('+', kMaxNaryChildren + 1); }), kErrExpressionTooLarge);
  EXPECT_STREQ(LoadAppString(kErrExpressionTooLarge),
               "This expression is too large.  You can't process a sum or product with more "
               "than 32,000 terms in it.");
}

TEST_F(ConstructorsTest, MatrixDimensionWord) {
  ObjHandle m = NewMatrixObj(2, 3);
  EXPECT_EQ(ChildCount(m), 6);
  // The slot after the last child packs both dimensions, rows in the high 16 bits and columns in
  // the low 16: 2 by 3 fills slots 0 to 5, so slot 6 holds 131072 + 3.
  EXPECT_EQ(Slot(m, 6).uint32, 2u * 65536u + 3u);
  int rows = 0, columns = 0;
  GetDimensions(m, rows, columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  for (int i = 0; i < 6; ++i) SetChild(m, i, NewInt(i));
  // The dimension word lies past ChildCount, so a copy of the six children alone would lose it.
  ObjHandle copy = DupObj(m);
  GetDimensions(copy, rows, columns);
  EXPECT_EQ(rows * 10 + columns, 23);
  DisposeObj(copy);
  DisposeObj(m);

  // 65535 is the most a 16-bit half can hold, and as the row count it sets the word's top bit, so
  // a signed reading would come back negative.
  ObjHandle big = NewMatrixObj(65535, 1);
  GetDimensions(big, rows, columns);
  EXPECT_EQ(rows, 65535);
  DisposeObj(big);

  ObjHandle notMatrix = NewInt(1);
  EXPECT_THROW(GetDimensions(notMatrix, rows, columns), ProcessExit);
  EXPECT_EQ(LastAssertion(), "GetDimensions");
  DisposeObj(notMatrix);
}

// A matrix whose slots cannot fit one record is refused with the memory alert, not a stop.
TEST_F(ConstructorsTest, MatrixTooLargeForARecordRaises607) {
  // 5793 squared is 33558849 cells; 65535 squared is 4294836225, which no longer fits a signed
  // 32-bit int.
  for (int side : {5793, 65535})
    EXPECT_EQ(RunGuarded([&] { NewMatrixObj(side, side); }), kErrTooMuchMemory) << side;
  EXPECT_TRUE(host.boxes.empty());
}

// No rows or no columns: refused where the matrix would be made (layouts divide by both).
TEST_F(ConstructorsTest, AMatrixWithoutRowsIsRefused) {
  EXPECT_THROW(NewMatrixObj(0, 3), ProcessExit);
  EXPECT_EQ(LastAssertion(), "NewMatrixObj");
}

TEST_F(ConstructorsTest, AMatrixWithoutColumnsIsRefused) {
  EXPECT_THROW(NewMatrixObj(3, 0), ProcessExit);
  EXPECT_EQ(LastAssertion(), "NewMatrixObj");
}

TEST_F(ConstructorsTest, NullChildLeavesTheSlotEmpty) {
  ObjHandle x = NewName("x");
  ObjHandle eq = NewBinary('=', x, kNoObj);
  EXPECT_FALSE(ChildAt(eq, 1));
  EXPECT_EQ(ParentOf(x), eq);
  EXPECT_EQ(IndexInParent(x), 0);
  // A slot left empty can be filled later; the integer then belongs to eq and goes with it.
  SetChild(eq, 1, NewInt(1));
  DisposeObj(eq);
}

// Describe prints the type character and then the children. Some constructors have no node type of
// their own: a difference is a sum with a negated term, and a cube root is a power with exponent
// 1/3.
TEST_F(ConstructorsTest, ShapesOfTheSpecificConstructors) {
  // Functions rather than shared handles: a node has one parent, so every use needs a fresh name.
  auto a = [] { return NewName("a"); };
  auto b = [] { return NewName("b"); };
  auto c = [] { return NewName("c"); };
  struct Case {
    ObjHandle obj;
    const char* shape;
  } cases[] = {
      {NewPower(a(), b()), "^('a,'b)"},
      {NewSubscript(a(), b()), "_('a,'b)"},
      {NewQuotient(a(), b()), "/('a,'b)"},
      {NewProduct(a(), b()), "*('a,'b)"},
      {NewProduct3(a(), b(), c()), "*('a,'b,'c)"},
      {NewSum(a(), b()), "+('a,'b)"},
      {NewSum3(a(), b(), c()), "+('a,'b,'c)"},
      {NewDifference(a(), b()), "+('a,-('b))"},
      {NewNegation(a()), "-('a)"},
      {NewSqrt(a()), "%('a)"},
      {NewRoot(a(), b()), "$('a,'b)"},
      {NewCubeRoot(a()), "^('a,/(i1,i3))"},
      {NewSquare(a()), "^('a,i2)"},
      {NewReciprocal(a()), "/(i1,'a)"},
      {NewAbs(a()), "|('a)"},
      {NewRange(a(), b()), ":('a,'b)"},
      {NewEquation(a(), b()), "=('a,'b)"},
      {NewCall(a(), b()), ";('a,'b)"},
      {NewBuiltinCall(4, a()), ";('i,'a)"},
      {NewRow2(a(), b()), "m1x2('a,'b)"},
      {NewRow3(a(), b(), c()), "m1x3('a,'b,'c)"},
      {NewConditional2(a(), b(), c(), a()), "{(m2x2('a,'b,'c,'a))"},
      {NewConditional3(a(), b(), c(), a(), b(), c()), "{(m3x2('a,'b,'c,'a,'b,'c))"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Describe(k.obj), k.shape);
    // Walking the whole tree also checks the links of inner nodes, such as the matrix inside a
    // conditional.
    WalkTree(
        k.obj,
        [](ObjHandle obj) {
          for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
            EXPECT_EQ(ParentOf(ChildAt(obj, i)), obj);
            EXPECT_EQ(IndexInParent(ChildAt(obj, i)), i);
          }
        },
        [](ObjHandle) {});
    DisposeObj(k.obj);
  }
}

// A built-in name that cannot be had frees the argument the constructor was given.
TEST_F(ConstructorsTest, FailedBuiltinNameFreesTheArgument) {
  // The name is made inside the guarded call and its handle is lost when that raises, so only the
  // pool's count can show that it was freed.
  uint32_t live = GetObjPoolStats().liveHandles;
  // No theory lookup installed: only the constants have names.
  EXPECT_EQ(RunGuarded([] { NewBuiltinCall(256, NewName("x")); }), kErrBuiltinUnnamed);
  EXPECT_EQ(GetObjPoolStats().liveHandles, live);
}

TEST_F(ConstructorsTest, BindingStrengthTables) {
  struct Case {
    ObjType type;
    int strength;
  } cases[] = {{'(', 10}, {'f', 20}, {'\\', 30}, {'{', 35}, {'m', 40}, {'+', 50}, {'-', 52},
               {'c', 54}, {'d', 54}, {'*', 55},  {'s', 60}, {'/', 65}, {';', 68}, {'p', 80},
               {'_', 90}, {'`', 100}, {'|', 100}, {'A', 255}, {'E', 255}};
  for (const Case& c : cases) EXPECT_EQ(BindingStrength(c.type), c.strength) << c.type;
  // The chosen table stays in force until the next call, so it is set back below. It lifts 'c' and
  // 'd' from just under '*' (54 against 55) to above it (72).
  SelectBindingTable(true);
  EXPECT_EQ(BindingStrength('c'), 72);
  EXPECT_EQ(BindingStrength('d'), 72);
  EXPECT_EQ(BindingStrength('*'), 55);
  SelectBindingTable(false);
  EXPECT_EQ(BindingStrength('c'), 54);
}

}  // namespace
}  // namespace zv
