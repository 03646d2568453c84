// Set Maths Font... and Keystrokes... from the menus of the running program, with real Qt events:
// the sizes follow the one typed, Cancel changes nothing, OK changes the notebook's settings.
#include "shell/app/notebook_prefs_dialogs.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstring>
#include <string>

#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/fonts.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/keyboard.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ClickItem;
using test::TypeOver;

constexpr int kEditMenuPosition = 2;
constexpr int kNotebookMenuPosition = 3;
// Used to aim at a row of the family list: the middle of the second row is at 18 + 9 = 27 from the
// top.
constexpr int kFontRowHeight = 18;

TEST(FontSizeFields, SmallerSizesFollowTheOneTyped) {
  struct Case {
    int edited;
    int before[3];
    bool changed;
    int after[3];
  };
  // An edited size is held between 6 and 127 and may not exceed the size before it, and the sizes
  // after it are recomputed. With 12 as the main size, 20 typed in the second field becomes 12 and
  // the third becomes 10. The entries 1 and 3 report no change and leave all three sizes alone,
  // since a number being typed passes through such digits: 12 starts as 1.
  const Case cases[] = {
      {0, {12, 0, 0}, true, {12, 11, 9}},    {0, {24, 0, 0}, true, {24, 19, 14}},
      {0, {200, 0, 0}, true, {127, 87, 60}}, {0, {1, 7, 5}, false, {1, 7, 5}},
      {0, {0, 7, 5}, true, {6, 6, 6}},       {1, {12, 20, 9}, true, {12, 12, 10}},
      {1, {12, -3, 9}, true, {12, 6, 6}},    {2, {12, 11, 15}, true, {12, 11, 11}},
      {2, {12, 11, 3}, false, {12, 11, 3}},
  };
  for (const Case& c : cases) {
    // A working copy, because UpdateFontSizeFields changes the array in place.
    int sizes[3] = {c.before[0], c.before[1], c.before[2]};
    EXPECT_EQ(UpdateFontSizeFields(c.edited, sizes), c.changed)
        << c.edited << " " << c.before[c.edited];
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(sizes[i], c.after[i]) << c.edited << " " << c.before[c.edited];
  }
}

class NotebookPrefs : public test::DialogProgramTest {};

TEST_F(NotebookPrefs, MathsFontFromTheMenuCancelledThenChosen) {
  test::TypeText("a+b");
  // A copy by value, since gCurSettings points to the live settings that the dialog could change.
  const NotebookSettings before = *gCurSettings;
  const std::string text = test::NotebookText();
  // Cancel after the sizes were recomputed changes nothing. (Typed keys reach the dialog once
  // the step that typed them has returned.)
  script_.Run({[] { TypeOver(kFontSizeEdits[0], "200"); },
               [] {
                 EXPECT_EQ(GetDlgText(kFontSizeEdits[0]), "127");
                 EXPECT_EQ(GetDlgText(kFontSizeEdits[1]), "87");
                 EXPECT_EQ(GetDlgText(kFontSizeEdits[2]), "60");
                 ClickItem(win::IDCANCEL);
               }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuSetMathsFont); });
  EXPECT_EQ(
      std::memcmp(gCurSettings->mathFontSizes, before.mathFontSizes, sizeof before.mathFontSizes),
      0);
  EXPECT_EQ(test::NotebookText(), text);

  // Sizes typed, italics switched, and a double click on the second face confirms.
  ASSERT_GE(FaceCount(), 2);
  // Index 1 is the second face, the one double-clicked below, which is why at least two faces are
  // required first.
  char second[32];
  GetFontFaceName(1, second);
  const bool italics = gCurSettings->useItalics != 0;
  script_.Run({[] { TypeOver(kFontSizeEdits[0], "24"); },
               [] {
                 EXPECT_EQ(GetDlgText(kFontSizeEdits[1]), "19");
                 EXPECT_EQ(GetDlgText(kFontSizeEdits[2]), "14");
                 TypeOver(kFontSizeEdits[1], "30");  // above the main size
               },
               [] {
                 EXPECT_EQ(GetDlgText(kFontSizeEdits[1]), "24");
                 ClickItem(kUseItalicsCheck);
                 // The list shows its chosen family: the wheel takes it back to the top.
                 win::SendMessage(test::DialogItem(kFontFamilyList), win::WM_MOUSEWHEEL,
                                  win::MAKEWPARAM(0, static_cast<unsigned>(100 * win::WHEEL_DELTA)), 0);
                 // Aims at the middle of the second row, which is the second face only while the
                 // list is scrolled to the top. The double click also closes the dialog, so no
                 // step presses OK.
                 test::DoubleClickItem(kFontFamilyList,
                                       QPoint(20, kFontRowHeight + kFontRowHeight / 2));
               }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuSetMathsFont); });
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_EQ(gCurSettings->mathFontSizes[0], 24);
  // The 30 typed here was cut to the main size of 24, and the third size followed from 14 to 18.
  EXPECT_EQ(gCurSettings->mathFontSizes[1], 24);
  EXPECT_EQ(gCurSettings->mathFontSizes[2], 18);
  EXPECT_EQ(gCurSettings->useItalics != 0, !italics);
  EXPECT_STREQ(gCurSettings->mathFontName, second);
  // The chosen face is part of the notebook's text, so the change reaches what is written out and
  // not just the settings in memory.
  EXPECT_NE(test::NotebookText().find(second), std::string::npos);
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"a+b"});
}

TEST_F(NotebookPrefs, KeystrokesFromTheMenuChangeWhatReturnDoes) {
  test::TypeText("a+b");
  const int32_t newStatement = gCurSettings->keyRoles[0];
  // Makes the same edits twice, cancelled first and then confirmed. If Cancel kept them, the
  // second round would switch the check box back and move the combo one entry further, and the
  // checks after the loop would fail.
  for (int button : {win::IDCANCEL, win::IDOK}) {
    script_.Run({[button] {
                  test::PressKey(kKeyRoleCombos[0], Qt::Key_Down);
                  ClickItem(kHyphenSubtractsCheck);
                  ClickItem(button);
                }},
                [] { test::ChooseMenu(kEditMenuPosition, kMenuKeystrokes); });
  }
  EXPECT_NE(gCurSettings->keyRoles[0], newStatement);
  EXPECT_EQ(gCurSettings->keyRoles[0], gCurSettings->keyRoles[1]);  // a new comment
  // One confirmed switch of the check box leaves the bit set; two would have cleared each other.
  EXPECT_EQ(gCurSettings->keystrokeBits, 1);
  // The table that maps keys to commands must follow the settings at once, or Return would go on
  // doing what it did before the dialog.
  EXPECT_EQ(KeyCommandTable()[kKeyReturn], static_cast<uint32_t>(gCurSettings->keyRoles[0]));
}

}  // namespace
}  // namespace zv
