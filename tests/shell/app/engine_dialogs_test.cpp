// The engine's question dialogs in the running program, asked by the engine and answered with
// real Qt mouse and key events: the Taylor series settings from the Compute menu's command, Big
// Expand, Please Choose paging through a transformation's results, and the naming of a built-in.
// ZV_SCREENSHOT_DIR names a folder to write a picture of the Taylor dialog into.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "algebra/builtin_naming.h"
#include "algebra/questions.h"
#include "algebra/rules.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "core/dup_dispose.h"
#include "core/objects.h"
#include "core/owned_obj.h"
#include "core/rule_record.h"
#include "core/selection.h"
#include "exprtext/expr_text.h"
#include "numeric/builtin_table.h"
#include "platform/win/dialogs.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_commands.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

using test::Pump;
using test::TypeText;
std::vector<std::string> Statements() { return test::StatementTexts(); }

QWidget* Client(win::HWND window) { return window->widget->client(); }
win::HWND Item(int id) { return win::GetDlgItem(CurrentDialog(), id); }

void Click(int id, QPoint at = QPoint(6, 6)) {
  QTest::mouseClick(Client(Item(id)), Qt::LeftButton, {}, at);
}

// Replaces the text of an edit by typing over all of it.
void TypeOver(int id, const char* text) {
  Click(id);
  SelectDlgEditText(id, 0, 999);
  QTest::keyClicks(Client(Item(id)), text);
}

bool Enabled(int id) { return win::IsWindowEnabled(Item(id)) != 0; }

// Whether the item's picture on screen has anything but white in it.
bool ShowsSomething(int id) {
  win::HWND item = Item(id);
  win::UpdateWindow(item);
  const QImage shot = item->widget->grab().toImage();
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
  return false;
}


class EngineDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    TheShellHost().messageBoxScript = [](const char* text, unsigned) {
      ADD_FAILURE() << "message box: " << text;
      return static_cast<int>(IDCANCEL);
    };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
  }
  void TearDown() override {
    script_.stop();
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
  }

  // Runs body while the steps run one at a time, each while a dialog is up and shown and the
  // message queue is empty; every step must have run when body returns.
  void Scripted(std::vector<std::function<void()>> steps, const std::function<void()>& body) {
    steps_ = std::move(steps);
    next_ = 0;
    dialogs_.clear();
    QObject::disconnect(&script_, nullptr, nullptr, nullptr);
    QObject::connect(&script_, &QTimer::timeout, [this] {
      win::HWND dialog = CurrentDialog();
      if (next_ >= steps_.size() || dialog == nullptr || !win::IsWindowVisible(dialog)) return;
      // The messages of the step before are handled first.
      win::MSG queued;
      if (win::PeekMessage(&queued, nullptr, 0, 0, win::PM_NOREMOVE)) return;
      if (dialogs_.empty() || dialogs_.back() != dialog->title) dialogs_.push_back(dialog->title);
      steps_[next_++]();
    });
    script_.setInterval(0);
    script_.start();
    body();
    script_.stop();
    EXPECT_EQ(next_, steps_.size());
  }

  QTimer script_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  std::vector<std::string> dialogs_;
};

