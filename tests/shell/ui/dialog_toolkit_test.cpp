// A sample dialog template run by RunDialog and driven by real Qt events: radio buttons, a check
// box, an edit, an owner-drawn list, a combo box from a pop-up menu with a separator, and the
// placement of the dialog. Each step of the script is a message the dialog posts to itself, so
// the events of one step are handled before the next step runs. ZV_SCREENSHOT_DIR names a folder
// to write a picture of the dialog into (docs/dialog.png).
#include "shell/ui/dialog_toolkit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include <QTest>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/interrupt_poll.h"
#include "platform/sys/clipboard.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/port.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/popup_menus.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

using win::RECT;

constexpr int kSampleDialog = 9001;
constexpr int kRadioFirst = 101, kRadioLast = 103;
constexpr int kCheck = 110;
constexpr int kEdit = 120;
constexpr int kList = 130;
constexpr int kCombo = 140;
constexpr int kPicture = 150;
constexpr win::UINT kStep = win::WM_USER + 1;

void RegisterSample() {
  win::DialogTemplate sample;
  sample.id = kSampleDialog;
  sample.title = "Sample";
  sample.width = 320;
  sample.height = 200;
  auto item = [&](const char* cls, win::DWORD style, int id, const char* text, RECT rect) {
    sample.items.push_back({cls, style, id, text, rect});
  };
  item(win::kButtonClass, win::BS_GROUPBOX, 100, "Kind", {8, 4, 120, 92});
  item(win::kButtonClass, win::BS_AUTORADIOBUTTON | win::WS_GROUP | win::WS_TABSTOP, 101,
       "Constant", {16, 22, 112, 40});
  item(win::kButtonClass, win::BS_AUTORADIOBUTTON, 102, "Variable", {16, 44, 112, 62});
  item(win::kButtonClass, win::BS_AUTORADIOBUTTON, 103, "Function", {16, 66, 112, 84});
  item(win::kButtonClass, win::BS_AUTOCHECKBOX | win::WS_GROUP, kCheck, "Bold", {8, 100, 120, 118});
  item(win::kEditClass, win::WS_TABSTOP, kEdit, "", {8, 124, 120, 146});
  item(win::kListBoxClass, win::LBS_OWNERDRAWFIXED | win::LBS_NOTIFY, kList, "", {132, 8, 312, 92});
  item(win::kComboBoxClass, win::CBS_DROPDOWNLIST | win::CBS_OWNERDRAWFIXED, kCombo, "",
       {132, 100, 200, 122});
  item(win::kStaticClass, win::SS_OWNERDRAW, kPicture, "", {210, 100, 312, 150});
  item(win::kButtonClass, win::BS_DEFPUSHBUTTON, win::IDOK, "OK", {160, 164, 230, 190});
  item(win::kButtonClass, win::BS_PUSHBUTTON, win::IDCANCEL, "Cancel", {240, 164, 310, 190});
  win::RegisterDialogTemplate(sample);
}

// What the dialog procedure saw and read.
struct Outcome {
  int radio = -2;
  bool check = false;
  std::string text;
  double real = 0;
  int listSelection = -2;
  bool doubleClick = false;
  int listNotifications = 0;
  int combo = -2;
  int comboMatch = -2;
  win::RECT placed;
  std::vector<int> comboDraws;
  int editChanges = 0;  // EN_CHANGE from the edit
};

Outcome gOutcome;
DialogPosition gPosition;
std::unique_ptr<DialogListBox> gList;
std::unique_ptr<DialogPicture> gPicture;

// A frame of the picture's bounds around a red inside.
void DrawPicture(DialogPicture& picture) {
  picture.paintZone(picture.bounds, kBlackColour);
  Zone inside{2, 2, picture.bounds.right - 2, picture.bounds.bottom - 2, 0, 0};
  picture.paintZone(inside, RGBColour{220, 40, 40, 255});
}
std::vector<std::function<void(win::HWND)>> gScript;
size_t gNextStep = 0;

