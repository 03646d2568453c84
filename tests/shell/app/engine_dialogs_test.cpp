// The engine's question dialogs in the running program, asked by the engine and answered with
// real Qt mouse and key events: the Taylor series settings from the Compute menu's command, Big
// Expand, Please Choose paging through a transformation's results, and the naming of a built-in.
// ZV_SCREENSHOT_DIR names a folder to write a picture of the Taylor dialog into.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "algebra/builtin_naming.h"
#include "core/builtin_names.h"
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
#include "core/sel_range.h"
#include "core/selection.h"
#include "exprtext/expr_text.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_table.h"
#include "platform/win/dialogs.h"
#include "ports/bitmap_port.h"
#include "ports/colours.h"
#include "ports/display.h"
#include "view/layout/layout_pass.h"
#include "view/layout/math_style.h"
#include "view/palette/legend_pictures.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_commands.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"
#include "tests/support/question_watch.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

using test::Pump;
using test::TypeText;
std::vector<std::string> Statements() { return test::StatementTexts(); }

QWidget* Client(win::HWND window) { return window->widget->client(); }

class EngineDialogs : public test::DialogProgramTest {
 protected:
  int AnswerMessageBox(const char* text) override {
    ADD_FAILURE() << "message box: " << text;
    return static_cast<int>(IDCANCEL);
  }

  void Scripted(std::vector<std::function<void()>> steps, const std::function<void()>& body) {
    script_.Run(std::move(steps), body);
  }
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
              EXPECT_TRUE(test::ShowsSomething(kTaylorView));
              if (const char* folder = std::getenv("ZV_SCREENSHOT_DIR")) {
                win::HWND dialog = CurrentDialog();
                win::UpdateWindow(dialog);
                for (win::HWND child : dialog->children) win::UpdateWindow(child);
                dialog->widget->grab().save(QString::fromLocal8Bit(folder) + "/taylor_dialog.png");
              }
              test::TypeOver(kTaylorOrderEdit, "7");
            },
            [] { test::ClickItem(win::IDCANCEL); }},
           [] { DoMenuCommand(kMenuTaylorSeries); });
  Pump();
  ASSERT_EQ(Statements().size(), 1u);

  Scripted(
      {[] {
         // The variable found in the expression is chosen; "variable:" waits for a name.
         EXPECT_GE(SendMessage(test::DialogItem(kTaylorVariableList), win::LB_GETCURSEL, 0, 0), 0);
         EXPECT_FALSE(test::ItemEnabled(kTaylorNameRadio));
         EXPECT_EQ(GetDlgRadio(kTaylorZeroRadio, kTaylorNameRadio), 0);
         const int rowHeight = static_cast<int>(
             win::SendMessage(test::DialogItem(kTaylorPointList), win::LB_GETITEMHEIGHT, 0, 0));
         test::ClickItem(kTaylorPointList, QPoint(20, rowHeight / 2));
       },
       [] {
         EXPECT_EQ(GetDlgRadio(kTaylorZeroRadio, kTaylorNameRadio), 1);
         test::ClickItem(kTaylorZeroRadio);
       },
       [] {
         EXPECT_EQ(GetDlgRadio(kTaylorZeroRadio, kTaylorNameRadio), 0);
         test::TypeOver(kTaylorOrderEdit, "150");
       },
       [] {
         EXPECT_EQ(GetDlgText(kTaylorOrderEdit), "99");
         EXPECT_EQ(GetDlgText(kTaylorTermsText), "100");
         test::TypeOver(kTaylorOrderEdit, "0");
       },
       [] {
         EXPECT_EQ(GetDlgText(kTaylorOrderEdit), "1");
         EXPECT_EQ(GetDlgText(kTaylorTermsText), "2");
         test::TypeOver(kTaylorOrderEdit, "x");
       },
       [] {
         EXPECT_EQ(GetDlgText(kTaylorOrderEdit), "1");
         test::TypeOver(kTaylorOrderEdit, "2");
       },
       [] {
         EXPECT_EQ(GetDlgText(kTaylorTermsText), "3");
         test::ClickItem(win::IDOK);
       }},
      [] { DoMenuCommand(kMenuTaylorSeries); });
  Pump();
  // Up to x^2 around 0, x^3 vanishes.
  const std::vector<std::string> texts = Statements();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "y=x");
}

