// Names of built-ins in a notebook: found from the current theory outward, else asked of the
// user and declared in the root; never asked during a replay or without windows, and a Cancel
// declares nothing.
#include "algebra/builtin_naming.h"

#include "algebra/integral_table.h"
#include "algebra/integrate_by_parts.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/objects.h"
#include "exprtext/expr_text.h"
#include "numeric/builtin_ids.h"
#include "numeric/value_stack.h"
#include "tests/core/notebook_test_support.h"

namespace zv::test {
namespace {

class BuiltinNamingTest : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    root_ = Root();
    NewDeclarationOfKind("x", 0, root_);
  }
  int Props() const { return ChildCount(root_) - FirstProp(root_); }
  // The declaration's text of the name given for id, or "fail <id>".
  std::string Named(int id) {
    ObjHandle name = kNoObj;
    int failure = RunGuarded([&] { name = TheoryNameForBuiltin(id); });
    if (failure != 0) return "fail " + std::to_string(failure);
    std::string text = DeclNameText(getvardef(name));
    int builtin = DeclBuiltinId(getvardef(name));
    DisposeObj(name);
    return builtin == id ? text : "wrong built-in";
  }

  ObjHandle root_ = kNoObj;
};

TEST_F(BuiltinNamingTest, DeclarationInTheNotebookIsUsedWithoutAsking) {
  NewDeclarationOfKind("L", kBuiltinLn, root_);
  EXPECT_EQ(Named(kBuiltinLn), "L");
  EXPECT_TRUE(host.dialogsShown.empty());
}

TEST_F(BuiltinNamingTest, ConfirmedSuggestionIsDeclaredOnceInTheRoot) {
  host.AnswerNextPredefinedName(1);
  int before = Props();
  EXPECT_EQ(Named(kBuiltinLn), "ln");
  EXPECT_EQ(Props(), before + 1);
  EXPECT_EQ(Named(kBuiltinLn), "ln");  // found now, not asked again
  EXPECT_EQ(host.dialogsShown, std::vector<int>{4109});
  EXPECT_EQ(host.namesSuggested, std::vector<std::string>{"ln"});
}

TEST_F(BuiltinNamingTest, DifferentNamesAreCheckedUntilOneIsValidAndNew) {
  host.AnswerNextPredefinedName(2);
  host.AnswerNextChooseName("my log");  // a blank: not a name
  host.AnswerNextPredefinedName(2);
  host.AnswerNextChooseName("x");  // in use
  host.AnswerNextPredefinedName(2);
  host.AnswerNextChooseName("lg");
  EXPECT_EQ(Named(kBuiltinLn), "lg");
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_NE(host.boxes[0].text.find("not a valid name"), std::string::npos);
  EXPECT_NE(host.boxes[1].text.find("already in use"), std::string::npos);
}

TEST_F(BuiltinNamingTest, CancelReplayAndNoWindowDeclareNothing) {
  int before = Props();
  host.AnswerNextPredefinedName(0);
  EXPECT_EQ(Named(kBuiltinSin), "fail 594");
  host.AnswerNextPredefinedName(2);  // Cancel in the second dialog
  EXPECT_EQ(Named(kBuiltinSin), "fail 594");
  EXPECT_EQ(Named(kBuiltinSin), "fail 661");  // no window to ask in
  {
    NoNamingQuestions replay;
    host.AnswerNextPredefinedName(1);
    EXPECT_EQ(Named(kBuiltinSin), "fail 661");
  }
  EXPECT_EQ(Props(), before);
  EXPECT_EQ(host.dialogsShown, (std::vector<int>{4109, 4109, 4110, 4109}));
}

