// The writer and the reader agree: a notebook of random expressions of every type, written, read
// back through the typing engine and written again, gives the same bytes and the same trees; and
// the forms that once came back changed each read back as they were written.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_strings.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/notebook_files.h"
#include "core/text_output.h"
#include "derive/derive_module.h"
#include "derive/engine_startup.h"
#include "exprtext/expr_text.h"
#include "tests/view/reader/reader_fixture.h"

namespace zv::test {
namespace {

std::string HeaderText() {
  std::ifstream in(std::string(ZV_FIXTURES_DIR) + "/notebook_default.zvn", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string header = text.str();
  return header.substr(0, header.rfind("~e"));
}

// Random expressions in the tests' linear text: every operator, template and leaf the notebook
// writer has a form for, nested a few levels deep.
class ExpressionSource {
 public:
  explicit ExpressionSource(uint32_t seed) : random_(seed) {}

  std::string Next() { return Relation(3); }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string Leaf() {
    static const char* const kLeaves[] = {"x", "y", "a", "b", "n", "0", "1", "3", "17", "2.5",
                                          "0.125", "pi", "e", "?", "`a", "x_1"};
    return kLeaves[Pick(static_cast<int>(std::size(kLeaves)))];
  }

  std::string Relation(int depth) {
    static const char* const kRelations[] = {"=", "<", ">", "<=", ">=", "!="};
    std::string left = Expr(depth);
    if (Pick(3) == 0) return left;
    return left + kRelations[Pick(6)] + Expr(depth);
  }

  std::string Expr(int depth) {
    if (depth <= 0) return Leaf();
    const int d = depth - 1;
    switch (Pick(24)) {
      case 0: return Expr(d) + "+" + Expr(d);
      case 1: return Expr(d) + "-" + Expr(d);
      case 2: return Expr(d) + "*" + Expr(d);
      case 3: return Expr(d) + "/" + Expr(d);
      case 4: return "(" + Expr(d) + ")^(" + Expr(d) + ")";
      case 5: return Leaf() + "^(" + Expr(d) + ")+" + Expr(d);
      case 6: return "-(" + Expr(d) + ")";
      case 7: return "(" + Expr(d) + ")!";
      case 8: return "sqrt(" + Expr(d) + ")";
      case 9: return "root(" + Expr(d) + "," + Expr(d) + ")";
      case 10: return "abs(" + Expr(d) + ")";
      case 11: return "sum(k,1," + Expr(d) + ")*" + Expr(d);
      case 12: return "iprod(" + Expr(d) + ",k,1,n)";
      case 13: return "integral(" + Expr(d) + ")";
      case 14: return "integral(" + Expr(d) + "," + Leaf() + "," + Leaf() + ")";
      case 15: return "lim(x," + Leaf() + "," + Expr(d) + ")";
      case 16: return "pd(x)*" + Expr(d);
      case 17: return "[" + Expr(d) + "," + Leaf() + ";" + Leaf() + "," + Expr(d) + "]";
      case 18: return "at(" + Expr(d) + ",x=" + Leaf() + ",x=" + Leaf() + ")";
      case 19: return "x^(" + Expr(d) + ")*" + Expr(d);
      case 20: return "(" + Expr(d) + ")_(" + Leaf() + ")";
      case 21: return "dot(" + Leaf() + "," + Leaf() + ")+cross(" + Leaf() + "," + Leaf() + ")";
      case 22: return "adj(" + Expr(d) + ")";
      default: return Leaf() + "^-" + Leaf() + "*" + Expr(d);
    }
  }

  std::mt19937 random_;
};

// Opening encodes what was read, so the derivation layer runs as in the program.
class RoundTripTest : public ReaderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartEngine(false));
    StartDeriveModule();
    ReaderTest::SetUp();
  }
  void TearDown() override {
    ReaderTest::TearDown();
    ResetTestNames();
    StopDeriveModule();
    StopEngine();
  }

  // The trees of the notebook's statements, one per line.
  static std::string Trees(NotebookView* view) {
    std::string out;
    ObjHandle root = view->doc->root;
    for (int i = FirstProp(root); i < ChildCount(root); ++i) {
      ObjHandle prop = ChildAt(root, i);
      out += ChildCount(prop) > 0 ? Dump(ChildAt(prop, 0)) : std::string("-");
      out += "\n";
    }
    return out;
  }

  // Opens text as a file is opened. Encoding what was read asks once about the names the
  // notebook does not declare; they stay undeclared, as the file has them.
  NotebookView* Reopen(const std::string& text) {
    if (!answerQueued_) host_.AnswerNextDeclare(kDeclareCancel);
    size_t asked = host_.declareQuestions.size();
    NotebookView* view = Open(text, "again.zvn");
    answerQueued_ = host_.declareQuestions.size() == asked;
    return view;
  }
  bool answerQueued_ = false;

  // Written once from view, read and written again: the same bytes and the same trees.
  void ExpectStable(NotebookView* view, const std::string& what) {
    const std::string first = Written(view);
    NotebookView* read = Reopen(first);
    ASSERT_NE(read, nullptr) << what << "\n" << first;
    EXPECT_EQ(Written(read), first) << what;
    EXPECT_EQ(Trees(read), Trees(view)) << what;
  }
};

TEST_F(RoundTripTest, RandomExpressionsOfEveryTypeReadBackAsWritten) {
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    ExpressionSource source(seed);
    std::string texts;
    for (int i = 0; i < 10; ++i) {
      std::string text = source.Next();
      texts += text + "\n";
      AddStatement(Parse(text));
    }
    ExpectStable(view_, "seed " + std::to_string(seed) + ":\n" + texts);
    ASSERT_FALSE(HasFailure());
    DeleteChildRange(Root(), FirstProp(Root()), ChildCount(Root()));
  }
}

