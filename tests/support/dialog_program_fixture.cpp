/*
 * Routes the program's message boxes to the test's own answers, with the hook installed before the
 * program starts so that boxes shown while starting are answered too.
 */
#include "tests/support/dialog_program_fixture.h"

#include "base/host.h"
#include "shell/app/application.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"

namespace zv::test {

void DialogProgramTest::SetUp() {
  TheShellHost().messageBoxScript = [this](const char* text, unsigned) {
    return AnswerMessageBox(text);
  };
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
}

void DialogProgramTest::TearDown() {
  script_.Stop();
  // From here on boxes get No and are no longer kept in messages_.
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  CloseAllNotebooks(false);
  ShutdownApplication();
  TheShellHost().messageBoxScript = nullptr;
}

int DialogProgramTest::AnswerMessageBox(const char* text) {
  messages_.push_back(text);
  return static_cast<int>(IDOK);
}

}  // namespace zv::test
