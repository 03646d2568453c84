// Typing into a new notebook of the running program with real Qt key events, as a person does:
// the built-in names a new notebook made without a template knows (pi, sin, cos, log, d; no
// NewNote.zvn stands beside the test programs) and those the Declare Name question offers (e, ln),
// what they calculate to, and the structure the typing rules build from the keys, read back as
// the notebook's text. The shipped template's notebook is new_notebook_test's.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "platform/win/win.h"
#include "shell/app/application.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_ids.h"
#include "shell/app/shell_host.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::Pump;
using test::StatementTexts;

// Keys a person types: each character as typed, "\\>" as the Right arrow and "<out>" as
// Edit > Select > Select Out.
void Type(const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys.compare(i, 2, "\\>") == 0) {
      test::PressKey(Qt::Key_Right);
      ++i;
    } else if (keys.compare(i, 5, "<out>") == 0) {
      test::ChooseMenu(test::kEditMenu, kMenuSelectOut);
      i += 4;
    } else {
      test::TypeText(std::string(1, keys[i]).c_str());
    }
  }
}

// Selects the statement's expression and chooses Compute > Calculate.
void Calculate() {
  test::ChooseMenu(test::kEditMenu, kMenuSelectExpression);
  test::ChooseMenu(test::kComputeMenu, kMenuCalculate);
  Pump();
}

// The declaration of built-in id in the front notebook's root, or none.
ObjHandle BuiltinDeclaration(int id) {
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'V' && DeclBuiltinId(ChildAt(root, i)) == id) return ChildAt(root, i);
  return kNoObj;
}

// The Declare Name question that is up, answered with its first predefined meaning.
void TakeThePredefinedMeaning() {
  for (int id : {kDeclareNameOneMeaningDialog, kDeclareNameTwoMeaningsDialog,
                 kDeclareNameThreeMeaningsDialog}) {
    const DeclareNameVariant* variant = FindDeclareNameVariant(id);
    if (test::DialogItem(variant->view) != nullptr) return test::ClickItem(variant->predefinedButtons[0]);
  }
  ADD_FAILURE() << "no Declare Name question with a predefined meaning is up";
  test::ClickItem(IDCANCEL);
}

class Typing : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TheShellHost().declareNameScript;
    TheShellHost().declareNameScript = nullptr;
    TheShellHost().messageBoxScript = [](const char* text, unsigned) {
      ADD_FAILURE() << "message box: " << text;
      return static_cast<int>(IDCANCEL);
    };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    // The caret stays as it is while a picture of the window is compared with a fresh one.
    QGuiApplication::styleHints()->setCursorFlashTime(1000000);
    Pump();
  }
  void TearDown() override {
    script_.Stop();
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
    TheShellHost().declareNameScript = saved_;
  }
  void Restart() {
    TearDown();
    SetUp();
  }

  std::function<int(int, const char*, int&)> saved_;
  test::DialogScript script_;
};

TEST_F(Typing, ANewNotebookDeclaresPiSineCosineLogAndTheDifferentialUnderAFoldedComment) {
  const ObjHandle root = gCurDoc->root;
  const ObjHandle first = ChildAt(root, FirstProp(root));
  ASSERT_EQ(TypeOf(first), 'Q');
  EXPECT_NE(Hdr(first).flags & kObjCollapsed, 0);
  struct Expected {
    int id;
    int kind;
  };
  for (const Expected& e : {Expected{kBuiltinPi, kKindConstant}, Expected{kBuiltinSin, kKindFunction},
                            Expected{kBuiltinCos, kKindFunction}, Expected{kBuiltinLog, kKindFunction},
                            Expected{kBuiltinDifferential, kKindDLinearOperator}}) {
    const ObjHandle decl = BuiltinDeclaration(e.id);
    ASSERT_NE(decl, kNoObj) << e.id;
    EXPECT_EQ(DeclKind(decl), e.kind) << e.id;
    EXPECT_EQ(Hdr(decl).outlineLevel, 1) << e.id;
  }
  // Only the comment's row and the empty statement are shown.
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"?"});
}

// Each case types into a new notebook, calculates, answers the questions the program asks and
// reads the statements back.
TEST_F(Typing, BuiltInNamesTypedIntoANewNotebookCalculate) {
  struct Case {
    const char* keys;
    int questions;  // Declare Name questions answered with the predefined meaning
    std::vector<std::string> statements;
  };
  const Case cases[] = {
      {"sqrt(2)*'p", 0, {"sqrt(2)*\xB9", "sqrt(2)*\xB9=4.442882938158366"}},
      {"sin(1)", 0, {"sin(1)", "sin(1)=0.8414709848078965"}},
      {"cos(0)+log(100)", 0, {"cos(0)+log(100)", "cos(0)+log(100)=3"}},
      {"e^2", 1, {"e^2", "e^2=7.3890560989306495"}},
      {"ln(e)", 2, {"ln(e)", "ln(e)=1"}},
      // '$' starts an integral; its d is the notebook's differential.
      {"$x*d x", 0, {"integral(x*d*x)", "integral(x*d*x)=(1/2)*x^2+c_100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Restart();
    Type(c.keys);
    std::vector<std::function<void()>> steps(static_cast<size_t>(c.questions), TakeThePredefinedMeaning);
    script_.Run(steps, Calculate);
    EXPECT_EQ(StatementTexts(), c.statements);
    test::ExpectNoStalePixels();
  }
}

// What the keys build in a new notebook, whose typing is linear ("Fortranish", the default): an
// operator climbs out of what binds tighter, also after a closed bracket, an undeclared name
// before a bracket is a factor and a declared function is called.
// "\\>" is the Right arrow; "<out>" chooses Edit > Select > Select Out.
TEST_F(Typing, KeysBuildTheStructureTheTypingRulesGive) {
  struct Case {
    const char* keys;
    const char* text;
  };
  const Case cases[] = {
      {"a+b*c", "a+b*c"},
      {"a*b+c", "a*b+c"},
      {"x^2+1", "x^2+1"},
      {"x<=1", "x<=1"},
      {"sin(x)+1", "sin(paren(x))+1"},
      // After a closed bracket the caret stands outside the group: what is typed next binds
      // by strength, also after an exponent or a denominator, as the text reads (at the right
      // end of the statement the Right arrow finds nothing further right).
      {"f(x)=x^2", "f*paren(x)=x^2"},
      {"x^(n+1)/2", "x^paren(n+1)/2"},
      {"x^(n+1)\\>/2", "x^paren(n+1)/2"},
      {"1/(x+1)+a/b", "1/paren(x+1)+a/b"},
      {"1/(x+1)\\>+a/b", "1/paren(x+1)+a/b"},
      // Select Out widens the selection to the enclosing group, and what is typed then applies
      // to all of it.
      {"x^(n+1)<out>/2", "x^paren(n+1)/2"},
      {"1/(x+1)<out>+a/b", "1/paren(x+1)+a/b"},
      {"f(x)<out>=x^2", "f*paren(x)=x^2"},
      // A bar after a complete term at the end of an absolute value closes it; abs( ... ) is
      // closed by its bracket.
      {"|x|", "abs(x)"},
      {"|x|+1", "abs(x)+1"},
      {"|x-1|*2", "abs(x-1)*2"},
      {"abs(x)+1", "abs(paren(x))+1"},
      {"|x\\>+1", "abs(x)+1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Restart();
    Type(c.keys);
    EXPECT_EQ(StatementTexts(), std::vector<std::string>{c.text});
    test::ExpectNoStalePixels();
  }
}

}  // namespace
}  // namespace zv
