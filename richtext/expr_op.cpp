/*
 * Typesets an algebraic expression as a tree of rich-text boxes. ExprOp picks a handler by the
 * expression's type character, and each handler appends words and boxes to the row the shared
 * builder is currently filling. Parts such as exponents, limits and matrix cells are built in rows
 * of their own, during which the builder's current row is swapped out and then put back. Bracket
 * depth, the parenthesise switch and the Symbol style's squeeze are shared state that
 * ExprToEObject sets up for the conversion. An expression type without a handler ends in an error,
 * and partly built boxes are freed by their owners.
 */
#include "richtext/expr_op.h"

#include <string>

#include "algebra/commute.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "core/brackets.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/name_binding.h"
#include "core/notebook_settings.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "resources/menu_key_symbols.h"
#include "richtext/builders.h"
#include "richtext/chars.h"
#include "richtext/fence_boxes.h"
#include "richtext/grid.h"
#include "richtext/integral_boxes.h"
#include "richtext/math_boxes.h"
#include "richtext/rows.h"
#include "richtext/script_boxes.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

constexpr int kStrLim = 150;
constexpr uint8_t kNameSpecialByte = 0xEE;
constexpr int kCommutesNone = 4;  // a factor written against the next without a space
constexpr int32_t kEvaluateAtFence = 0x70;
constexpr int32_t kBraceFence = 0x20;
constexpr int32_t kBarsFence = 0x44;
constexpr int32_t kEvaluateAtScript = 9;
constexpr uint8_t kSymbolLessEqual = 0xA3;
constexpr uint8_t kSymbolNotEqual = 0xB9;
constexpr uint8_t kSymbolGreaterEqual = 0xB3;
constexpr uint8_t kSymbolTimes = 0xB4;
constexpr uint8_t kSymbolBullet = 0xB7;
constexpr uint8_t kSymbolPartial = 0xB6;
constexpr uint8_t kSymbolSum = 0xE5;
constexpr uint8_t kSymbolCapitalPi = 'P';
constexpr uint8_t kSymbolRightArrow = 0xAE;

struct ExprOpState {
  // Read by Child and set by ExprToEObject for the length of one conversion.
  bool parenthesise = false;
};
ExprOpState gOp;

void ExprOp(ObjHandle expr);

std::string SymbolText(uint8_t symbol) { return std::string(1, static_cast<char>(symbol)); }

eExpr* RowHolding(eExpr* node) {
  // The node is owned while the row is being made, so it is freed if that throws.
  NodeOwner owned(node);
  eRow* row = NewRow(1);
  row->setChild(0, owned.release());
  return row;
}

eExpr* WordRow(const std::string& text, const TextStyle& style) {
  return RowHolding(NewWord(text, 0, &style, ExprBuilder().colour));
}

// Builds a new row with build and gives it back; the row under construction is as it was.
template <typename Build>
eExpr* BuildRow(Build&& build) {
  ExprBuilderState& builder = ExprBuilder();
  // Saving the outer row lets builds nest: a fraction inside an exponent fills its own rows, and
  // the outer row then continues where it stopped. On an exception the unfinished row is destroyed
  // and the outer one restored before the error goes on.
  eSequence* saved = builder.row;
  builder.row = NewEmptyRow();
  try {
    build();
  } catch (...) {
    DestroyNode(builder.row);
    builder.row = saved;
    throw;
  }
  eExpr* row = builder.row;
  builder.row = saved;
  return row;
}

eExpr* RowOf(ObjHandle expr) {
  // A null expression gives an empty row, so callers always have a node to put in a slot. Outer
  // explicit brackets are then peeled off, so ((x)) is set as x; use RowKeepingBrackets where they
  // carry meaning.
  if (!expr) return NewEmptyRow();
  while (TypeOf(expr) == '(' && ChildCount(expr) > 0) expr = ChildAt(expr, 0);
  return BuildRow([expr] { ExprOp(expr); });
}

eExpr* RowOfChild(ObjHandle expr, int i) {
  return i < ChildCount(expr) ? RowOf(ChildAt(expr, i)) : NewEmptyRow();
}

void Parenthesized(ObjHandle expr) {
  // The group is entered before the contents are built, so brackets inside are counted one level
  // deeper. Leaving it supplies the kind of fence for this level. As RowOf peels brackets, a
  // doubled pair is drawn once.
  EnterParenGroup();
  NodeOwner inside(RowOf(expr));
  ExprAppendObject(NewFence(inside.release(), LeaveParenGroup()));
}