void DrawRow(DialogListBox& box, int row) {
  static const RGBColour colours[] = {
      {200, 0, 0, 255}, {0, 160, 0, 255}, {0, 0, 200, 255}, {160, 160, 0, 255}};
  Zone swatch{4, 2, 4 + 3 * (box.rowZone.bottom - 4), box.rowZone.bottom - 2, 0, 0};
  DialogListPort()->paintZone(swatch, colours[row % 4]);
}

QWidget* Client(win::HWND window) { return window->widget->client(); }

win::INT_PTR SampleProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                        win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG: {
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gPosition);
      win::GetWindowRect(dialog, &gOutcome.placed);
      EXPECT_EQ(GetDlgRadio(kRadioFirst, kRadioLast), -1);  // none checked yet
      SetDlgRadio(kRadioFirst, kRadioLast, 1);
      SetDlgCheck(kCheck, 0x100);  // only the low byte counts: off
      EXPECT_FALSE(GetDlgCheck(kCheck));
      ToggleDlgCheck(kCheck);
      SetDlgReal(kEdit, 0.25);
      gPicture = NewDialogPicture(kPicture, DrawPicture);
      EXPECT_EQ(NewDialogPicture(999, DrawPicture), nullptr);  // no such item
      gList = NewDialogListBox(kList, 4, 1, 18, DrawRow);
      FillDialogList(*gList);
      static const uint32_t values[] = {1, 0, kSeparatorValue, 2};
      gOutcome.comboMatch = FillMenuCombo(46, kCombo, values, 2, 4);
      gNextStep = 0;
      win::PostMessage(dialog, kStep, 0, 0);
      return 1;
    }
    case kStep:
      if (gNextStep < gScript.size()) {
        gScript[gNextStep++](dialog);
        win::PostMessage(dialog, kStep, 0, 0);
      }
      return 1;
    case win::WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<win::MEASUREITEMSTRUCT*>(lParam);
      if (measure->CtlID == kList) MeasureDialogListItem(*gList, *measure);
      return 1;
    }
    case win::WM_DRAWITEM: {
      auto* draw = reinterpret_cast<win::DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlID == kList) DrawDialogListItem(*gList, *draw);
      if (draw->CtlID == kPicture) DialogPictureOf(draw->hwndItem)->paint(draw->hDC);
      if (draw->CtlID == kCombo && draw->itemID != static_cast<win::UINT>(-1)) {
        // The entry's item data is its menu position: draw that item's text.
        gOutcome.comboDraws.push_back(static_cast<int>(draw->itemData));
        std::string text = GetMenuItemText(46 * 256 + static_cast<int>(draw->itemData) + 1);
        win::SetBkMode(draw->hDC, win::TRANSPARENT);
        win::ExtTextOut(draw->hDC, draw->rcItem.left + 2, draw->rcItem.top + 2, 0, nullptr,
                        text.c_str(), static_cast<int>(text.size()), nullptr);
      }
      return 1;
    }
    case win::WM_COMMAND: {
      int id = win::LOWORD(wParam);
      if (id == kEdit) {
        if (win::HIWORD(wParam) == win::EN_CHANGE) ++gOutcome.editChanges;
        return 1;
      }
      if (id == kList) {
        SetDialogListNotifyCode(win::HIWORD(wParam));
        if (DialogListNotify(*gList)) ++gOutcome.listNotifications;
        gOutcome.doubleClick = gOutcome.doubleClick || DoubleClick();
        return 1;
      }
      if (id != win::IDOK && id != win::IDCANCEL) return 0;
      gOutcome.radio = GetDlgRadio(kRadioFirst, kRadioLast);
      gOutcome.check = GetDlgCheck(kCheck);
      gOutcome.text = GetDlgText(kEdit);
      gOutcome.real = GetDlgReal(kEdit);
      gOutcome.listSelection = GetDialogListSelection(*gList);
      gOutcome.combo = GetMenuComboSelection(46);
      DialogResult() = id == win::IDOK ? 1 : 0;
      SetCurrentDialog(nullptr);
      gPicture.reset();
      win::EndDialog(dialog, DialogResult());
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gPosition);
      return 0;
    default:
      return 0;
  }
}

