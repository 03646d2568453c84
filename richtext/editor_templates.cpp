#include "richtext/editor_templates.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "richtext/builders.h"
#include "richtext/chars.h"
#include "richtext/editor.h"
#include "richtext/enode.h"
#include "richtext/expr_op.h"
#include "richtext/fence_boxes.h"
#include "richtext/grid.h"
#include "richtext/math_boxes.h"
#include "richtext/rows.h"
#include "richtext/script_boxes.h"
#include "richtext/style_table.h"
#include "richtext/text_style.h"

namespace zv {
namespace {

constexpr char kSlot = '?';
constexpr unsigned char kFirstSymbolGlyph = 0x80;

// A row from a template's text: each space a space character, each other character a word of
// its own (as a notebook file reads punctuation back). The empty slots "?" are in the typing
// style, so that what is typed in their place takes it; characters above 0x7F are Symbol-font
// glyphs, and in a Symbol row every character but the slots is.
eExpr* NewTemplateTextRow(std::string_view text, bool symbolRow = false) {
  uint8_t colour = 0;
  const TextStyle typing = StyleForTyping(colour);
  NodeOwner row(NewRow(static_cast<int32_t>(text.size())));
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool symbol =
        c != kSlot && (symbolRow || static_cast<unsigned char>(c) >= kFirstSymbolGlyph);
    row->setChild(static_cast<int32_t>(i),
                  c == ' ' ? static_cast<eExpr*>(NewSpecialChar('s', &typing, colour))
                           : NewWord(text.substr(i, 1), 0, symbol ? &SymbolTextStyle() : &typing, colour));
  }
  return row.release();
}

eExpr* TemplatePlaceholder() { return NewPlaceholderRow(0, true); }

struct EditorTemplateEntry;
using TemplateBuilder = eExpr* (*)(const EditorTemplateEntry&);

// A template code, the text its builder works from, and the builder.
struct EditorTemplateEntry {
  int code;
  const char* text;
  TemplateBuilder build;
};

eExpr* BuildTextRow(const EditorTemplateEntry& t) { return NewTemplateTextRow(t.text); }
eExpr* BuildSymbolRow(const EditorTemplateEntry& t) { return NewTemplateTextRow(t.text, true); }

// A function defined piecewise: a left brace around two cases, each a value and its condition.
eExpr* BuildPiecewise(const EditorTemplateEntry&) {
  constexpr int32_t kCases = 2;
  constexpr int32_t kBraceOnly = FenceSubkind(kBraceDelimiter, kNoDelimiter);
  const std::string_view conditions[kCases] = {"? < 0", "? \xB3 0"};
  NodeOwner matrix(NewMatrixOfPlaceholders(kCases, 2));
  for (int32_t k = 0; k < kCases; ++k) {
    DestroyNode(matrix->detachChild(2 * k + 1));
    matrix->setChild(2 * k + 1, NewTemplateTextRow(conditions[k]));
  }
  NodeOwner row(WrapInRow(matrix.release()));
  return NewFence(row.release(), kBraceOnly);
}

// A base to be typed with the text as its superscript.
eExpr* BuildSuperscripted(const EditorTemplateEntry& t) {
  NodeOwner base(TemplatePlaceholder());
  NodeOwner subscript(NewEmptyRow());
  NodeOwner superscript(NewTemplateTextRow(t.text));
  return NewScript(base.release(), subscript.release(), superscript.release(), 3);
}

// The derivative: the fraction of the same text over itself.
eExpr* BuildDerivative(const EditorTemplateEntry& t) {
  NodeOwner numerator(NewTemplateTextRow(t.text));
  NodeOwner denominator(NewTemplateTextRow(t.text));
  return NewFraction(numerator.release(), denominator.release());
}

// A sum or product: the operand to be typed after the big operator (the text, a Symbol glyph),
// from n = 1 under it to infinity over it.
eExpr* BuildBigOperator(const EditorTemplateEntry& t) {
  constexpr int32_t kBigOperatorSlots = 4;
  std::unique_ptr<eScript, NodeDeleter> box(new eScript(kBigOperatorSlots));
  box->subkind = kBigOperatorScript;
  const ScriptSlots slots = SlotsOfScript(kBigOperatorScript, kBigOperatorSlots);
  box->setChild(slots.operand, TemplatePlaceholder());
  box->setChild(slots.base, NewTemplateTextRow(t.text));
  box->setChild(slots.lower, NewTemplateTextRow("n = 1"));
  box->setChild(slots.upper, NewTemplateTextRow("\xA5"));
  return box.release();
}

// Writes the natural style's font as "no change" in every character of the tree, as a notebook
// file reads it back.
void NaturalFontAsUnchanged(eExpr& node) {
  if (node.isCharLeaf()) {
    auto& character = static_cast<eChar&>(node);
    TextStyle own;
    UnpackTextStyle(own, character.ownStyle);
    if (std::strncmp(own.fontName, StyleRecord(kNaturalStyle).fontName, kFontNameBytes) != 0) return;
    own.setName("*");
    PackTextStyle(own, character.ownStyle);
    return;
  }
  for (int32_t i = 0; i < node.childCount; ++i)
    if (eExpr* child = node.child(i)) NaturalFontAsUnchanged(*child);
}

// A limit typeset from its formula of empty slots; a side ("+" or "-") makes the point the
// power of an empty slot to that name.
eExpr* BuildLimit(const EditorTemplateEntry& t) {
  OwnedObj variable(NewQuestion());
  OwnedObj body(NewQuestion());
  OwnedObj point(NewQuestion());
  if (std::string_view(t.text) != "") {
    OwnedObj side(NewName(t.text));
    point.reset(NewPower(point.release(), side.release()));
  }
  OwnedObj limit(NewLimit(variable.release(), point.release(), body.release(), 0));
  NodeOwner typeset(ExprToEObject(limit.get()));
  NaturalFontAsUnchanged(*typeset);
  return typeset.release();
}

constexpr EditorTemplateEntry kEditorTemplates[] = {
    {0x4721, "?!", BuildTextRow},
    {0x472A, "? \xD7 ?", BuildTextRow},
    {0x472B, "? + ?", BuildTextRow},
    {0x472D, "? - ?", BuildTextRow},
    {0x480D, "? - ?", BuildTextRow},
    {0x473C, "? < ?", BuildTextRow},
    {0x473D, "? = ?", BuildTextRow},
    {0x473E, "? > ?", BuildTextRow},
    {0x4802, "? \xB3 ?", BuildTextRow},
    {0x4803, "? \xB9 ?", BuildTextRow},
    {0x4804, "? \xA3 ?", BuildTextRow},
    {0x4805, "? \xB4 ?", BuildTextRow},
    {0x4806, "? \xB7 ?", BuildTextRow},
    {0x4807, "-?", BuildTextRow},
    {0x480C, "-?", BuildTextRow},
    {0x4810, "?...?", BuildSymbolRow},
    {0x4801, "", BuildPiecewise},
    {0x4808, "+", BuildSuperscripted},
    {0x4809, "\xB6?", BuildDerivative},
    {0x4814, "\xB6?", BuildDerivative},
    {0x480A, "\xE5", BuildBigOperator},
    {0x480B, "\xD5", BuildBigOperator},
    {0x480E, "", BuildLimit},
    {0x4811, "+", BuildLimit},
    {0x4812, "-", BuildLimit},
};

const EditorTemplateEntry* EditorTemplateOfCode(int code) {
  for (const EditorTemplateEntry& t : kEditorTemplates)
    if (t.code == code) return &t;
  return nullptr;
}

}  // namespace

eExpr* NewEditorTemplate(int code) {
  const EditorTemplateEntry* t = EditorTemplateOfCode(code);
  return t != nullptr ? t->build(*t) : nullptr;
}

bool IsEditorTemplate(int code) { return EditorTemplateOfCode(code) != nullptr; }

}  // namespace zv
