// A sample dialog template run by RunDialog and driven by real Qt events: radio buttons, a check
// box, an edit, an owner-drawn list, a combo box from a pop-up menu with a separator, and the
// placement of the dialog. Each step of the script is a message the dialog posts to itself, so
// the events of one step are handled before the next step runs. ZV_SCREENSHOT_DIR names a folder
// to write a picture of the dialog into (docs/dialog.png).
#include "shell/ui/dialog_toolkit.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/interrupt_poll.h"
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
