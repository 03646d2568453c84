#include "core/paste_text.h"

#include <cstring>
#include <utility>

namespace zv {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

constexpr char kFormulaMarks[] = "+/*^_~";
constexpr char kProseMarks[] = " []{}%&\"\\|";

bool IsOneOf(unsigned char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

bool IsLeadByte(unsigned char c, unsigned char next) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF && next >= 0x40 && next <= 0x7E);
}

}  // namespace

char LooksLikeExpression(const std::string& text, char languageClass) {
  const bool doubleByte = languageClass == 'j' || languageClass == 'a';
  int formula = 0, quotedLetters = 0, balance = 0, digits = 0, lines = 0, words = 0,
      doubleScore = 0;
  bool parenthesis = false, web = false;
  const size_t n = text.size();
  for (size_t k = 0; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    const auto next = static_cast<unsigned char>(k + 1 < n ? text[k + 1] : 0);
    if (c == ':' && text.compare(k, 3, "://") == 0) {
      web = true;
      break;
    }
    if (IsOneOf(c, kFormulaMarks)) ++formula;
    if (IsOneOf(c, kProseMarks)) --formula;
    if (c == '?' && next >= 'a' && next <= 'z') ++formula;
    if (c == '\'') {
      if (IsAsciiLetter(next))
        ++quotedLetters;
      else
        formula -= 100;
    }
    if (c == '(' || c == ')') {
      parenthesis = true;
      balance += c == '(' ? 1 : -1;
    }
    if (IsDigit(c)) ++digits;
    if (c == '\n' || (c == '\r' && next != '\n')) ++lines;
    if ((IsAsciiLetter(c) && c != 'e' && c != 'E') || c == '(' || c == ')' || c == '\'' ||
        c == '?' || IsOneOf(c, kFormulaMarks) || IsOneOf(c, kProseMarks))
      ++words;
    if (doubleByte) doubleScore += IsLeadByte(c, next) || (next >= 0x80 && next <= 0xFC) ? 2 : -1;
  }
  if (doubleByte && doubleScore > 0) return 'j';
  const auto length = static_cast<long>(n);
  if (length < 2L * digits && length < 64L * lines && words == 0) return 'n';
  if (web) return 0;
  int score = formula;
  if (parenthesis) score += 20;
  if (balance != 0) score -= 100;
  if (quotedLetters > 0) score += 3;
  if (quotedLetters % 2 == 1) score += 10;
  return score > 0 ? 't' : 0;
}

bool IsNumberTable(const std::string& text) {
  bool lineEnd = false, digit = false;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r' || c == '\n') {
      lineEnd = true;
      continue;
    }
    if (IsDigit(c)) digit = true;
    if (!IsDigit(c) && !IsOneOf(c, " \t.-+eE")) return false;
  }
  return lineEnd && digit;
}

void TableTextToMatrixText(std::string& text) {
  if (text.size() < 3) return;
  int score = 0;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsDigit(c) || c == '.' || c == '-' || c == 'e' || c == 'E') ++score;
    if (c == '\r' || c == '\t') score += 3;
    if (IsAsciiLetter(c)) --score;
    if (c == '@' || c == '#' || c == 0xA2 || c == 0xD2) --score;
  }
  if (score < 0) return;
  std::string matrix;
  matrix.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    // A CR LF pair ends one row.
    if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
    matrix += c == '\r' || c == '\n' ? ';' : c == '\t' ? ',' : c;
  }
  text = std::move(matrix);
  for (size_t k = text.size(); k > 0 && (text[k - 1] == ';' || text[k - 1] == ','); --k)
    text[k - 1] = ' ';
}

}  // namespace zv
