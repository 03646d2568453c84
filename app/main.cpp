// The program's entry point: starts the application with its command line, runs the main loop
// and shuts down.
#include <optional>
#include <string>
#include <vector>

#include "shell/app/application.h"
#include "shell/app/notebook_test_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (zv::IsNotebookTestRun(arguments)) return zv::RunNotebookTestsFromCommandLine(arguments);
  if (const std::optional<int> status = zv::HandToRunningInstance(arguments)) return *status;
  if (!zv::StartApplication(arguments)) {
    zv::ShutdownApplication();
    return 1;
  }
  const int code = zv::RunMainLoop();
  zv::ShutdownApplication();
  return code;
}
