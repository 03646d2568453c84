// The symbols of the notebook's character set that a letter types after an apostrophe ('a types
// alpha), and back; the apostrophe stands for itself. 0 when absent.
#pragma once

namespace zv {

int LetterToSymbol(int letter);
int SymbolToLetter(int symbol);
// The letter a name's text is written with after an apostrophe for symbol, so that typing the
// text makes the symbol again: SymbolToLetter's letter, or 0 when that is a key typing never takes
// into a name ('$', '@', '#', '%' and four operator keys of the upper half); such a symbol is
// written as it is.
int SymbolToTypedLetter(int symbol);

}  // namespace zv