// A matrix in the brackets of its depth, each element typeset in its cell.
void Matrix(ObjHandle expr) {
  int rows = 0, columns = 0;
  GetDimensions(expr, rows, columns);
  // Entered before the cells are filled, so brackets within the elements belong to a deeper level
  // than the matrix's own.
  EnterParenGroup();
  NodeOwner owned(NewMatrix(rows, columns));
  auto& matrix = static_cast<eMatrix&>(*owned);
  // Stops at the shorter of the cells and the children, so neither side is read past its end.
  for (int32_t k = 0; k < matrix.childCount && k < ChildCount(expr); ++k)
    matrix.setChild(k, RowOf(ChildAt(expr, k)));
  ExprAppendObject(NewFence(RowHolding(owned.release()), LeaveParenGroup()));
}

bool IsMatrix(ObjHandle expr) {
  return TypeOf(expr) == 'm' ||
         (TypeOf(expr) == '(' && ChildCount(expr) > 0 && TypeOf(ChildAt(expr, 0)) == 'm');
}

// A child of an operator, in brackets when it binds no tighter and brackets are asked for.
void Child(ObjHandle parent, int i) {
  const ObjHandle child = ChildAt(parent, i);
  // A matrix brings its own fence, so it is never given a second pair here. With the switch off,
  // only brackets present in the expression itself are drawn.
  if (gOp.parenthesise && !IsMatrix(child) && NeedsParens(parent, child))
    Parenthesized(child);
  else
    ExprOp(child);
}

// The row of a child kept whole: explicit brackets stay, a child needing them gets them.
eExpr* RowKeepingBrackets(ObjHandle parent, int i) {
  // Going through Child instead of RowOf keeps the base of (a + b)^2 in its brackets; RowOf would
  // peel them, and the power would seem to belong to b alone.
  return BuildRow([parent, i] { Child(parent, i); });
}

void Infix(ObjHandle expr, const std::string& text, bool symbol) {
  Child(expr, 0);
  ExprAppendSpace();
  // The flag chooses the font, not the layout: operators given as Symbol glyph codes would show as
  // other characters in the text font.
  if (symbol)
    ExprAppendSymbolText(text);
  else
    ExprAppendText(text);
  ExprAppendSpace();
  Child(expr, 1);
}

void AppendScript(eExpr* operand, eExpr* base, eExpr* lower, eExpr* upper) {
  // All four parts are owned from the start, so whichever step fails, those not yet attached are
  // freed. The slot numbers come from the script's layout, so the order of the arguments is
  // independent of the order of the slots.
  NodeOwner parts[4] = {NodeOwner(operand), NodeOwner(base), NodeOwner(lower), NodeOwner(upper)};
  auto* script = new eScript(4);
  NodeOwner owned(script);
  script->subkind = kBigOperatorScript;
  const ScriptSlots slots = SlotsOfScript(kBigOperatorScript, 4);
  script->setChild(slots.operand, parts[0].release());
  script->setChild(slots.base, parts[1].release());
  script->setChild(slots.lower, parts[2].release());
  script->setChild(slots.upper, parts[3].release());
  ExprAppendObject(owned.release());
}

// The name's bytes: runs of plain characters as words, each palette symbol a Symbol-font word.
void AppendNameText(const char* text) {
  std::string run;
  for (const char* p = text; *p != '\0'; ++p) {
    // The cast matters where char is signed: a byte of 0x80 or more would be negative and pass for
    // a plain character.
    const auto byte = static_cast<uint8_t>(*p);
    if (byte < 0x80) {
      run.push_back(*p);
      continue;
    }
    // The pending run goes out first to keep the order: a plain letter, a symbol and another
    // letter become three pieces in that sequence.
    if (!run.empty()) ExprAppendText(run);
    run.clear();
    if (byte == kNameSpecialByte) {
      ExprAppendObject(NewSpecialChar('h', &NoChangeStyle(), ExprBuilder().colour));
      continue;
    }
    const int key = SymbolMenuKey(byte);
    // A zero key means the byte has no palette symbol, so there is nothing that could be drawn for
    // it.
    if (key == 0) AssertionFailure("exSym");
    ExprAppendSymbolText(SymbolText(static_cast<uint8_t>(key)));
  }
  if (run.empty()) return;
  // Without current settings the name is set upright, as it is when italics are switched off.
  if (gCurSettings == nullptr || gCurSettings->useItalics == 0) {
    ExprAppendText(run);
    return;
  }
  TextStyle italic = NoChangeStyle();
  italic.italic = kStyleOn;
  italic.setItalicCode(kStyleOn);
  ExprAppendObject(NewWord(run, 0, &italic, ExprBuilder().colour));
}

