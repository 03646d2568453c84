/*
 * Runs the whole application inside the benchmark process and drives it through opening, painting,
 * saving and closing notebooks. The constructor saves the notebook the start leaves in front and
 * keeps its bytes without the end record. WriteNotebook puts rows between those bytes and a new
 * end record; its path goes to OpenAndPaint, and the view from there to Close.
 */
#include "bench/started_program.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/pane_widget.h"
#include "shell/app/application.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"

namespace zv::bench {

StartedProgram::StartedProgram() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Installed before StartApplication, so that a message box raised during the start is answered
  // too.
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  if (!StartApplication({"/NoSplash"})) std::abort();
  started_ = true;
  NotebookWidget* empty = FrontNotebookWidget();
  std::string path = "/tmp/zv_bench_new_notebook.zvn";
  if (empty == nullptr || !SaveNotebookFile(*empty->view()->doc, path, empty->view())) std::abort();
  std::ifstream in(path, std::ios::binary);
  newNotebook_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Cuts at the last "~e", so an earlier one in the text stays; WriteNotebook appends its own.
  // Without a match, erase throws std::out_of_range.
  newNotebook_.erase(newNotebook_.rfind("~e"));
  std::remove(path.c_str());
}

std::string StartedProgram::WriteNotebook(const std::string& name, const std::string& rows) const {
  const std::string path = "/tmp/zv_bench_" + name + ".zvn";
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << newNotebook_ << rows << "~e\r\n";
  return path;
}

NotebookView* StartedProgram::OpenAndPaint(const std::string& path) {
  NotebookView* view = OpenNotebookByPath(path.c_str(), true);
  if (view == nullptr) std::abort();
  // The conclusions the idle passes would recompute are recomputed now, as the time counts until
  // the notebook stands finished.
  bool recomputed = false;
  while (Engine().ProcessReComputeQueue(*view->doc)) recomputed = true;
  if (NotebookWidget* widget = WidgetOfView(view); recomputed && widget != nullptr)
    widget->layOut();
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    PumpMessages();
  }
  // grab renders the window into a pixmap, so the frame is painted even with no screen.
  const QImage frame = MainFrame()->widget->grab().toImage();
  benchmark::DoNotOptimize(frame.constBits());
  return view;
}

void StartedProgram::Close(NotebookView* view) {
  if (NotebookWidget* widget = WidgetOfView(view)) delete widget->pane();
  QCoreApplication::processEvents();
}

void StartedProgram::shutDown() {
  if (!started_) return;
  // Cleared before the shutdown, so that a repeated call returns at once.
  started_ = false;
  ShutdownApplication();
}

namespace {

StartedProgram* gStartedProgram = nullptr;  // once a benchmark has started it

}  // namespace

StartedProgram& TheStartedProgram() {
  static StartedProgram program;
  // Lets ShutDownTheStartedProgram reach the program without calling this function, which would
  // start it if no benchmark had.
  gStartedProgram = &program;
  return program;
}

void ShutDownTheStartedProgram() {
  if (gStartedProgram != nullptr) gStartedProgram->shutDown();
}

void TimeOpening(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    NotebookView* view = StartedProgram::OpenAndPaint(path);
    state.PauseTiming();
    StartedProgram::Close(view);
    state.ResumeTiming();
  }
}

void TimeSaving(benchmark::State& state, const std::string& path) {
  NotebookView* view = StartedProgram::OpenAndPaint(path);
  const std::string savedPath = "/tmp/zv_bench_saved.zvn";
  for (auto _ : state) {
    // Each pass hands over its own string, so nothing a save does to it reaches the next pass.
    std::string target = savedPath;
    benchmark::DoNotOptimize(SaveNotebookFile(*view->doc, target, view));
  }
  StartedProgram::Close(view);
  std::remove(savedPath.c_str());
}

}  // namespace zv::bench
