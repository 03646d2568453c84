/*
 * Translates codes and names through constant tables, keeping no state of its own. A palette code
 * can become a typed-character code, that code a character, and the character a class or an
 * operator type; separately, a function name leads to the template it stands for. Codes without an
 * entry mostly pass through unchanged, while the symbol tables answer 0 and the template lookups
 * null.
 */
#include "view/edit/code_maps.h"

#include <array>
#include <cstring>
#include <utility>

#include "core/brackets.h"
#include "core/name_text.h"
#include "resources/menu_key_symbols.h"
#include "view/edit/command_codes.h"

namespace zv {
namespace {

using Pair = std::pair<unsigned char, unsigned char>;



// The array size is deduced from the table, so entries can be added without touching the lookup.
// The first pair with the key wins, and 0 means absent.
template <size_t N>
int Forward(const Pair (&table)[N], int key) {
  if (key < 0 || key > 0xFF) return 0;
  for (const Pair& p : table)
    if (p.first == key) return p.second;
  return 0;
}

// When several keys give the same symbol, the earliest in the table is returned, so going to a
// symbol and back need not give the same key.
template <size_t N>
int Backward(const Pair (&table)[N], int symbol) {
  if (symbol < 0 || symbol > 0xFF) return 0;
  for (const Pair& p : table)
    if (p.second == symbol) return p.first;
  return 0;
}

// Runs at compile time. Values not listed stay 0, which is kCharOther, and a later range would
// overwrite an earlier one where they overlap.
constexpr std::array<uint8_t, 256> BuildClasses() {
  std::array<uint8_t, 256> c{};
  auto range = [&c](int first, int last, uint8_t cls) {
    for (int i = first; i <= last; ++i) c[static_cast<size_t>(i)] = cls;
  };
  // The apostrophe counts as a letter, together with A to Z and a to z below.
  range(0x27, 0x27, kCharLetter);
  range(0x41, 0x5A, kCharLetter);
  range(0x61, 0x7A, kCharLetter);
  range(0x80, 0x86, kCharLetter);
  range(0x8C, 0x8D, kCharLetter);
  range(0xA0, 0xA1, kCharLetter);
  range(0xA7, 0xA9, kCharLetter);
  range(0xB0, 0xB0, kCharLetter);
  range(0xB4, 0xBA, kCharLetter);
  range(0xBD, 0xBD, kCharLetter);
  range(0xC0, 0xC7, kCharLetter);
  range(0xCE, 0xCF, kCharLetter);
  range(0xD4, 0xD4, kCharLetter);
  range(0xD7, 0xD8, kCharLetter);
  range(0xE3, 0xE5, kCharLetter);
  range(0xE7, 0xE7, kCharLetter);
  range(0xE9, 0xF8, kCharLetter);
  range(0xFA, 0xFD, kCharLetter);
  range(0x30, 0x39, kCharDigit);
  range(0x21, 0x21, kCharOperator);
  range(0x23, 0x24, kCharOperator);
  range(0x28, 0x28, kCharOperator);
  // This takes in * + , - . / and the next range ; < = >, while the colon, 0x3A, lies between
  // digits and operators and stays kCharOther.
  range(0x2A, 0x2F, kCharOperator);
  range(0x3B, 0x3E, kCharOperator);
  range(0x40, 0x40, kCharOperator);
  range(0x5B, 0x5C, kCharOperator);
  range(0x5E, 0x5F, kCharOperator);
  range(0x7B, 0x7C, kCharOperator);
  range(0xA2, 0xA6, kCharOperator);
  range(0xAD, 0xAD, kCharOperator);
  range(0xB2, 0xB3, kCharOperator);
  range(0xD0, 0xD3, kCharOperator);
  // Closing brackets have a class of their own; the opening ones, 0x28, 0x5B and 0x7B, are
  // operators.
  range(0x29, 0x29, kCharCloser);
  range(0x5D, 0x5D, kCharCloser);
  range(0x7D, 0x7D, kCharCloser);
  return c;
}
constexpr std::array<uint8_t, 256> kCharClasses = BuildClasses();

// Several names may share a type and differ in the word: Limit, LimitP and LimitN all make 'l',
// with 0, '+' and '-'. Names must stay distinct, since the first match is taken.
constexpr FunctionTemplate kTemplates[] = {
    {"abs", '|', 1, 0, false},
    {"sqrt", '%', 1, 0, false},
    {"root", '$', 2, 0, false},
    {"Diff", 'p', 1, kDerivPartial, false},
    {"Partial", 'p', 1, kDerivPartial, false},
    {"Derivative", 'p', 1, kDerivD, false},
    {"POverPx", 'p', 2, kDerivPOverPx, true},
    {"DOverDx", 'p', 2, kDerivDOverDx, true},
    {"Adjoint", 'a', 1, 0, false},
    {"CrossProduct", 'c', 2, 0, false},
    {"DotProduct", 'd', 2, 0, false},
    {"Conditional", '{', 1, 0, false},
    {"Integral", 'j', 1, 0, false},
    {"EvaluateAt", ')', 2, 0, false},
    {"Summation", 's', 3, 0, false},
    {"PiProduct", 'x', 4, 0, false},
    {"Limit", 'l', 3, 0, false},
    {"LimitP", 'l', 3, '+', false},
    {"LimitN", 'l', 3, '-', false},
};

}  // namespace

int MapPaletteCode(int code) {
  // Moves the whole 0x47 class onto typed characters and keeps the low byte: 0x4741 becomes
  // 0x0F41.
  if ((code & 0xFF00) == 0x4700) return code - 0x3800;
  switch (code) {
    case 0x4203:
    case 0xC203:
      return 0x0F5F;
    case 0x4202:
    case 0xC202:
      return 0x0F5E;
    case 0x4004:
      return 0x0F7C;
    case 0x4001:
      return 0x0F28;
    case 0x4807:
      return 0x0F2D;
    case 0x5330:
      return 0x0F65;
    default:
      return code;
  }
}

int MapCodeToChar(int code) {
  // CodeClass looks at one byte only, so 0x10F41 would also have class 0x0F; the upper bound keeps
  // such values out.
  if (CodeClass(code) == kClassTypedChar && code <= 0xFFFF) return code & 0xFF;
  switch (code) {
    case 0x5321:
      return 0xEE;
    case 0x5322:
      return 0x80;
    case 0x5323:
      return 0x82;
    case 0x5324:
      return 0xDB;
    case 0x5325:
      return 0x85;
    case 0x5326:
      return 0xB4;
    case 0x5327:
      return 0x40;
    default:
      break;
  }
  if (CodeClass(code) == kClassSymbol && code <= 0xFFFF) {
    int symbol = MenuKeyToSymbol(code & 0xFF);
    // A key missing from the table falls through, and the code comes back unchanged.
    if (symbol != 0) return symbol;
  }
  return code;
}

// Only the exceptions are listed, so a new command that needs a selection must be added here, or
// it counts as one that may start a statement.
bool IsTypingCode(int code) {
  switch (code) {
    case kCmdCut:
    case kCmdCopy:
    case kCmdClear:
    case kCmdCopyAsPicture:
    case kCmdCopyAsExprcode:
    case kCmdDelete:
    case kCmdIndentLeft:
    case kCmdIndentRight:
    // Escape's command leaves the formula the caret is in: with nothing selected there is none to
    // leave, and Escape must not change the notebook by starting a statement (pressed a moment
    // after a long open or computation ended, it was meant to stop that).
    case kCmdSelectGroup:
      return false;
    default:
      return true;
  }
}

int TypedCharClass(int code) {
  // Also guards the table index below against negative and large codes.
  if (code < 0 || code > 0xFF) return kCharOther;
  return kCharClasses[static_cast<size_t>(code)];
}
bool IsLetterCode(int code) { return TypedCharClass(code) == kCharLetter; }
bool IsDigitCode(int code) { return TypedCharClass(code) == kCharDigit; }

int MenuKeyToSymbol(int key) { return Forward(kMenuKeySymbols, key); }
int SymbolToMenuKey(int symbol) { return Backward(kMenuKeySymbols, symbol); }

// Characters not listed are their own operator type, such as '+' or '*'. Both '-' and 0xD1 give
// '+', so a caller that must tell minus from plus has to look at the key itself.
ObjType OperatorKeyMap(int key) {
  switch (key) {
    case 0xB2:
      return '[';
    case 0xAD:
      return '\\';
    case 0xB3:
      return ']';
    case 0xA4:
      return 'p';
    case '\\':
      return '%';
    case '{':
    case '[':
      return '(';
    case 0x40:
      return 's';
    case '#':
      return 'x';
    case '$':
    case 0xA2:
      return 'j';
    case '.':
      return ':';
    case ';':
    case ',':
      return 'm';
    case 0xA5:
      return 'd';
    case 0xA6:
      return 'c';
    case 0xA3:
      return 'a';
    case 0xD2:
      return ')';
    case 0xD3:
      return '{';
    case '-':
    case 0xD1:
      return '+';
    case 0xD0:
      return '-';
    default:
      return static_cast<ObjType>(key);
  }
}

// The comparison is exact, so "abs" is found and "Abs" is not. The name must not be null; the
// result points into the constant table and is not to be freed.
const FunctionTemplate* FindFunctionTemplate(const char* name) {
  for (const FunctionTemplate& t : kTemplates)
    if (std::strcmp(t.name, name) == 0) return &t;
  return nullptr;
}

const FunctionTemplate* KeywordTemplateOfCall(ObjHandle call) {
  // The handle is checked for null and for being live before its type is read. Child 0 of a ';'
  // object is taken as the function name.
  if (!call || !IsLiveHandle(call) || TypeOf(call) != ';') return nullptr;
  const char* name = NameText(ChildAt(call, 0));
  const FunctionTemplate* t = name ? FindFunctionTemplate(name) : nullptr;
  return t;
}

bool IsFunctionTemplateType(ObjType type) {
  for (const FunctionTemplate& t : kTemplates)
    if (t.type == type) return true;
  return false;
}

}  // namespace zv
