// Notebook tips in the running program: with the switch on, the pointer resting on a formula
// shows the help of the object under it in a tip below the pointer (the real pointer on a server
// with a window manager, Qt's mouse events elsewhere).
#include <gtest/gtest.h>

#include <QTest>

#include "base/app_text.h"
#include "core/child_ops.h"
#include "platform/sys/settings_file.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/notebook_window.h"
#include "shell/ui/hover_tips.h"
#include "shell/ui/preferences.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"
#include "tests/support/window_stacking.h"

namespace zv::test {
namespace {

class NotebookTips : public NotebookWindowTest {
 protected:
  void SetUp() override {
    NotebookWindowTest::SetUp();
    Settings preferences;
    ASSERT_TRUE(preferences.Set(kSettingsInterfaceSection, "NotebookTips", "on"));
    // The switch as the preferences file gives it at start-up.
    FreeHoverTips();
    InitHoverTips(preferences);
  }
  // Rests the pointer at a point of the front window's client area.
  static void RestAt(QPoint at) {
    if (UnderWindowManager()) {
      const QPoint global = Client()->mapToGlobal(at);
      XDoTool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
    } else {
      QTest::mouseMove(Client(), at);
    }
  }
};

// The pointer rests on the sum, then on its number: each shows its own help below the pointer.
TEST_F(NotebookTips, RestingOnAFormulaShowsTheHelpOfWhatIsUnderThePointer) {
  const ObjHandle row = Rows({"y=x+1"}).front();
  const ObjHandle sum = ChildAt(ChildAt(row, 0), 1);
  struct Case {
    ObjHandle obj;
    const char* help;
  };
  const Case cases[] = {{sum, "Addition."}, {ChildAt(sum, 1), "A number."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    const QPoint at = At(c.obj);
    RestAt(at);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          Pump();
          return TipWindow() != nullptr && TipText() == c.help;
        },
        4000))
        << TipText();
    EXPECT_TRUE(win::IsWindowVisible(TipWindow()));
    win::RECT tip{};
    win::GetWindowRect(TipWindow(), &tip);
    const QPoint pointer = Client()->mapToGlobal(at);
    EXPECT_GE(tip.top, pointer.y());
    EXPECT_LE(tip.left, pointer.x());
    EXPECT_GE(tip.right, pointer.x());
  }
}

}  // namespace
}  // namespace zv::test