// An exact series stays exact at every order, past 13!, which the engine's integers do not hold:
// the coefficients are fractions while their denominators are integers of the engine, and over
// the factorial itself beyond.
TEST_F(EngineDialogs, AnExactTaylorSeriesStaysExactAtEveryOrder) {
  struct Case {
    const char* typed;
    const char* order;
    const char* expected;
  } cases[] = {
      {"y=sin(x)", "15",
       "y=-(x^15/15!)+x^13/13!-(1/39916800)*x^11+(1/362880)*x^9-(1/5040)*x^7+"
       "(1/120)*x^5-(1/6)*x^3+x"},
      {"y=cos(x)", "14",
       "y=-(x^14/14!)+(1/479001600)*x^12-(1/3628800)*x^10+(1/40320)*x^8-(1/720)*x^6+"
       "(1/24)*x^4-(1/2)*x^2+1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeText(c.typed);
    const auto rightSide = [] {
      const SelEntry& entry = gCurDoc->selection.entries[0];
      return entry.obj && !IsCaretCode(entry.range) && ParentOf(entry.obj) &&
             TypeOf(ParentOf(entry.obj)) == '=' && IndexInParent(entry.obj) == 1;
    };
    for (int k = 0; k < 6 && !rightSide(); ++k) DoMenuCommand(kMenuSelectOut);
    ASSERT_TRUE(rightSide());
    Scripted({[&] { test::TypeOver(kTaylorOrderEdit, c.order); }, [] { test::ClickItem(win::IDOK); }},
             [] { DoMenuCommand(kMenuTaylorSeries); });
    Pump();
    EXPECT_EQ(Statements().back(), c.expected);
    test::PressKey(Qt::Key_Return);
  }
}

TEST_F(EngineDialogs, BigExpandAsksAndRemembersOnlyWhatItWasTold) {
  OwnedObj expr(test::Parse("(a+b)^99"));
  uint8_t remembered = 0;
  int answer = -1;
  // "No" with the box checked asks again next time.
  Scripted({[] {
              EXPECT_FALSE(test::ItemEnabled(kNumericallyButton));
              EXPECT_TRUE(test::ShowsSomething(kBigExpandView));
              test::ClickItem(kDontAskAgainCheck);
            },
            [] { test::ClickItem(win::IDCANCEL); }},
           [&] { answer = AskBigExpand(expr.get(), remembered, false); });
  EXPECT_EQ(answer, kBigExpandNo);
  EXPECT_EQ(remembered, 0);

  Scripted({[] {
              EXPECT_TRUE(test::ItemEnabled(kNumericallyButton));
              test::ClickItem(kDontAskAgainCheck);
            },
            [] { test::ClickItem(kNumericallyButton); }},
           [&] { answer = AskBigExpand(expr.get(), remembered, true); });
  EXPECT_EQ(answer, kBigExpandNumerically);
  // Remembered: the next question is answered without a dialog.
  Scripted({}, [&] { answer = AskBigExpand(expr.get(), remembered, true); });
  EXPECT_EQ(answer, kBigExpandNumerically);
}

// Simplify of the integral of x^7/(1+x^12) meets many big expansions in one command (twelve
// questions once): the first answer stands for all of them, so the person is asked once. Each
// question beeps as it comes up.
TEST_F(EngineDialogs, OneCommandAsksBigExpandOnce) {
  RememberedBigExpandAnswers() = {};
  TypeText("$x^7/(1+x^12)*d x");
  ASSERT_EQ(Statements(), std::vector<std::string>{"integral((x^7/paren(1+x^12))*d*x)"});
  test::QuestionWatch watch;
  test::SelectStatement();
  const int beeps = TheShellHost().beeps;
  test::ChooseMenu(test::kComputeMenu, kMenuSimplify);
  EXPECT_EQ(TheShellHost().beeps - beeps, 1);
  ASSERT_FALSE(watch.Asked().empty());
  for (const std::string& title : watch.Asked()) EXPECT_EQ(title, "Big Expand?");
}

// "Yes, go ahead" with "Don't Ask Again" is remembered; an Expand that then runs with it without
// asking records it with its step like an answer given, so that when the exponent of its source
// is edited the conclusion's recompute expands again rather than replaying No.
TEST_F(EngineDialogs, ARememberedYesIsReplayedWhenTheSourceIsEdited) {
  RememberedBigExpandAnswers() = {};
  TypeText("(a+b+c+g+h)^4");
  test::SelectStatement();
  Scripted({[] { test::ClickItem(kDontAskAgainCheck); }, [] { test::ClickItem(kGoAheadButton); }},
           [] { test::ChooseMenu(test::kComputeMenu, kMenuExpand); });
  ASSERT_EQ(Statements().size(), 2u);
  test::PressKey(Qt::Key_Return);
  TypeText("(a+b+c+g)^5");
  test::SelectStatement();
  Scripted({}, [] { test::ChooseMenu(test::kComputeMenu, kMenuExpand); });
  const ObjHandle root = gCurDoc->root;
  const ObjHandle source = ChildAt(root, ChildCount(root) - 2);
  const ObjHandle conclusion = ChildAt(root, ChildCount(root) - 1);
  ASSERT_EQ(test::Print(ChildAt(source, 0)), "(a+b+c+g)^5");
  ASSERT_EQ(TypeOf(ChildAt(ChildAt(conclusion, 0), 1)), '+');

  // The exponent typed over: 6 makes 96 products, past the question's threshold.
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(source, 0), 1), kRangeWhole);
  Scripted({}, [] {
    QTest::keyClick(test::NotebookClient(), Qt::Key_6);
    for (int turn = 0; turn < 20 && !gCurDoc->recomputeQueue.IsEmpty(); ++turn) PumpMessages();
    Pump();
  });
  EXPECT_EQ(test::Print(ChildAt(source, 0)), "(a+b+c+g)^6");
  const ObjHandle expanded = ChildAt(ChildAt(conclusion, 0), 1);
  EXPECT_EQ(TypeOf(expanded), '+') << test::Print(ChildAt(conclusion, 0));
  EXPECT_EQ(ChildCount(expanded), 84);  // the monomials of degree 6 in four letters
  RememberedBigExpandAnswers() = {};
}

