// The keystroke table through real Qt key events: Qt's key events on a window of the window layer
// become queued key messages, and the main loop's way hands every message to the hook before it
// is dispatched; a recording focus pane shows which codes arrive, the window which messages pass.
#include "shell/ui/keyboard.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <string>
#include <vector>

#include "base/interrupt_poll.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "resources/key_tables.h"

namespace zv {
namespace {

class RecordingPane : public KeyFocus {
 public:
  bool Key(int code) override {
    keys.push_back(code);
    return true;
  }
  bool DeadKey(int character, int) override {
    deadKeys.push_back(character);
    if (acceptDeadKeys) keys.push_back(character);  // the notebook types the accent at once
    return acceptDeadKeys;
  }
  std::vector<int> keys;
  std::vector<int> deadKeys;
  bool acceptDeadKeys = true;
};

// The key messages the window's procedure received: (message << 16) | virtual key.
std::vector<unsigned> gDispatched;
win::LRESULT PaneProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  if (message >= win::WM_KEYFIRST && message <= win::WM_KEYLAST)
    gDispatched.push_back(message << 16 | static_cast<unsigned>(wParam));
  return win::DefWindowProc(window, message, wParam, lParam);
}

class KeystrokeTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    win::WNDCLASS paneClass;
    paneClass.lpfnWndProc = PaneProc;
    paneClass.lpszClassName = "KeyTestPane";
    win::RegisterClass(&paneClass);
  }
  void SetUp() override {
    window_ =
        win::CreateWindowEx(0, "KeyTestPane", "Keys", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE,
                            10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_->widget));
    win::SetFocus(window_);
    InitKeyboard();
    previous_ = SetKeyFocus(&pane_);
    Drain();
    gDispatched.clear();
  }
  void TearDown() override {
    SetKeyFocus(previous_);
    win::DestroyWindow(window_);
    Drain();
  }

  // The main loop: the hook first, then translation and dispatch of what it leaves.
  static void Drain() {
    win::MSG message;
    while (win::PeekMessage(&message, nullptr, 0, 0, win::PM_REMOVE)) {
      if (PreTranslateKey(message)) continue;
      win::TranslateMessage(&message);
      win::DispatchMessage(&message);
    }
  }
  QWidget* Client() const { return window_->widget->client(); }
  // Qt's test driver presses the modifier keys before the key and releases them after it.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString()) {
    QTest::sendKeyEvent(QTest::Press, Client(), key, text, modifiers);
    Drain();
  }
  void Release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Release, Client(), key, QString(), modifiers);
    Drain();
  }
  // The code the press of key gave the pane, or -1 for none.
  int CodeOf(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    pane_.keys.clear();
    Press(key, modifiers, text);
    Release(key, modifiers);
    return pane_.keys.empty() ? -1 : pane_.keys.back();
  }

  RecordingPane pane_;
  KeyFocus* previous_ = nullptr;
  win::HWND window_ = nullptr;
};

TEST_F(KeystrokeTable, KeysGiveTheirCodesAndCommands) {
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    int code;
    uint32_t command;
  } cases[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, "\r", 0x10D, 0x6641},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 0x103, 0x6642},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", 0x463, 0x6114},
      {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "\x03", 0x443, 0x4801},
      {"Ctrl+Shift+1", Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, "", 0x421, 0},
      // (Shift makes the character a capital, as the desktop does.)
      {"Alt+Shift+A", Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier, "A", 0x241, 0x12C0},
      {"Alt+a", Qt::Key_A, Qt::AltModifier, "a", 0x261, 0x1261},
      {"plain x", Qt::Key_X, Qt::NoModifier, "x", 'x', 0x0F78},
      {"Left", Qt::Key_Left, Qt::NoModifier, "", 0x11C, 0x6310},
      {"keypad 7", Qt::Key_7, Qt::KeypadModifier, "7", 0x160 + 7, 0x0F37},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", 0x7F, 0x6106},
      {"euro sign", Qt::Key_unknown, Qt::NoModifier, "\u20ac", 0x80, 0x0F80},
  };
  for (const Case& c : cases) {
    int code = CodeOf(c.key, c.modifiers, QString::fromUtf8(c.text));
    if (c.command == 0) {
      EXPECT_EQ(code, -1) << c.what << ": a key without a command is not passed on";
      continue;
    }
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(KeyCommandTable()[static_cast<size_t>(c.code)], c.command) << c.what;
  }
}

