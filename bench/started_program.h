// The program started as a person starts it, under the offscreen platform, for the benchmarks
// that time what a person waits for. The notebooks they open are files that begin as the
// program's own new notebook does (its header and declarations) and hold the rows a benchmark
// asks for.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace zv {

class NotebookView;

namespace bench {

class StartedProgram {
 public:
  // Starts the application (stops the process when it does not start); every question it asks is
  // answered No.
  StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  // Writes a notebook file of the program's new notebook followed by `rows` (body records) to
  // /tmp/zv_bench_<name>.zvn and returns its path.
  std::string WriteNotebook(const std::string& name, const std::string& rows) const;
  // Opens the file as File > Open does, finishes the work the idle passes would do later (its
  // conclusions recomputed) and lets the program paint the window's first frame.
  static NotebookView* OpenAndPaint(const std::string& path);
  // Closes the notebook's window without a question.
  static void Close(NotebookView* view);
  // Shuts the application down (once).
  void shutDown();

 private:
  std::string newNotebook_;  // the new notebook's file up to its end record
  bool started_ = false;
};

// The program, started once for the process.
StartedProgram& TheStartedProgram();
// Shuts the started program down when a benchmark started it. The benchmarks' main calls it
// before it returns: at exit, Qt's own statics made while the program ran are already gone.
void ShutDownTheStartedProgram();

// Times opening the notebook file at path as File > Open does, up to its first painted frame
// (closing it again is not timed).
void TimeOpening(benchmark::State& state, const std::string& path);
// Times File > Save of the notebook file at path, opened once, to another file.
void TimeSaving(benchmark::State& state, const std::string& path);

}  // namespace bench
}  // namespace zv
