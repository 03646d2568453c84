// The program's cold start under the offscreen platform, as a user meets it: each run starts
// app/zorvanta itself (no arguments but /NoSplash) and times it from the spawn to the first frame
// it hands to the screen. A small library preloaded into it (first_frame_probe.cpp) reports that
// moment and the resident memory (kB) through a pipe and ends the process; the program is not
// changed for it.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

extern char** environ;

namespace zv {
namespace {

// How long a start may take before the run counts as failed.
constexpr int kStartTimeoutMs = 60000;

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct StartReport {
  double frameAt = 0;
  long residentKilobytes = 0;
};

// Reads what the probe writes until the program ends or the time is up.
std::string ReadReport(int fd) {
  std::string output;
  char buffer[256];
  pollfd wait{fd, POLLIN, 0};
  while (poll(&wait, 1, kStartTimeoutMs) > 0) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  return output;
}

// Starts the program with the probe; false when it reported no frame.
bool StartProgram(double& spawnedAt, StartReport& report) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  setenv("ZV_FIRST_FRAME_FD", std::to_string(pipeEnds[1]).c_str(), 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 0, 0);
  char program[] = ZV_PROGRAM_PATH;
  char noSplash[] = "/NoSplash";
  char* arguments[] = {program, noSplash, nullptr};
  spawnedAt = MonotonicSeconds();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return false;
  }
  const std::string output = ReadReport(pipeEnds[0]);
  close(pipeEnds[0]);
  kill(child, SIGKILL);  // only where the probe never reported
  int status = 0;
  waitpid(child, &status, 0);
  return std::sscanf(output.c_str(), "%lf %ld", &report.frameAt, &report.residentKilobytes) == 2;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LD_PRELOAD", ZV_FIRST_FRAME_PROBE, 1);
  // A runtime and a settings folder of its own: no copy of the program already running takes the
  // start over, and the user's settings stay as they are.
  char folder[] = "/tmp/zv_bench_start_XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no runtime folder");
    return;
  }
  setenv("XDG_RUNTIME_DIR", folder, 1);
  setenv("XDG_CONFIG_HOME", folder, 1);
  StartReport report;
  for (auto _ : state) {
    double spawnedAt = 0;
    if (!StartProgram(spawnedAt, report)) {
      state.SkipWithError("the program reported no frame");
      break;
    }
    state.SetIterationTime(report.frameAt - spawnedAt);
  }
  unsetenv("LD_PRELOAD");
  unsetenv("ZV_FIRST_FRAME_FD");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  state.counters["resident_empty_notebook_kB"] = static_cast<double>(report.residentKilobytes);
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace zv