TEST_F(EngineDialogs, PleaseChooseWithNothingToOfferEndsOnlyByCancel) {
  OwnedObj expr(test::Parse("a+b"));
  PendingQuestion pending(expr.get());
  int answer = -1;
  Scripted({[] {
              // A rule's sign stands left of the question.
              EXPECT_TRUE(test::ShowsPictureOnFace(kRuleDecoration, QPoint(28, 28)));
              EXPECT_FALSE(test::ItemEnabled(kMoreButton));
              EXPECT_FALSE(test::ItemEnabled(kBackButton));
              EXPECT_TRUE(test::ShowsSomething(kChooseFourPreview));
              test::ClickItem(kChooseFourFirstPane, QPoint(100, 30));  // an empty pane chooses nothing
            },
            [] {
              ASSERT_NE(CurrentDialog(), nullptr);
              test::ClickItem(win::IDCANCEL);
            }},
           [&] { answer = TheShellHost().RunPleaseChooseDialog(kPleaseChooseFourDialog); });
  EXPECT_EQ(answer, 0);
  Scripted({[] {
              EXPECT_TRUE(test::ShowsPictureOnFace(kRuleDecoration, QPoint(28, 20)));
              test::ClickItem(win::IDCANCEL);
            }},
           [&] { answer = TheShellHost().RunPleaseChooseDialog(kPleaseChooseTwoDialog); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"Please Choose"});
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
              for (int pane = 0; pane < 4; ++pane) EXPECT_TRUE(test::ShowsSomething(kChooseFourFirstPane + pane));
              EXPECT_TRUE(test::ItemEnabled(kMoreButton));
              EXPECT_FALSE(test::ItemEnabled(kBackButton));
              test::ClickItem(kMoreButton);
            },
            [&] {
              // The second page: the fifth result alone.
              EXPECT_TRUE(test::ShowsSomething(kChooseFourPreview));
              EXPECT_TRUE(test::ShowsSomething(kChooseFourFirstPane));
              EXPECT_FALSE(test::ShowsSomething(kChooseFourFirstPane + 1));
              EXPECT_FALSE(test::ItemEnabled(kMoreButton));
              EXPECT_TRUE(test::ItemEnabled(kBackButton));
              test::ClickItem(kChooseFourFirstPane + 1, middle);  // empty: nothing happens
            },
            [&] {
              // Pressed on a result and released outside it: no choice.
              QWidget* pane = Client(test::DialogItem(kChooseFourFirstPane));
              QTest::mousePress(pane, Qt::LeftButton, {}, middle);
              QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(300, -20));
            },
            [&] {
              ASSERT_NE(CurrentDialog(), nullptr);
              test::ClickItem(kChooseFourFirstPane, middle);
            }},
           [&] { result = LookupTrans(test::Parse("x")); });
  SetCurrentTheory(kNoObj);
  ASSERT_NE(result, kNoObj);
  EXPECT_EQ(test::Print(result), "r5");
  DisposeObj(result);
}