class DialogToolkit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterSample(); }
  void SetUp() override {
    gOutcome = Outcome{};
    gScript.clear();
  }
  void TearDown() override {
    gList.reset();
    FreePopupMenus();
  }
  static void Click(win::HWND dialog, int id, QPoint at = QPoint(4, 6)) {
    QTest::mouseClick(Client(win::GetDlgItem(dialog, id)), Qt::LeftButton, {}, at);
  }
  static void Ok(win::HWND dialog) { Click(dialog, win::IDOK, QPoint(10, 10)); }
  test::ScriptedHost host_;
};

TEST_F(DialogToolkit, SampleDialogDrivenByEvents) {
  gPosition = DialogPosition{};
  gScript = {
      [](win::HWND d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget));
        Click(d, kRadioLast);
        Click(d, kCheck);  // was on: now off
        Click(d, kEdit);
      },
      [](win::HWND d) {
        SelectDlgEditText(kEdit, 4, 4);  // the caret after "0.25"
        QTest::keyClicks(Client(win::GetDlgItem(d, kEdit)), "5e1x");
      },
      [](win::HWND d) {
        // A selection to past the end selects to the end; a negative start does nothing.
        SelectDlgEditText(kEdit, 1, 99);
        win::DWORD selection =
            static_cast<win::DWORD>(win::SendDlgItemMessage(d, kEdit, win::EM_GETSEL, 0, 0));
        EXPECT_EQ(win::LOWORD(selection), 1);
        EXPECT_EQ(win::HIWORD(selection), 8);
        SelectDlgEditText(kEdit, -1, 2);
        EXPECT_EQ(static_cast<win::DWORD>(win::SendDlgItemMessage(d, kEdit, win::EM_GETSEL, 0, 0)),
                  selection);
        SelectDlgEditText(kEdit, 8, 8);
        QTest::mouseClick(Client(win::GetDlgItem(d, kList)), Qt::LeftButton, {},
                          QPoint(20, 18 * 2 + 5));
      },
      [](win::HWND d) {
        EXPECT_FALSE(DoubleClick());
        // A second click soon after at the same place is a double click.
        test::SecondClickOfDouble(Client(win::GetDlgItem(d, kList)), QPoint(20, 18 * 2 + 5));
        Click(d, kCombo);
      },
      [](win::HWND d) { QTest::keyClick(Client(win::GetDlgItem(d, kCombo)), Qt::Key_Up); },
      [](win::HWND d) {
        win::UpdateWindow(d);
        for (win::HWND child : d->children) win::UpdateWindow(child);
        QImage shot = d->widget->grab().toImage();
        // The selected row of the owner-drawn list is drawn highlighted, past its swatch.
        EXPECT_EQ(win::FromQRgb(shot.pixel(132 + 120, 8 + 2 * 18 + 9)),
                  win::GetSysColor(win::COLOR_HIGHLIGHT));
        EXPECT_EQ(win::FromQRgb(shot.pixel(132 + 120, 8 + 1 * 18 + 9)),
                  win::GetSysColor(win::COLOR_WINDOW));
        if (const char* folder = std::getenv("ZV_SCREENSHOT_DIR")) {
          EXPECT_TRUE(shot.save(QString::fromUtf8(folder) + "/dialog.png"));
        }
      },
      [](win::HWND d) { Ok(d); },
  };
  EXPECT_EQ(RunDialog(kSampleDialog, SampleProc), 1);

  EXPECT_EQ(gOutcome.radio, 2);
  EXPECT_FALSE(gOutcome.check);
  EXPECT_EQ(gOutcome.text, "0.255e1x");
  EXPECT_DOUBLE_EQ(gOutcome.real, 2.55);
  EXPECT_EQ(gOutcome.listSelection, 2);
  EXPECT_TRUE(gOutcome.doubleClick);
  EXPECT_FALSE(DoubleClick());  // cleared after the dialog
  // The combo offered ON, off and same (no separator entry), started at "same" (value 2) and
  // moved up to "off".
  EXPECT_EQ(gOutcome.comboMatch, 3);
  EXPECT_EQ(gOutcome.combo, 1);
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_EQ(Poll().currentDialog, 0);

  // First shown centred on the work area.
  win::RECT work;
  win::GetWorkArea(&work);
  int width = gOutcome.placed.right - gOutcome.placed.left;
  EXPECT_EQ(gOutcome.placed.left, work.left + (work.right - work.left - width) / 2);
}

