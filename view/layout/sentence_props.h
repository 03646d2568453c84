// The propositions shown as sentences: name declarations 'V', independence declarations 'I'
// and transformation rules 'H' (here), and the plot statements (plot_sentences.cpp). Their
// lines are laid out again when drawn (the same layout, so the boxes stay where sizing put
// them).
#pragma once

#include <array>
#include <span>

#include "core/objects.h"
#include "view/layout/sentence.h"

namespace zv {

// The Size and Draw handlers of 'V', 'I' and 'H'.
void SizeSentenceProp(ObjHandle prop);
void DrawSentenceProp(ObjHandle prop);
// Those of the plot statements 'L', 'D', 'O', 'S', 'F', 'R', 'X' and 'Y'.
void SizePlotStatement(ObjHandle plot);
void DrawPlotStatement(ObjHandle plot);
// Whether the plot's sentences show the expression (a tag without a stem hides where the stem
// points; a surface shows its colouring's expression only in the mappings that use it).
bool PlotShowsExpr(ObjHandle plot, ObjHandle expr);
// The width a proposition's sentence may take: inside a graph the graph's width less an icon
// and half a unit; elsewhere 0 (27 times the text scale).
int32_t SentenceLineWidth(ObjHandle prop);
// Draws the lines of a sentence laid out in table, at drawBox.
void DrawSentenceLines(const char* text, int lineCount, const SentenceLine* table,
                       SentenceArgs args);

// One sentence of a proposition: its template, the lines it may take and its arguments in the
// order of the template's tokens.
struct PropSentence {
  int templateId = 0;
  int lines = 0;
  std::array<SentenceArg, kMaxSentenceArgs> args{};
  int count = 0;
  void Icon(const int* ids);
  void Popup(PopupChoice& choice);
  void Expr(ObjHandle obj);
  SentenceArgs Args() const { return SentenceArgs(args.data(), static_cast<size_t>(count)); }
};

// Lays sentences out one below the other from y in lines of width (0: 27 times the text scale):
// the widest line, the y after the last line and the first line's axis.
SentenceBox SizeSentencesAt(std::span<const PropSentence> sentences, int32_t width, int32_t y);
// Draws sentences laid out so, at the layout's draw box.
void DrawSentencesAt(std::span<const PropSentence> sentences, int32_t width, int32_t y);
// Lays a proposition's sentences out one below the other and leaves the box in the result
// registers: the widest line, the y after the last line and the first line's axis.
void SizeSentences(ObjHandle prop, std::span<const PropSentence> sentences);
// Draws them (nothing while the proposition's size is not valid), then the outline marks.
void DrawSentences(ObjHandle prop, std::span<const PropSentence> sentences);

}  // namespace zv
