// The Text operation: an object tree as the body of the notebook text format. Expressions become
// linear infix text with keywords, parenthesised by binding strength; propositions, theories,
// tables, graphs and plots become records that begin with '~' and a letter. The same text is
// the notebook file's body, the clipboard's notebook fragments and the text copy of an
// expression; the reader types the expression text back in as keys and decodes each record.
//
// A caller hands the stream and the modes to an entry point:
//
//   oOMemoryStream buffer(kTextBufferSize);
//   WriteObjText(buffer, obj, TextModes{.withSteps = true});
//   std::string text = buffer.text();
//
// The handlers share the writer of the text being written (CurrentTextWriter), which the entry
// points set up for the length of the write.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

class stream;

// The first capacity of a memory stream that takes a text.
constexpr size_t kTextBufferSize = 512;
// Body lines are broken, between objects only, about every this many bytes.
constexpr int kTextLineLength = 45;
constexpr int kStrSaveSpotError = 796;
// Objects nested deeper than this raise 604 "Runaway recursion" rather than overflow the stack.
constexpr int kMaxTextDepth = 4000;

// How a text is written.
struct TextModes {
  bool roundNumbers = false;    // reals with the document's display digits, not in full
  bool withSteps = false;       // conclusions carry their step-history record
  bool withGraphCache = false;  // plots append their cached sample data
};

// The writer of one text: where it goes, how, and where the current line ends. A write installs
// its writer for the handlers and puts the one before it back when it ends, however it ends.
class TextWriter {
 public:
  TextWriter(stream& out, const TextModes& modes);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  stream& out;
  const TextModes modes;
  // A total() of out: once the stream has passed it, the next object starts on a continuation
  // line "~\n ".
  int64_t breakPoint;
  int depth = 0;  // of TextObj's recursion, bounded by kMaxTextDepth

 private:
  TextWriter* outer_;
};

// The writer of the text being written; a handler called outside a write stops the program.
TextWriter& CurrentTextWriter();
// Starts a new line of the current text: the next break comes kTextLineLength bytes on.
void StartTextLine();

// Writes obj's text to out ("?" for null).
void WriteObjText(stream& out, ObjHandle obj, const TextModes& modes);

// The handlers by type, from the text column of the record-type table; a type without one stops
// the program ("UnText").
OpTable<void(ObjHandle)>& TextOps();

// Writes obj ("?" for null). With `parens` set, obj is put in parentheses when its parent needs
// them: when the layout brackets it, when the parent binds at least as tightly, or when obj is
// a function application inside a quotient or a summation.
void TextObj(ObjHandle obj, bool parens);

// Whether obj is put in parentheses inside its parent (TextObj's rule); false without a parent.
bool ParenthesizedInParent(ObjHandle obj);

// Pieces the record handlers share.
// The outline record that ends every proposition record: "~p", the flags (1 collapsed, 2
// locked), a line end, the outline level and a space. The line count starts again after it.
void WriteOutlineRecord(ObjHandle prop);
// Children first .. count - 1 of obj, each in "(" and ")", separated by ":".
void WriteParenthesizedChildren(ObjHandle obj, int first, int count);
// A container's children: those before its first proposition as above, then each proposition
// by its own handler.
void WriteChildTexts(ObjHandle container);
// A 16-bit field of a record, written as the format's "%hd" writes it.
inline int16_t Short(int32_t value) { return static_cast<int16_t>(value); }

// The handlers of the record-type table: expressions (text_expressions.cpp), propositions and
// theories (text_propositions.cpp), graphs and plots (text_graph_records.cpp).
void TextSum(ObjHandle obj);
void TextNegation(ObjHandle obj);
void TextTypeJoined(ObjHandle obj);
void TextRange(ObjHandle obj);
void TextLessOrEqual(ObjHandle obj);
void TextNotEqual(ObjHandle obj);
void TextGreaterOrEqual(ObjHandle obj);
void TextFactorial(ObjHandle obj);
void TextAdjoint(ObjHandle obj);
void TextCrossProduct(ObjHandle obj);
void TextDotProduct(ObjHandle obj);
void TextIndex(ObjHandle obj);
void TextCall(ObjHandle obj);
void TextGrouping(ObjHandle obj);
void TextMatrix(ObjHandle obj);
void TextKeywordForm(ObjHandle obj);
void TextInteger(ObjHandle obj);
void TextReal(ObjHandle obj);
void TextNumberText(ObjHandle obj);
void TextUndeclaredName(ObjHandle obj);
void TextWildcard(ObjHandle obj);
void TextQuestion(ObjHandle obj);
void TextDeclaredName(ObjHandle obj);
void TextAssumption(ObjHandle obj);
void TextConclusion(ObjHandle obj);
void TextMainTheory(ObjHandle obj);
void TextCaseTheory(ObjHandle obj);
void TextPageBreak(ObjHandle obj);
void TextDeclaration(ObjHandle obj);
void TextIndependence(ObjHandle obj);
void TextRule(ObjHandle obj);
void TextTable(ObjHandle obj);
void TextComment(ObjHandle obj);
void TextGraph2D(ObjHandle obj);
void TextGraph3D(ObjHandle obj);
void TextPlot(ObjHandle obj);

}  // namespace zv
