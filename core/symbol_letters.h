// The symbols of the notebook's character set that a letter types after an apostrophe ('a types
// alpha), and back; the apostrophe stands for itself. 0 when absent.
#pragma once

namespace zv {

int LetterToSymbol(int letter);
int SymbolToLetter(int symbol);

}  // namespace zv
