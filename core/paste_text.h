// Classifying a text pasted into the notebook, and rewriting a table of numbers as matrix text,
// so that one reading path serves a copied fragment, a formula from another program and a table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// What a pasted text looks like: 'j' double-byte (East Asian) text, 'n' a table of numbers,
// 't' a formula, 0 prose or a web address. languageClass is the interface's ('j' and 'a' look
// for double-byte text).
char LooksLikeExpression(const std::string& text, char languageClass);
// Whether text is rows of numbers in cells separated by blanks or tabs (as other programs copy
// number tables): only numbers, blanks, tabs and line ends, with at least one line end.
bool IsNumberTable(const std::string& text);
// Rewrites a table-like text (numbers in rows of tab-separated cells) as matrix text: line ends
// (CR LF as one) become ';', tabs ',', and the trailing separators blanks. Texts under 3 bytes and
// texts that score as words are left alone.
void TableTextToMatrixText(std::string& text);
// The most children that typing text in the linear mode would give one sum, product or matrix,
// counted in one pass from the operators and separators at each bracket level: '+' and '-' after
// an operand add a term, '*' a factor, ',' a column and ';' a row; a relation, a line end or a
// record mark starts afresh. A lower bound: what only the typing can tell (a product written
// without '*', the sign of a number's exponent) is not counted.
int64_t MostChildrenOfOneOperator(std::string_view text);
// How deep text's brackets ('(', '[', '{') nest, counted as the notebook reader counts them: a
// closing bracket with none open is passed over.
int DeepestBrackets(std::string_view text);
// The lines of text: its line ends (CR LF, a lone CR or LF), plus one for a last line without one.
int64_t LineCount(std::string_view text);

}  // namespace zv