TEST_F(KeystrokeTable, ShiftReturnHasNoCommandUntilANotebookSetsOne) {
  EXPECT_EQ(CodeOf(Qt::Key_Return, Qt::ShiftModifier, "\r"), -1);
  KeyCommandTable()[kKeyReturn | kKeyShiftReturn] = 0x6603;
  EXPECT_EQ(CodeOf(Qt::Key_Return, Qt::ShiftModifier, "\r"), kKeyReturn | kKeyShiftReturn);
}

TEST_F(KeystrokeTable, KeyUpOfATableKeyIsSwallowedButShiftIsNot) {
  Press(Qt::Key_A, Qt::ShiftModifier, "A");
  ASSERT_EQ(pane_.keys, std::vector<int>{'A'});
  EXPECT_TRUE(Modifiers().shiftKey);
  // The press of Shift went on to the window; the press of A and its character did not.
  EXPECT_EQ(gDispatched, std::vector<unsigned>{win::WM_KEYDOWN << 16 | win::VK_SHIFT});
  gDispatched.clear();
  Release(Qt::Key_A, Qt::ShiftModifier);
  EXPECT_EQ(gDispatched, std::vector<unsigned>{win::WM_KEYUP << 16 | win::VK_SHIFT});
  EXPECT_FALSE(Modifiers().shiftKey);
}

TEST_F(KeystrokeTable, DeadCircumflex) {
  // The notebook takes the circumflex at once; the letter the desktop composes after it arrives
  // without its accent.
  Press(Qt::Key_Dead_Circumflex);
  Press(Qt::Key_E, Qt::NoModifier, QString::fromUtf8("\u00ea"));
  EXPECT_EQ(pane_.keys, (std::vector<int>{'^', 'e'}));

  // Pressed twice, the circumflex is typed once.
  pane_.keys.clear();
  Press(Qt::Key_Dead_Circumflex);
  Press(Qt::Key_Dead_Circumflex, Qt::NoModifier, "^");
  EXPECT_EQ(pane_.keys, std::vector<int>{'^'});

  // A pane that refuses dead keys leaves the composition to the system: the composed letter.
  pane_.keys.clear();
  pane_.acceptDeadKeys = false;
  Press(Qt::Key_Dead_Acute);
  Press(Qt::Key_E, Qt::NoModifier, QString::fromUtf8("\u00e9"));
  EXPECT_EQ(pane_.deadKeys.back(), 0xB4);
  EXPECT_EQ(pane_.keys, std::vector<int>{0xE9});
}

TEST_F(KeystrokeTable, NothingIsTranslatedWhileADialogIsUp) {
  Poll().currentDialog = 1;
  EXPECT_EQ(CodeOf(Qt::Key_C, Qt::ControlModifier, "\x03"), -1);
  EXPECT_FALSE(gDispatched.empty());
  Poll().currentDialog = 0;
}

TEST_F(KeystrokeTable, F1OpensTheHelpPagesAndIsNotPassedOn) {
  static std::vector<std::string> pages;
  pages.clear();
  SetWebPageOpener([](const char* page) { pages.push_back(page); });
  EXPECT_EQ(CodeOf(Qt::Key_F1, Qt::NoModifier, ""), -1);
  EXPECT_EQ(CodeOf(Qt::Key_F1, Qt::ShiftModifier, ""), -1);
  EXPECT_EQ(pages, (std::vector<std::string>{"faq", "userslib"}));
  SetWebPageOpener(nullptr);
}

TEST(KeystrokeResource, BlocksHoldTheShippedNumberOfEntries) {
  LoadKeystrokeTable();
  int perBlock[8] = {};
  for (size_t code = 0; code < 2048; ++code)
    if (KeyCommandTable()[code] != 0) ++perBlock[code / 256];
  const int shipped[8] = {224, 58, 59, 10, 75, 2, 72, 7};
  for (int block = 0; block < 8; ++block) EXPECT_EQ(perBlock[block], shipped[block]) << block;
  EXPECT_EQ(VirtualKeyResource().size(), 61u);

  LoadKeystrokeTable(false);  // without the resource every code stands for itself
  EXPECT_EQ(KeyCommandTable()[0x463], 0x463u);
}

TEST(StripAccent, AccentedLettersLoseTheirAccent) {
  EXPECT_EQ(StripAccent(0xEA), 'e');
  EXPECT_EQ(StripAccent(0xC5), 'A');
  EXPECT_EQ(StripAccent(0xDD), 'Y');
  EXPECT_EQ(StripAccent(0xD7), 0xD7);  // the multiplication sign is no letter
  EXPECT_EQ(StripAccent('q'), 'q');
}

}  // namespace
}  // namespace zv