// The dark pixels of a picture, as a set of points from the top-left of their bounding box.
std::vector<QPoint> InkOf(const QImage& image, QRect& box) {
  std::vector<QPoint> ink;
  box = QRect();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        ink.emplace_back(x, y);
        box |= QRect(x, y, 1, 1);
      }
  for (QPoint& point : ink) point -= box.topLeft();
  return ink;
}

// Whether the ink of `glyph` stands somewhere in `image`: nearly all of its dark pixels dark there
// too (the screen smooths the glyph's edges, which the reference drawing may not).
bool ShowsInk(const QImage& image, const QImage& glyph) {
  QRect box;
  const std::vector<QPoint> ink = InkOf(glyph, box);
  if (ink.empty()) return false;
  const size_t allowedLight = ink.size() / 5;
  for (int y = 0; y + box.height() <= image.height(); ++y)
    for (int x = 0; x + box.width() <= image.width(); ++x) {
      size_t light = 0;
      for (const QPoint& point : ink)
        if (qGray(image.pixel(x + point.x(), y + point.y())) >= 160 && ++light > allowedLight) break;
      if (light <= allowedLight) return true;
    }
  return false;
}

// The notebook's name of infinity drawn alone as a name, in the math fonts.
QImage InfinityAsTheNotebookDrawsIt() {
  std::unique_ptr<BitmapPort> port(NewBitmapPort(Zone{0, 0, 60, 40, 0, 0}, ScreenTextScale(), kRgbDepth));
  port->paintZone(port->bounds, kWhiteColour);
  {
    LayoutPass pass(*port, &gCurDoc->settings);
    Zone box{10, 5, 0, 0, 0, 0};
    SizeTextBox(kNormalLevel, kNameFontSet, "\xB0", box);
    DrawRun(kNormalLevel, kNameFontSet, "\xB0", box);
  }
  const uint8_t* rows = nullptr;
  int stride = 0;
  port->getRows(rows, stride, true);
  return QImage(rows, port->width, port->height, stride, QImage::Format_RGB32).copy();
}

// Infinity's name is a character of the math fonts: both questions show it as the notebook does,
// not as a letter of the dialog's font.
TEST_F(EngineDialogs, TheQuestionsAboutInfinityShowItsName) {
  const QImage infinity = InfinityAsTheNotebookDrawsIt();
  auto expectPromptShowsInfinity = [&](int promptId) {
    const std::string text = GetDlgText(promptId);
    EXPECT_NE(text.find("represent \xB0"), std::string::npos) << text;
    win::HWND item = test::DialogItem(promptId);
    win::UpdateWindow(item);
    EXPECT_TRUE(ShowsInk(item->widget->grab().toImage(), infinity)) << promptId;
  };
  ObjHandle named = kNoObj;
  Scripted({[&] {
              expectPromptShowsInfinity(kIntroducePromptText);
              test::ClickItem(kDifferentNameButton);
            },
            [&] {
              expectPromptShowsInfinity(kChooseNamePromptText);
              test::ClickItem(win::IDCANCEL);
            }},
           [&] { RunGuarded([&] { named = TheoryNameForBuiltin(kBuiltinInfinity); }); });
  EXPECT_EQ(script_.Dialogs(), (std::vector<std::string>{"Must Introduce Predefined Name", "Choose Name"}));
  if (named != kNoObj) DisposeObj(named);
}

