// Pasting long plain text with Ctrl+V into the started program under the offscreen platform, into
// the right side of y=2:
// - a sum of 20,000 x's, the whole paste timed;
// - the longest text a paste takes, a megabyte of x+x+... (524,288 terms in one sum, more than an
//   expression holds): the whole paste timed, however it ends;
// - a megabyte of x's in 16 sums of 32,000 terms (as many terms as a megabyte holds in sums an
//   expression can hold): the whole paste timed, and, with Escape pressed half a second into the
//   paste, the time from the key going down to the notebook standing as it was before.
#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/started_program.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using bench::StartedProgram;
using bench::TheStartedProgram;
using Clock = std::chrono::steady_clock;

// Escape goes down soon after the interrupt poll begins to look for it (350 ms into the work),
// while the paste still types its text.
constexpr int kEscapeAfterMs = 500;

std::string SumOfXs(int terms) {
  std::string sum = "x";
  for (int k = 1; k < terms; ++k) sum += "+x";
  return sum;
}

// `groups` bracketed sums of `terms` x's each, added together.
std::string GroupedSums(int groups, int terms) {
  const std::string group = "(" + SumOfXs(terms) + ")";
  std::string text = group;
  for (int k = 1; k < groups; ++k) text += "+" + group;
  return text;
}

// A notebook of y=2, opened and painted, its right side selected.
NotebookView* OpenWithRightSideSelected(const std::string& path) {
  NotebookView* view = StartedProgram::OpenAndPaint(path);
  const ObjHandle root = gCurDoc->root;
  const ObjHandle statement = ChildAt(root, ChildCount(root) - 1);
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(statement, 0), 1), kRangeWhole);
  return view;
}

std::string Notebook() { return TheStartedProgram().WriteNotebook("paste", "~A(y=2)~p0\r\n0 "); }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The whole paste of `text` timed.
void TimePaste(benchmark::State& state, const std::string& text) {
  const std::string path = Notebook();
  for (auto _ : state) {
    NotebookView* view = OpenWithRightSideSelected(path);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    const Clock::time_point start = Clock::now();
    test::PressKey(Qt::Key_V, Qt::ControlModifier);
    state.SetIterationTime(Seconds(Clock::now() - start));
    StartedProgram::Close(view);
  }
  std::remove(path.c_str());
}

void BM_PasteSumOf20000(benchmark::State& state) { TimePaste(state, SumOfXs(20000)); }
BENCHMARK(BM_PasteSumOf20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteMegabyteSum(benchmark::State& state) { TimePaste(state, SumOfXs(1 << 19)); }
BENCHMARK(BM_PasteMegabyteSum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

std::string MegabyteOfSums() { return GroupedSums(16, 32000); }

void BM_PasteMegabyteOfSums(benchmark::State& state) { TimePaste(state, MegabyteOfSums()); }
BENCHMARK(BM_PasteMegabyteOfSums)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EscapeDuringPaste(benchmark::State& state) {
  const std::string path = Notebook();
  const std::string text = MegabyteOfSums();
  for (auto _ : state) {
    NotebookView* view = OpenWithRightSideSelected(path);
    const std::vector<std::string> before = test::StatementTexts();
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    Clock::time_point pressed{};
    QTimer::singleShot(kEscapeAfterMs, [&pressed] {
      pressed = Clock::now();
      QTest::keyPress(test::NotebookClient(), Qt::Key_Escape);
    });
    test::PressKey(Qt::Key_V, Qt::ControlModifier);
    const Clock::time_point done = Clock::now();
    QTest::keyRelease(test::NotebookClient(), Qt::Key_Escape);
    if (pressed == Clock::time_point{}) {
      state.SkipWithError("the paste ended before Escape");
      break;
    }
    if (test::StatementTexts() != before) {
      state.SkipWithError("the notebook did not come back as it was");
      break;
    }
    state.SetIterationTime(Seconds(done - pressed));
    StartedProgram::Close(view);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_EscapeDuringPaste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace zv
