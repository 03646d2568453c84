// Translations of command codes and typed characters: palette codes to typed characters,
// typed-character codes to characters, the class of a typed character, the symbol tables of
// the Greek letters and symbols, and the operator a typed operator character stands for.
#pragma once

#include "core/objects.h"

namespace zv {

// Character classes of typed characters.
enum CharClass : int {
  kCharOther = 0,
  kCharLetter = 1,
  kCharDigit = 2,
  kCharOperator = 3,
  kCharCloser = 5,
};

// Palette buttons that type a character become the typed-character code of it.
int MapPaletteCode(int code);
// 0x0Fxx becomes xx, the special-character codes their characters, 0x12xx its symbol.
int MapCodeToChar(int code);
// Whether a code may start a new statement when nothing is selected.
bool IsTypingCode(int code);

// The class of a typed character (codes above 0xFF are kCharOther).
int TypedCharClass(int code);
bool IsLetterCode(int code);
bool IsDigitCode(int code);

// The symbol table of menu keys: the menu key to the symbol code, and back. 0 when absent. The
// letters typed after an apostrophe are in core/symbol_letters.h.
int MenuKeyToSymbol(int key);
int SymbolToMenuKey(int symbol);

// The operator type a typed operator character stands for.
ObjType OperatorKeyMap(int key);

// A name followed by an opening bracket that becomes a template: its type, its slots and the
// word after the children (a derivative's kind, a limit's direction; 0 for none).
struct FunctionTemplate {
  const char* name;
  ObjType type;
  int slots;
  int word;
  bool parenthesisedSecond;  // the second slot holds a parenthesised '?'
};
// The template of a name, or null.
const FunctionTemplate* FindFunctionTemplate(const char* name);
// The template that a call's function name is the keyword of, or null.
const FunctionTemplate* KeywordTemplateOfCall(ObjHandle call);
// Whether a record type is one a name's template makes (sqrt, abs, Integral, ...).
bool IsFunctionTemplateType(ObjType type);

}  // namespace zv
