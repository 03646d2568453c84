// Plot statements as sentences: each plot shows its expressions and pop-up choices in its
// template; a tag with a stem and a surface with a colouring that has one add a second
// sentence below the first.
#include <array>
#include <span>

#include "core/graph_records.h"
#include "view/layout/layout.h"
#include "view/layout/sentence_props.h"

namespace zv {
namespace {

constexpr int kStemShown = 1;  // the "Stem" value of "a stem"

struct PlotKind {
  ObjType type;
  int templateId;
  int lines;
  int icons[3];
};
constexpr PlotKind kPlotKinds[] = {
    {'L', 267, 6, {8230, 8229, 14000}}, {'X', 269, 6, {8236, 8235, 14048}},
    {'R', 271, 6, {8240, 8239, 14080}}, {'O', 273, 8, {8244, 8243, 14112}},
    {'D', 275, 6, {8242, 8241, 14096}}, {'Y', 283, 3, {8238, 8237, 14064}},
    {'S', 285, 6, {8232, 8231, 14016}}, {'F', 286, 8, {8234, 8233, 14032}},
};

const PlotKind& KindOf(ObjType type) {
  for (const PlotKind& kind : kPlotKinds)
    if (kind.type == type) return kind;
  return kPlotKinds[0];
}

struct PlotSentences {
  std::array<PropSentence, 2> sentence;
  int count = 1;
  std::span<const PropSentence> All() const {
    return std::span<const PropSentence>(sentence.data(), static_cast<size_t>(count));
  }
  PropSentence& Second(int templateId, int lines) {
    PropSentence& s = sentence[1];
    s.templateId = templateId;
    s.lines = lines;
    count = 2;
    return s;
  }
};

// The surface's second sentence, by its colouring mode; none for the other modes.
void SurfaceColouring(ObjHandle plot, PlotSentences& out) {
  PlotFields& f = PlotOf(plot);
  ObjHandle colouring = ChildAt(plot, 4);
  switch (f.choice[2].value) {
    case kMappingSolid:
      out.Second(278, 4).Popup(f.colour);
      break;
    case kMappingGradient: {
      PropSentence& s = out.Second(279, 4);
      s.Expr(colouring);
      s.Popup(f.colour);
      s.Popup(f.choice[3]);
      break;
    }
    case kMappingCustom: {
      PropSentence& s = out.Second(280, 4);
      s.Expr(colouring);
      s.Popup(f.choice[3]);
      break;
    }
    case kMappingComplex:
      out.Second(281, 4).Expr(colouring);
      break;
    case kMappingDirect: {
      PropSentence& s = out.Second(282, 4);
      s.Expr(colouring);
      s.Popup(f.choice[3]);
      break;
    }
    default:
      break;
  }
}

PlotSentences SentencesOf(ObjHandle plot) {
  const PlotKind& kind = KindOf(TypeOf(plot));
  PlotFields& f = PlotOf(plot);
  PlotSentences out;
  PropSentence& s = out.sentence[0];
  s.templateId = kind.templateId;
  s.lines = kind.lines;
  s.Icon(kind.icons);
  auto exprs = [&](int from, int to) {
    for (int i = from; i <= to; ++i) s.Expr(ChildAt(plot, i));
  };
  switch (kind.type) {
    case 'L':
      exprs(1, 2);
      s.Popup(f.choice[0]);
      s.Popup(f.colour);
      break;
    case 'X':
      exprs(1, 3);
      s.Popup(f.choice[0]);
      s.Popup(f.colour);
      break;
    case 'R':
      exprs(1, 4);
      s.Popup(f.colour);
      break;
    case 'O':
      exprs(1, 3);
      s.Popup(f.choice[0]);
      s.Expr(ChildAt(plot, 4));
      break;
    case 'D':
      exprs(1, 3);
      s.Popup(f.choice[1]);
      s.Popup(f.choice[0]);
      s.Popup(f.choice[2]);
      SurfaceColouring(plot, out);
      break;
    case 'Y':
      s.Popup(f.choice[0]);
      s.Expr(ChildAt(plot, 1));
      s.Popup(f.choice[1]);
      if (f.choice[1].value == kStemShown) {
        PropSentence& stem = out.Second(284, 2);
        stem.Expr(ChildAt(plot, 2));
        stem.Popup(f.colour);
      }
      break;
    case 'S':
      exprs(1, 3);
      s.Popup(f.choice[0]);
      s.Popup(f.colour);
      break;
    default:  // 'F': "filled &7p from &2t size &8p towards &3t where &4t with &5p and &6p"
      exprs(1, 3);
      for (PopupChoice& choice : f.choice) s.Popup(choice);
      s.Popup(f.colour);
      break;
  }
  return out;
}

// Whether an argument of the sentences is the pop-up (or, with popup null, the expression).
bool SentencesShow(const PlotSentences& sentences, const PopupChoice* popup, ObjHandle expr = kNoObj) {
  for (const PropSentence& s : sentences.All())
    for (const SentenceArg& arg : s.Args())
      if (popup != nullptr ? arg.kind == SentenceArg::Kind::kPopup && arg.popup == popup
                           : arg.kind == SentenceArg::Kind::kExpr && arg.expr == expr)
        return true;
  return false;
}

}  // namespace

// A pop-up the sentences leave out (a tag's stem colour without a stem, the colours a surface's
// mapping does not use) keeps no zone, so that no click finds it where it was once shown.
void SizePlotStatement(ObjHandle plot) {
  const PlotSentences sentences = SentencesOf(plot);
  PlotFields& f = PlotOf(plot);
  for (PopupChoice& choice : f.choice)
    if (!SentencesShow(sentences, &choice)) choice.zone = Zone{};
  if (!SentencesShow(sentences, &f.colour)) f.colour.zone = Zone{};
  SizeSentences(plot, sentences.All());
}

bool PlotShowsExpr(ObjHandle plot, ObjHandle expr) {
  return SentencesShow(SentencesOf(plot), nullptr, expr);
}

void DrawPlotStatement(ObjHandle plot) { DrawSentences(plot, SentencesOf(plot).All()); }

}  // namespace zv
