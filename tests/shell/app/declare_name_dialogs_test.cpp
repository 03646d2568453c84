// "Declare Name" in the running program: names typed without a declaration are put to the user
// when a computation encodes the notebook, answered with real Qt mouse and key events, and the
// declarations they make are checked in the notebook.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/host.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "platform/win/dialogs.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ClickItem;
using test::Pump;

constexpr int kComputeMenuPosition = 4;

struct Declared {
  std::string name;
  int kind;
  int builtin;
  bool operator==(const Declared&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Declared& d) {
  return out << d.name << " kind " << d.kind << " builtin " << d.builtin;
}

std::vector<Declared> Declarations() {
  std::vector<Declared> found;
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i) {
    ObjHandle prop = ChildAt(root, i);
    if (TypeOf(prop) != 'V') continue;
    const char* name = DeclNameText(prop);
    found.push_back({name ? name : "", DeclKind(prop),
                     DeclBuiltinId(prop) == kBehaviourUserDefined ? 0 : DeclBuiltinId(prop)});
  }
  return found;
}

// The variant that is up: the one whose name view the dialog has.
const DeclareNameVariant& Variant() {
  for (int id : {kDeclareNameDialog, kDeclareNameOneMeaningDialog, kDeclareNameTwoMeaningsDialog,
                 kDeclareNameThreeMeaningsDialog}) {
    const DeclareNameVariant* v = FindDeclareNameVariant(id);
    if (test::DialogItem(v->view) != nullptr) return *v;
  }
  ADD_FAILURE() << "no Declare Name dialog is up";
  return *FindDeclareNameVariant(kDeclareNameDialog);
}

// The text of the class shown in the dialog's combo.
std::string ShownClass() {
  const int entry = GetMenuComboSelection(50);
  return entry < 0 ? "" : GetMenuItemText(50 * 256 + entry + 1);
}

class DeclareNameDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TheShellHost().declareNameScript;
    TheShellHost().declareNameScript = nullptr;
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDOK); };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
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

  std::function<int(int, const char*, int&)> saved_;
  test::DialogScript script_;
};

// Each case types a statement, computes with it, and answers the questions; Cancel declares
// nothing and asks nothing more.
TEST_F(DeclareNameDialogs, AnswersMakeTheirDeclarations) {
  struct Case {
    const char* typed;
    std::vector<std::string> offeredClasses;  // the class shown before each answer
    std::vector<std::function<void()>> answers;
    std::vector<Declared> declared;
  };
  const auto user = [] { ClickItem(Variant().userButton); };
  const auto returnKey = [] { test::PressDialogKey(Qt::Key_Return); };
  const Case cases[] = {
      {"y=g(x)", {"Function"}, {[] { ClickItem(win::IDCANCEL); }}, {}},
      {"p*q=1",
       {"Variable", "Constant", "Variable"},
       {[] {
          // Up from Variable is Constant.
          test::PressKey(Variant().combo, Qt::Key_Up);
        },
        user, user},
       {{"p", kKindConstant, 0}, {"q", kKindVariable, 0}}},
      {"e=1",
       {"Variable"},
       {[] {
         EXPECT_EQ(Variant().meanings, 1);
         EXPECT_EQ(GetDlgText(Variant().behavesTexts[0]),
                   "Declare it as a predefined name that behaves as e.");
         ClickItem(Variant().predefinedButtons[0]);
       }},
       // A built-in's name takes the built-in's class.
       {{"e", kKindConstant, kBuiltinE}}},
      // Return declares a name without a predefined meaning the user's own, of the class
      // proposed; a built-in's name keeps its predefined meaning, so that e stays Euler's number.
      {"g=2", {"Variable"}, {returnKey}, {{"g", kKindVariable, 0}}},
      {"e=1", {"Variable"}, {returnKey}, {{"e", kKindConstant, kBuiltinE}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TearDown();
    SetUp();
    test::TypeText(c.typed);
    // A new notebook declares a few names of its own.
    const std::vector<Declared> before = Declarations();
    std::vector<std::string> offered;
    std::vector<std::function<void()>> steps;
    for (const auto& answer : c.answers)
      steps.push_back([&offered, answer] {
        if (CurrentDialog()->title == "Declare Name") offered.push_back(ShownClass());
        EXPECT_TRUE(test::ShowsSomething(Variant().view));
        answer();
      });
    script_.Run(steps, [] {
      test::SelectStatement();
      test::ChooseMenu(kComputeMenuPosition, kMenuCalculate);
    });
    Pump();
    EXPECT_EQ(offered, c.offeredClasses);
    std::vector<Declared> made;
    for (const Declared& d : Declarations())
      if (std::find(before.begin(), before.end(), d) == before.end()) made.push_back(d);
    std::sort(made.begin(), made.end(),
              [](const Declared& a, const Declared& b) { return a.name < b.name; });
    EXPECT_EQ(made, c.declared);
  }
}

// Every variant shows the sign of a declaration (the 32-pixel icon of a declaration's row) at its
// top-left corner, left of its explanation: the first two as the notebook asks them, the two for
// names of two and three built-ins as the engine asks them (no built-ins share a name).
TEST_F(DeclareNameDialogs, EveryVariantShowsTheDeclarationSign) {
  const auto signShown = [](int left) {
    return [left] {
      EXPECT_TRUE(test::ShowsPictureOnFace(kDeclarationDecoration, QPoint(left, 12))) << CurrentDialog()->title;
      ClickItem(win::IDCANCEL);
    };
  };
  for (const char* typed : {"g=2", "e=1"}) {
    SCOPED_TRACE(typed);
    TearDown();
    SetUp();
    test::TypeText(typed);
    script_.Run({signShown(std::string(typed) == "g=2" ? 20 : 12)}, [] {
      test::SelectStatement();
      test::ChooseMenu(kComputeMenuPosition, kMenuCalculate);
    });
    Pump();
  }
  const int meanings[3] = {kBuiltinE, kBuiltinPi, kBuiltinImaginaryUnit};
  for (int dialog : {kDeclareNameTwoMeaningsDialog, kDeclareNameThreeMeaningsDialog}) {
    int kind = kKindVariable;
    int result = 0;
    script_.Run({signShown(12)}, [&] { result = TheShellHost().AskDeclareName(dialog, "e", meanings, kind); });
    EXPECT_EQ(result, kDeclareCancel);
    EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"Declare Name"});
  }
}

}  // namespace
}  // namespace zv
