// Typing into a long comment: one keystroke in the middle of a comment of 5,000 words (one
// paragraph, broken into lines at the notebook's comment width) through the comment editor, as a
// key from the keyboard runs it, followed by the measuring the view asks for to redraw it. The
// letter is taken out again between the timed keystrokes, so the comment keeps its length.
// Drawing the same comment, unchanged, whole into a window-sized image: what a repaint of the
// window costs for it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/dup_dispose.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"
#include "richtext/style_table.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

constexpr int kWords = 5000;
constexpr int kDeleteBackwards = 0x6602;

struct Setup {
  Setup() {
    InitDisplayColors();
    ResetStyleTable();
  }
  test::ScriptedHost host;
};

std::string Prose(int words) {
  static const char* const kWordList[] = {"the",        "notebook", "derives", "each",
                                          "conclusion", "from",     "its",     "assumptions",
                                          "and",        "records",  "steps",   "quickly"};
  std::string text;
  for (int i = 0; i < words; ++i) {
    if (i > 0) text += ' ';
    text += kWordList[i % 12];
  }
  return text;
}

void BM_KeystrokeIn5000WordComment(benchmark::State& state) {
  static Setup* setup = new Setup;  // lives to the end of the process
  (void)setup;
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, 16, 16, 0, 0}, ScreenTextScale(), kScreenDepth));
  const ObjHandle comment = NewCommentFromString(Prose(kWords), 0, 'c');
  int32_t width = 0;
  int32_t height = 0;
  int32_t baseline = 0;
  MeasureCommentText(comment, *port, width, height, baseline);
  BeginCommentEdit(comment);
  const int32_t middle = CommentParagraphOf(comment).childCount / 2;
  for (auto _ : state) {
    // A keystroke may put a new paragraph in the old one's place.
    EditedCommentSession().state.ranges.assign(
        1, EditRange{&CommentParagraphOf(comment), middle, middle});
    CommentEditorKey('e');
    MeasureCommentText(comment, *port, width, height, baseline);
    state.PauseTiming();
    CommentEditorKey(kDeleteBackwards);
    MeasureCommentText(comment, *port, width, height, baseline);
    state.ResumeTiming();
  }
  state.counters["words"] = kWords;
  EndCommentEdit();
  DisposeObj(comment);
}
BENCHMARK(BM_KeystrokeIn5000WordComment)->Unit(benchmark::kMicrosecond);

void BM_DrawUnchanged5000WordComment(benchmark::State& state) {
  static Setup* setup = new Setup;  // lives to the end of the process
  (void)setup;
  std::unique_ptr<BitmapPort> measure(
      NewBitmapPort(Zone{0, 0, 16, 16, 0, 0}, ScreenTextScale(), kScreenDepth));
  const ObjHandle comment = NewCommentFromString(Prose(kWords), 0, 'c');
  int32_t width = 0;
  int32_t height = 0;
  int32_t baseline = 0;
  MeasureCommentText(comment, *measure, width, height, baseline);
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, width, height, 0, 0}, ScreenTextScale(), kScreenDepth));
  for (auto _ : state) DrawCommentText(comment, *port, ZonePoint{0, 0});
  state.counters["words"] = kWords;
  state.counters["height"] = height;
  DisposeObj(comment);
}
BENCHMARK(BM_DrawUnchanged5000WordComment)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