TEST_F(EngineDialogs, TaylorSeriesSettingsFromTheComputeMenu) {
  TypeText("y=x^3+x");
  // Select Out from the caret until the whole right-hand side is selected.
  auto selected = [] {
    std::string text;
    for (char c : test::Print(gCurDoc->selection.entries[0].obj))
      if (c != '\'') text += c;
    return text;
  };
  for (int k = 0; k < 4 && selected() != "x^3+x"; ++k) DoMenuCommand(kMenuSelectOut);
  ASSERT_EQ(SelectionCount(gCurDoc->selection), 1);
  ASSERT_EQ(selected(), "x^3+x");

  // Cancel after changing everything adds nothing.
  Scripted({[] {
              EXPECT_EQ(GetDlgText(kTaylorOrderEdit), "3");
              EXPECT_EQ(GetDlgText(kTaylorTermsText), "4");
              EXPECT_TRUE(ShowsSomething(kTaylorView));
              if (const char* folder = std::getenv("ZV_SCREENSHOT_DIR")) {
                win::HWND dialog = CurrentDialog();
                win::UpdateWindow(dialog);
                for (win::HWND child : dialog->children) win::UpdateWindow(child);
                dialog->widget->grab().save(QString::fromLocal8Bit(folder) + "/taylor_dialog.png");
              }
              TypeOver(kTaylorOrderEdit, "7");
            },
            [] { Click(win::IDCANCEL); }},
           [] { DoMenuCommand(kMenuTaylorSeries); });
  Pump();
  ASSERT_EQ(Statements().size(), 1u);

  Scripted(
      {[] {
         // The variable found in the expression is chosen; "variable:" waits for a name.
         EXPECT_GE(SendMessage(Item(kTaylorVariableList), win::LB_GETCURSEL, 0, 0), 0);
         EXPECT_FALSE(Enabled(kTaylorNameRadio));
         EXPECT_EQ(GetDlgRadio(kTaylorZeroRadio, kTaylorNameRadio), 0);
         const int rowHeight = static_cast<int>(
             win::SendMessage(Item(kTaylorPointList), win::LB_GETITEMHEIGHT, 0, 0));
         Click(kTaylorPointList, QPoint(20, rowHeight / 2));
       },
       [] {
         EXPECT_EQ(GetDlgRadio(kTaylorZeroRadio, kTaylorNameRadio), 1);
         Click(kTaylorZeroRadio);
       },
       [] {
         EXPECT_EQ(GetDlgRadio(kTaylorZeroRadio, kTaylorNameRadio), 0);
         TypeOver(kTaylorOrderEdit, "150");
       },
       [] {
         EXPECT_EQ(GetDlgText(kTaylorOrderEdit), "99");
         EXPECT_EQ(GetDlgText(kTaylorTermsText), "100");
         TypeOver(kTaylorOrderEdit, "0");
       },
       [] {
         EXPECT_EQ(GetDlgText(kTaylorOrderEdit), "1");
         EXPECT_EQ(GetDlgText(kTaylorTermsText), "2");
         TypeOver(kTaylorOrderEdit, "x");
       },
       [] {
         EXPECT_EQ(GetDlgText(kTaylorOrderEdit), "1");
         TypeOver(kTaylorOrderEdit, "2");
       },
       [] {
         EXPECT_EQ(GetDlgText(kTaylorTermsText), "3");
         Click(win::IDOK);
       }},
      [] { DoMenuCommand(kMenuTaylorSeries); });
  Pump();
  // Up to x^2 around 0, x^3 vanishes.
  const std::vector<std::string> texts = Statements();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "y=x");
}

TEST_F(EngineDialogs, BigExpandAsksAndRemembersOnlyWhatItWasTold) {
  OwnedObj expr(test::Parse("(a+b)^99"));
  uint8_t remembered = 0;
  int answer = -1;
  // "No" with the box checked asks again next time.
  Scripted({[] {
              EXPECT_FALSE(Enabled(kNumericallyButton));
              EXPECT_TRUE(ShowsSomething(kBigExpandView));
              Click(kDontAskAgainCheck);
            },
            [] { Click(win::IDCANCEL); }},
           [&] { answer = AskBigExpand(expr.get(), remembered, false); });
  EXPECT_EQ(answer, kBigExpandNo);
  EXPECT_EQ(remembered, 0);

  Scripted({[] {
              EXPECT_TRUE(Enabled(kNumericallyButton));
              Click(kDontAskAgainCheck);
            },
            [] { Click(kNumericallyButton); }},
           [&] { answer = AskBigExpand(expr.get(), remembered, true); });
  EXPECT_EQ(answer, kBigExpandNumerically);
  // Remembered: the next question is answered without a dialog.
  Scripted({}, [&] { answer = AskBigExpand(expr.get(), remembered, true); });
  EXPECT_EQ(answer, kBigExpandNumerically);
}

