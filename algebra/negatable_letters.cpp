#include "algebra/negatable_letters.h"

#include <string_view>

#include "core/child_ops.h"
#include "core/numbers.h"

namespace zv {
namespace {

// The letters that stand for sin, cos, tan, csc, sec, cot and their hyperbolic kin.
constexpr std::string_view kSignFreeFunctions = "HIJKLMTUVWXY";
// e, whose powers hold for any exponent.
constexpr char kLetterE = 'B';

char LetterOf(ObjHandle e) {
  return TypeOf(e) == '`' ? static_cast<char>(WildcardPayload(e)[0]) : '\0';
}

bool IsLetterIn(ObjHandle e, char first, char last) {
  char letter = LetterOf(e);
  return letter >= first && letter <= last;
}

// Whether e is whole for every whole value of its integer letters: n + 1, 2·n, -(k).
bool IsWholeValued(ObjHandle e) {
  if (TypeOf(e) == 'i' || IsLetterIn(e, 'i', 'n')) return true;
  if (TypeOf(e) != '+' && TypeOf(e) != '-' && TypeOf(e) != '*' && TypeOf(e) != '(') return false;
  for (int i = 0; i < ChildCount(e); ++i)
    if (!IsWholeValued(ChildAt(e, i))) return false;
  return true;
}

struct Context {
  bool signFree = true;  // the value here holds for either sign of a letter
  bool inIntegral = false;
};

// Sets the bit of every letter used where its sign matters.
void Walk(ObjHandle e, Context context, uint32_t& unsafe) {
  if (!e) return;
  if (char letter = LetterOf(e); letter >= 'a' && letter <= 'n') {
    bool integer = letter >= 'i';
    if (!context.signFree || (integer && context.inIntegral)) unsafe |= 1u << (letter - 'a');
    return;
  }
  Context inner = context;
  switch (TypeOf(e)) {
    case '%':
    case '$':
    case '|':
      inner.signFree = false;
      break;
    case 'j':
      inner.inIntegral = true;
      break;
    case ';':
      if (kSignFreeFunctions.find(LetterOf(ChildAt(e, 0))) == std::string_view::npos)
        inner.signFree = false;
      break;
    case '^': {
      Context base = context;
      if (LetterOf(ChildAt(e, 0)) != kLetterE && !IsWholeValued(ChildAt(e, 1))) base.signFree = false;
      Walk(ChildAt(e, 0), base, unsafe);
      Walk(ChildAt(e, 1), context, unsafe);
      return;
    }
    default:
      break;
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) Walk(ChildAt(e, i), inner, unsafe);
}

}  // namespace

uint32_t NegatableLetters(ObjHandle templ) {
  uint32_t unsafe = 0;
  Walk(templ, Context{}, unsafe);
  constexpr uint32_t kConstantLetters = (1u << ('n' - 'a' + 1)) - 1;  // a to n
  return kConstantLetters & ~unsafe;
}

}  // namespace zv
