// Typing through an input method, with the events Qt delivers from one: the text being composed
// shows at the caret and types nothing; the committed text is typed as keys type it; a committed
// character the notebook's character set has no place for is not typed, and the status line says
// so. Dead keys keep reaching the program as keys.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <string>
#include <vector>

#include "shell/app/application.h"
#include "shell/app/shell_host.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

class InputMethod : public NotebookWindowTest {
 protected:
  static void Compose(const QString& preedit, const QString& commit) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(Client(), &event);
    Pump();
  }
  static QImage Pixels() { return Client()->grab().toImage(); }
};

TEST_F(InputMethod, ComposedTextShowsAtTheCaretAndIsTypedWhenCommitted) {
  const std::vector<std::string> before = StatementTexts();
  const QImage empty = Pixels();
  Compose("a", "");
  EXPECT_EQ(StatementTexts(), before);
  EXPECT_NE(Pixels(), empty);  // the composition shows
  Compose("", "a+b");
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"a+b"});
  // Characters of the set beyond ASCII reach the notebook as its own bytes.
  Compose("", "\u00D7c");
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"a+b\xD7" "c"});
}

TEST_F(InputMethod, ACharacterTheNotebookCannotHoldIsNotTypedAndTheStatusLineSaysSo) {
  Compose("", "a");
  const int beeps = TheShellHost().beeps;
  Compose("\u0416", "");
  Compose("", "\u0416");
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"a"});
  EXPECT_EQ(StatusText(), "The notebook's character set has no character U+0416: it was not typed.");
  EXPECT_EQ(TheShellHost().beeps, beeps + 1);
  // Typing goes on as before.
  Compose("", "+1");
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"a+1"});
}

}  // namespace
}  // namespace zv::test
