/*
 * Judges pasted text in single passes over its bytes, without parsing it. Separate functions score
 * it as formula, prose or table, rewrite tabs and line ends as matrix separators, and measure
 * operators, bracket depth and lines. They share no state and do not call one another, so each can
 * be used alone and in any order.
 */
#include "core/paste_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace zv {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

constexpr char kFormulaMarks[] = "+/*^_~";
constexpr char kProseMarks[] = " []{}%&\"\\|";

// strchr also finds the terminating zero, so without the first test a zero byte would belong to
// every set.
bool IsOneOf(unsigned char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

bool IsLeadByte(unsigned char c, unsigned char next) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF && next >= 0x40 && next <= 0x7E);
}

// The operators and separators counted at one bracket level since it opened.
struct LevelCount {
  int64_t terms = 1;    // of the sum being typed
  int64_t factors = 1;  // of the product being typed, within its term
  int64_t columns = 1;  // of the matrix row being typed
  int64_t widest = 1;   // the most columns of a row so far
  int64_t rows = 1;
  void StartTerm() { factors = 1; }
  void StartCell() {
    terms = 1;
    StartTerm();
  }
  // widest and rows survive a new row, as they describe the whole matrix.
  void StartRow() {
    StartCell();
    columns = 1;
  }
  void StartAfresh() { *this = LevelCount{}; }
  // A ragged matrix counts as a full rectangle: 1,2;3 has widest 2 and rows 2, so 4.
  int64_t Most() const { return std::max({terms, factors, widest * rows}); }
};

// Whether a '+' or '-' after c is an operator between operands, not a sign.
bool EndsOperand(unsigned char c) {
  return IsAsciiLetter(c) || IsDigit(c) || c >= 0x80 || IsOneOf(c, ")]}!'?.");
}

}  // namespace

int64_t MostChildrenOfOneOperator(std::string_view text) {
  std::vector<LevelCount> levels(1);
  int64_t most = 1;
  unsigned char last = 0;  // the last byte other than a blank
  bool inNumber = false;   // the bytes since the last operator spell a number (so far)
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') continue;
    LevelCount& level = levels.back();
    const bool afterOperand = EndsOperand(last);
    // 1e-5: the e of a number that follows its digits, then its exponent's sign.
    const bool exponentSign = inNumber && (last == 'e' || last == 'E');
    // In 1e-5 the number lasts through the e and the sign, so the - adds no term. In x1e-5 the 1
    // follows a letter, no number starts, and the - is an operator.
    if (IsDigit(c) || c == '.')
      inNumber = inNumber || !(IsAsciiLetter(last) || IsDigit(last) || last == '.');
    else if (!(inNumber && (c == 'e' || c == 'E') && IsDigit(last)) && !exponentSign)
      inNumber = false;
    if (c == '+' || c == '-') {
      // A sign, too, may start what the product's factors are counted in.
      if (afterOperand && !exponentSign) ++level.terms;
      level.StartTerm();
    } else if (c == '/') {
      // Numerator and divisor are counted apart: a*b/c*d never exceeds 2 factors.
      level.StartTerm();
    } else if (c == '*' && afterOperand) {
      // The second * of a**b has no operand before it, so the pair counts once.
      ++level.factors;
    } else if (c == ',') {
      level.StartCell();
      level.widest = std::max(level.widest, ++level.columns);
    } else if (c == ';') {
      level.StartRow();
      ++level.rows;
    } else if (IsOneOf(c, "([{")) {
      // Growing the vector can move its elements and leave level dangling; the code after this
      // chain must go through levels.back().
      levels.emplace_back();
    } else if (IsOneOf(c, ")]}")) {
      // The outermost level is never popped, so back() stays valid and an unmatched closing
      // bracket changes nothing.
      if (levels.size() > 1) levels.pop_back();
    } else if (IsOneOf(c, "=<>\r\n")) {
      // Only the innermost level restarts; the counts of the brackets around it go on.
      level.StartAfresh();
    } else if (c == '~' || c == 0xFF) {
      levels.assign(1, LevelCount{});
    }
    // Taken after every byte, because a later separator or closing bracket discards the counts.
    most = std::max(most, levels.back().Most());
    last = c;
  }
  return most;
}

char LooksLikeExpression(const std::string& text, char languageClass) {
  const bool doubleByte = languageClass == 'j' || languageClass == 'a';
  int formula = 0, quotedLetters = 0, balance = 0, digits = 0, lines = 0, words = 0,
      doubleScore = 0;
  bool parenthesis = false, web = false;
  const size_t n = text.size();
  for (size_t k = 0; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    const auto next = static_cast<unsigned char>(k + 1 < n ? text[k + 1] : 0);
    // The scan ends here, so the scores cover only the text before the address. The double-byte
    // and number table tests still come before the web result.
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
    // The || binds tighter than the ?:, so either test earns 2. The sum is positive once more than
    // a third of the bytes pass.
    if (doubleByte) doubleScore += IsLeadByte(c, next) || (next >= 0x80 && next <= 0xFC) ? 2 : -1;
  }
  if (doubleByte && doubleScore > 0) return 'j';
  const auto length = static_cast<long>(n);
  // Digits must be over half of the bytes and lines must average under 64. Without a line end
  // lines is 0 and the test fails. Blanks count as words here, but e and E do not: "12", tab, "34"
  // and a line feed give 6 < 8, 6 < 64 and no words, so 'n'.
  if (length < 2L * digits && length < 64L * lines && words == 0) return 'n';
  if (web) return 0;
  // For "sin(x) + 1" the + adds 1 and two blanks take 2, then the parentheses add 20: 19, a
  // formula. "a b" ends at -1.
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
    // Only the characters are checked, not the number syntax: "1-2e" with a line end passes too.
    if (!IsDigit(c) && !IsOneOf(c, " \t.-+eE")) return false;
  }
  return lineEnd && digit;
}

void TableTextToMatrixText(std::string& text) {
  if (text.size() < 3) return;
  int score = 0;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // An e gains a point here and loses it again below as a letter, so exponents do not count
    // against a table.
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
  // A separator left at the end would announce one more row or column. "1,2;3,4;" becomes
  // "1,2;3,4" and a blank.
  for (size_t k = text.size(); k > 0 && (text[k - 1] == ';' || text[k - 1] == ','); --k)
    text[k - 1] = ' ';
}

int DeepestBrackets(std::string_view text) {
  // Bracket kinds are not matched with each other: "([)" reaches 2, and its ) closes the [.
  int depth = 0, deepest = 0;
  for (const char c : text) {
    if (c == '(' || c == '[' || c == '{')
      deepest = std::max(deepest, ++depth);
    else if ((c == ')' || c == ']' || c == '}') && depth > 0)
      --depth;
  }
  return deepest;
}

int64_t LineCount(std::string_view text) {
  int64_t lines = 0;
  for (size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')))
      ++lines;
  // Empty text is treated as already ended, which gives 0 lines; "a", CR LF, "b" gives 1 + 1 = 2.
  const char last = text.empty() ? '\n' : text.back();
  return lines + (last != '\n' && last != '\r' ? 1 : 0);
}

}  // namespace zv
