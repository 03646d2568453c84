/*
 * Walks an expression tree and writes it as linear UTF-8 text, with signs such as √ and ≤ where
 * ASCII has none. PlainExprText calls Write on the root; Write counts the depth, adds parentheses
 * and hands the object to WriteBare, which picks a method by the type character, and that method
 * calls Write again for the children. The methods append to one shared string, so the order of
 * calls is the order of the output. Products need more than this recursion, since an operator
 * factor takes the factors after it as its operand. A missing object is written as "?".
 */
#include "ole/plain_text.h"

#include <cstring>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/brackets.h"
#include "core/builtin_ids.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/name_text.h"
#include "core/number_text.h"
#include "core/text_output.h"
#include "resources/cp1252.h"
#include "resources/menu_key_symbols.h"
#include "resources/symbol_encoding.h"

namespace zv {
namespace {

// A name's byte drawn as the barred h.
constexpr unsigned char kBarredHByte = 0xEE;

// Takes code points up to U+FFFF, which need at most three bytes. U+210F, for example, becomes E2
// 84 8F.
void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The Unicode character a byte of a name stands for: a palette symbol its Symbol-font
// character, any other byte its character in the notebook's character set.
char32_t NameCharacter(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte == kBarredHByte) return U'\u210F';
  const int key = SymbolMenuKey(byte);
  // Zero means "no answer" twice here: the byte has no palette key, or the key has no Unicode
  // character. Both fall back to the character set.
  const char32_t symbol = key != 0 ? SymbolToUnicode(static_cast<uint8_t>(key)) : 0;
  return symbol != 0 ? symbol : Cp1252ToUnicode(byte);
}

// A wildcard and '?' count as leaves too, so a script holding one gets no parentheses.
bool IsLeafType(ObjType type) { return std::strchr("irn'v?`", type) != nullptr; }

// The operators that act on the factors after them in a product.
bool IsOperatorFactor(ObjHandle obj) { return obj && (TypeOf(obj) == 's' || (TypeOf(obj) == 'p' && ChildCount(obj) == 1)); }

// The declaration decides, not the spelling: a variable counts only when its declaration has the
// differential's built-in id.
bool IsDifferential(ObjHandle obj) {
  return obj && TypeOf(obj) == 'v' && DeclBuiltinId(getvardef(obj)) == kBuiltinDifferential;
}

// Whether obj is put in parentheses inside its parent: as in the notebook text, except that a
// matrix has brackets of its own and a call in a quotient or a sum needs none.
bool Bracketed(ObjHandle obj) {
  const ObjType type = TypeOf(obj);
  const ObjHandle parent = ParentOf(obj);
  if (type == 'm') return false;
  if (type != ';' || !parent || (TypeOf(parent) != '/' && TypeOf(parent) != 's'))
    return ParenthesizedInParent(obj);
  // Equal strengths count as needing parentheses: a call goes without them only when it binds more
  // tightly than the parent and NeedsParens does not ask for them.
  return NeedsParens(parent, obj) || BindingStrength(TypeOf(parent)) >= BindingStrength(type);
}

// One writer serves one expression: `text` is only added to, so a second Write would continue the
// first one's output.
class PlainWriter {
 public:
  explicit PlainWriter(bool rounded) : rounded_(rounded) {}

  std::string text;

  // obj, in parentheses when its parent needs them around it.
  void Write(ObjHandle obj, bool parens) {
    if (!obj) {
      text += '?';
      return;
    }
    // The count goes up on entry and down on exit, so it measures nesting, not the number of
    // objects. The limit stops a very deep tree before the recursion can exhaust the stack.
    if (++depth_ > kMaxTextDepth) Fail(kErrRunawayRecursion);
    // Callers pass false where their own signs already enclose the object, as in a call's argument
    // list.
    const bool bracketed = parens && Bracketed(obj);
    if (bracketed) text += '(';
    WriteBare(obj);
    if (bracketed) text += ')';
    --depth_;
  }

 private:
  void Put(const char* utf8) { text += utf8; }

