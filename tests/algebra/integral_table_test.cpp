// The built-in integral table: what filling it keeps, the working copies and their theory
// sentinel, interrupts at every poll of filling, copying and matching, and reductions that would
// re-enter Integral without end.
#include "algebra/integral_table.h"

#include "algebra/integral.h"
#include "algebra/negatable_letters.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/rule_record.h"
#include "numeric/expr_checks.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

int gLargestNumberAsked = 0;
int gRulesAnswered = 0;

// A source of one rule at number 1 whose right side is its own integral again (a reduction
// that never ends): ∫ sin(x)^x d x = ∫ sin(x)^x d x. Every other number has no rule.
ObjHandle SelfReducingSource(int block, int32_t number) {
  gLargestNumberAsked = number > gLargestNumberAsked ? number : gLargestNumberAsked;
  if (block != 0 || number != 1) return NewZero();
  auto integral = [] {
    ObjHandle power = NewPower(NewCall(NewWildcard('H'), NewWildcard('x')), NewWildcard('x'));
    return NewUnary('j', NewProduct(power, NewProduct(NewWildcard('E'), NewWildcard('x'))));
  };
  return NewBuiltinRule(integral(), integral());
}

// One rule at number 1: ∫ sin(x)^x d x = x + ∫ 0 (a made-up answer, cheap to find).
ObjHandle OneRuleSource(int block, int32_t number) {
  if (block != 0 || number != 1) return NewZero();
  ObjHandle power = NewPower(NewCall(NewWildcard('H'), NewWildcard('x')), NewWildcard('x'));
  ObjHandle left = NewUnary('j', NewProduct(power, NewProduct(NewWildcard('E'), NewWildcard('x'))));
  return NewBuiltinRule(left, NewSum(NewWildcard('x'), NewUnary('j', NewZero())));
}

int gLastAnswer = 0;
void CountAnswer(int rule) {
  ++gRulesAnswered;
  gLastAnswer = rule;
}

// Whether a sum stands inside a sum or a product inside a product anywhere under e.
bool HoldsNestedSumOrProduct(ObjHandle e) {
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
    ObjHandle child = ChildAt(e, i);
    if (!child || IsLeaf(child)) continue;
    if ((IsType(e, '+') || IsType(e, '*')) && TypeOf(child) == TypeOf(e)) return true;
    if (HoldsNestedSumOrProduct(child)) return true;
  }
  return false;
}

class IntegralTableTest : public CalculusTest {
 protected:
  void TearDown() override {
    SetIntegralRuleHook(nullptr);
    FreeIntegralTables();
    if (replaced_) InstallIntegralRuleSource(saved_);
    Poll() = PollState{};
    CalculusTest::TearDown();
  }
  void UseSource(IntegralRuleSource source) {
    saved_ = InstallIntegralRuleSource(source);
    replaced_ = true;
  }
  // Declares the fixture's names again: the declarations the working copies used are gone.
  void RedeclareNames() {
    ResetTestNames();
    DeclareCalculusNames();
  }

 private:
  IntegralRuleSource saved_ = nullptr;
  bool replaced_ = false;
};

TEST_F(IntegralTableTest, FillingKeepsEveryRuleFlatAndNothingPastTheEnd) {
  ASSERT_EQ(RunGuarded([] { FillIntegralTable(); }), 0);
  int rules = 0;
  for (int n = 1; n < kIntegralSentinel; ++n) {
    ObjHandle entry = IntegralTableEntry(n);
    ASSERT_TRUE(entry) << n;
    if (ChildCount(entry) < 2) {
      EXPECT_TRUE(IsZero(entry)) << n;
      continue;
    }
    ++rules;
    ObjHandle left = ChildAt(entry, 0);
    ASSERT_TRUE(IsType(left, 'j')) << n;
    ObjHandle product = ChildAt(left, 0);
    if (!IsType(product, '*')) continue;  // an integrand that is not a product stays as built
    EXPECT_FALSE(HoldsNestedSumOrProduct(left)) << "rule " << n << " is not flat";
    EXPECT_EQ(Rule(entry).computation.value, kRuleSimplify) << n;
  }
  std::string empty;
  for (int n = 1; n < kIntegralSentinel; ++n)
    if (ChildCount(IntegralTableEntry(n)) < 2) empty += std::to_string(n) + " ";
  EXPECT_EQ(rules, 1351) << "numbers without a rule: " << empty;  // 256, 1140 and 1143
  for (int n : {256, 1140, 1143}) EXPECT_TRUE(IsZero(IntegralTableEntry(n))) << n;
  EXPECT_FALSE(IntegralTableEntry(1356));

  // The last block reaches 1,400: the numbers past the table are never built or stored.
  UseSource(SelfReducingSource);
  gLargestNumberAsked = 0;
  ASSERT_EQ(RunGuarded([] { FillIntegralTable(); }), 0);
  EXPECT_EQ(gLargestNumberAsked, kIntegralTableSize);
}