TEST_F(DialogToolkit, ReopensWhereLeftAndPullsBackOffscreenPlaces) {
  // Moved by the user and closed, the dialog reopens where it was left.
  gPosition = DialogPosition{};
  gScript = {[](win::HWND d) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget));
    win::SetWindowPos(d, nullptr, 60, 80, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
    Click(d, win::IDCANCEL, QPoint(10, 10));
  }};
  EXPECT_EQ(RunDialog(kSampleDialog, SampleProc), 0);
  win::RECT moved = {gPosition.left, gPosition.top, 0, 0};
  gScript = {[](win::HWND d) { Click(d, win::IDCANCEL, QPoint(10, 10)); }};
  RunDialog(kSampleDialog, SampleProc);
  EXPECT_EQ(gOutcome.placed.left, moved.left);
  EXPECT_EQ(gOutcome.placed.top, moved.top);

  // A place off the top-left edge is pulled back to 1.
  gPosition = DialogPosition{-30, -5};
  RunDialog(kSampleDialog, SampleProc);
  EXPECT_EQ(gOutcome.placed.left, 1);
  EXPECT_EQ(gOutcome.placed.top, 1);
}

TEST_F(DialogToolkit, EnterPressesTheDefaultButtonAndEscapeCancels) {
  gPosition = DialogPosition{};
  gScript = {[](win::HWND d) { QTest::keyClick(Client(win::GetDlgItem(d, kEdit)), Qt::Key_Return); }};
  EXPECT_EQ(RunDialog(kSampleDialog, SampleProc), 1);
  gScript = {[](win::HWND d) { QTest::keyClick(Client(win::GetDlgItem(d, kCheck)), Qt::Key_Escape); }};
  EXPECT_EQ(RunDialog(kSampleDialog, SampleProc), 0);
  // A disabled default button is not pressed.
  gScript = {[](win::HWND d) {
               win::EnableWindow(win::GetDlgItem(d, win::IDOK), 0);
               QTest::keyClick(Client(win::GetDlgItem(d, kEdit)), Qt::Key_Return);
             },
             [](win::HWND d) { QTest::keyClick(Client(win::GetDlgItem(d, kEdit)), Qt::Key_Escape); }};
  EXPECT_EQ(RunDialog(kSampleDialog, SampleProc), 0);
}

// A key as a person presses it, with the modifiers held.
struct Press {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = {};
};

// The press and release of a key with the text the desktop gives it (Delete carries the DEL
// character under X11, which Qt Test's own key clicks leave out).
void PressAsTheDesktop(QWidget* widget, const Press& press) {
  const QString text = press.key == Qt::Key_Delete ? QStringLiteral("\x7f") : QString();
  if (text.isEmpty()) {
    QTest::keyClick(widget, press.key, press.modifiers);
    return;
  }
  QTest::sendKeyEvent(QTest::Press, widget, press.key, text, press.modifiers);
  QTest::sendKeyEvent(QTest::Release, widget, press.key, text, press.modifiers);
}

// One editing case: the field's text and selection (anchor, caret), the clipboard's text (null:
// left as it is), the keys, and what the field holds after them: its text, its selection (in
// order), whether it told of a change and what the clipboard holds (null: not looked at).
struct EditCase {
  const char* name;
  const char* text;
  int anchor, caret;
  const char* clipboard;
  std::vector<Press> keys;
  const char* after;
  int from, to;
  bool changed;
  const char* copied;
};

const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

