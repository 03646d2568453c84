// Typing into a notebook through real Qt key events: the keyboard hook makes internal key codes,
// the notebook view's key entry reads their commands from the keystroke table, so Return, Tab
// and the arrows arrive as the codes the program uses.
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include "platform/gdi/gdi_objects.h"
#include "shell/ui/keyboard.h"
#include "shell/ui/qt_key_input.h"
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

class KeyWindow : public QWindow {
 protected:
  void keyPressEvent(QKeyEvent* event) override { PreTranslateKey(KeyInputFromQt(*event)); }
  void keyReleaseEvent(QKeyEvent* event) override { PreTranslateKey(KeyInputFromQt(*event)); }
};

int FromKeystrokeTable(int keyCode) {
  return keyCode >= 0 && keyCode < 2048
             ? static_cast<int>(KeyCommandTable()[static_cast<size_t>(keyCode)])
             : 0;
}

class KeystrokeTypingTest : public TypingTest {
 protected:
  static void SetUpTestSuite() { win::EnsureGuiApplication(); }
  void SetUp() override {
    TypingTest::SetUp();
    InitKeyboard();
    SetKeyCommandLookup(FromKeystrokeTable);
    pane_ = std::make_unique<NotebookPane>(view_);
    previousFocus_ = SetKeyFocus(pane_.get());
  }
  void TearDown() override {
    SetKeyFocus(previousFocus_);
    SetKeyCommandLookup(nullptr);
    TypingTest::TearDown();
  }
  void Key(Qt::Key key, const QString& text = QString()) {
    QTest::sendKeyEvent(QTest::Press, &window_, key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, &window_, key, QString(), Qt::NoModifier);
  }
  void Text(const char* text) {
    for (const char* c = text; *c; ++c) {
      QChar ch = QLatin1Char(*c);
      Key(static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch));
    }
  }

  KeyWindow window_;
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