TEST_F(IntegralTableTest, WorkingCopiesNameTheBuiltinsAndFollowTheirDeclarations) {
  ASSERT_EQ(RunGuarded([] { PrepareWorkingRules(); }), 0);
  ObjHandle sentinel = WorkingRuleEntry(kIntegralSentinel);
  ASSERT_TRUE(IsType(sentinel, 'v'));
  EXPECT_EQ(Print(sentinel), "e");
  EXPECT_EQ(Print(IntegralTableEntry(kIntegralSentinel)), "e");
  // No letter that stands for a built-in is left in a working copy.
  std::vector<ObjHandle> pending;
  for (int n = 1; n < kIntegralSentinel; ++n) pending.push_back(WorkingRuleEntry(n));
  while (!pending.empty()) {
    ObjHandle e = pending.back();
    pending.pop_back();
    if (IsType(e, '`')) {
      char letter = static_cast<char>(WildcardPayload(e)[0]);
      ASSERT_TRUE(letter >= 'a' && letter <= 'z') << "letter " << letter << " left";
    }
    if (IsLeaf(e)) continue;
    for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
      if (ChildAt(e, i)) pending.push_back(ChildAt(e, i));
  }
  ObjHandle before = WorkingRuleEntry(1);
  // The declarations go (the sentinel's among them): the copies are made again from the new
  // ones, and the old, now naming freed declarations, are never read.
  RedeclareNames();
  EXPECT_EQ(Simplify("integral(x*sin(x)*d*x)"), "-(x*cos(x))+sin(x)");
  EXPECT_NE(WorkingRuleEntry(1), before);
  EXPECT_TRUE(IsLiveHandle(Slot(WorkingRuleEntry(kIntegralSentinel), 0).handle));
}

TEST_F(IntegralTableTest, HookReportsTheAnsweringRule) {
  gRulesAnswered = 0;
  SetIntegralRuleHook(CountAnswer);
  EXPECT_EQ(Simplify("integral(x*cosh(3*x)*d*x)").find("integral"), std::string::npos);
  EXPECT_EQ(gLastAnswer, 63);
  EXPECT_EQ(gRulesAnswered, 1);
  EXPECT_EQ(Simplify("integral(x^x*d*x)"), "integral(x^x*d*x)");
  EXPECT_EQ(gRulesAnswered, 1);
}

// Rule 245, 1/(b + b·sin(x)) = ∫1/(1 + sin(x)) d x / b, matches 1/(1 + sin(x)) with b = 1 and
// gives the question back: it gives way to rule 257, 1/(1 + sin(a·x)) with a = 1. With b = 3 it
// still answers, through 257.
TEST_F(IntegralTableTest, RulesAnsweringWithTheIntegralAskedGiveWay) {
  SetIntegralRuleHook(CountAnswer);
  EXPECT_EQ(Simplify("integral((1/(1+sin(x)))*d*x)"), "-tan(-((1/2)*x)+(1/4)*pi)");
  EXPECT_EQ(gLastAnswer, 257);
  EXPECT_EQ(Simplify("integral((1/(3+3*sin(x)))*d*x)"), "-((1/3)*tan(-((1/2)*x)+(1/4)*pi))");
}

// The rules write a sum of three terms as a sum nested in a sum; simplified integrands are flat.
// Rule 206, 1/sqrt(a·x^2 + b·x + c), answers with a = 1, which the integrand leaves out.
TEST_F(IntegralTableTest, NestedSumsOfTheRulesMatchFlatIntegrands) {
  SetIntegralRuleHook(CountAnswer);
  EXPECT_EQ(Simplify("integral((1/sqrt(x^2+2*x+5))*d*x)"), "ln(abs(2*sqrt(x^2+2*x+5)+2*x+2))");
  EXPECT_EQ(gLastAnswer, 206);
}

// A coefficient 1 or an exponent 1 that the integrand leaves out: tan(x)·sec(x)^2 is rule 360's
// sec(a·x)^2·tan(a·x)^n with a = 1 and n = 1. A negation is no coefficient -1 (rule 206 holds
// for a > 0 only): 3 - 2x - x^2 is answered with its square completed, 4 - (x + 1)^2.
TEST_F(IntegralTableTest, LeftOutCoefficientsAndExponentsOfOneMatch) {
  SetIntegralRuleHook(CountAnswer);
  EXPECT_EQ(Simplify("integral(tan(x)*sec(x)^2*d*x)"), "(1/2)*tan(x)^2");
  EXPECT_EQ(gLastAnswer, 360);
  gLastAnswer = 0;
  EXPECT_EQ(Simplify("integral((1/sqrt(3-2*x-x^2))*d*x)"), "arcsin((1/2)*(x+1))");
  EXPECT_NE(gLastAnswer, 206);
}

