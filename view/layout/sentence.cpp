/*
 * Splits a template into plain text and argument tokens and packs them into lines through one
 * shared line state, gLine. For each line SizeSentenceText begins the state, measures pieces until
 * one does not fit, and only then shifts the argument boxes, because the line's ascent is known
 * only when its last piece is in. The ascent and height must be read before the next line begins,
 * which clears them. Results stay in the pop-ups' zones, the expressions' boxes and the caller's
 * table; plain text leaves no box, so drawing must find its place again.
 */
#include "view/layout/sentence.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/app_strings.h"
#include "base/errors.h"
#include "ports/port.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/parens.h"

namespace zv {
namespace {

constexpr int kMaxTemplate = 255;
constexpr int kExcerptBefore = 10;

struct LineState {
  int32_t x = 0, y = 0;
  int32_t penX = 0;
  int32_t ascent = 0, descent = 0;
  int items = 0;
};
LineState gLine;

PopupTextSource gPopupText = nullptr;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Stops the program with a message and an excerpt of the template from `from` (clamped to it).
[[noreturn]] void BadTemplate(const char* message, const char* text, int from) {
  static char report[128];
  const int length = static_cast<int>(std::strlen(text));
  // The excerpt start can be negative: in "&1x" the bad letter is at 2, and ten bytes before it is
  // -8, which becomes 0.
  from = std::clamp(from, 0, length);
  std::snprintf(report, sizeof report, "%s%.*s", message, 80, text + from);
  AssertionFailure(report);
}

// Drawing takes its font from the same table entry; another font here would make the measured
// widths disagree with the drawn text.
int TextFont() { return Layout().style.fonts[kTextFonts][kScriptLevel]; }

// The box of plain text in the level-1 text font, from (0, 0).
Zone MeasureText(const char* text, int length) {
  char piece[kMaxTemplate + 1];
  length = std::clamp(length, 0, kMaxTemplate);
  std::memcpy(piece, text, static_cast<size_t>(length));
  piece[length] = '\0';
  Zone box;
  Layout().layoutPort->measureString(piece, TextFont(), box);
  return box;
}

const SentenceArg& ArgOf(const SentenceToken& token, SentenceArgs args, SentenceArg::Kind kind,
                         const char* text) {
  // NextSentenceToken has already checked the index against the argument count, so only the kind
  // is compared here.
  const SentenceArg& arg = args[static_cast<size_t>(token.arg)];
  if (arg.kind != kind) BadTemplate("Sentence argument: ", text, 0);
  return arg;
}

// Sizes an expression argument; a record that cannot be one stops the program with the
// template's text. The box takes the room of the brackets drawn around the expression, as a
// child's box does in a Size handler: the Size dispatcher takes that room out afterwards.
Zone SizeExprArg(ObjHandle expr, const char* text) {
  if (!expr || !IsObjTypeChar(static_cast<unsigned char>(TypeOf(expr))) ||
      ChildCount(expr) >= 65536 || ChildCount(expr) < 0)
    BadTemplate("", text, 0);
  SizeAtLevel(expr, Layout().sizeLevel);
  Zone box = Hdr(expr).box;
  // With brackets needing 5 on a side, an expression 40 wide takes a slot of 50.
  const int32_t room = ParenWidth(ParentOf(expr), expr);
  box.left -= room;
  box.right += room;
  return box;
}

}  // namespace

SentenceToken NextSentenceToken(const char* text, int pos, int argCount) {
  const int length = static_cast<int>(std::strlen(text));
  for (int i = std::max(pos, 0); i + 1 < length; ++i) {
    if (text[i] != '&' || !IsDigit(text[i + 1])) continue;
    int j = i + 1;
    int n = text[j++] - '0';
    // Two digits at most are read, so "&12t" is argument 12, while in "&123t" the 3 stands where
    // the letter should be and stops the program.
    if (IsDigit(text[j])) n = n * 10 + (text[j++] - '0');
    SentenceToken token;
    switch (text[j]) {
      case 'i':
        token.kind = SentenceToken::Kind::kIcon;
        break;
      case 'p':
        token.kind = SentenceToken::Kind::kPopup;
        break;
      case 't':
        token.kind = SentenceToken::Kind::kExpr;
        break;
      default:
        BadTemplate("No letter after digit: ", text, j - kExcerptBefore);
    }
    // With three arguments, both &0 and &4 stop here; the callers can then index the arguments
    // without a check of their own.
    if (n < 1 || n > argCount) BadTemplate("Sentence argument: ", text, 0);
    token.begin = i;
    token.end = j + 1;
    token.arg = n - 1;
    return token;
  }
  return {SentenceToken::Kind::kEnd, length, length, 0};
}

void BeginSentenceLine(int32_t x, int32_t y) { gLine = LineState{x, y, 0, 0, 0, 0}; }

void AppendToLine(Zone& box) {
  // Aligns by axis, not by top. A box 20 high with its axis at 8 runs from -8 to 12; adding one 30
  // high with its axis at 20 gives ascent 20, descent 12 and a line height of 32.
  const int32_t width = box.right - box.left, height = box.bottom - box.top;
  box.left = gLine.penX;
  box.right = box.left + width;
  box.top = -box.axis;
  box.bottom = box.top + height;
  gLine.ascent = std::max(gLine.ascent, box.axis);
  gLine.descent = std::max(gLine.descent, height - box.axis);
  gLine.penX = box.right;
  ++gLine.items;
}

int32_t LinePenX() { return gLine.penX; }
int32_t LineAscent() { return gLine.ascent; }
int32_t LineHeight() { return gLine.ascent + gLine.descent; }

int MeasureSentenceLine(const char* text, int start, SentenceArgs args, int32_t limit) {
  const int argCount = static_cast<int>(args.size());
  // The latest offset where the line may break: it moves past each piece that was placed, and a
  // piece that does not fit returns it unchanged.
  int result = start;
  int pos = start;
  for (;;) {
    const SentenceToken token = NextSentenceToken(text, pos, argCount);
    if (token.begin > pos) {
      Zone box = MeasureText(text + pos, token.begin - pos);
      // Text between two tokens moves to the next line whole; it is not split at spaces. The test
      // on items lets an overwide first piece in, since otherwise the line would end where it
      // began.
      if (gLine.items > 0 && gLine.penX + (box.right - box.left) > limit) return result;
      AppendToLine(box);
      result = token.begin;
    }
    if (token.kind == SentenceToken::Kind::kEnd) return token.end;
    switch (token.kind) {
      // An icon is placed without testing the limit, so it does not start a new line by itself.
      case SentenceToken::Kind::kIcon: {
        ArgOf(token, args, SentenceArg::Kind::kIcon, text);
        const int32_t side = Layout().iconSize;
        Zone box{0, 0, side, side, Layout().iconHalf, side};
        AppendToLine(box);
        break;
      }
      case SentenceToken::Kind::kPopup: {
        PopupChoice& choice = *ArgOf(token, args, SentenceArg::Kind::kPopup, text).popup;
        // The zone still holds its place from an earlier layout; starting it from zero makes its
        // right edge equal its width in the test below.
        choice.zone = Zone{};
        MeasurePopupChoice(choice, TextFont());
        if (gLine.items > 0 && gLine.penX + choice.zone.right > limit) return result;
        AppendToLine(choice.zone);
        break;
      }
      default: {
        ObjHandle expr = ArgOf(token, args, SentenceArg::Kind::kExpr, text).expr;
        Zone box = SizeExprArg(expr, text);
        if (gLine.items > 0 && gLine.penX + (box.right - box.left) > limit) return result;
        AppendToLine(box);
        // Stored only once the piece is accepted, still with its bracket room and relative to the
        // line; PlaceSentenceArgs moves it to its final place.
        Hdr(expr).box = box;
        break;
      }
    }
    result = token.end;
    pos = token.end;
  }
}

void PlaceSentenceArgs(const char* text, int start, int end, SentenceArgs args) {
  // The boxes were set around an axis at 0, so the shift adds the ascent: on a line at y 40 with
  // ascent 20, a box top of -8 becomes 52. Icons have no stored box and are skipped.
  const int32_t dx = gLine.x, dy = gLine.y + gLine.ascent;
  const int argCount = static_cast<int>(args.size());
  for (SentenceToken token = NextSentenceToken(text, start, argCount);
       token.kind != SentenceToken::Kind::kEnd && token.begin < end;
       token = NextSentenceToken(text, token.end, argCount)) {
    const SentenceArg& arg = args[static_cast<size_t>(token.arg)];
    if (token.kind == SentenceToken::Kind::kPopup && arg.popup) {
      Zone& zone = arg.popup->zone;
      zone.left += dx;
      zone.right += dx;
      zone.top += dy;
      zone.bottom += dy;
    } else if (token.kind == SentenceToken::Kind::kExpr && arg.expr) {
      OffsetObjBox(arg.expr, dx, dy);
    }
  }
}

void InsetSentenceExprs(SentenceArgs args) {
  for (const SentenceArg& arg : args)
    if (arg.kind == SentenceArg::Kind::kExpr && arg.expr)
      InsetParenChild(ParentOf(arg.expr), arg.expr);
}

SentenceBox SizeSentenceText(int32_t startY, const char* text, int32_t width, int lineCount,
                             SentenceLine* table, SentenceArgs args) {
  if (lineCount < 0 || lineCount > kMaxSentenceLines) AssertionFailure("dwSize");
  if (args.size() > kMaxSentenceArgs) AssertionFailure("dwSize beyond MaxArgs");
  const LayoutContext& c = Layout();
  // Lines that stay unused keep offset -1, which is where drawing stops, so the whole table is
  // reset before any line is filled.
  for (int i = 0; i < lineCount; ++i) table[i] = SentenceLine{};
  // A given width is never taken below 16 times the normal level size: at size 12, a width of 100
  // becomes 192. The limit is compared with the pen, which starts after the indent, so a line can
  // reach indent plus limit.
  const int32_t limit =
      width != 0 ? std::max(width, 16 * c.levelSize[kNormalLevel]) : 27 * c.layoutPort->textScale;
  const int length = static_cast<int>(strnlen(text, kMaxTemplate));
  SentenceBox result;
  int32_t y = startY;
  int pos = 0;
  for (int i = 0; pos < length && i < lineCount; ++i) {
    // Later lines hang two icon widths in. DrawSentenceLines repeats this formula, and the two
    // must stay equal or text and boxes drift apart.
    const int32_t indent = i == 0 ? c.lineWidth : 2 * c.iconSize;
    BeginSentenceLine(indent, y);
    const int next =
        MeasureSentenceLine(text, pos, args, i == lineCount - 1 ? kUnlimitedLine : limit);
    PlaceSentenceArgs(text, pos, next, args);
    table[i] = SentenceLine{pos, y + LineAscent()};
    // The gap follows the last line too, so it is part of the returned height.
    y += LineHeight() + c.lineWidth;
    result.width = std::max(result.width, indent + LinePenX());
    if (i == 0) result.axis = LineAscent();
    pos = next;
  }
  // This is an end position, not a distance from startY; a following sentence can start right at
  // it. An empty text gives width 0, axis 0 and startY back.
  result.height = y;
  return result;
}

SentenceBox SizeSentence(int32_t startY, int templateId, int32_t width, int lineCount,
                         SentenceLine* table, SentenceArgs args) {
  char text[kMaxTemplate + 1] = {};
  // A template that cannot be loaded leaves the text empty, and the sentence then takes no lines.
  if (const char* source = LoadAppString(templateId))
    std::snprintf(text, sizeof text, "%s", source);
  SentenceBox box = SizeSentenceText(startY, text, width, lineCount, table, args);
  SetBoxResult(box.width, box.height, box.axis);
  return box;
}

void SetPopupTextSource(PopupTextSource source) { gPopupText = source; }

void PopupChoiceText(const PopupChoice& choice, char* buffer, int size) {
  if (size <= 0) return;
  if (gPopupText != nullptr) {
    gPopupText(choice, buffer, size);
    // Ends the text even if the installed source filled the buffer without a terminator.
    buffer[size - 1] = '\0';
  } else {
    std::snprintf(buffer, static_cast<size_t>(size), "%d", choice.value);
  }
}

void MeasurePopupChoice(PopupChoice& choice, int font) {
  char text[kMaxTemplate + 1];
  PopupChoiceText(choice, text, sizeof text);
  oMeasurePort* port = Layout().layoutPort;
  const int32_t s = port->wholeScale;
  int32_t a = 0, d = 0;
  FontAscentDescent(font, a, d);
  Zone& z = choice.zone;
  // The padding matches DrawPopupChoice, which starts the text at 5 * s + 1, half of it. With s 1,
  // ascent 12, descent 4 and text 50 wide, the zone is 62 by 22, its axis at 12 and its baseline
  // at 15.
  z.right = z.left + port->stringWidth(text, font) + 10 * s + 2;
  z.bottom = z.top + a + d + 6 * s;
  z.axis = a + 4 * s - (a + d) / 4;
  z.baseline = a + 3 * s;
}

}  // namespace zv
