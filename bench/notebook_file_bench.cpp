// Opening and saving a notebook of assumptions (each typed back in by the reader) inside the
// started program under the offscreen platform, as File > Open does: the engine's modules with
// the derivation layer (which re-encodes what is read), the notebook's window, its layout and its
// first painted frame. The process's peak resident memory after the runs is a counter (kB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/pane_widget.h"
#include "shell/app/application.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"

namespace zv {
namespace {

// The started program with its empty notebook; the header of that notebook's file is the one
// the notebooks opened here get.
struct Program {
  Program() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    if (!StartApplication({})) std::abort();
    NotebookWidget* empty = FrontNotebookWidget();
    std::string saved = headerPath;
    if (empty == nullptr || !SaveNotebookFile(*empty->view()->doc, saved, empty->view()))
      std::abort();
    std::ifstream in(headerPath, std::ios::binary);
    header.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    header.erase(header.rfind("~e"));
  }
  ~Program() {
    std::remove(headerPath.c_str());
    ShutdownApplication();
  }
  // A notebook file of `rows` assumptions; its path.
  std::string Notebook(int rows) {
    const std::string path = "/tmp/zv_bench_notebook_" + std::to_string(rows) + ".zvn";
    std::string body;
    for (int i = 0; i < rows; ++i) body += "~A(x^2+3*x*y-7=y)~p0\r\n0 ";
    std::ofstream(path, std::ios::binary) << header << body << "~e\r\n";
    return path;
  }
  std::string headerPath = "/tmp/zv_bench_header.zvn";
  std::string header;
};

Program& TheProgram() {
  static Program program;
  return program;
}

void PeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_kB"] = static_cast<double>(usage.ru_maxrss);
}

// Opens the notebook as the program does and paints its window's first frame.
NotebookView* OpenAndPaint(const std::string& path) {
  NotebookView* view = OpenNotebookByPath(path.c_str(), true);
  if (view == nullptr) std::abort();
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    PumpMessages();
  }
  const QImage frame = MainFrame()->widget->grab().toImage();
  benchmark::DoNotOptimize(frame.constBits());
  return view;
}

void CloseNotebook(NotebookView* view) {
  if (NotebookWidget* widget = WidgetOfView(view)) delete widget->pane();
  QCoreApplication::processEvents();
}

void BM_OpenNotebook(benchmark::State& state) {
  Program& program = TheProgram();
  const std::string path = program.Notebook(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    NotebookView* view = OpenAndPaint(path);
    state.PauseTiming();
    CloseNotebook(view);
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  PeakMemory(state);
}
BENCHMARK(BM_OpenNotebook)->Arg(2000)->Arg(10000)->ArgName("rows")->Unit(benchmark::kMillisecond);

void BM_SaveNotebook(benchmark::State& state) {
  Program& program = TheProgram();
  const std::string path = program.Notebook(static_cast<int>(state.range(0)));
  NotebookView* view = OpenAndPaint(path);
  const std::string savedPath = "/tmp/zv_bench_saved.zvn";
  for (auto _ : state) {
    std::string target = savedPath;
    benchmark::DoNotOptimize(SaveNotebookFile(*view->doc, target, view));
  }
  CloseNotebook(view);
  std::remove(path.c_str());
  std::remove(savedPath.c_str());
  PeakMemory(state);
}
BENCHMARK(BM_SaveNotebook)->Arg(10000)->ArgName("rows")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