TEST_F(BuiltinNamingTest, TypedNamesRoundTrip) {
  std::string text = "ab1";
  EXPECT_TRUE(DecodeTypedName(text));
  EXPECT_EQ(text, "ab1");
  EXPECT_EQ(EncodeTypedName("ab1"), "ab1");
  for (std::string bad : {"", "a b", "a-b"}) EXPECT_FALSE(DecodeTypedName(bad)) << bad;
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Integration by parts in a notebook with Auto Casing on: the result carries one fresh arbitrary
// constant.
TEST_F(BuiltinNamingTest, IntegrationByPartsWithAutoCasingAddsOneFreshConstant) {
  ASSERT_TRUE(AllocValueStack());
  DeclareTestName("d", kKindDLinearOperator, kBuiltinDifferential);
  ObjHandle statement = Parse("y=integral(x*e^x*d*x)");
  Selection parts;
  parts.entries[0] = {ChildAt(ChildAt(statement, 1), 0), RunRange(1, 4)};
  host.AnswerNextDeclare(kDeclareConstant);  // the prefix of arbitrary real constants
  uint8_t saved = gAutoCasingOn;
  gAutoCasingOn = 1;
  int failure = RunGuarded([&] { IntegrateByPartsAt(parts); });
  gAutoCasingOn = saved;
  EXPECT_EQ(failure, 0);
  // x·e^x − e^x and one constant: the integrals the rewrite leaves add none of their own.
  std::string printed = Print(ChildAt(statement, 1));
  EXPECT_NE(printed.find("e^x*x"), std::string::npos) << printed;
  EXPECT_NE(printed.find("-e^x"), std::string::npos) << printed;
  size_t constant = printed.find("c_");
  EXPECT_NE(constant, std::string::npos) << printed;
  EXPECT_EQ(printed.find("c_", constant + 1), std::string::npos) << printed;
  EXPECT_EQ(printed.find("integral"), std::string::npos) << printed;
  DisposeObj(statement);
  ResetTestNames();
  FreeValueStack();
}


// The rule table's working copies name 31 built-ins, the table's own business: names that are
// free are declared without a question. Only a built-in whose name the notebook uses for
// something else is asked about; a Cancel there leaves no copies and no sentinel.
TEST_F(BuiltinNamingTest, TheTableNamesItsBuiltinsWithoutAskingUnlessANameIsTaken) {
  InstallTheoryBuiltinNaming();
  NewDeclarationOfKind("e", 0, root_);
  host.AnswerNextPredefinedName(0);
  EXPECT_EQ(RunGuarded([] { PrepareWorkingRules(); }), kErrUserInterrupt);
  ClearFailing();
  EXPECT_FALSE(WorkingRuleEntry(1));
  EXPECT_FALSE(WorkingRuleEntry(kIntegralSentinel));
  EXPECT_EQ(host.dialogsShown, std::vector<int>{4109});
  EXPECT_EQ(host.namesSuggested, std::vector<std::string>{""});
  host.AnswerNextPredefinedName(2);
  host.AnswerNextChooseName("ee");
  EXPECT_EQ(RunGuarded([] { PrepareWorkingRules(); }), 0);
  EXPECT_EQ(host.dialogsShown, (std::vector<int>{4109, 4109, 4110}));
  ObjHandle sentinel = WorkingRuleEntry(kIntegralSentinel);
  ASSERT_TRUE(sentinel && TypeOf(sentinel) == 'v');
  EXPECT_STREQ(DeclNameText(getvardef(sentinel)), "ee");
  FreeIntegralTables();
  RemoveTheoryBuiltinNaming();
}

// One command asks about the names of built-ins at most once: after the first answer, the next
// built-ins take their suggested names; a new command asks again.
TEST_F(BuiltinNamingTest, ACommandAsksAboutBuiltinNamesOnce) {
  {
    NamingQuestionRound command;
    host.AnswerNextPredefinedName(1);
    EXPECT_EQ(Named(kBuiltinLn), "ln");
    EXPECT_EQ(Named(kBuiltinTan), "tan");
    {
      NamingQuestionRound nested;
      EXPECT_EQ(Named(kBuiltinExp), "exp");
    }
    EXPECT_EQ(Named(kBuiltinCsc), "csc");
  }
  EXPECT_EQ(host.dialogsShown, std::vector<int>{4109});
  NamingQuestionRound next;
  host.AnswerNextPredefinedName(1);
  EXPECT_EQ(Named(kBuiltinSec), "sec");
  EXPECT_EQ(host.dialogsShown, (std::vector<int>{4109, 4109}));
}

}  // namespace
}  // namespace zv::test