  void WriteBare(ObjHandle obj) {
    switch (TypeOf(obj)) {
      case '+': return WriteSum(obj);
      case '-': Put("-"); return Write(ChildAt(obj, 0), true);
      case '*': return WriteProduct(obj, 0);
      case '/': return Joined(obj, "/");
      case '^': return Joined(obj, "^");
      case '=': return Joined(obj, "=");
      case '<': return Joined(obj, "<");
      case '>': return Joined(obj, ">");
      case '[': return Joined(obj, "\u2264");
      case ']': return Joined(obj, "\u2265");
      case '\\': return Joined(obj, "\u2260");
      case ':': return Joined(obj, "...");
      case ',': return Joined(obj, ",");
      case '_': return Joined(obj, "_");
      case 'c': return Joined(obj, "\u00D7");
      case 'd': return Joined(obj, "\u00B7");
      case '!': Write(ChildAt(obj, 0), true); return Put("!");
      case 'a': Write(ChildAt(obj, 0), true); return Put("^*");
      // Writes only the content. Parentheses, if they are due, come from Write, which asks
      // Bracketed about the '(' object itself.
      case '(': Write(ChildAt(obj, 0), false); return;
      case ';': return WriteCall(obj);
      case 'm': return WriteMatrix(obj);
      case '%': return WriteSquareRoot(obj);
      case '$': return WriteRoot(obj);
      case '|': Put("|"); Write(ChildAt(obj, 0), false); return Put("|");
      case 'l': return WriteLimit(obj);
      case 'j': return WriteIntegral(obj);
      case 's': return WriteSummation(obj);
      case 'x': return WriteIteratedProduct(obj);
      case 'p': return WriteDerivative(obj);
      case ')': return WriteEvaluateAt(obj);
      case '{': return WriteConditional(obj);
      case 'i': return WriteInteger(obj);
      case 'r': return WriteReal(obj);
      case 'n': return WriteNumberText(obj);
      case '\'': return WriteName(TextPayload(obj));
      // A variable's name is child 0 of its declaration.
      case 'v': return Write(ChildAt(getvardef(obj), 0), false);
      case '`': Put("?"); text += static_cast<char>(WildcardPayload(obj)[0]); return;
      // A type without a case gives "?" rather than an error, so the rest of the expression is
      // still written.
      default: Put("?"); return;
    }
  }

  // One child gives no separator, and no children give "?".
  void Joined(ObjHandle obj, const char* separator) {
    const int count = ChildCount(obj);
    if (count == 0) return Put("?");
    for (int i = 0; i < count; ++i) {
      if (i > 0) Put(separator);
      Write(ChildAt(obj, i), true);
    }
  }

  void WriteSum(ObjHandle sum) {
    const int count = ChildCount(sum);
    if (count == 0) return Put("0");
    Write(ChildAt(sum, 0), true);
    for (int i = 1; i < count; ++i) {
      const ObjHandle term = ChildAt(sum, i);
      // A negated term is unwrapped, its minus taking the place of the plus: a and -b give "a-b",
      // not "a+-b".
      if (term && TypeOf(term) == '-') {
        Put("-");
        Write(ChildAt(term, 0), true);
      } else {
        Put("+");
        Write(term, true);
      }
    }
  }

  // The factors from `first` on: "*" between them; the differential and its variable as "dx";
  // an operator (a sum's ∑, d/dx) applies to the factors after it.
  void WriteProduct(ObjHandle product, int first) {
    const int count = ChildCount(product);
    if (count == 0) return Put("1");
    for (int i = first; i < count; ++i) {
      const ObjHandle factor = ChildAt(product, i);
      // The index is moved past the variable, so that it is not written twice: the factors x, d, x
      // give "x dx". A differential in last place has no variable to pair with and is written as
      // an ordinary factor.
      if (IsDifferential(factor) && i + 1 < count) {
        Put(i > first ? " d" : "d");
        Write(ChildAt(product, ++i), true);
        continue;
      }
      if (i > first) Put("*");
      // An operator in last place has nothing to act on and is an ordinary factor. Otherwise
      // WriteOperand writes all the remaining factors, so the loop must end there: 2, a sum over
      // n, and x give "2*∑_(n) x".
      if (!IsOperatorFactor(factor) || i + 1 == count) {
        Write(factor, true);
        continue;
      }
      WriteBare(factor);
      WriteOperand(product, i + 1);
      return;
    }
  }

