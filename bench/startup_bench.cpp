// The program's start under the offscreen platform: from the process's start to the first frame
// painted with its empty notebook (counters, measured once, on the first start), the resident
// memory then (kB), and the time of each later start up to its first frame, in the same process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/shell_host.h"

namespace zv {
namespace {

// Seconds since the process started, from the kernel's records (10 ms steps).
double SecondsSinceProcessStart() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  // Field 22, counted after the command name's closing parenthesis (field 2).
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  return uptime - started;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Starts the program with an empty notebook and paints its first frame.
void StartAndPaint() {
  if (!StartApplication({"/NoSplash"})) std::abort();
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    PumpMessages();
  }
  const QImage frame = MainFrame()->widget->grab().toImage();
  benchmark::DoNotOptimize(frame.constBits());
}

void Stop() {
  CloseAllNotebooks(false);
  ShutdownApplication();
}

void BM_StartToFirstFrame(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  // The first start of the process, counted from the process's own start.
  StartAndPaint();
  state.counters["process_to_first_frame_ms"] = SecondsSinceProcessStart() * 1000.0;
  state.counters["resident_empty_notebook_kB"] = static_cast<double>(ResidentKilobytes());
  Stop();
  for (auto _ : state) {
    StartAndPaint();
    state.PauseTiming();
    Stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace zv