std::string IntegerText(ObjHandle expr) {
  char text[kNumberBufferSize];
  FormatInt(GetIntValue(expr), text);
  return text;
}

std::string RealText(ObjHandle expr) {
  char text[kNumberBufferSize];
  FormatReal(GetRealValue(expr), text, false, 2);
  return text;
}

void Sum(ObjHandle expr) {
  // The first term is written without a sign of its own, so a sum must have at least one child.
  Child(expr, 0);
  for (int i = 1; i < ChildCount(expr); ++i) {
    const ObjHandle term = ChildAt(expr, i);
    ExprAppendSpace();
    // A negated term supplies the operator itself, so a plus the negative of b reads a - b and not
    // a + - b. Its operand is checked for brackets against the minus, which lets a - (b + c) keep
    // them.
    if (TypeOf(term) == '-') {
      ExprAppendText("-");
      ExprAppendSpace();
      Child(term, 0);
    } else {
      ExprAppendText("+");
      ExprAppendSpace();
      Child(expr, i);
    }
  }
}

void Product(ObjHandle expr) {
  const int count = ChildCount(expr);
  for (int i = 0; i < count; ++i) {
    Child(expr, i);
    // Decided from the factor on the left of each gap, and never after the last one: three factors
    // have at most two spaces.
    if (i + 1 < count && Commute(ChildAt(expr, i)) != kCommutesNone) ExprAppendSpace();
  }
}

void EvaluateAt(ObjHandle expr) {
  NodeOwner fence(NewFence(RowOfChild(expr, 0), kEvaluateAtFence));
  NodeOwner base(RowHolding(fence.release()));
  NodeOwner lower(RowOfChild(expr, 1));
  NodeOwner upper(RowOfChild(expr, 2));
  auto* script = new eScript(3);
  NodeOwner owned(script);
  script->subkind = kEvaluateAtScript;
  const ScriptSlots slots = SlotsOfScript(kEvaluateAtScript, 3);
  // A negative slot number means that the layout lacks that position, and the left-hand slot is
  // then used. Child 1 goes to the lower place and child 2 to the upper; a missing child leaves an
  // empty row there.
  const int32_t second = slots.subscript >= 0 ? slots.subscript : slots.leftSubscript;
  const int32_t third = slots.superscript >= 0 ? slots.superscript : slots.leftSuperscript;
  script->setChild(slots.base, base.release());
  script->setChild(second, lower.release());
  script->setChild(third, upper.release());
  ExprAppendObject(owned.release());
}

void Limit(ObjHandle expr) {
  // The children are the variable, the point and the body, in that order. For variable x and point
  // 0, the row under the operator reads x, arrow, 0, and the row above stays empty.
  NodeOwner operand(RowOfChild(expr, 2));
  NodeOwner op(WordRow(LoadAppString(kStrLim), StyleRecord(kNaturalStyle)));
  NodeOwner lower(BuildRow([expr] {
    if (ChildCount(expr) > 0) ExprOp(ChildAt(expr, 0));
    ExprAppendSpace();
    ExprAppendSymbolText(SymbolText(kSymbolRightArrow));
    ExprAppendSpace();
    if (ChildCount(expr) > 1) ExprOp(ChildAt(expr, 1));
  }));
  AppendScript(operand.release(), op.release(), lower.release(), NewEmptyRow());
}

void Summation(ObjHandle expr) {
  const int count = ChildCount(expr);
  NodeOwner op(RowHolding(NewWord(SymbolText(kSymbolSum), 0, &SymbolTextStyle(),
                                  ExprBuilder().colour)));
  // Children n, 1 and 5 give n = 1 below the sign and 5 above it. With only n the equals sign is
  // left out, and without a third child the upper row is empty.
  NodeOwner lower(BuildRow([expr, count] {
    if (count > 0) ExprOp(ChildAt(expr, 0));
    if (count < 2) return;
    ExprAppendSpace();
    ExprAppendText("=");
    ExprAppendSpace();
    ExprOp(ChildAt(expr, 1));
  }));
  NodeOwner upper(count >= 3 ? RowOf(ChildAt(expr, 2)) : NewEmptyRow());
  // No child holds a summand, so the operand slot gets an empty row.
  AppendScript(NewEmptyRow(), op.release(), lower.release(), upper.release());
}

