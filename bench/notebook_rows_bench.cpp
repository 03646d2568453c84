// Opening and saving notebooks of 1,000, 5,000 and 10,000 rows as the program does: each row typed
// back in by the reader, then the whole notebook encoded by the derivation layer and laid out.
// The names stay undeclared (the Declare Name question is answered Cancel, as the file has them).
// Opening must grow linearly with the rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "derive/derive_module.h"
#include "derive/engine_startup.h"
#include "ports/display.h"
#include "tests/support/scripted_host.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

struct Setup {
  Setup() {
    StartEngine(false);
    StartDeriveModule();
    InitDisplayColors();
    InstallNotebookViewServices();
    NotebookView* empty = NewNotebookDocAndView(nullptr, true);
    oOMemoryStream buffer(kTextBufferSize);
    WriteNotebookText(buffer, nullptr, *empty->doc);
    header = buffer.text();
    delete empty;
    header.erase(header.rfind("~e"));
  }
  ~Setup() {
    for (const auto& [rows, path] : paths) std::remove(path.c_str());
    std::remove(savedPath.c_str());
  }
  // A notebook file of `rows` assumptions, each with numbers and brackets to encode.
  const std::string& PathOf(int rows) {
    std::string& path = paths[rows];
    if (path.empty()) {
      path = "/tmp/zv_bench_rows_" + std::to_string(rows) + ".zvn";
      std::string body;
      for (int i = 0; i < rows; ++i) body += "~A(x^2+3*(x-1)*y-7.5=y)~p0\r\n0 ";
      std::ofstream(path, std::ios::binary) << header << body << "~e\r\n";
    }
    return path;
  }
  test::ScriptedHost host;
  std::string header;
  std::map<int, std::string> paths;
  std::string savedPath = "/tmp/zv_bench_rows_saved.zvn";
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_OpenNotebookRows(benchmark::State& state) {
  const std::string& path = Shared().PathOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Shared().host.AnswerNextDeclare(kDeclareCancel);
    NotebookView* view = OpenNotebookFile(path.c_str(), true);
    benchmark::DoNotOptimize(view);
    state.PauseTiming();
    delete view;
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenNotebookRows)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_SaveNotebookRows(benchmark::State& state) {
  Setup& setup = Shared();
  setup.host.AnswerNextDeclare(kDeclareCancel);
  NotebookView* view = OpenNotebookFile(setup.PathOf(static_cast<int>(state.range(0))).c_str(), true);
  for (auto _ : state) {
    std::string target = setup.savedPath;
    benchmark::DoNotOptimize(SaveNotebookFile(*view->doc, target, view));
  }
  delete view;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveNotebookRows)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace zv
