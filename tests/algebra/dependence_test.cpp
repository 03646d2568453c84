// FreeOf and Linear with the knowledge of names (definitions, bindings, independence, circular
// definitions), and the Commute computation.
#include "algebra/commute.h"
#include "algebra/commute_step.h"
#include "algebra/free_of.h"
#include "algebra/linear.h"
#include "algebra/name_queries.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

// Checks what the algebra concludes about one expression depending on another, and which
// reorderings it allows. The helpers parse text, ask IsFreeOf, IsLinearIn or CommuteStep, and
// release the trees, with errors from the last two reported as "fail" and a number. Answers depend
// on the knowledge entries and name values a test sets beforehand, so the same text can get
// different answers within one test. Trees that must outlast a call go into kept_ and are released
// at teardown.
class DependenceTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    for (const char* name : {"a", "b", "x", "y"})
      DeclareKnowledge(DeclareTestName(name, kKindVariable), kClassVariable);
    DeclareKnowledge(DeclareTestName("M", kKindMatrix), kClassMatrix);
  }
  void TearDown() override {
    // Knowledge entries point at definitions held in kept_, so the knowledge is cleared before
    // those trees are released.
    ClearKnowledge();
    for (ObjHandle e : kept_) DisposeObj(e);
    AlgebraTest::TearDown();
  }
  ObjHandle Keep(ObjHandle e) {
    kept_.push_back(e);
    return e;
  }
  // name = text as the name's definition.
  void Define(const char* name, const char* text) {
    // The entry stores the handle of the whole equation, not just its right side, and is found
    // through the equation's own left side. Keep holds the equation until teardown because the
    // entry refers to it.
    ObjHandle definition = Keep(NewEquation(Parse(name), Parse(text)));
    FindKnowledgeEntry(ChildAt(definition, 0))->definition = definition;
  }
  bool Free(const char* text, const char* variable) {
    ObjHandle e = Parse(text), v = variable ? Parse(variable) : kNoObj;
    bool free = IsFreeOf(e, v);
    DisposeObj(e);
    DisposeObj(v);
    return free;
  }
  std::string Linear(const char* text, const char* variable) {
    ObjHandle e = Parse(text), v = Parse(variable);
    bool linear = false;
    int id = RunGuarded([&] { linear = IsLinearIn(e, v); });
    DisposeObj(e);
    DisposeObj(v);
    return id ? "fail " + std::to_string(id) : linear ? "linear" : "not";
  }
  std::string Commuted(const char* text) {
    ObjHandle e = Parse(text);
    std::string result;
    // If CommuteStep raises, the assignment does not happen and e still names the parsed tree, so
    // the one release below serves both outcomes.
    int id = RunGuarded([&] { e = CommuteStep(e); });
    result = id ? "fail " + std::to_string(id) : Print(e);
    DisposeObj(e);
    return result;
  }

 private:
  std::vector<ObjHandle> kept_;
};

TEST_F(DependenceTest, FreeOfFollowsWhatIsKnown) {
  EXPECT_TRUE(Free("sqrt(2)+1", nullptr));
  EXPECT_FALSE(Free("3*x+2", nullptr));
  ObjHandle x = Keep(Parse("x"));
  // Without a variable to test against, a name counts as a dependence only while it has no value:
  // 3*x+2 is free once x is 2, and no longer when the value is cleared.
  SetNameReal(x, 2);
  EXPECT_TRUE(Free("3*x+2", nullptr));
  ClearNameValue(x);
  EXPECT_FALSE(Free("sin(x)", "x"));
  // The shape of a matrix does not depend on its entries.
  DeclareTestName("RowsOf", kKindFunction, kBuiltinRowsOf);
  Define("M", "[x,1]");
  EXPECT_FALSE(Free("M", "x"));
  EXPECT_TRUE(Free("RowsOf(M)", "x"));
  // a = 2·b with b bound to a number: free of x, and the same answer when asked again.
  Define("a", "2*b");
  ObjHandle b = Keep(Parse("b"));
  SetNameReal(b, 3);
  EXPECT_TRUE(Free("a", "x"));
  EXPECT_TRUE(Free("a", "x"));
  // With b unbound again, a = 2*b may depend on x, so the earlier answer must not outlive the
  // value it rested on.
  ClearNameValue(b);
  EXPECT_FALSE(Free("a", "x"));
}

// Records without an answer of their own (here a proposition) count as dependent, and nothing
// is asked.
TEST_F(DependenceTest, RecordsWithoutAnAnswerAreNotFreeAndAskNothing) {
  ObjHandle prop = Keep(NewObj('A', SlotsSize(1)));
  ObjHandle x = Keep(Parse("x"));
  EXPECT_FALSE(IsFreeOf(prop, x));
  EXPECT_FALSE(IsLinearIn(prop, x));
  EXPECT_TRUE(host.dialogsShown.empty());
  EXPECT_TRUE(host.boxes.empty());
}