const EditCase kEditCases[] = {
    {"left", "abc", 3, 3, nullptr, {{Qt::Key_Left}}, "abc", 2, 2, false, nullptr},
    {"left at the start", "abc", 0, 0, nullptr, {{Qt::Key_Left}}, "abc", 0, 0, false, nullptr},
    {"right", "abc", 1, 1, nullptr, {{Qt::Key_Right}, {Qt::Key_Right}}, "abc", 3, 3, false, nullptr},
    {"left leaves a selection at its start", "abcd", 1, 3, nullptr, {{Qt::Key_Left}}, "abcd", 1, 1, false, nullptr},
    {"right leaves it at its end", "abcd", 3, 1, nullptr, {{Qt::Key_Right}}, "abcd", 3, 3, false, nullptr},
    {"home and end", "abc", 1, 1, nullptr, {{Qt::Key_End}}, "abc", 3, 3, false, nullptr},
    {"home", "abc", 2, 2, nullptr, {{Qt::Key_Home}}, "abc", 0, 0, false, nullptr},
    {"shift+left selects", "abcd", 3, 3, nullptr, {{Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}}, "abcd", 1, 3, false, nullptr},
    {"shift+right past the anchor", "abcd", 2, 1, nullptr, {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}}, "abcd", 2, 3, false, nullptr},
    {"shift+home", "abcd", 2, 2, nullptr, {{Qt::Key_Home, kShift}}, "abcd", 0, 2, false, nullptr},
    {"shift+end", "abcd", 1, 1, nullptr, {{Qt::Key_End, kShift}}, "abcd", 1, 4, false, nullptr},
    {"ctrl+right by words", "one two", 0, 0, nullptr, {{Qt::Key_Right, kCtrl}}, "one two", 4, 4, false, nullptr},
    {"ctrl+left by words", "one two", 6, 6, nullptr, {{Qt::Key_Left, kCtrl}}, "one two", 4, 4, false, nullptr},
    {"ctrl+shift+left selects a word", "one two", 7, 7, nullptr, {{Qt::Key_Left, kCtrlShift}}, "one two", 4, 7, false, nullptr},
    {"delete", "abc", 1, 1, nullptr, {{Qt::Key_Delete}}, "ac", 1, 1, true, nullptr},
    {"delete at the end", "abc", 3, 3, nullptr, {{Qt::Key_Delete}}, "abc", 3, 3, false, nullptr},
    {"ctrl+delete a word", "one two", 0, 0, nullptr, {{Qt::Key_Delete, kCtrl}}, "two", 0, 0, true, nullptr},
    {"delete a selection", "abcd", 3, 1, nullptr, {{Qt::Key_Delete}}, "ad", 1, 1, true, nullptr},
    {"backspace a selection", "abcd", 1, 3, nullptr, {{Qt::Key_Backspace}}, "ad", 1, 1, true, nullptr},
    {"typing replaces a selection", "abcd", 1, 3, nullptr, {{Qt::Key_X}}, "axd", 2, 2, true, nullptr},
    {"ctrl+a", "abc", 1, 1, nullptr, {{Qt::Key_A, kCtrl}}, "abc", 0, 3, false, nullptr},
    {"ctrl+c", "abcd", 1, 3, "old", {{Qt::Key_C, kCtrl}}, "abcd", 1, 3, false, "bc"},
    {"ctrl+c without a selection", "abcd", 1, 1, "old", {{Qt::Key_C, kCtrl}}, "abcd", 1, 1, false, "old"},
    {"ctrl+x", "abcd", 0, 2, "old", {{Qt::Key_X, kCtrl}}, "cd", 0, 0, true, "ab"},
    {"ctrl+v", "abcd", 1, 3, "XY", {{Qt::Key_V, kCtrl}}, "aXYd", 3, 3, true, "XY"},
    {"ctrl+v takes one line", "ab", 2, 2, "12\n34", {{Qt::Key_V, kCtrl}}, "ab12", 4, 4, true, nullptr},
    {"ctrl+insert copies", "abcd", 0, 1, "old", {{Qt::Key_Insert, kCtrl}}, "abcd", 0, 1, false, "a"},
    {"shift+delete cuts", "abcd", 3, 4, "old", {{Qt::Key_Delete, kShift}}, "abc", 3, 3, true, "d"},
    {"shift+insert pastes", "abcd", 4, 4, "e", {{Qt::Key_Insert, kShift}}, "abcde", 5, 5, true, nullptr},
};