// The table of apostrophe escapes drawn alone, black on white.
QImage EscapeTableAsDrawn() {
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, kEscapesWidth, kEscapesHeight, 0, 0}, ScreenTextScale(), kRgbDepth));
  port->paintZone(port->bounds, kWhiteColour);
  DrawEscapeTable(*port, {0, 0}, InitEscapeFonts(), true);
  const uint8_t* rows = nullptr;
  int stride = 0;
  port->getRows(rows, stride, true);
  return QImage(rows, port->width, port->height, stride, QImage::Format_RGB32).copy();
}

// "Choose Name" shows, right of its hint that ends "Similarly...", the table of the other letters
// typed after an apostrophe.
TEST_F(EngineDialogs, ChooseNameShowsTheTableOfApostropheEscapesBesideItsHint) {
  const QImage table = EscapeTableAsDrawn();
  ObjHandle named = kNoObj;
  Scripted({[] { test::ClickItem(kDifferentNameButton); },
            [&] {
              win::UpdateWindow(CurrentDialog());
              const QImage shot = CurrentDialog()->widget->client()->grab().toImage();
              EXPECT_TRUE(ShowsInk(shot.copy(226, 70, kEscapesWidth + 20, kEscapesHeight + 20), table));
              // The hint stands left of the table, clear of it.
              win::RECT hint;
              win::GetWindowRect(test::DialogItem(3432), &hint);
              win::POINT corner{hint.right, hint.top};
              win::ScreenToClient(CurrentDialog(), &corner);
              EXPECT_LE(corner.x, 236);
              EXPECT_GE(corner.y + 4, 80);
              test::ClickItem(win::IDCANCEL);
            }},
           [&] { RunGuarded([&] { named = TheoryNameForBuiltin(kBuiltinE); }); });
  EXPECT_EQ(script_.Dialogs(), (std::vector<std::string>{"Must Introduce Predefined Name", "Choose Name"}));
  if (named != kNoObj) DisposeObj(named);
}

TEST_F(EngineDialogs, NamingABuiltinThroughBothDialogs) {
  // Built-ins that a new notebook does not declare (it declares pi, sin, cos, log and d).
  const BuiltinEntry& entry = *FindBuiltinEntry(kBuiltinE);
  const std::string builtinName = BuiltinNameText(entry);
  ObjHandle named = kNoObj;
  // Cancel in the first dialog abandons the computation.
  Scripted({[] { test::ClickItem(win::IDCANCEL); }},
           [&] { EXPECT_EQ(RunGuarded([&] { named = TheoryNameForBuiltin(entry.id); }), kErrUserInterrupt); });
  EXPECT_EQ(named, kNoObj);

  Scripted({[&] {
              EXPECT_NE(GetDlgText(kIntroducePromptText).find(builtinName), std::string::npos);
              test::ClickItem(kDifferentNameButton);
            },
            [&] {
              EXPECT_EQ(GetDlgText(kChooseNameEdit), EncodeTypedName(builtinName));
              EXPECT_NE(GetDlgText(kChooseNamePromptText).find(builtinName), std::string::npos);
              test::TypeOver(kChooseNameEdit, "qq");
            },
            [] { test::ClickItem(win::IDOK); }},
           [&] { EXPECT_EQ(RunGuarded([&] { named = TheoryNameForBuiltin(entry.id); }), 0); });
  ASSERT_NE(named, kNoObj);
  EXPECT_EQ(test::Print(named), "qq");
  EXPECT_EQ(script_.Dialogs(), (std::vector<std::string>{"Must Introduce Predefined Name", "Choose Name"}));
  DisposeObj(named);

  // A click on the suggested name accepts it.
  const BuiltinEntry& other = *FindBuiltinEntry(kBuiltinImaginaryUnit);
  Scripted({[] {
             EXPECT_TRUE(test::ShowsSomething(kSuggestedNameView));
             test::ClickItem(kSuggestedNameView, QPoint(120, 26));
           }},
           [&] { EXPECT_EQ(RunGuarded([&] { named = TheoryNameForBuiltin(other.id); }), 0); });
  ASSERT_NE(named, kNoObj);
  DisposeObj(named);
}

}  // namespace
}  // namespace zv