// A negation is a negated coefficient only for a letter the rule's answer holds for with either
// sign: x·e^(-x) is e^(a·x)·x with a = -1, and x^2/e^x is x^n·e^(a·x) once its quotient is
// written as the product x^2·e^(-x). Rule 206's a stands under a square root, and the reduction's n in an
// integral (where a negative n would recurse without end): neither takes a negated value.
TEST_F(IntegralTableTest, NegatedCoefficientsBindWhereTheAnswerHoldsForEitherSign) {
  SetIntegralRuleHook(CountAnswer);
  EXPECT_EQ(Simplify("integral(x*e^(-x)*d*x)"), "e^(-x)*(-x-1)");
  EXPECT_EQ(gLastAnswer, 547);
  EXPECT_EQ(Simplify("integral(x^2/e^x*d*x)"), "2*e^(-x)*(-x-1)-e^(-x)*x^2");
  auto negatable = [](int rule, char letter) {
    return (NegatableLetters(ChildAt(IntegralTableEntry(rule), 1)) >> (letter - 'a') & 1u) != 0;
  };
  EXPECT_FALSE(negatable(206, 'a'));
  EXPECT_TRUE(negatable(552, 'a'));
  EXPECT_FALSE(negatable(552, 'n'));
}

TEST_F(IntegralTableTest, ReductionThatNeverEndsStopsAtTheDepthBound) {
  UseSource(SelfReducingSource);
  std::string result = Simplify("integral(sin(x)^x*d*x)");
  EXPECT_EQ(result.rfind("integral(sin(x)^x*", 0), 0u) << result;
}

// An interrupt at any poll of filling leaves no table and no record behind; one at any poll of
// making the copies keeps the old copies; one anywhere in an integral through the table leaves
// the pool as it was.
TEST_F(IntegralTableTest, InterruptsAtEveryPollLeaveThePoolAsItWas) {
  // A table of one rule, so that every poll of filling, copying and matching can be reached.
  UseSource(OneRuleSource);
  uint32_t live = LiveRecords();
  uint32_t runs = InjectInterrupts([] { FillIntegralTable(); },
                                   [&](InjectionRun run) {
                                     if (run.failure == 0) return true;
                                     EXPECT_EQ(LiveRecords(), live) << "fill, poll " << run.poll;
                                     EXPECT_FALSE(IntegralTableFilled());
                                     return !HasFailure();
                                   });
  EXPECT_GE(runs, 14u);

  ASSERT_EQ(RunGuarded([] { PrepareWorkingRules(); }), 0);
  RedeclareNames();
  // The built-ins the fixture lacks (pi, e, infinity ...) are declared on first naming, as a
  // notebook declares them: once, before counting.
  for (int id : {1,   2,   3,   4,   16,  32,  307, 256, 257, 258, 260, 261, 262, 272, 273, 274,
                 276, 277, 278, 288, 289, 290, 292, 293, 294, 304, 305, 306, 308, 309, 310})
    DisposeObj(NameForBuiltin(id));
  live = LiveRecords();
  ObjHandle old = WorkingRuleEntry(1);
  runs = InjectInterrupts([] { PrepareWorkingRules(); },
                          [&](InjectionRun run) {
                            if (run.failure == 0) return true;
                            EXPECT_EQ(LiveRecords(), live) << "copies, poll " << run.poll;
                            EXPECT_EQ(WorkingRuleEntry(1), old);
                            return !HasFailure();
                          });
  EXPECT_GE(runs, 13u);

  ObjHandle integral = Keep(Parse("integral(sin(x)^x*d*x)"));
  EXPECT_EQ(Simplify("integral(sin(x)^x*d*x)"), "x");
  live = LiveRecords();
  runs = InjectInterrupts([&] { DisposeObj(AutoSimplify(DupObj(integral))); },
                          [&](InjectionRun run) {
                            EXPECT_EQ(LiveRecords(), live) << "integral, poll " << run.poll;
                            return !HasFailure();
                          });
  EXPECT_GT(runs, 20u);
}

// Every record a substitution or an integration by parts makes is owned until it is attached: an
// interrupt at any poll leaves the pool as it was (a table of one rule, so that every poll is
// reached in a few runs).
TEST_F(IntegralTableTest, InterruptsInSubstitutionAndPartsLeaveThePoolAsItWas) {
  UseSource(OneRuleSource);
  for (const char* text : {"integral(x*sin(x^2)*d*x)", "integral(sqrt(x)*ln(x)*d*x)",
                           "integral(e^(3*x)*cos(e^x)*d*x)"}) {
    ObjHandle integral = Keep(Parse(text));
    std::string answer = Simplify(text);
    EXPECT_EQ(answer.find("integral"), std::string::npos) << answer;
    uint32_t live = LiveRecords();
    uint32_t runs = InjectInterrupts([&] { DisposeObj(AutoSimplify(DupObj(integral))); },
                                     [&](InjectionRun run) {
                                       EXPECT_EQ(LiveRecords(), live) << text << ", poll " << run.poll;
                                       return !HasFailure();
                                     });
    EXPECT_GT(runs, 10u) << text;
  }
}

}  // namespace
}  // namespace zv::test