// Each case set up in the sample dialog's edit, its keys pressed, and the outcome read in the
// step after.
TEST_F(DialogToolkit, TheEditTakesTheEditingKeysOfEveryTextField) {
  gPosition = DialogPosition{};
  for (const EditCase& c : kEditCases) {
    gScript.push_back([&c](win::HWND d) {
      const win::HWND edit = win::GetDlgItem(d, kEdit);
      SetDlgText(kEdit, c.text);
      win::SendMessage(edit, win::EM_SETSEL, static_cast<win::WPARAM>(c.anchor), c.caret);
      win::SetFocus(edit);
      if (c.clipboard != nullptr) PutClipboardText(c.clipboard);
      gOutcome.editChanges = 0;
      for (const Press& press : c.keys) PressAsTheDesktop(Client(edit), press);
    });
    gScript.push_back([&c](win::HWND d) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(GetDlgText(kEdit), c.after);
      const auto selection = static_cast<win::DWORD>(win::SendDlgItemMessage(d, kEdit, win::EM_GETSEL, 0, 0));
      EXPECT_EQ(win::LOWORD(selection), c.from);
      EXPECT_EQ(win::HIWORD(selection), c.to);
      EXPECT_EQ(gOutcome.editChanges > 0, c.changed);
      if (c.copied != nullptr) {
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.copied);
      }
    });
  }
  gScript.push_back([](win::HWND d) { Ok(d); });
  EXPECT_EQ(RunDialog(kSampleDialog, SampleProc), 1);
}

// Tab goes from item to item and selects the whole of an edit's proposed text, so that typing
// replaces it; Shift+Tab goes back, both round the ends. The selected text is drawn in the highlight's own text colour.
TEST_F(DialogToolkit, TabSelectsAProposedTextSoThatTypingReplacesIt) {
  gPosition = DialogPosition{};
  gScript = {
      [](win::HWND d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget));
        SetDlgText(kEdit, "abcd");
      },
      [](win::HWND d) {
        ASSERT_EQ(win::GetFocus(), win::GetDlgItem(d, kRadioFirst));  // the first tab stop
        QTest::keyClick(Client(win::GetFocus()), Qt::Key_Tab);
      },
      [](win::HWND d) {
        const win::HWND edit = win::GetDlgItem(d, kEdit);
        ASSERT_EQ(win::GetFocus(), edit);
        EXPECT_EQ(win::SendMessage(edit, win::EM_GETSEL, 0, 0), win::MAKELONG(0, 4));
        win::UpdateWindow(edit);
        const QImage shot = edit->widget->grab().toImage();
        // Over the highlight, light letters; nothing as dark as the text outside a selection.
        int light = 0, dark = 0;
        for (int y = 4; y < shot.height() - 4; ++y)
          for (int x = 4; x < 20; ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qGray(pixel) > 200) ++light;
            if (qBlue(pixel) < 100) ++dark;
          }
        EXPECT_GT(light, 0);
        EXPECT_EQ(dark, 0);
        QTest::keyClicks(Client(edit), "Parabola");
      },
      [](win::HWND) {
        EXPECT_EQ(GetDlgText(kEdit), "Parabola");
        QTest::keyClick(Client(win::GetFocus()), Qt::Key_Tab);
      },
      [](win::HWND d) {
        EXPECT_EQ(win::GetFocus(), win::GetDlgItem(d, kRadioFirst));  // round the end
        QTest::keyClick(Client(win::GetFocus()), Qt::Key_Backtab, Qt::ShiftModifier);
      },
      [](win::HWND d) {
        const win::HWND edit = win::GetDlgItem(d, kEdit);
        EXPECT_EQ(win::GetFocus(), edit);
        EXPECT_EQ(win::SendMessage(edit, win::EM_GETSEL, 0, 0), win::MAKELONG(0, 8));
        Ok(d);
      },
  };
  EXPECT_EQ(RunDialog(kSampleDialog, SampleProc), 1);
  EXPECT_EQ(gOutcome.text, "Parabola");
}