TEST_F(EngineDialogs, PleaseChooseWithNothingToOfferEndsOnlyByCancel) {
  OwnedObj expr(test::Parse("a+b"));
  PendingQuestion pending(expr.get());
  int answer = -1;
  Scripted({[] {
              EXPECT_FALSE(Enabled(kMoreButton));
              EXPECT_FALSE(Enabled(kBackButton));
              EXPECT_TRUE(ShowsSomething(kChooseFourPreview));
              Click(kChooseFourFirstPane, QPoint(100, 30));  // an empty pane chooses nothing
            },
            [] {
              ASSERT_NE(CurrentDialog(), nullptr);
              Click(win::IDCANCEL);
            }},
           [&] { answer = TheShellHost().RunPleaseChooseDialog(kPleaseChooseFourDialog); });
  EXPECT_EQ(answer, 0);
  Scripted({[] { Click(win::IDCANCEL); }},
           [&] { answer = TheShellHost().RunPleaseChooseDialog(kPleaseChooseTwoDialog); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(dialogs_, std::vector<std::string>{"Please Choose"});
}

TEST_F(EngineDialogs, PleaseChoosePagesThroughTheResultsAndTakesTheOneClicked) {
  for (const char* right : {"r1", "r2", "r3", "r4", "r5"}) {
    ObjHandle rule = NewUserRule(test::Parse("x"), test::Parse(right));
    SetRuleComputation(rule, kRuleTransform);
    InsertChild(gCurDoc->root, ChildCount(gCurDoc->root), rule);
  }
  SetCurrentTheory(gCurDoc->root);
  ObjHandle result = kNoObj;
  const QPoint middle(300, 32);
  Scripted({[&] {
              for (int pane = 0; pane < 4; ++pane) EXPECT_TRUE(ShowsSomething(kChooseFourFirstPane + pane));
              EXPECT_TRUE(Enabled(kMoreButton));
              EXPECT_FALSE(Enabled(kBackButton));
              Click(kMoreButton);
            },
            [&] {
              // The second page: the fifth result alone.
              EXPECT_TRUE(ShowsSomething(kChooseFourPreview));
              EXPECT_TRUE(ShowsSomething(kChooseFourFirstPane));
              EXPECT_FALSE(ShowsSomething(kChooseFourFirstPane + 1));
              EXPECT_FALSE(Enabled(kMoreButton));
              EXPECT_TRUE(Enabled(kBackButton));
              Click(kChooseFourFirstPane + 1, middle);  // empty: nothing happens
            },
            [&] {
              // Pressed on a result and released outside it: no choice.
              QWidget* pane = Client(Item(kChooseFourFirstPane));
              QTest::mousePress(pane, Qt::LeftButton, {}, middle);
              QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(300, -20));
            },
            [&] {
              ASSERT_NE(CurrentDialog(), nullptr);
              Click(kChooseFourFirstPane, middle);
            }},
           [&] { result = LookupTrans(test::Parse("x")); });
  SetCurrentTheory(kNoObj);
  ASSERT_NE(result, kNoObj);
  EXPECT_EQ(test::Print(result), "r5");
  DisposeObj(result);
}

TEST_F(EngineDialogs, NamingABuiltinThroughBothDialogs) {
  const BuiltinEntry& entry = BuiltinTable()[0];
  const std::string builtinName = BuiltinNameText(entry);
  ObjHandle named = kNoObj;
  // Cancel in the first dialog abandons the computation.
  Scripted({[] { Click(win::IDCANCEL); }},
           [&] { EXPECT_EQ(RunGuarded([&] { named = TheoryNameForBuiltin(entry.id); }), kErrUserInterrupt); });
  EXPECT_EQ(named, kNoObj);

  Scripted({[&] {
              EXPECT_NE(GetDlgText(kIntroducePromptText).find(builtinName), std::string::npos);
              Click(kDifferentNameButton);
            },
            [&] {
              EXPECT_EQ(GetDlgText(kChooseNameEdit), EncodeTypedName(builtinName));
              EXPECT_NE(GetDlgText(kChooseNamePromptText).find(builtinName), std::string::npos);
              TypeOver(kChooseNameEdit, "qq");
            },
            [] { Click(win::IDOK); }},
           [&] { EXPECT_EQ(RunGuarded([&] { named = TheoryNameForBuiltin(entry.id); }), 0); });
  ASSERT_NE(named, kNoObj);
  EXPECT_EQ(test::Print(named), "qq");
  EXPECT_EQ(dialogs_, (std::vector<std::string>{"Must Introduce Predefined Name", "Choose Name"}));
  DisposeObj(named);

  // A click on the suggested name accepts it.
  const BuiltinEntry& other = BuiltinTable()[1];
  Scripted({[] {
             EXPECT_TRUE(ShowsSomething(kSuggestedNameView));
             Click(kSuggestedNameView, QPoint(120, 26));
           }},
           [&] { EXPECT_EQ(RunGuarded([&] { named = TheoryNameForBuiltin(other.id); }), 0); });
  ASSERT_NE(named, kNoObj);
  DisposeObj(named);
}

}  // namespace
}  // namespace zv
