// Typing into a notebook through real Qt key events: the keyboard hook makes internal key codes,
// the notebook view's key entry reads their commands from the keystroke table, so Return, Tab
// and the arrows arrive as the codes the program uses.
#include <QKeyEvent>
#include <QTest>
#include <memory>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/ui/keyboard.h"
#include "tests/view/edit/typing_fixture.h"
#include "view/edit/router.h"

namespace zv::test {
namespace {

// The notebook view as the pane with the key focus.
class NotebookPane : public KeyFocus {
 public:
  explicit NotebookPane(NotebookView* view) : view_(view) {}
  bool Key(int code) override { return NotebookViewKey(view_, code); }
  bool DeadKey(int character, int count) override {
    return NotebookViewDeadKey(view_, character, count > 0);
  }

 private:
  NotebookView* view_;
};

win::LRESULT PaneProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  return win::DefWindowProc(window, message, wParam, lParam);
}

int FromKeystrokeTable(int keyCode) {
  return keyCode >= 0 && keyCode < 2048 ? static_cast<int>(KeyCommandTable()[static_cast<size_t>(keyCode)])
                                        : 0;
}

class KeystrokeTypingTest : public TypingTest {
 protected:
  static void SetUpTestSuite() {
    win::WNDCLASS paneClass;
    paneClass.lpfnWndProc = PaneProc;
    paneClass.lpszClassName = "TypingTestPane";
    win::RegisterClass(&paneClass);
  }
  void SetUp() override {
    TypingTest::SetUp();
    window_ = win::CreateWindowEx(0, "TypingTestPane", "Typing", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE,
                                  10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_->widget));
    win::SetFocus(window_);
    InitKeyboard();
    SetKeyCommandLookup(FromKeystrokeTable);
    pane_ = std::make_unique<NotebookPane>(view_);
    previousFocus_ = SetKeyFocus(pane_.get());
    Drain();
  }
  void TearDown() override {
    SetKeyFocus(previousFocus_);
    SetKeyCommandLookup(nullptr);
    win::DestroyWindow(window_);
    Drain();
    TypingTest::TearDown();
  }
  // The main loop: the keyboard hook first, then translation and dispatch of what it leaves.
  static void Drain() {
    win::MSG message;
    while (win::PeekMessage(&message, nullptr, 0, 0, win::PM_REMOVE)) {
      if (PreTranslateKey(message)) continue;
      win::TranslateMessage(&message);
      win::DispatchMessage(&message);
    }
  }
  void Key(Qt::Key key, const QString& text = QString()) {
    QWidget* client = window_->widget->client();
    QTest::sendKeyEvent(QTest::Press, client, key, text, Qt::NoModifier);
    Drain();
    QTest::sendKeyEvent(QTest::Release, client, key, QString(), Qt::NoModifier);
    Drain();
  }
  void Text(const char* text) {
    for (const char* c = text; *c; ++c) {
      QChar ch = QLatin1Char(*c);
      Key(static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch));
    }
  }

  win::HWND window_ = nullptr;
  std::unique_ptr<NotebookPane> pane_;
  KeyFocus* previousFocus_ = nullptr;
};

TEST_F(KeystrokeTypingTest, ReturnTabAndTheArrowsArriveAsTheProgramsCodes) {
  Text("y=x^2");
  EXPECT_EQ(Tree(), "A:(= y (^ x 2))");
  EXPECT_EQ(Sel(), "2 [1,1]");
  Key(Qt::Key_Return);
  Text("a*b+c");
  EXPECT_EQ(Tree(), "A:(= y (^ x 2)); A:(+ (* a b) c)");
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  EXPECT_EQ(Sel(), "b [1,1]");
  Key(Qt::Key_Right);
  EXPECT_EQ(Sel(), "c [0,0]");
  Key(Qt::Key_Tab);  // no empty slot after c: the sum grows one
  EXPECT_EQ(Tree(), "A:(= y (^ x 2)); A:(+ (* a b) c ?)");
  EXPECT_EQ(Sel(), "? W");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Tree(), "A:(= y (^ x 2)); A:(+ (* a b) c)");
}

}  // namespace
}  // namespace zv::test
