// Expressions as linear text: operators infix with their characters, the structured forms as
// keywords with each child in parentheses, numbers in the C locale.
#include <cstring>

#include "base/interrupt_poll.h"
#include "core/brackets.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/number_text.h"
#include "core/streams.h"
#include "core/symbol_letters.h"
#include "core/text_output.h"

namespace zv {
namespace {

void Put(const char* text) { CurrentTextWriter().out.puts(text); }
void Put(char c) { CurrentTextWriter().out.putc(c); }

// The children (p) joined by `separator`; "?" when there are none.
void TextJoined(ObjHandle obj, const char* separator) {
  int count = ChildCount(obj);
  if (count == 0) {
    Put('?');
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (i > 0) Put(separator);
    TextObj(ChildAt(obj, i), true);
  }
}

}  // namespace

void TextTypeJoined(ObjHandle obj) {
  const char separator[2] = {TypeOf(obj), '\0'};
  TextJoined(obj, separator);
}

void TextRange(ObjHandle obj) { TextJoined(obj, "..."); }

void TextLessOrEqual(ObjHandle obj) { TextJoined(obj, "<="); }

void TextNotEqual(ObjHandle obj) { TextJoined(obj, "<>"); }

void TextGreaterOrEqual(ObjHandle obj) { TextJoined(obj, ">="); }

// A difference is a sum whose later child is a negation: written a-b, not a+-b.
void TextSum(ObjHandle sum) {
  int count = ChildCount(sum);
  if (count == 0) {
    Put('0');
    return;
  }
  TextObj(ChildAt(sum, 0), true);
  for (int i = 1; i < count; ++i) {
    ObjHandle term = ChildAt(sum, i);
    if (term && TypeOf(term) == '-') {
      Put('-');
      TextObj(ChildAt(term, 0), true);
    } else {
      Put('+');
      TextObj(term, true);
    }
  }
}

void TextNegation(ObjHandle obj) {
  Put('-');
  TextObj(ChildAt(obj, 0), true);
}

void TextFactorial(ObjHandle obj) {
  TextObj(ChildAt(obj, 0), true);
  Put('!');
}

void TextAdjoint(ObjHandle obj) {
  TextObj(ChildAt(obj, 0), true);
  Put("^*");
}

namespace {

// The two operands around an infix token.
void TextInfix(ObjHandle obj, const char* token) {
  TextObj(ChildAt(obj, 0), true);
  Put(token);
  TextObj(ChildAt(obj, 1), true);
}
}  // namespace

void TextCrossProduct(ObjHandle obj) { TextInfix(obj, "*#"); }

void TextDotProduct(ObjHandle obj) { TextInfix(obj, "*@"); }

void TextIndex(ObjHandle obj) { TextInfix(obj, "_"); }

namespace {

const char* KeywordOf(ObjHandle obj);

// Whether typing meets `call` where its function name is the name its function declaration is
// being given: first in the declaration, behind only brackets and the first operands of
// operators written between or after their operands.
bool HeadsFunctionDeclaration(ObjHandle call) {
  ObjHandle node = call;
  for (ObjHandle parent = ParentOf(node); parent; node = parent, parent = ParentOf(node)) {
    if (TypeOf(parent) == 'V') return DeclKind(parent) == kKindFunction;
    if (IndexInParent(node) != 0 || TypeOf(parent) == '-' || KeywordOf(parent)) return false;
  }
  return false;
}

// Whether the reader's typing takes `call` back as a call: its function is declared, or it
// names the function its declaration is being given. A name nothing declares is typed as a
// factor.
bool TypedAsCall(ObjHandle call) {
  ObjHandle function = ChildAt(call, 0);
  if (!function || TypeOf(function) != '\'') return true;
  ObjHandle decl = FindDeclByName(OwningContainer(call), TextPayload(function));
  if (decl && DeclKind(decl) == kKindFunction) return true;
  return HeadsFunctionDeclaration(call);
}

}  // namespace

// A call the reader would type as a product is written as the product it reads back as, so that
// the notebook saved again is the same.
void TextCall(ObjHandle obj) {
  TextObj(ChildAt(obj, 0), false);
  Put(TypedAsCall(obj) ? "(" : "*(");
  TextObj(ChildAt(obj, 1), false);
  Put(')');
}

// The brackets of a '(' come from its parent's call.
void TextGrouping(ObjHandle obj) { TextObj(ChildAt(obj, 0), false); }

// Rows of elements: "," inside a row, ";" between rows; in parentheses of its own only when the
// matrix stands alone (inside an argument or a statement their parentheses serve).
void TextMatrix(ObjHandle matrix) {
  int rows, columns;
  GetDimensions(matrix, rows, columns);
  bool alone = !ParentOf(matrix);
  if (alone) Put('(');
  for (int r = 0; r < rows; ++r) {
    if (r > 0) Put(';');
    for (int c = 0; c < columns; ++c) {
      if (c > 0) Put(',');
      TextObj(ChildAt(matrix, r * columns + c), true);
    }
  }
  if (alone) Put(')');
}

namespace {

void TextKeyword(ObjHandle obj, const char* keyword) {
  Put(keyword);
  WriteParenthesizedChildren(obj, 0, ChildCount(obj));
}

const char* KeywordOf(ObjHandle obj) {
  switch (TypeOf(obj)) {
    case '%': return "sqrt";
    case '$': return "root";
    case '|': return "abs";
    case 's': return "Summation";
    case 'x': return "PiProduct";
    case 'j': return "Integral";
    case ')': return "EvaluateAt";
    case '{': return "Conditional";
    case 'p':
      switch (WordAfterChildren(obj)) {
        case kDerivD: return "Derivative";
        case kDerivDOverDx: return "DOverDx";
        case kDerivPOverPx: return "POverPx";
        default: return "Diff";
      }
    case 'l':
      switch (WordAfterChildren(obj)) {
        case '+': return "LimitP";
        case '-': return "LimitN";
        default: return "Limit";
      }
    default:
      return nullptr;
  }
}

}  // namespace

void TextKeywordForm(ObjHandle obj) {
  const char* keyword = KeywordOf(obj);
  if (!keyword) AssertionFailure("UnText");
  TextKeyword(obj, keyword);
}

void TextInteger(ObjHandle obj) {
  CurrentTextWriter().out.printf("%-1ld", static_cast<long>(IntPayload(obj)));
  PollInterrupt();
}

void TextReal(ObjHandle obj) {
  char text[kNumberBufferSize];
  FormatReal(RealPayload(obj), text, true, CurrentTextWriter().modes.roundNumbers ? 0 : 1);
  Put(text);
  PollInterrupt();
}

// A typed number: its exponent mark as 'E', and a "0" before a leading decimal point. An
// exponent still without digits ("6E", "6E+") is left out: it adds nothing to the number, and
// written it would take the sign of the term after it ("6E+x" reads back as 6E+ times x).
void TextNumberText(ObjHandle obj) {
  char text[kObjTextSize];
  std::memcpy(text, TextPayload(obj), kObjTextSize);
  text[kObjTextSize - 1] = '\0';
  if (char* mark = std::strchr(text, kExponentMark)) {
    const char* digits = mark[1] == '+' || mark[1] == '-' ? mark + 2 : mark + 1;
    *mark = *digits == '\0' && mark != text ? '\0' : 'E';
  }
  if (text[0] == '.') Put('0');
  Put(text);
}

// Symbol characters as an apostrophe and the letter that types them. A character that no
// letter types after an apostrophe is written as it is: the reader's typing takes it into the
// name unchanged. So is a symbol after an apostrophe of the name, where a second apostrophe
// would be typed as that one again.
void TextUndeclaredName(ObjHandle obj) {
  const char* text = TextPayload(obj);
  for (size_t i = 0; i < kObjTextSize - 1 && text[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    const bool afterApostrophe = i > 0 && text[i - 1] == '\'';
    int letter = c >= 128 && !afterApostrophe ? SymbolToTypedLetter(c) : 0;
    if (letter != 0) {
      Put('\'');
      Put(static_cast<char>(letter));
    } else {
      Put(static_cast<char>(c));
    }
  }
}

void TextWildcard(ObjHandle obj) {
  Put('?');
  Put(static_cast<char>(WildcardPayload(obj)[0]));
}

void TextQuestion(ObjHandle) { Put('?'); }

void TextDeclaredName(ObjHandle obj) { TextObj(ChildAt(getvardef(obj), 0), false); }

}  // namespace zv