// The mouse selects as in every text field: a press and a drag from one place to another, a
// double click a word, and a drag after it whole words; the selection is drawn highlighted.
TEST_F(DialogToolkit, TheEditSelectsWithTheMouse) {
  gPosition = DialogPosition{};
  static int wordLeft = 0;
  static QPoint inTwo, inThree;
  gScript = {
      [](win::HWND d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget));
        SetDlgText(kEdit, "one two three");
        // Where the words stand, measured with the edit's own font.
        const win::HWND edit = win::GetDlgItem(d, kEdit);
        win::HDC dc = win::GetDC(edit);
        win::HGDIOBJ old = win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
        win::SIZE one{}, oneTwo{};
        win::GetTextExtentPoint32(dc, "one ", 4, &one);
        win::GetTextExtentPoint32(dc, "one two ", 8, &oneTwo);
        win::SelectObject(dc, old);
        win::ReleaseDC(edit, dc);
        wordLeft = 3 + one.cx;
        inTwo = QPoint(wordLeft + 4, 10);
        inThree = QPoint(3 + oneTwo.cx + 4, 10);
        // Pressed before the first letter and dragged into "two".
        QTest::mousePress(Client(edit), Qt::LeftButton, {}, QPoint(1, 10));
      },
      [](win::HWND d) { QTest::mouseMove(Client(win::GetDlgItem(d, kEdit)), QPoint(wordLeft, 10)); },
      [](win::HWND d) { QTest::mouseRelease(Client(win::GetDlgItem(d, kEdit)), Qt::LeftButton, {}, QPoint(wordLeft, 10)); },
      [](win::HWND d) {
        const auto selection = static_cast<win::DWORD>(win::SendDlgItemMessage(d, kEdit, win::EM_GETSEL, 0, 0));
        EXPECT_EQ(selection, win::MAKELONG(0, 4));
        const win::HWND edit = win::GetDlgItem(d, kEdit);
        win::UpdateWindow(edit);
        const QImage shot = edit->widget->grab().toImage();
        EXPECT_EQ(win::FromQRgb(shot.pixel(wordLeft - 1, 2)), win::GetSysColor(win::COLOR_HIGHLIGHT));
        EXPECT_EQ(win::FromQRgb(shot.pixel(inThree.x(), 2)), win::GetSysColor(win::COLOR_WINDOW));
        QTest::mouseClick(Client(edit), Qt::LeftButton, {}, inTwo);
        test::SecondClickOfDouble(Client(edit), inTwo);
      },
      [](win::HWND d) {
        EXPECT_EQ(GetDlgText(kEdit), "one two three");
        const auto selection = static_cast<win::DWORD>(win::SendDlgItemMessage(d, kEdit, win::EM_GETSEL, 0, 0));
        EXPECT_EQ(selection, win::MAKELONG(4, 7));
        // Shift and a click take the selection on from its anchor.
        QTest::mouseClick(Client(win::GetDlgItem(d, kEdit)), Qt::LeftButton, Qt::ShiftModifier, inThree);
      },
      [](win::HWND d) {
        const auto selection = static_cast<win::DWORD>(win::SendDlgItemMessage(d, kEdit, win::EM_GETSEL, 0, 0));
        EXPECT_EQ(win::LOWORD(selection), 4);
        EXPECT_GT(win::HIWORD(selection), 8);
        EXPECT_EQ(gOutcome.editChanges, 0);
        Ok(d);
      },
  };
  EXPECT_EQ(RunDialog(kSampleDialog, SampleProc), 1);
}

TEST_F(DialogToolkit, ColourChooserAndCommonDialogErrors) {
  uint32_t rgb = 0;
  host_.AnswerNextColour(0x336699);
  EXPECT_TRUE(AskUserColor(rgb));
  EXPECT_EQ(rgb, 0x336699u);
  host_.CancelNextColour();
  EXPECT_FALSE(AskUserColor(rgb));
  EXPECT_EQ(rgb, 0x336699u);  // kept
  EXPECT_TRUE(host_.boxes.empty());  // a cancel is silent
  host_.CancelNextColour(0x100B);
  EXPECT_FALSE(AskUserColor(rgb));
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].text.rfind("Printer not found.", 0), 0u);
  EXPECT_TRUE(ReportCommonDialogError(0x4000));  // an unlisted code: no alert
  EXPECT_EQ(host_.boxes.size(), 1u);
  EXPECT_FALSE(ReportCommonDialogError(0));
}

}  // namespace
}  // namespace zv