  // The factors an operator applies to: after ∑ a space, after d/dx in parentheses.
  void WriteOperand(ObjHandle product, int first) {
    // The operator is read from the place just before `first`, so the caller must pass the index
    // right after it.
    const bool summation = TypeOf(ChildAt(product, first - 1)) == 's';
    const bool single = first + 1 == ChildCount(product);
    // A lone factor that gets parentheses anyway must not get a second pair: d/dx on x+1 gives
    // "d/dx(x+1)", while a bare x gets its pair below, "d/dx(x)".
    const bool bracketedAlone = single && Bracketed(ChildAt(product, first));
    if (summation || bracketedAlone) {
      if (summation) Put(" ");
      return WriteProduct(product, first);
    }
    Put("(");
    if (single)
      Write(ChildAt(product, first), false);
    else
      WriteProduct(product, first);
    Put(")");
  }

  void WriteCall(ObjHandle call) {
    Write(ChildAt(call, 0), false);
    Put("(");
    const ObjHandle argument = ChildAt(call, 1);
    // A matrix as argument is an argument list, so its cells are written without square brackets:
    // "f(x,y)".
    if (argument && TypeOf(argument) == 'm')
      WriteMatrixCells(argument, ",");
    else
      Write(argument, false);
    Put(")");
  }

  // Cells are stored row by row, so in a matrix of 2 columns row 1, column 0 is child 2. Four
  // cells a, b, c, d come out as "a,b;c,d".
  void WriteMatrixCells(ObjHandle matrix, const char* between) {
    int rows = 0, columns = 0;
    GetDimensions(matrix, rows, columns);
    for (int r = 0; r < rows; ++r) {
      if (r > 0) Put(";");
      for (int c = 0; c < columns; ++c) {
        if (c > 0) Put(between);
        Write(ChildAt(matrix, r * columns + c), false);
      }
    }
  }

  void WriteMatrix(ObjHandle matrix) {
    Put("[");
    WriteMatrixCells(matrix, ",");
    Put("]");
  }

  // A script or a bound: as it is when it is one name or number, else in parentheses.
  void WriteScript(ObjHandle obj) {
    // A missing script does not count as alone and gives "(?)".
    const bool alone = obj && IsLeafType(TypeOf(obj));
    if (!alone) Put("(");
    Write(obj, false);
    if (!alone) Put(")");
  }

  // The body of a limit, integral or product: in parentheses when it binds more loosely than a
  // product.
  void WriteBody(ObjHandle obj) {
    // A product itself is not loose and stays bare. Write is told to add no parentheses, so the
    // body cannot get two pairs.
    const bool loose = obj && BindingStrength(TypeOf(obj)) < BindingStrength('*');
    if (loose) Put("(");
    Write(obj, false);
    if (loose) Put(")");
  }

  void WriteSquareRoot(ObjHandle root) {
    Put("\u221A");
    // As for a script, √2 stays bare while a sum gives "√(x+1)".
    WriteScript(ChildAt(root, 0));
  }

  void WriteRoot(ObjHandle root) {
    Put("root(");
    Write(ChildAt(root, 0), false);
    Put(", ");
    Write(ChildAt(root, 1), false);
    Put(")");
  }

  void WriteLimit(ObjHandle limit) {
    Put("lim_(");
    Write(ChildAt(limit, 0), false);
    Put("\u2192");
    Write(ChildAt(limit, 1), true);
    // The side follows the point directly, as in "lim_(x→0+) "; any other value of LimitSide adds
    // nothing.
    const char side = LimitSide(limit);
    if (side == '+' || side == '-') text += side;
    Put(") ");
    WriteBody(ChildAt(limit, 2));
  }

  void WriteIntegral(ObjHandle integral) {
    Put("\u222B");
    // Child 0 is the body and the bounds follow it; they are written only when both are there.
    // Bounds 0 and 1 with the product x, d, x as body give "∫_0^1 x dx".
    if (ChildCount(integral) >= 3) {
      Put("_");
      WriteScript(ChildAt(integral, 1));
      Put("^");
      WriteScript(ChildAt(integral, 2));
    }
    Put(" ");
    WriteBody(ChildAt(integral, 0));
  }

  // Children are the variable, the start and the end, as in "∑_(n=1)^10". There is no body among
  // them: what is summed stands as later factors of the product, which WriteOperand writes.
  void WriteSummation(ObjHandle summation) {
    Put("\u2211_(");
    Write(ChildAt(summation, 0), false);
    if (ChildCount(summation) >= 2) {
      Put("=");
      Write(ChildAt(summation, 1), false);
    }
    Put(")");
    if (ChildCount(summation) >= 3) {
      Put("^");
      WriteScript(ChildAt(summation, 2));
    }
  }

