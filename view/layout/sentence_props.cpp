/*
 * Turns a row's record into an ordered argument list and sizes or draws it with the sentence
 * layout. Sizing leaves the boxes in the record's pop-ups and expressions, but the line starts are
 * kept nowhere, so drawing rebuilds the same list, lays it out again and then walks each line from
 * its start. Both passes must use the same template, width and starting y, or the lines would
 * break elsewhere than the row was sized for. Several sentences can be stacked, each starting
 * where the one before ended.
 */
#include "view/layout/sentence_props.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/app_strings.h"
#include "core/declarations.h"
#include "core/graph_records.h"
#include "core/rule_record.h"
#include "ports/port.h"
#include "view/layout/cached_rows.h"
#include "view/layout/layout.h"
#include "view/layout/parens.h"
#include "view/layout/propositions.h"

namespace zv {
namespace {

constexpr int kMaxTemplate = 255;

// One row type's template, the number of lines reserved for it, and its icons from small to large.
struct SentenceKind {
  ObjType type;
  int templateId;
  int lines;
  int icons[3];
};
constexpr SentenceKind kSentenceKinds[] = {
    {'V', 264, 3, {8214, 8213, 13872}},
    {'I', 265, 2, {8216, 8215, 13888}},
    {'H', 266, 2, {8220, 8219, 13920}},
};

const SentenceKind& KindOf(ObjHandle prop) {
  for (const SentenceKind& kind : kSentenceKinds)
    if (kind.type == TypeOf(prop)) return kind;
  return kSentenceKinds[0];
}

// The order of the calls is the numbering in the template: for a 'V' row the icon is &1, the kind
// &2, the first child &3 and the behaviour &4. The pop-ups are the record's own, so layout writes
// their zones into the record.
PropSentence SentenceOf(ObjHandle prop) {
  const SentenceKind& kind = KindOf(prop);
  PropSentence s;
  s.templateId = kind.templateId;
  s.lines = kind.lines;
  s.Icon(kind.icons);
  switch (TypeOf(prop)) {
    case 'V':
      s.Popup(Decl(prop).kind);
      s.Expr(ChildAt(prop, 0));
      s.Popup(Decl(prop).behaviour);
      break;
    case 'I':
      s.Expr(ChildAt(prop, 0));
      s.Popup(Independence(prop).choice);
      break;
    default:
      s.Popup(Rule(prop).computation);
      s.Expr(ChildAt(prop, 0));
      s.Expr(ChildAt(prop, 1));
      break;
  }
  return s;
}

void TemplateText(int id, char (&text)[kMaxTemplate + 1]) {
  const char* source = LoadAppString(id);
  std::snprintf(text, sizeof text, "%s", source ? source : "");
}

}  // namespace

void SizeSentenceProp(ObjHandle prop) {
  const PropSentence s = SentenceOf(prop);
  SizeSentences(prop, std::span<const PropSentence>(&s, 1));
}

void DrawSentenceProp(ObjHandle prop) {
  const PropSentence s = SentenceOf(prop);
  DrawSentences(prop, std::span<const PropSentence>(&s, 1));
}

namespace {

// The position comes from at, in port coordinates; of the choice's own zone only the baseline is
// used, as it is a distance from the top.
void DrawPopupChoice(const PopupChoice& choice, const Zone& at) {
  LayoutContext& c = Layout();
  oGr* port = c.drawPort;
  char text[kMaxTemplate + 1];
  PopupChoiceText(choice, text, sizeof text);
  const int32_t s = port->wholeScale;
  port->drawString(text, c.style.fonts[kTextFonts][kScriptLevel], at.left + 5 * s + 1,
                   at.top + choice.zone.baseline);
  Zone frame{at.left + 1, at.top + 1, at.right - 1, at.bottom - 1, 0, 0};
  port->frameZone(frame, 1, kBlackColour, kSolidPattern, kCopyMode);
}

void DrawIconAt(const int* ids, const Zone& zone) {
  const IconIds icons{ids[0], ids[1], ids[2]};
  // DrawIconPict draws nothing in mode 4, so the higher modes go through the Either form.
  if (Layout().style.iconMode > 3) {
    DrawIconPictEither(icons, zone);
  } else {
    DrawIconPict(icons, zone);
  }
}

// Draws text[start, end) from (x, y): plain text at the pen, the pieces at their stored boxes.
void DrawSentenceLine(const char* text, int start, int end, int32_t x, int32_t y,
                      SentenceArgs args) {
  LayoutContext& c = Layout();
  // A copy, because drawBox is shared layout state and the origin must hold still while the
  // expressions below are drawn.
  const Zone box = c.drawBox;
  const int font = c.style.fonts[kTextFonts][kScriptLevel];
  char piece[kMaxTemplate + 1];
  auto drawText = [&](int from, int to) {
    if (to <= from) return;
    std::snprintf(piece, sizeof piece, "%.*s", to - from, text + from);
    // y is the line's axis, so the baseline lies a quarter of the font size lower, 3 for size 12.
    // The text does not advance x; the next pop-up or expression sets it from its stored box.
    c.drawPort->drawString(piece, font, x, y + c.levelSize[kScriptLevel] / 4);
  };
  int pos = start;
  for (;;) {
    const SentenceToken token = NextSentenceToken(text, pos, static_cast<int>(args.size()));
    // A token at or past end belongs to the next line; what remains before end is plain text.
    if (token.kind == SentenceToken::Kind::kEnd || token.begin >= end) {
      drawText(pos, end);
      return;
    }
    drawText(pos, token.begin);
    const SentenceArg& arg = args[static_cast<size_t>(token.arg)];
    switch (token.kind) {
      case SentenceToken::Kind::kIcon: {
        // Half an icon above the axis, matching the axis the icon was given when measured.
        const Zone square = IconRect(x, y - c.iconHalf);
        DrawIconAt(arg.icons, square);
        x = square.right;
        break;
      }
      case SentenceToken::Kind::kPopup: {
        const Zone& z = arg.popup->zone;
        // Stored zones are relative to the row, so the row's origin is added: left 30 in a row at
        // 100 is drawn at 130.
        const Zone at{z.left + box.left,  z.top + box.top, z.right + box.left,
                      z.bottom + box.top, z.axis,          z.baseline};
        DrawPopupChoice(*arg.popup, at);
        x = at.right;
        y = at.top + z.axis;
        break;
      }
      default: {
        DrawObj(arg.expr);
        const Zone& z = Hdr(arg.expr).box;
        // The stored box no longer includes the bracket room, so the pen adds it back: a right
        // edge of 90 with room 5 puts the following text at 95.
        x = box.left + z.right + ParenWidth(ParentOf(arg.expr), arg.expr);
        y = box.top + z.top + z.axis;
        break;
      }
    }
    pos = token.end;
  }
}

}  // namespace

// Takes the next argument number, so calls must follow the template's order. Only the pointer is
// kept, and the ids must outlive the sentence.
void PropSentence::Icon(const int* ids) {
  args[static_cast<size_t>(count++)] = {SentenceArg::Kind::kIcon, ids, nullptr, {}};
}
void PropSentence::Popup(PopupChoice& choice) {
  args[static_cast<size_t>(count++)] = {SentenceArg::Kind::kPopup, nullptr, &choice, {}};
}
void PropSentence::Expr(ObjHandle obj) {
  args[static_cast<size_t>(count++)] = {SentenceArg::Kind::kExpr, nullptr, nullptr, obj};
}

// The layout of each sentence from the y where the one before ended.
template <class Each>
SentenceBox LayOutSentences(std::span<const PropSentence> sentences, int32_t width, int32_t y,
                            Each each) {
  // The callback gets a text and a table that live for one round of the loop, so whatever it needs
  // later must be copied.
  SentenceBox total;
  for (size_t i = 0; i < sentences.size(); ++i) {
    const PropSentence& s = sentences[i];
    char text[kMaxTemplate + 1];
    TemplateText(s.templateId, text);
    SentenceLine table[kMaxSentenceLines];
    const SentenceBox box = SizeSentenceText(y, text, width, s.lines, table, s.Args());
    each(text, s, table);
    total.width = std::max(total.width, box.width);
    if (i == 0) total.axis = box.axis;
    // The height is the y after the last line, not a size: a sentence ending at 40 makes the next
    // one start at 40.
    y = box.height;
  }
  total.height = y;
  return total;
}

SentenceBox SizeSentencesAt(std::span<const PropSentence> sentences, int32_t width, int32_t y) {
  return LayOutSentences(sentences, width, y, [](const char*, const PropSentence&, SentenceLine*) {});
}

void DrawSentencesAt(std::span<const PropSentence> sentences, int32_t width, int32_t y) {
  struct Laid {
    char text[kMaxTemplate + 1];
    SentenceLine table[kMaxSentenceLines];
  };
  std::vector<Laid> laid(sentences.size());
  {
    // Laying the lines out again finds where each starts; the boxes land where they were.
    LayoutContextScope scope;
    size_t i = 0;
    LayOutSentences(sentences, width, y,
                    [&](const char* text, const PropSentence& s, SentenceLine* table) {
                      // The new layout has just stored the boxes with their bracket room; it must
                      // come out before DrawObj and the pen use them.
                      InsetSentenceExprs(s.Args());
                      std::snprintf(laid[i].text, sizeof laid[i].text, "%s", text);
                      // Entries past the sentence's own lines keep their default offset of -1.
                      std::copy(table, table + s.lines, laid[i].table);
                      ++i;
                    });
  }
  for (size_t i = 0; i < sentences.size(); ++i)
    DrawSentenceLines(laid[i].text, sentences[i].lines, laid[i].table, sentences[i].Args());
}

void SizeSentences(ObjHandle prop, std::span<const PropSentence> sentences) {
  const SentenceBox box = SizeSentencesAt(sentences, SentenceLineWidth(prop), 0);
  SetBoxResult(box.width, box.height, box.axis);
}

void DrawSentences(ObjHandle prop, std::span<const PropSentence> sentences) {
  // Without a valid size the stored boxes cannot be relied on, so the row is left undrawn.
  if (!(Hdr(prop).flags & kObjSizeValid)) return;
  DrawCachedRow(prop, [&] {
    DrawSentencesAt(sentences, SentenceLineWidth(prop), 0);
    DrawPropMarks(prop);
  });
}

// The nearest enclosing 'G' or 'Z' sets the width; 0 means there is none and selects the default
// limit.
int32_t SentenceLineWidth(ObjHandle prop) {
  for (ObjHandle o = ParentOf(prop); o; o = ParentOf(o)) {
    if (TypeOf(o) == 'G' || TypeOf(o) == 'Z') {
      const LayoutContext& c = Layout();
      const Zone& box = GraphOf(o).box;
      // Multiplying first keeps the fraction: a box 330 wide at unit 12 gives 247, where dividing
      // first would give 240. The icon and half a unit are then taken off.
      return (box.right - box.left) * c.unit / 16 - c.iconSize - c.halfUnit;
    }
  }
  return 0;
}

void DrawSentenceLines(const char* text, int lineCount, const SentenceLine* table,
                       SentenceArgs args) {
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  const int length = static_cast<int>(std::strlen(text));
  for (int i = 0; i < lineCount && table[i].offset >= 0; ++i) {
    // Each line ends where the next begins, and the last used one runs to the end of the text:
    // offsets 0, 24, -1 with length 50 draw 0 to 24 and 24 to 50.
    const int next = i + 1 < lineCount ? table[i + 1].offset : -1;
    const int end = next > 0 ? next : length;
    const int32_t indent = i == 0 ? c.lineWidth : 2 * c.iconSize;
    DrawSentenceLine(text, table[i].offset, end, box.left + indent, box.top + table[i].y, args);
  }
}

}  // namespace zv
