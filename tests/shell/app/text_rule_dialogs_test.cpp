// The Font Size Style dialog from Edit > Comment Font... on a word selected in a comment, and the
// Insert Index dialog from Generate Row/Column Number..., in the running program with real Qt
// events: what the dialogs show, what OK, Cancel and a double-clicked family do to the comment's
// text and to the index settings.
#include "shell/app/text_rule_dialogs.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/fonts.h"
#include "richtext/chars.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"
#include "richtext/layout.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"
#include "view/edit/computed_insertions.h"
#include "view/layout/comment_props.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"

namespace zv {
namespace {

using test::ClickItem;
using test::Pump;

constexpr int kEditMenuPosition = 2;
constexpr int kNotebookMenuPosition = 3;
constexpr int kFamilyRowHeight = 18;

QWidget* NotebookClient() { return FrontNotebookWidget()->pane()->window()->widget->client(); }

void PressInNotebook(Qt::Key key, Qt::KeyboardModifiers modifiers, int times) {
  for (int i = 0; i < times; ++i) {
    QTest::keyClick(NotebookClient(), key, modifiers);
    Pump();
  }
}

// The client point at the right edge of child i of the comment's text, half-way down.
QPoint RightEdgeOfChild(ObjHandle comment, int32_t i) {
  GetAbsBox(comment);
  richtext::Layout().paneOrigin = CommentTextOrigin(Layout().drawBox);
  AbsoluteZoneOf(*CommentParagraphOf(comment).child(i));
  const Zone z = richtext::Layout().current;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QPoint(z.right - 1 + widget->originX, (z.top + z.bottom) / 2 + widget->originY);
}

TextStyle OwnStyleOfChild(ObjHandle comment, int32_t i) {
  TextStyle style;
  UnpackTextStyle(style, static_cast<const eChar*>(CommentParagraphOf(comment).child(i))->ownStyle);
  return style;
}

class TextRuleDialogs : public test::DialogProgramTest {
 protected:
  // A comment "Some wide world" with the word "wide" (child 3) selected by a click and the arrows.
  ObjHandle CommentWithWideSelected() {
    test::ChooseMenu(kNotebookMenuPosition, kMenuTextComment);
    const ObjHandle comment = EditedComment();
    test::TypeText("Some wide world");
    QTest::mouseClick(NotebookClient(), Qt::LeftButton, {}, RightEdgeOfChild(comment, 5));
    Pump();
    PressInNotebook(Qt::Key_Left, Qt::NoModifier, 6);
    PressInNotebook(Qt::Key_Left, Qt::ShiftModifier, 1);
    const EditRange selected = EditedCommentSession().state.ranges.at(0);
    EXPECT_EQ(std::min(selected.start, selected.end), 3);
    EXPECT_EQ(std::max(selected.start, selected.end), 4);
    return comment;
  }
};

TEST_F(TextRuleDialogs, FontSizeStyleChangesTheSelectedWord) {
  const ObjHandle comment = CommentWithWideSelected();
  const TextStyle before = OwnStyleOfChild(comment, 3);

  // The natural style shows as the same family, no steps, every face the same. Clicking "keep
  // same family" twice leaves it ticked; Cancel changes nothing.
  script_.Run({[] {
                 EXPECT_TRUE(GetDlgCheck(kKeepFamilyCheck));
                 EXPECT_EQ(GetDlgRadio(kPointsRadio, kStepsLargerRadio), kSizeStepsLarger);
                 EXPECT_EQ(GetDlgText(kSizeEdit), "0");
                 EXPECT_EQ(GetComboMenuValue(46, kFaceCombos[0], 99), 2u);
                 EXPECT_EQ(GetDlgText(kRuleText), "Change Font according to these rules:");
                 ClickItem(kKeepFamilyCheck);
                 ClickItem(kKeepFamilyCheck);
               },
               [] {
                 EXPECT_TRUE(GetDlgCheck(kKeepFamilyCheck));
                 test::TypeOver(kSizeEdit, "5");
                 ClickItem(win::IDCANCEL);
               }},
              [] { test::ChooseMenu(kEditMenuPosition, kMenuCommentFont); });
  EXPECT_TRUE(TextStyleEquals(OwnStyleOfChild(comment, 3), before));

  // Two steps larger and bold on: the word keeps both as its own style.
  script_.Run({[] {
                 test::TypeOver(kSizeEdit, "2");
                 test::PressKey(kFaceCombos[0], Qt::Key_Up);  // from "same" past "off"
                 test::PressKey(kFaceCombos[0], Qt::Key_Up);
               },
               [] {
                 EXPECT_EQ(GetComboMenuValue(46, kFaceCombos[0], 99), 1u);
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(kEditMenuPosition, kMenuCommentFont); });
  TextStyle wide = OwnStyleOfChild(comment, 3);
  EXPECT_EQ(wide.size, kSizeUnchanged + 2);
  EXPECT_EQ(wide.bold, kStyleOn);
  EXPECT_EQ(OwnStyleOfChild(comment, 5).size, kSizeUnchanged);
  EXPECT_EQ(EditedComment(), comment);

  // Asked again, the dialog shows the word's two steps; asking for three steps gives three (not
  // five), and a double-clicked family confirms the dialog with that family.
  ASSERT_GE(FaceCount(), 2);
  char second[32];
  GetFontFaceName(1, second);
  script_.Run({[] {
                 EXPECT_EQ(GetDlgText(kSizeEdit), "2");
                 EXPECT_EQ(GetComboMenuValue(46, kFaceCombos[0], 99), 1u);
                 test::TypeOver(kSizeEdit, "3");
               },
               [] {
                 // The list shows its chosen family: the wheel takes it back to the top.
                 win::SendMessage(test::DialogItem(kFamilyList), win::WM_MOUSEWHEEL,
                                  win::MAKEWPARAM(0, static_cast<unsigned>(100 * win::WHEEL_DELTA)), 0);
                 test::DoubleClickItem(kFamilyList,
                                       QPoint(20, kFamilyRowHeight + kFamilyRowHeight / 2));
               }},
              [] { test::ChooseMenu(kEditMenuPosition, kMenuCommentFont); });
  EXPECT_EQ(CurrentDialog(), nullptr);
  wide = OwnStyleOfChild(comment, 3);
  EXPECT_EQ(wide.size, kSizeUnchanged + 3);
  EXPECT_STREQ(wide.fontName, second);
  EXPECT_TRUE(gCurDoc->modified);
}

TEST_F(TextRuleDialogs, InsertIndexKeepsTheAnswersForNextTime) {
  test::TypeText("x");
  IndexNumbers() = IndexNumberSettings{};
  script_.Run({[] {
                 EXPECT_EQ(GetDlgRadio(kRowIndexRadio, kColumnMinusRowRadio), 0);
                 EXPECT_EQ(GetDlgText(kTopLeftEdit), "1");
                 ClickItem(kColumnMinusRowRadio);
                 test::PressKey(kDepthCombo, Qt::Key_Down);
                 test::PressKey(kDepthCombo, Qt::Key_Down);
                 test::TypeOver(kTopLeftEdit, "5");
               },
               [] {
                 EXPECT_EQ(GetMenuComboValue(48, 99), 2u);
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuGenerateIndexNumber); });
  EXPECT_EQ(IndexNumbers().mode, 4);
  EXPECT_EQ(IndexNumbers().matrixLevel, 2);
  EXPECT_EQ(IndexNumbers().start, 5);
  // Outside a matrix there is no index to insert.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("matrix"), std::string::npos);

  // The dialog shows the answers; Cancel keeps them.
  script_.Run({[] {
                 EXPECT_EQ(GetDlgRadio(kRowIndexRadio, kColumnMinusRowRadio), 4);
                 EXPECT_EQ(GetDlgText(kTopLeftEdit), "5");
                 EXPECT_EQ(GetMenuComboValue(48, 99), 2u);
                 ClickItem(kRowIndexRadio);
                 ClickItem(win::IDCANCEL);
               }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuGenerateIndexNumber); });
  EXPECT_EQ(IndexNumbers().mode, 4);
  EXPECT_EQ(messages_.size(), 1u);
}

// A top left value that is no whole number of 32 bits is refused with a message, the dialog
// staying up with the text kept; Cancel after it keeps the earlier answers.
TEST_F(TextRuleDialogs, InsertIndexRefusesATopLeftValueThatIsNoWholeNumber) {
  test::TypeText("x");
  IndexNumbers() = IndexNumberSettings{};
  std::vector<std::function<void()>> steps;
  for (const char* typed : {"abc", "", "1.5", "12x", "2147483648", "-2147483649"}) {
    steps.push_back([typed] {
      test::TypeOver(kTopLeftEdit, typed);
      if (*typed == '\0')
        QTest::keyClick(test::DialogItem(kTopLeftEdit)->widget->client(), Qt::Key_Backspace);
    });
    steps.push_back([] { ClickItem(win::IDOK); });
    steps.push_back([this, typed, before = messages_.size()] {
      ASSERT_NE(CurrentDialog(), nullptr) << typed;
      EXPECT_EQ(GetDlgText(kTopLeftEdit), typed);
      EXPECT_EQ(messages_.size(), before + 1) << typed;
      if (!messages_.empty()) {
        EXPECT_NE(messages_.back().find("whole number"), std::string::npos);
      }
      messages_.clear();
    });
  }
  steps.push_back([] { ClickItem(kColumnMinusRowRadio); });
  steps.push_back([] { ClickItem(win::IDCANCEL); });
  script_.Run(steps, [] { test::ChooseMenu(kNotebookMenuPosition, kMenuGenerateIndexNumber); });
  EXPECT_EQ(IndexNumbers().mode, IndexNumberSettings{}.mode);
  EXPECT_EQ(IndexNumbers().start, IndexNumberSettings{}.start);
  script_.Run({[] { test::TypeOver(kTopLeftEdit, " -2147483648 "); }, [] { ClickItem(win::IDOK); }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuGenerateIndexNumber); });
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_EQ(IndexNumbers().start, INT32_MIN);
  // A number longer than the field is read whole.
  script_.Run({[] { test::TypeOver(kTopLeftEdit, "00000000000000000000007"); },
               [] { ClickItem(win::IDOK); }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuGenerateIndexNumber); });
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_EQ(IndexNumbers().start, 7);
}

}  // namespace
}  // namespace zv