// The forms that once came back changed: an exponent followed by more terms, a negative
// exponent on a relation, a range from an integer, a summation of one slot, an empty slot
// before a minus, a range from an empty slot.
TEST_F(RoundTripTest, WrittenFormsThatOnceReadBackChangedAreFixedPoints) {
  struct Case {
    const char* expression;
    const char* tree;
  };
  static constexpr Case kCases[] = {
      {"y=x^(a+b)+1", "(= y (+ (^ x (+ a b)) 1))"},
      {"y=e^(-x^2)+1", "(= y (+ (^ e (- (^ x 2))) 1))"},
      {"x^(-3)=y*x", "(= (^ x (- 3)) (* y x))"},
      {"x=0...1", "(= x (: 0 1))"},
      {"Summation(i=a...b)", "(s (= i (: a b)))"},
      {"y=2^x*3", "(= y (* (^ 2 x) 3))"},
      {"y=a*(b+c)+d", "(= y (+ (* a (+ b c)) d))"},
      {"Integral(-(?-a))>=b", "(] (j (- (+ ? (- a)))) b)"},
      {"?...-x-?", "(: ? (+ (- x) (- ?)))"},
  };
  for (const Case& c : kCases) {
    const std::string text =
        HeaderText() + "~A(" + c.expression + ")~p0\r\n0 ~e\r\n";
    NotebookView* read = Reopen(text);
    ASSERT_NE(read, nullptr) << c.expression;
    EXPECT_EQ(Written(read), text) << c.expression;
    EXPECT_EQ(Trees(read), std::string(c.tree) + "\n") << c.expression;
  }
}

// A quotient the user put in brackets after the first factor of a product keeps them: the
// product of abs(-x) and y/2 is written abs(-x)*(y/2), which any reader takes for that product.
TEST_F(RoundTripTest, BracketsAroundAQuotientInAProductSurviveASave) {
  struct Case {
    const char* typed;
    const char* written;
  };
  static constexpr Case kCases[] = {
      {"abs(-x)*(y/2)", "~A(abs(-x)*(y/2))"},
      {"y=a*(x/2)", "~A(y=a*(x/2))"},
      {"(x/2)*a", "~A(x/2*a)"},
  };
  for (const Case& c : kCases) {
    AddStatement(Parse(c.typed));
    EXPECT_NE(Written(view_).find(c.written), std::string::npos) << c.typed << "\n"
                                                                 << Written(view_);
    ExpectStable(view_, c.typed);
    DeleteChildRange(Root(), FirstProp(Root()), ChildCount(Root()));
  }
}

// What follows a bracketed factor (a subscript, a factorial, a power, an adjoint) applies to that
// factor when it is read back, also in the second slot of a dot or cross product, where the
// closing bracket once left the whole product: x-dot(a,B!_y), written x-a*@(B!)_y, came back as
// x-(a*@B!)_y. The same trees mean the same value.
TEST_F(RoundTripTest, WhatFollowsABracketedFactorReadsBackOnThatFactor) {
  static constexpr const char* kCases[] = {
      "x-dot(a,B!_y)",  "cross(a,B!_y)",
      "dot(a,(b+c)_y)", "cross(a,(-B)_y)",
      "dot(a,(B^2)_y)", "dot(a,adj(B)_y)",
      "dot(a,(B!)^2)",  "cross(a,(b+c)!)",
      "dot(a,adj(-B))", "cross(a,(a/b)_y)",
      "dot(a,(B_y)_z)", "x-cross(a,(B^2)_y)",
      "dot(a,B!_y)^2",  "cross(a,dot(b,B!_y))",
      "dot(B!_y,a)",    "(dot(a,b))_y",
      "a*B!_y",         "-(B^2)_y",
      "(-a)_y",         "sqrt((B!)_y)",
      "x-dot(a,-B!_y)", "((B!)_y)!",
  };
  for (const char* typed : kCases) {
    AddStatement(Parse(typed));
    ExpectStable(view_, typed);
    DeleteChildRange(Root(), FirstProp(Root()), ChildCount(Root()));
  }
}

// What opens must save. Around the deepest nesting a save writes (x is declared, and a declared
// name counts one level more than the name alone), every notebook that opens saves, and the deeper
// ones are refused when they are opened, with a message that says why.
TEST_F(RoundTripTest, WhatOpensSavesAndWhatCannotBeSavedIsRefusedWhenOpened) {
  int opened = 0, refused = 0;
  for (int bangs = kMaxTextDepth - 8; bangs <= kMaxTextDepth; ++bangs) {
    const std::string text = HeaderText() + "~V?v0 (x)~p0\r\n0 ~A(x" +
                             std::string(static_cast<size_t>(bangs), '!') + "=1)~p0\r\n0 ~e\r\n";
    const size_t shown = host_.boxes.size();
    NotebookView* read = Reopen(text);
    if (read != nullptr) {
      EXPECT_EQ(refused, 0) << "a notebook " << bangs
                            << " deep opened after a shallower one was refused";
      ++opened;
      EXPECT_EQ(RunGuarded([&] { Written(read); }), 0) << bangs << " deep opened but does not save";
      continue;
    }
    ++refused;
    ASSERT_GT(host_.boxes.size(), shown) << bangs;
    EXPECT_TRUE(host_.boxes.back().text.starts_with(LoadAppString(kErrTooDeepToSave))) << bangs;
  }
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace zv::test
