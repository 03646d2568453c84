// Rich text: laying out a ten-page comment (50 paragraphs of about 100 words, every seventh word
// bold, every eleventh larger, every thirteenth red) from scratch, and one keystroke typed into a
// word of it followed by the relayout it needs; the counter `nodes` is how many nodes that
// relayout laid out again (the word, its paragraph and the root: never the other paragraphs).
// A row of 1,000 and of 10,000 words shows that layout time grows linearly.
#include <benchmark/benchmark.h>

#include <memory>

#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "richtext/chars.h"
#include "richtext/editor.h"
#include "richtext/editor_selection.h"
#include "richtext/layout.h"
#include "richtext/rows.h"
#include "richtext/style_table.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

using richtext::Layout;

constexpr int kParagraphs = 50;
constexpr int kWordsPerParagraph = 100;

struct Setup {
  Setup() { InitDisplayColors(); }
  test::ScriptedHost host;
};

Setup& Shared() {
  static Setup* setup = new Setup;  // lives to the end of the process
  return *setup;
}

eRow* Paragraph(int seed, int words) {
  static const char* const kWords[] = {"the",        "notebook", "derives", "each",
                                       "conclusion", "from",     "its",     "assumptions",
                                       "and",        "records",  "steps",   "quickly"};
  TextStyle bold = NoChangeStyle();
  bold.bold = 1;
  TextStyle larger = NoChangeStyle();
  larger.size = -998;
  eRow* row = NewRow(2 * words);
  for (int i = 0; i < words; ++i) {
    const int k = seed + i;
    const TextStyle* style = k % 7 == 0 ? &bold : k % 11 == 0 ? &larger : nullptr;
    row->setChild(2 * i, NewWord(kWords[k % 12], 0, style, k % 13 == 0 ? 0xE0 : 0));
    row->setChild(2 * i + 1, NewSpecialChar('s', nullptr, 0));
  }
  return row;
}

eRow* Comment() {
  eRow* root = NewRow(kParagraphs);
  for (int p = 0; p < kParagraphs; ++p)
    root->setChild(p, Paragraph(p * kWordsPerParagraph, kWordsPerParagraph));
  return root;
}

void BM_LayOutTenPageComment(benchmark::State& state) {
  Shared();
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, 16, 16, 0, 0}, ScreenTextScale(), kScreenDepth));
  NodeOwner comment(Comment());
  for (auto _ : state) SizeEObject(*comment, *port);
  state.counters["words"] = kParagraphs * kWordsPerParagraph;
}
BENCHMARK(BM_LayOutTenPageComment)->Unit(benchmark::kMillisecond);

void BM_KeystrokeRelayout(benchmark::State& state) {
  Shared();
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, 16, 16, 0, 0}, ScreenTextScale(), kScreenDepth));
  EditorState editor;
  InitEditorState(editor, Comment());
  BindEditor(&editor);
  SizeEObject(*editor.root, *port);
  int64_t nodes = 0;
  int typed = 0;
  for (auto _ : state) {
    eExpr* paragraph = editor.root->child(25);
    eExpr* word = paragraph->child(40);
    editor.ranges.clear();
    AddRange(word, 1, 1);
    EditorTypeKey('e');
    Layout().nodesLaidOut = 0;
    SizeEObjectInPort(*editor.root, *port, false, false, false);
    nodes = Layout().nodesLaidOut;
    // Keep the word short: take the letter out again without timing it.
    state.PauseTiming();
    if (++typed % 8 == 0) {
      editor.ranges.clear();
      AddRange(editor.root->child(25)->child(40), 1, 9);
      EditorCommand(kCmdClear);
      SizeEObjectInPort(*editor.root, *port, false, false, false);
    }
    state.ResumeTiming();
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  BindEditor(nullptr);
  DiscardTypingSnapshot();
  DestroyNode(editor.root);
}
BENCHMARK(BM_KeystrokeRelayout)->Unit(benchmark::kMicrosecond);

void BM_LayOutOneRow(benchmark::State& state) {
  Shared();
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, 16, 16, 0, 0}, ScreenTextScale(), kScreenDepth));
  NodeOwner row(Paragraph(0, static_cast<int>(state.range(0))));
  for (auto _ : state) SizeEObject(*row, *port);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOutOneRow)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace zv