void IteratedProduct(ObjHandle expr) {
  const int count = ChildCount(expr);
  // Here child 0 is the operand, which shifts the rest by one compared with the sum: f, k, 1 and 9
  // give k = 1 below, 9 above and f after the sign.
  NodeOwner operand(RowOfChild(expr, 0));
  NodeOwner op(RowHolding(NewWord(SymbolText(kSymbolCapitalPi), 0, &SymbolTextStyle(),
                                  ExprBuilder().colour)));
  NodeOwner lower(BuildRow([expr, count] {
    if (count > 1) ExprOp(ChildAt(expr, 1));
    if (count < 3) return;
    ExprAppendText(" = ");
    ExprOp(ChildAt(expr, 2));
  }));
  NodeOwner upper(count >= 4 ? RowOf(ChildAt(expr, 3)) : NewEmptyRow());
  AppendScript(operand.release(), op.release(), lower.release(), upper.release());
}

void PartialDerivative(ObjHandle expr) {
  // Makes a fresh word on each call, since a node can stand in only one parent and the symbol is
  // needed both above and below the line.
  auto partial = [] {
    return NewWord(SymbolText(kSymbolPartial), 0, &SymbolTextStyle(), ExprBuilder().colour);
  };
  NodeOwner numerator(RowHolding(partial()));
  NodeOwner denominator(BuildRow([expr, &partial] {
    ExprAppendObject(partial());
    if (ChildCount(expr) > 0) Child(expr, 0);
  }));
  ExprAppendObject(NewFraction(numerator.release(), denominator.release()));
}

void Conditional(ObjHandle expr) {
  NodeOwner row(RowOfChild(expr, 0));
  // Cases in their own box lose that box's brackets.
  if (row->childCount == 1 && row->child(0)->isBox() && row->child(0)->childCount > 0) {
    eExpr* box = row->child(0);
    // The contents are detached before the row is reset, because the reset destroys the old row
    // together with the box and whatever is still in it.
    NodeOwner inner(box->detachChild(0));
    row.reset(inner.release());
  }
  ExprAppendObject(NewFence(row.release(), kBraceFence));
}

