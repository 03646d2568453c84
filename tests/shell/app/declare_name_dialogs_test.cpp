// "Declare Name" in the running program: names typed without a declaration are put to the user
// when a computation encodes the notebook, answered with real Qt mouse and key events, and the
// declarations they make are checked in the notebook.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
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
#include "core/selection.h"
#include "core/objects.h"
#include "platform/win/dialogs.h"
#include "platform/win/native_window.h"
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

// The first name p (undeclared) in the notebook.
ObjHandle FirstNameP(ObjHandle obj) {
  if (!obj) return kNoObj;
  if (TypeOf(obj) == '\'' && std::string(TextPayload(obj)) == "p") return obj;
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle found = FirstNameP(ChildAt(obj, i))) return found;
  return kNoObj;
}

// The share of dark pixels in a box of the notebook window as it stands on the screen.
double DarkShare(const QRect& box) {
  const win::HWND window = FrontNotebookWidget()->pane()->window();
  const QImage shown = window->store->image;
  int dark = 0, all = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      if (!shown.rect().contains(x, y)) continue;
      ++all;
      dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
    }
  return all == 0 ? 0 : static_cast<double>(dark) / all;
}

// The first name g (undeclared) in the notebook.
ObjHandle FirstNameG(ObjHandle obj) {
  if (!obj) return kNoObj;
  if (TypeOf(obj) == '\'' && std::string(TextPayload(obj)) == "g") return obj;
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle found = FirstNameG(ChildAt(obj, i))) return found;
  return kNoObj;
}

// A computation asks about the names of its own row, not of the notebook's other rows: once q=3
// has declared q (the declarations changed, which makes the next command encode every row),
// Calculate of 2^10 asks nothing about the p and g of the row above, which stay as typed, g(x)
// with its parentheses; Calculate of that row asks about both, g proposed as a function.
TEST_F(DeclareNameDialogs, AComputationAsksOnlyAboutTheNamesOfWhatItComputes) {
  test::TypeText("p+g(x)");
  test::PressKey(Qt::Key_Return);
  test::TypeText("q=3");
  test::SelectStatement();
  std::vector<std::string> asked;
  const auto noted = [&asked] {
    asked.push_back(std::string(TextPayload(gCurDoc->selection.entries[0].obj)) + " " + ShownClass());
    ClickItem(Variant().userButton);
  };
  script_.Run({noted}, [] { test::ChooseMenu(kComputeMenuPosition, kMenuCalculate); });
  Pump();
  EXPECT_EQ(asked, std::vector<std::string>{"q Variable"});
  test::PressKey(Qt::Key_Return);
  test::TypeText("2^10");
  test::SelectStatement();
  script_.Run({}, [] { test::ChooseMenu(kComputeMenuPosition, kMenuCalculate); });
  Pump();
  EXPECT_EQ(asked, std::vector<std::string>{"q Variable"});
  EXPECT_EQ(test::StatementTexts().back(), "2^10=1024");
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{});
  ASSERT_TRUE(FirstNameG(gCurDoc->root));
  const ObjHandle g = FirstNameG(gCurDoc->root);
  EXPECT_EQ(TypeOf(ChildAt(ParentOf(g), IndexInParent(g) + 1)), '(');

  const ObjHandle p = FirstNameP(gCurDoc->root);
  ASSERT_TRUE(p);
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(p));
  Pump();
  test::SelectStatement();
  script_.Run({noted, noted}, [] { test::ChooseMenu(kComputeMenuPosition, kMenuCalculate); });
  Pump();
  EXPECT_EQ(asked, (std::vector<std::string>{"q Variable", "p Variable", "g Function"}));
}

// A name typed in a row far above, scrolled out of the window, asked about by the computation
// of its row: while the question is up, the notebook shows the name's row, scrolled into the
// window, with the name selected.
TEST_F(DeclareNameDialogs, TheQuestionShowsTheRowOfItsName) {
  test::TypeText("p+1");
  for (int i = 0; i < 40; ++i) {
    test::PressKey(Qt::Key_Return);
    test::TypeText("1");
  }
  const QRect client = FrontNotebookWidget()->pane()->window()->widget->client()->rect();
  const auto shown = [&client] {
    return client.intersects(test::ClientBoxOf(FirstNameP(gCurDoc->root)));
  };
  for (int k = 0; k < 200 && !shown(); ++k) test::WheelNotch(120);
  ASSERT_TRUE(shown());
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(FirstNameP(gCurDoc->root)));
  Pump();
  test::SelectStatement();
  ASSERT_TRUE(gCurDoc->selection.entries[0].obj);
  for (int k = 0; k < 200 && shown(); ++k) test::WheelNotch(-120);
  ASSERT_FALSE(shown());
  std::vector<std::string> asked;
  bool selected = false, inView = false;
  double dark = 0;
  script_.Run({[&] {
                asked.push_back(CurrentDialog()->title);
                const ObjHandle name = FirstNameP(gCurDoc->root);
                selected = name && SelectionCount(gCurDoc->selection) == 1 &&
                           gCurDoc->selection.entries[0].obj == name;
                const QRect box = test::ClientBoxOf(name);
                inView = client.contains(box);
                dark = DarkShare(box);
                ClickItem(Variant().userButton);
              }},
              [] { test::ChooseMenu(kComputeMenuPosition, kMenuCalculate); });
  Pump();
  EXPECT_EQ(asked, std::vector<std::string>{"Declare Name"});
  EXPECT_TRUE(selected);
  EXPECT_TRUE(inView);
  EXPECT_GT(dark, 0.4);
}

}  // namespace
}  // namespace zv
