// The program's cold start under the offscreen platform, as a user meets it: each run starts a new
// process and times it from the spawn to the first frame painted with its empty notebook. The
// process is this benchmark's own program started again with kChildVariable set: it starts the
// application as main() does (no arguments), paints, writes the monotonic clock's reading and its
// resident memory (kB) on its standard output, and ends.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/shell_host.h"

extern char** environ;

namespace zv {
namespace {

constexpr const char* kChildVariable = "ZV_BENCH_START_CHILD";

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// The started process: the program's start-up up to its first painted frame (without the
// Welcome window, which waits for the user).
int RunChild() {
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  const std::vector<std::string> arguments{"/NoSplash"};
  if (HandToRunningInstance(arguments)) return 2;
  if (!StartApplication(arguments)) return 1;
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    PumpMessages();
  }
  const QImage frame = MainFrame()->widget->grab().toImage();
  benchmark::DoNotOptimize(frame.constBits());
  std::printf("%.9f %ld\n", MonotonicSeconds(), ResidentKilobytes());
  std::fflush(stdout);
  CloseAllNotebooks(false);
  ShutdownApplication();
  return 0;
}

struct ChildReport {
  double frameAt = 0;
  long residentKilobytes = 0;
};

// Starts this program again as the child; false when it did not report a frame.
bool StartChild(double& spawnedAt, ChildReport& report) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  char program[] = "/proc/self/exe";
  char* childArguments[] = {program, nullptr};
  spawnedAt = MonotonicSeconds();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, childArguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return false;
  }
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         std::sscanf(output.c_str(), "%lf %ld", &report.frameAt, &report.residentKilobytes) == 2;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv(kChildVariable, "1", 1);
  // A runtime folder of its own: no copy of the program already running takes the start over.
  char folder[] = "/tmp/zv_bench_start_XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no runtime folder");
    return;
  }
  setenv("XDG_RUNTIME_DIR", folder, 1);
  ChildReport report;
  for (auto _ : state) {
    double spawnedAt = 0;
    if (!StartChild(spawnedAt, report)) {
      state.SkipWithError("the started program reported no frame");
      break;
    }
    state.SetIterationTime(report.frameAt - spawnedAt);
  }
  unsetenv(kChildVariable);
  rmdir(folder);
  state.counters["resident_empty_notebook_kB"] = static_cast<double>(report.residentKilobytes);
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  if (std::getenv(zv::kChildVariable) != nullptr) return zv::RunChild();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
