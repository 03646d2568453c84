// Sentences: a string-table template such as "&1i A &2p named &3t behaves as &4p." filled with
// an icon, pop-up choices and expressions, broken into lines that fit a width. Declarations,
// rules, plot statements and graph header lines are shown this way.
//
// A token is '&', one or two decimal digits N (1 <= N <= the argument count; argument N - 1)
// and a letter: 'i' an icon, 'p' a pop-up choice, 't' an expression. '&' followed by anything
// but a digit is plain text. Any other malformed token is an internal error of the template.
#pragma once

#include <cstdint>
#include <span>

#include "base/popup_choice.h"
#include "base/zone.h"
#include "core/objects.h"

namespace zv {

constexpr int kMaxSentenceLines = 15;
constexpr int kMaxSentenceArgs = 20;
constexpr int32_t kUnlimitedLine = 30000;

struct SentenceArg {
  enum class Kind : uint8_t { kIcon, kPopup, kExpr };
  Kind kind = Kind::kExpr;
  const int* icons = nullptr;    // kIcon: bitmap ids of the 8, 16 and 32 pixel icons
  PopupChoice* popup = nullptr;  // kPopup: its zone is measured and placed here
  ObjHandle expr;                // kExpr: sized and placed here
};
using SentenceArgs = std::span<const SentenceArg>;

// A line of a laid-out sentence: the template offset it starts at (-1: unused) and the y of its
// axis from the proposition's top.
struct SentenceLine {
  int32_t offset = -1;
  int32_t y = 0;
};

struct SentenceToken {
  enum class Kind : uint8_t { kEnd, kIcon, kPopup, kExpr };
  Kind kind = Kind::kEnd;
  int begin = 0;  // the '&'
  int end = 0;    // after the letter
  int arg = 0;    // the argument's index
};
// The first token at or after pos in text; kEnd (begin = end = the text's length) when none.
// A malformed token stops the program ("No letter after digit: " and the template from ten
// bytes before the letter, or "Sentence argument: " and the template for N out of range).
SentenceToken NextSentenceToken(const char* text, int pos, int argCount);

// The line being laid out: its origin, pen x (from the origin), ascent and descent.
void BeginSentenceLine(int32_t x, int32_t y);
// Moves box so that its left is at the pen and its axis on the line's axis (y = 0), and
// advances the pen to its right.
void AppendToLine(Zone& box);
int32_t LinePenX();
int32_t LineAscent();
int32_t LineHeight();

// Lays out one line of text from `start`: pieces are placed until the next would pass `limit`
// (a line always takes its first piece); returns where the next line starts.
int MeasureSentenceLine(const char* text, int start, SentenceArgs args, int32_t limit);
// Moves the pop-ups and expressions of the line start..end by the line's origin and ascent.
void PlaceSentenceArgs(const char* text, int start, int end, SentenceArgs args);
// An expression takes its slot on a line with the room of its brackets, as a child's box does in
// a Size handler, and the Size dispatcher takes that room out afterwards. A sentence laid out
// again to be drawn takes it out with this, so that the boxes land where sizing left them.
void InsetSentenceExprs(SentenceArgs args);

struct SentenceBox {
  int32_t width = 0;
  int32_t height = 0;  // the y after the last line
  int32_t axis = 0;    // the first line's ascent
};
// Lays out a sentence from startY in at most lineCount lines of the width (0: 27 times the
// screen's text scale); the last reserved line takes whatever is left. Fills table.
SentenceBox SizeSentenceText(int32_t startY, const char* text, int32_t width, int lineCount,
                             SentenceLine* table, SentenceArgs args);
// The same for a string-table template; leaves the box in the result registers.
SentenceBox SizeSentence(int32_t startY, int templateId, int32_t width, int lineCount,
                         SentenceLine* table, SentenceArgs args);

// The text a pop-up choice shows: its chosen menu item. The shell installs where menu texts
// come from; without it a choice shows its value.
using PopupTextSource = void (*)(const PopupChoice& choice, char* buffer, int size);
void SetPopupTextSource(PopupTextSource source);
void PopupChoiceText(const PopupChoice& choice, char* buffer, int size);
// Sets the choice's zone (from 0, 0) around its text in a font on the layout port.
void MeasurePopupChoice(PopupChoice& choice, int font);

}  // namespace zv
