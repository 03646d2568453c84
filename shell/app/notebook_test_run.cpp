/*
 * Takes a batch of notebooks through their tests with no user present. A host that records and
 * prints each message box is put in place first, the engine and display are started, and each
 * named notebook is opened, tested and deleted in turn. Failures are caught per notebook, so one
 * that raises does not keep the next from running. The host lives on the stack, so the previous
 * one is put back last, after the engine has stopped.
 */
#include "shell/app/notebook_test_run.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "base/app_strings.h"
#include "base/errors.h"
#include "base/file_errors.h"
#include "base/host.h"
#include "core/alert_obj.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/fonts.h"
#include "ports/port.h"
#include "shell/app/application.h"
#include "shell/app/notebook_tests.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

// What opening a notebook would tell its user goes to the standard error; every question is
// answered as no user would.
class TestRunHost final : public NoUserHost {
 public:
  int MessageBox(const char* text, const char* caption, unsigned type) override {
    lastMessage = text ? text : "";
    std::fprintf(stderr, "%s\n", lastMessage.c_str());
    return NoUserHost::MessageBox(text, caption, type);
  }
  std::string lastMessage;  // what opening said last
};

std::string FailureText(int id) {
  char text[1024];
  if (IsFileErrorId(id)) {
    FormatFileErrorText(id, text, sizeof text);
    return text;
  }
  const char* message = LoadAppString(id);
  return message ? message : "";
}

// Runs one notebook's tests and prints the outcome; true when they passed.
bool RunOneNotebook(const std::string& path, TestRunHost& host) {
  // Declared outside the guarded call, so a notebook whose test raised is still deleted below; it
  // stays null when opening raised or gave nothing.
  NotebookView* view = nullptr;
  NotebookTestState state;
  // Otherwise a notebook that does not open could be reported with the previous one's message.
  host.lastMessage.clear();
  const int failure = RunGuarded([&] {
    view = OpenNotebookFile(path.c_str(), true);
    if (!view) return;
    view->activate();
    RunNotebookTests(state);
  });
  delete view;
  ClearAlertObj();
  const std::string message = failure != 0 ? FailureText(failure) : host.lastMessage;
  if (failure == 0 && view) {
    std::printf(LoadAppString(kStrTestsPassed), path.c_str(), state.testsRun);
  } else if (!view) {
    std::printf(LoadAppString(kStrTestNotOpened), path.c_str(), message.c_str());
  } else if (!message.empty()) {
    std::printf(LoadAppString(kStrTestFailedAtRow), path.c_str(), state.failedRow, message.c_str());
  } else {
    // Reached when the error id has no text: the bare number is printed instead.
    std::printf(LoadAppString(kStrTestErrorAtRow), path.c_str(), state.failedRow, failure);
  }
  std::printf("\n");
  return failure == 0 && view;
}

}  // namespace

bool IsNotebookTestRun(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments[0].size() < 2) return false;
  const char first = arguments[0][0];
  // The whole rest must match, in either case: -TestNotebook and /testnotebook do, --testnotebook
  // does not.
  return (first == '-' || first == '/') && strcasecmp(arguments[0].c_str() + 1, "testnotebook") == 0;
}

int RunNotebookTestsFromCommandLine(const std::vector<std::string>& arguments) {
  // Text is measured through the graphics layer, which needs no screen here.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TestRunHost host;
  Host* previous = SetHost(&host);
  if (!StartEngineModules(false)) {
    SetHost(previous);
    return 1;
  }
  InitDisplayColors();
  InstallNotebookViewServices();
  bool passed = true;
  // &= does not short-circuit, so the later notebooks still run after a failure. Slot 0 is the
  // switch.
  for (size_t i = 1; i < arguments.size(); ++i) passed &= RunOneNotebook(arguments[i], host);
  std::fflush(stdout);
  InstallViewServices(nullptr);
  ShutdownDisplay();
  DeleteDefaultMeasurePort();
  DeleteFontObjects();
  StopEngineModules();
  SetHost(previous);
  // A switch with no notebook after it answers 1, though no test failed.
  return passed && arguments.size() > 1 ? 0 : 1;
}

}  // namespace zv