// Following a leads to b and back to a, so the search must end by itself. The answer is then the
// cautious one, even for y, which neither definition mentions.
TEST_F(DependenceTest, CircularDefinitionsGiveAnAnswer) {
  Define("a", "b+x");
  Define("b", "a*2");
  EXPECT_FALSE(Free("a", "x"));
  EXPECT_FALSE(Free("a", "y"));
  EXPECT_EQ(Linear("a", "x"), "not");
  EXPECT_EQ(Linear("b", "y"), "not");
}

struct LinearCase {
  const char* expr;
  const char* expected;
};

class LinearCases : public DependenceTest, public ::testing::WithParamInterface<LinearCase> {};

TEST_P(LinearCases, InX) {
  EXPECT_EQ(Linear(GetParam().expr, "x"), GetParam().expected) << GetParam().expr;
}

// Linear includes constant: x^0 passes. 3*x+y fails because y, having no value or declared
// independence, may itself vary with x.
INSTANTIATE_TEST_SUITE_P(Table, LinearCases,
                         ::testing::Values(LinearCase{"3*x+2", "linear"}, LinearCase{"x*x", "not"},
                                           LinearCase{"x^1", "linear"}, LinearCase{"x^2", "not"},
                                           LinearCase{"x^0", "linear"},
                                           LinearCase{"(x+1)/2", "linear"},
                                           LinearCase{"1/x", "not"}, LinearCase{"3*x+y", "not"},
                                           LinearCase{"sin(2)*x", "linear"},
                                           LinearCase{"'nowhere", "fail 680"}));

TEST_F(DependenceTest, LinearFollowsDefinitionsAndIndependence) {
  Define("a", "2*x+1");
  EXPECT_EQ(Linear("a+3", "x"), "linear");
  Define("b", "x^2");
  EXPECT_EQ(Linear("b", "x"), "not");
  ObjHandle y = Keep(Parse("y"));
  SetNameReal(y, 1);
  // With y bound to 1 this is 3*x+1, so the sum that the table above calls "not" is now linear.
  EXPECT_EQ(Linear("3*x+y", "x"), "linear");
}

// The order of all terms or factors is reversed at once. 2*A may turn round because a number
// passes a matrix, A*B raises 733, and a relation, being neither sum nor product, raises 732.
TEST_F(DependenceTest, CommuteReversesSumsAndProducts) {
  EXPECT_EQ(Commuted("a+b+x"), "x+b+a");
  EXPECT_EQ(Commuted("2*x*y"), "y*x*2");
  EXPECT_EQ(Commuted("A*B"), "fail 733");
  EXPECT_EQ(Commuted("2*A"), "A*2");
  EXPECT_EQ(Commuted("x=y"), "fail 732");
}

// The arguments are a half-open range of zero-based factors and the gap it moves to, counted
// before the move. In x*A*B*y, the range 3 to 4 is y and gap 0 is the front, which gives y*x*A*B.
TEST_F(DependenceTest, MovesKeepNonCommutingOrderAndTheLastOperator) {
  ObjHandle p = Keep(Parse("x*A*B*y"));
  EXPECT_TRUE(CanMoveRange(p, 3, 4, 0));   // y passes the matrices
  EXPECT_FALSE(CanMoveRange(p, 2, 3, 1));  // B cannot pass A
  EXPECT_FALSE(CanMoveRange(p, 1, 2, 1));  // onto itself
  MoveRange(p, 3, 4, 0);
  EXPECT_EQ(Print(p), "y*x*A*B");
  // A product ending with an operator keeps it last.
  DeclareTestName("D", kKindDLinearOperator);
  ObjHandle q = Keep(Parse("x*y*D"));
  EXPECT_EQ(Commute(q), kClassOperator);
  // In x*y*D, D may not leave the end and x may not go behind it (gap 3), but x may move to gap 2,
  // between y and D.
  EXPECT_FALSE(CanMoveRange(q, 2, 3, 0));
  EXPECT_FALSE(CanMoveRange(q, 0, 1, 3));
  EXPECT_TRUE(CanMoveRange(q, 0, 1, 2));
  // A recorded move replays only where it still makes sense.
  EXPECT_EQ(RunGuarded([&] { ReplayCommuteMove(q, 0, 1, 2); }), 0);
  EXPECT_EQ(Print(q), "y*x*D");
  EXPECT_EQ(RunGuarded([&] { ReplayCommuteMove(q, 0, 1, 3); }), kErrFactorsDontCommute);
  // The product has three factors, so a range ending at 5 no longer fits it. That is reported as a
  // lost selection, apart from the refusal above, where the range exists but the order forbids the
  // move.
  EXPECT_EQ(RunGuarded([&] { ReplayCommuteMove(q, 2, 5, 0); }), kErrSelectionGone);
}

}  // namespace
}  // namespace zv::test
