// Typing into a long comment: one keystroke in the middle of a comment of 5,000 words (one
// paragraph, broken into lines at the notebook's comment width) through the comment editor, as a
// key from the keyboard runs it, followed by the measuring the view asks for to redraw it. The
// letter is taken out again between the timed keystrokes, so the comment keeps its length.
// Drawing the same comment, unchanged, whole into a window-sized image: what a repaint of the
// window costs for it (the paragraph's image copied); and drawing it after an edit laid its
// paragraph out again, through a new image or directly.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/dup_dispose.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"
#include "richtext/layout.h"
#include "richtext/paragraph.h"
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

// The long comment, measured on a small screen-depth port (kept in `port`).
struct LongComment {
  LongComment() {
    static Setup* setup = new Setup;  // lives to the end of the process
    (void)setup;
    port.reset(NewBitmapPort(Zone{0, 0, 16, 16, 0, 0}, ScreenTextScale(), kScreenDepth));
    comment = NewCommentFromString(Prose(kWords), 0, 'c');
    measure();
  }
  ~LongComment() { DisposeObj(comment); }
  void measure() { MeasureCommentText(comment, *port, width, height, baseline); }

  std::unique_ptr<BitmapPort> port;
  ObjHandle comment;
  int32_t width = 0;
  int32_t height = 0;
  int32_t baseline = 0;
};

void BM_KeystrokeIn5000WordComment(benchmark::State& state) {
  LongComment longComment;
  const ObjHandle comment = longComment.comment;
  BeginCommentEdit(comment);
  const int32_t middle = CommentParagraphOf(comment).childCount / 2;
  for (auto _ : state) {
    // A keystroke may put a new paragraph in the old one's place.
    EditedCommentSession().state.ranges.assign(
        1, EditRange{&CommentParagraphOf(comment), middle, middle});
    CommentEditorKey('e');
    longComment.measure();
    state.PauseTiming();
    CommentEditorKey(kDeleteBackwards);
    longComment.measure();
    state.ResumeTiming();
  }
  state.counters["words"] = kWords;
  EndCommentEdit();
}
BENCHMARK(BM_KeystrokeIn5000WordComment)->Unit(benchmark::kMicrosecond);

void BM_DrawUnchanged5000WordComment(benchmark::State& state) {
  LongComment longComment;
  std::unique_ptr<BitmapPort> port(NewBitmapPort(
      Zone{0, 0, longComment.width, longComment.height, 0, 0}, ScreenTextScale(), kScreenDepth));
  for (auto _ : state) DrawCommentText(longComment.comment, *port, ZonePoint{0, 0});
  state.counters["words"] = kWords;
  state.counters["height"] = longComment.height;
}
BENCHMARK(BM_DrawUnchanged5000WordComment)->Unit(benchmark::kMillisecond);

// The draw that follows an edit: the paragraph laid out again and drawn into a window-sized
// image (the top of the comment shows), through a new paragraph image (argument 1) or directly
// (0).
void BM_DrawEdited5000WordComment(benchmark::State& state) {
  constexpr int32_t kWindowHeight = 1000;
  LongComment longComment;
  std::unique_ptr<BitmapPort> port(NewBitmapPort(Zone{0, 0, longComment.width, kWindowHeight, 0, 0},
                                                 ScreenTextScale(), kScreenDepth));
  richtext::Layout().imageCaching = state.range(0) != 0;
  for (auto _ : state) {
    InvalidateUpwards(CommentParagraphOf(longComment.comment));
    DrawCommentText(longComment.comment, *port, ZonePoint{0, 0});
  }
  richtext::Layout().imageCaching = true;
  state.counters["words"] = kWords;
}
BENCHMARK(BM_DrawEdited5000WordComment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
