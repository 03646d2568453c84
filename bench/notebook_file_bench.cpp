// Opening and saving a notebook of 10,000 rows (each an assumption typed back in by the reader),
// with the process's peak resident memory after the runs as a counter (kB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/app_strings.h"
#include "base/memory.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/text_output.h"
#include "ports/display.h"
#include "tests/support/scripted_host.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

constexpr int kRows = 10000;

struct Setup {
  Setup() {
    InitStringCache();
    InitDisplayColors();
    InstallNotebookViewServices();
    NotebookView* empty = NewNotebookDocAndView(nullptr, true);
    BeginTextOutput();
    WriteNotebookText(nullptr, *empty->doc);
    size_t length = 0;
    char* text = EndTextOutput(length);
    std::string header(text, length);
    FreePtr(text);
    delete empty;
    header.erase(header.rfind("~e"));
    std::string body;
    for (int i = 0; i < kRows; ++i) body += "~A(x^2+3*x*y-7=y)~p0\r\n0 ";
    std::ofstream(path, std::ios::binary) << header << body << "~e\r\n";
  }
  ~Setup() {
    std::remove(path.c_str());
    std::remove(savedPath.c_str());
  }
  test::ScriptedHost host;
  std::string path = "/tmp/zv_bench_notebook.zvn";
  std::string savedPath = "/tmp/zv_bench_saved.zvn";
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void PeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_kB"] = static_cast<double>(usage.ru_maxrss);
}

void BM_OpenNotebook(benchmark::State& state) {
  Setup& setup = Shared();
  for (auto _ : state) {
    NotebookView* view = OpenNotebookFile(setup.path.c_str(), true);
    benchmark::DoNotOptimize(view);
    state.PauseTiming();
    delete view;
    state.ResumeTiming();
  }
  PeakMemory(state);
}
BENCHMARK(BM_OpenNotebook)->Unit(benchmark::kMillisecond);

void BM_SaveNotebook(benchmark::State& state) {
  Setup& setup = Shared();
  NotebookView* view = OpenNotebookFile(setup.path.c_str(), true);
  for (auto _ : state) {
    std::string target = setup.savedPath;
    benchmark::DoNotOptimize(SaveNotebookFile(*view->doc, target, view));
  }
  delete view;
  PeakMemory(state);
}
BENCHMARK(BM_SaveNotebook)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