// Appends to the builder's current row, so it must run inside BuildRow. Each handled type returns
// from its case; reaching the end of the switch means that the type cannot be typeset.
void ExprOp(ObjHandle expr) {
  const ObjType type = TypeOf(expr);
  switch (type) {
    case '!':
      Child(expr, 0);
      ExprAppendText("!");
      return;
    case '$': {
      NodeOwner radicand(RowOfChild(expr, 0));
      NodeOwner index(RowOfChild(expr, 1));
      ExprAppendObject(NewRadical(radicand.release(), index.release()));
      return;
    }
    case '%': {
      NodeOwner radicand(RowOfChild(expr, 0));
      ExprAppendObject(NewRadical(radicand.release(), NewEmptyRow()));
      return;
    }
    case '\'':
      AppendNameText(TextPayload(expr));
      return;
    case '(':
      // A bracketed matrix is passed straight on, since Matrix draws the fence and a second pair
      // would surround it otherwise.
      if (TypeOf(ChildAt(expr, 0)) == 'm')
        ExprOp(ChildAt(expr, 0));
      else
        Parenthesized(ChildAt(expr, 0));
      return;
    case ')':
      EvaluateAt(expr);
      return;
    case '*':
      Product(expr);
      return;
    case '+':
      Sum(expr);
      return;
    case '-':
      ExprAppendText("-");
      ExprAppendSpace();
      Child(expr, 0);
      return;
    case '/': {
      NodeOwner numerator(RowOfChild(expr, 0));
      NodeOwner denominator(RowOfChild(expr, 1));
      ExprAppendObject(NewFraction(numerator.release(), denominator.release()));
      return;
    }
    case ':':
      Infix(expr, "...", false);
      return;
    // The first child is followed directly by the second in brackets, with no space between.
    case ';':
      ExprOp(ChildAt(expr, 0));
      Parenthesized(ChildAt(expr, 1));
      return;
    case '<':
    case '=':
    case '>':
      Infix(expr, std::string(1, static_cast<char>(type)), false);
      return;
    case '[':
      Infix(expr, SymbolText(kSymbolLessEqual), true);
      return;
    case '\\':
      Infix(expr, SymbolText(kSymbolNotEqual), true);
      return;
    case ']':
      Infix(expr, SymbolText(kSymbolGreaterEqual), true);
      return;
    case '?':
      ExprAppendText("?");
      return;
    case '^': {
      NodeOwner base(RowKeepingBrackets(expr, 0));
      // The raised position already groups the exponent, so its outer brackets may go: x^(a + b)
      // shows a + b above x.
      NodeOwner power(RowOfChild(expr, 1));
      ExprAppendObject(NewScript(base.release(), NewEmptyRow(), power.release(), 3));
      return;
    }
    case '_': {
      NodeOwner base(RowKeepingBrackets(expr, 0));
      NodeOwner index(RowOfChild(expr, 1));
      ExprAppendObject(NewScript(base.release(), index.release(), NewEmptyRow(), 3));
      return;
    }
    case '`':
      ExprAppendObject(
          NewWord(TextPayload(expr), 0, &StyleRecord(kBoldItalicStyle), ExprBuilder().colour));
      return;
    case 'a': {
      NodeOwner base(RowKeepingBrackets(expr, 0));
      NodeOwner dagger(WordRow("+", NoChangeStyle()));
      ExprAppendObject(NewScript(base.release(), NewEmptyRow(), dagger.release(), 3));
      return;
    }
    case 'c':
      Infix(expr, SymbolText(kSymbolTimes), true);
      return;
    case 'd':
      Infix(expr, SymbolText(kSymbolBullet), true);
      return;
    case 'i':
      ExprAppendText(IntegerText(expr));
      return;
    case 'j': {
      // Child 0 is the integrand, and the limits are optional: one child gives an indefinite
      // integral, and with two only the lower limit is filled.
      const int count = ChildCount(expr);
      NodeOwner integrand(RowOfChild(expr, 0));
      NodeOwner lower(count >= 2 ? RowOf(ChildAt(expr, 1)) : NewEmptyRow());
      NodeOwner upper(count >= 3 ? RowOf(ChildAt(expr, 2)) : NewEmptyRow());
      ExprAppendObject(NewIntegral(integrand.release(), lower.release(), upper.release()));
      return;
    }
    case 'l':
      Limit(expr);
      return;
    case 'm':
      Matrix(expr);
      return;
    case 'n':
      ExprAppendText(TextPayload(expr));
      return;
    case 'p':
      PartialDerivative(expr);
      return;
    case 'r':
      ExprAppendText(RealText(expr));
      return;
    case 's':
      Summation(expr);
      return;
    case 'v': {
      const char* text = NameText(expr);
      // A name without text is shown as a question mark, so the row still has something in its
      // place.
      AppendNameText(text != nullptr ? text : "?");
      return;
    }
    case 'x':
      IteratedProduct(expr);
      return;
    case '{':
      Conditional(expr);
      return;
    case '|': {
      NodeOwner inside(RowOfChild(expr, 0));
      ExprAppendObject(NewFence(inside.release(), kBarsFence));
      return;
    }
    default:
      break;
  }
  // Propositions, and any record no handler typesets, are refused with a message rather than
  // stopping the program.
  Fail(kErrCannotConvert);
}

}  // namespace

// Unlike ExprToEObject this gives an empty row for a null expression and takes the bracket depth,
// squeeze and parenthesise switch as they stand.
eExpr* ExprToRow(ObjHandle expr) { return RowOf(expr); }

eExpr* ExprToEObject(ObjHandle expr, bool parenthesise) {
  if (!expr) return nullptr;
  ExprBuilder().bracketDepth = 0;
  TextStyle& symbol = StyleRecord(kSymbolTextStyle);
  // The style record is shared by the whole program, so its squeeze is saved here and turned on
  // only while this expression is being built.
  const uint8_t squeeze = symbol.squeeze();
  const bool savedParenthesise = gOp.parenthesise;
  symbol.setSqueeze(kStyleOn);
  gOp.parenthesise = parenthesise;
  // Both ways out restore the saved values, since a refused expression leaves by exception.
  // Restoring the old switch, not just clearing it, keeps an enclosing conversion's setting
  // intact.
  try {
    eExpr* row = RowOf(expr);
    symbol.setSqueeze(squeeze);
    gOp.parenthesise = savedParenthesise;
    return row;
  } catch (...) {
    symbol.setSqueeze(squeeze);
    gOp.parenthesise = savedParenthesise;
    throw;
  }
}

}  // namespace zv
