// Typing expressions key by key into an empty notebook: the tree and the selection after each
// key string.
#include <string>

#include "base/host.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/numbers.h"
#include "tests/view/edit/typing_fixture.h"

namespace zv::test {
namespace {

struct TypingCase {
  const char* keys;
  bool fortranish;
  const char* tree;
  const char* selection;
};

const TypingCase kCases[] = {
    {"y=x^2", false, "A:(= y (^ x 2))", "2 [1,1]"},
    {"a+b*c", false, "A:(+ a (* b c))", "c [1,1]"},
    {"a*b+c", false, "A:(+ (* a b) c)", "c [1,1]"},
    {"a+b+c", false, "A:(+ a b c)", "c [1,1]"},
    {"x<=", false, "A:([ x ?)", "? W"},
    {"x<>", false, "A:(\\ x ?)", "? W"},
    {"a**", false, "A:(^ a ?)", "? W"},
    {"x{SelOut}-", false, "A:(- x)", "x O"},
    {"x{SelOut}--", false, "A:x", "x O"},
    {"a-b", false, "A:(+ a (- b))", "b [1,1]"},
    {"a,b;c,d", false, "A:(m 2x2 a b c d)", "d [1,1]"},
    {"a,b;c,d,", false, "A:(m 2x3 a b ? c d ?)", "? W"},
    {"x^2+", false, "A:(^ x (+ 2 ?))", "? W"},
    {"x^2+", true, "A:(+ (^ x 2) ?)", "? W"},
    {"ab", false, "A:ab", "ab [2,2]"},
    {"?x", false, "A:`x", "`x [1,1]"},
    {"x'a", false, "A:x\x8C", "x\x8C [2,2]"},
    {"1e-", false, "A:1E-", "1E- [3,3]"},
    {"1e-e", false, "A:(* 1E- e)", "e [1,1]"},
    {"a+b{Left}{Left}{Del}", false, "A:(+ ? b)", "? W"},
    {"2*(x", false, "A:(* 2 (( x))", "x [1,1]"},
    // After a closing bracket the caret stands outside the group: what follows binds by
    // strength; inside the group it stays there.
    {"2*(x)+1", false, "A:(+ (* 2 (( x)) 1)", "1 [1,1]"},
    {"2*(x+1", false, "A:(* 2 (( (+ x 1)))", "1 [1,1]"},
    {"g_x(4)=16", true, "A:(= (* (_ g x) (( 4)) 16)", "16 [2,2]"},
    {"f(x)=x+1", true, "A:(= (* f (( x)) (+ x 1))", "1 [1,1]"},
    {"sqrt(x", false, "A:(% (( x))", "x [1,1]"},
};

class TypingCaseTest : public TypingTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingCaseTest, BuildsTheTreeAndLeavesTheSelection) {
  const TypingCase& c = GetParam();
  view_->doc->settings.fortranish = c.fortranish ? 1 : 0;
  Type(c.keys);
  EXPECT_EQ(Tree(), c.tree) << c.keys;
  EXPECT_EQ(Sel(), c.selection) << c.keys;
  EXPECT_TRUE(host_.boxes.empty()) << c.keys << ": " << host_.boxes.front().text;
}

INSTANTIATE_TEST_SUITE_P(Keys, TypingCaseTest, ::testing::ValuesIn(kCases));

TEST_F(TypingTest, TheThirtySecondCharacterOfANameRaises801) {
  const std::string name(31, 'a');
  Type(name);
  ASSERT_TRUE(host_.boxes.empty());
  Type("b");
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_NE(host_.boxes[0].text.find("longest name"), std::string::npos);
  EXPECT_EQ(Tree(), "A:" + name);
  EXPECT_EQ(Sel(), name + " W");
  // The router is alive: the next key is typed over the selected name.
  Type("c");
  EXPECT_EQ(Tree(), "A:c");
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST_F(TypingTest, ARunPastTheTextIsClampedToItsEnd) {
  ObjHandle name = NewName("ab");
  AddStatement(name);
  Select_Nowin(name, RunRange(40, 40));
  Type("'a");
  EXPECT_EQ(Tree(), "A:ab\x8C");
  EXPECT_TRUE(host_.boxes.empty());
}

}  // namespace
}  // namespace zv::test
