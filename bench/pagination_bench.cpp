// Paginating a notebook of 500 rows (and 2,000, to show the growth) inside the started program,
// as printing does before its first page: the notebook laid out at the printer's resolution and
// cut into chunks and page slices. Then a whole print job into a PDF file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/started_program.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/view_services.h"
#include "shell/print/pagination.h"
#include "shell/print/printing.h"

namespace zv {
namespace {

std::string Notebook(int rows) {
  std::string body;
  for (int i = 0; i < rows; ++i) body += "~A(x^2+3*(x-1)*y-7.5=y)~p0\r\n0 ";
  return bench::TheStartedProgram().WriteNotebook("pages_" + std::to_string(rows), body);
}

void BM_PaginateRows(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  NotebookView* view = bench::StartedProgram::OpenAndPaint(path);
  NotebookDoc& doc = *view->doc;
  const PageMetrics metrics = PageMetricsFor(600, 4960, 7016);  // A4 at 600 dots per inch
  for (auto _ : state) PreparePrinting(doc, metrics, "pages");
  state.counters["pages"] = CurrentPagination().pageCount;
  View().ResizeAll(&doc);
  bench::StartedProgram::Close(view);
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PaginateRows)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_PrintRowsToPdf(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  NotebookView* view = bench::StartedProgram::OpenAndPaint(path);
  const std::string pdf = "/tmp/zv_bench_pages.pdf";
  for (auto _ : state) PrintNotebookToPdf(*view->doc, "pages", pdf, PrintPage);
  bench::StartedProgram::Close(view);
  std::remove(path.c_str());
  std::remove(pdf.c_str());
}
BENCHMARK(BM_PrintRowsToPdf)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