  // Unlike a summation, this holds its body as child 0, so the variable and bounds sit one place
  // further on.
  void WriteIteratedProduct(ObjHandle product) {
    Put("\u220F_(");
    Write(ChildAt(product, 1), false);
    if (ChildCount(product) >= 3) {
      Put("=");
      Write(ChildAt(product, 2), false);
    }
    Put(")");
    if (ChildCount(product) >= 4) {
      Put("^");
      WriteScript(ChildAt(product, 3));
    }
    Put(" ");
    WriteBody(ChildAt(product, 0));
  }

  // d/dx and ∂/∂x as operators; dy/dx and ∂y/∂x as fractions.
  void WriteDerivative(ObjHandle derivative) {
    // The word after the children chooses the sign and whether child 1 stands above the line. The
    // variable below it is child 0 either way: x and y give "dy/dx".
    const int32_t kind = WordAfterChildren(derivative);
    const char* sign = kind == kDerivD || kind == kDerivDOverDx ? "d" : "\u2202";
    Put(sign);
    if (kind == kDerivDOverDx || kind == kDerivPOverPx) {
      WriteScript(ChildAt(derivative, 1));
    }
    Put("/");
    Put(sign);
    WriteScript(ChildAt(derivative, 0));
  }

  // The optional children are the lower and then the upper mark, as in "[x^2]_0^1".
  void WriteEvaluateAt(ObjHandle at) {
    Put("[");
    Write(ChildAt(at, 0), false);
    Put("]");
    if (ChildCount(at) >= 2) {
      Put("_");
      WriteScript(ChildAt(at, 1));
    }
    if (ChildCount(at) >= 3) {
      Put("^");
      WriteScript(ChildAt(at, 2));
    }
  }

  // The cases, one "value if condition" for each row of the conditional's matrix.
  void WriteConditional(ObjHandle conditional) {
    const ObjHandle cases = ChildAt(conditional, 0);
    Put("{");
    // Two rows of two cells give "{0 if x<0; x if x>0}". Content that is not a matrix is written
    // whole between the braces.
    if (cases && TypeOf(cases) == 'm') {
      int rows = 0, columns = 0;
      GetDimensions(cases, rows, columns);
      for (int r = 0; r < rows; ++r) {
        if (r > 0) Put("; ");
        for (int c = 0; c < columns; ++c) {
          if (c > 0) Put(" if ");
          Write(ChildAt(cases, r * columns + c), false);
        }
      }
    } else {
      Write(cases, false);
    }
    Put("}");
  }

  void WriteInteger(ObjHandle obj) {
    char number[kNumberBufferSize];
    FormatInt(IntPayload(obj), number);
    Put(number);
    // Polled at each number, so that a long write, such as a large matrix, can be interrupted.
    PollInterrupt();
  }

  void WriteReal(ObjHandle obj) {
    char number[kNumberBufferSize];
    // The only place where `rounded_` has an effect: integers and typed numbers come out the same
    // either way.
    FormatReal(RealPayload(obj), number, true, rounded_ ? 0 : 1);
    Put(number);
    PollInterrupt();
  }

  // A typed number: its exponent mark as 'E', and a "0" before a leading decimal point.
  void WriteNumberText(ObjHandle obj) {
    char number[kObjTextSize];
    // Copied so that the last byte can be set to zero, which ends the loop below even when the
    // payload fills its whole size.
    std::memcpy(number, TextPayload(obj), kObjTextSize);
    number[kObjTextSize - 1] = '\0';
    if (number[0] == '.') Put("0");
    for (const char* c = number; *c != '\0'; ++c) text += *c == kExponentMark ? 'E' : *c;
  }

  void WriteName(const char* name) {
    // Stops at a zero byte or one short of the payload's size. Each byte is converted on its own
    // and may become up to three bytes of UTF-8.
    for (size_t i = 0; i < kObjTextSize - 1 && name[i] != '\0'; ++i)
      AppendUtf8(text, NameCharacter(static_cast<unsigned char>(name[i])));
  }

  bool rounded_;
  int depth_ = 0;
};

}  // namespace

// The root gets no parentheses even when it sits inside a parent that would call for them, so part
// of a larger expression can be passed. A missing object gives "?".
std::string PlainExprText(ObjHandle obj, bool rounded) {
  PlainWriter writer(rounded);
  writer.Write(obj, false);
  return writer.text;
}

}  // namespace zv
