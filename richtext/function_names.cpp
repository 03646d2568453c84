/*
 * Holds the list of function names and decides from it, and from tables of operator characters,
 * how typed keys and words are treated. The names lie zero-terminated in one shared buffer, and a
 * separate list of offsets gives their order. IsFunctionName searches that list by halves, so
 * SortFunctionNames must run after names are added and before any lookup. KeyStartsNewWord
 * combines the operator tests with a trial of the key on a copy of the word.
 */
#include "richtext/function_names.h"

#include <algorithm>
#include <cstring>

#include "resources/function_names.h"
#include "richtext/chars.h"
#include "richtext/editor.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

constexpr uint8_t kSymbolOperators[] = {0xB9, 0xA3, 0xB3, 0xB1, 0xA4, 0xB4, 0xAB, 0xAC, 0xAE, 0xB7,
                                        0xB8, 0xBA, 0xBB, 0xC4, 0xC5, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB,
                                        0xCC, 0xCD, 0xCE, 0xCF, 0xD7, 0xD9, 0xDA, 0xDB, 0xDC, 0xDE};
constexpr uint8_t kHighOperators[] = {149, 150, 151, 171, 172, 173, 177, 183, 187, 215, 247};

bool IsSymbolFontName(const char* name) {
  return std::strcmp(name, "Symbol") == 0 || std::strcmp(name, "Dravin") == 0;
}

// The pointer leads into the shared buffer and may dangle once a name is appended.
const char* NameAt(int32_t offset) { return FunctionNames().buffer.c_str() + offset; }

}  // namespace

FunctionNameList& FunctionNames() {
  static FunctionNameList list;
  return list;
}

void InitFunctionNames() {
  FunctionNameList& list = FunctionNames();
  // The built-in list is a run of zero-terminated names closed by an empty one. Each offset is
  // taken before its name is appended: "cos" then "sin" get 0 and 4. Names are added to what is
  // there, so a second call would enter them twice.
  for (const char* name = kBuiltinFunctionNameList; *name != '\0'; name += std::strlen(name) + 1) {
    list.offsets.push_back(static_cast<int32_t>(list.buffer.size()));
    list.buffer.append(name);
    list.buffer.push_back('\0');
    ++list.count;
  }
  SortFunctionNames();
}

// Byte-wise order; a library sort keeps the stack flat whatever order the names come in.
void SortFunctionNames() {
  std::vector<int32_t>& offsets = FunctionNames().offsets;
  std::sort(offsets.begin(), offsets.end(),
            [](int32_t a, int32_t b) { return std::strcmp(NameAt(a), NameAt(b)) < 0; });
}

bool IsFunctionName(std::string_view text) {
  const std::vector<int32_t>& offsets = FunctionNames().offsets;
  size_t lo = 0;
  size_t hi = offsets.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    // string_view compares bytes as unsigned, as strcmp does, so the search follows the same order
    // as the sort.
    const int order = std::string_view(NameAt(offsets[mid])).compare(text);
    if (order == 0) return true;
    if (order < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return false;
}

int LongestFunctionNameEnding(const eWord& word, int32_t p) {
  const std::string& text = word.text();
  p = std::clamp<int32_t>(p, 0, word.length());
  int longest = 0;
  // Every name is tried, since the sorted order says nothing about endings. With "sin" and
  // "arcsin" in the list, the word "arcsin" at p = 6 gives 6, not 3.
  for (int32_t offset : FunctionNames().offsets) {
    const std::string_view name(NameAt(offset));
    const auto n = static_cast<int32_t>(name.size());
    // n <= p keeps the start of the compared piece from falling before the word.
    if (n > longest && n <= p &&
        std::string_view(text).substr(static_cast<size_t>(p - n), name.size()) == name)
      longest = n;
  }
  return longest;
}

bool IsOperatorChar(int code) {
  const auto c = static_cast<uint8_t>(code & 0xFF);
  // strchr also finds the ending zero of its string, so without the first test a zero byte would
  // count as an operator.
  if (c != 0 && std::strchr("*+-/<=>", c) != nullptr) return true;
  return std::find(std::begin(kHighOperators), std::end(kHighOperators), c) !=
         std::end(kHighOperators);
}

bool IsSymbolOperatorChar(uint8_t code) {
  return std::find(std::begin(kSymbolOperators), std::end(kSymbolOperators), code) !=
         std::end(kSymbolOperators);
}

bool IsOperatorKey(int key) {
  if (IsOperatorChar(key)) return true;
  // Keys from 0x1000 to 0x1FFF carry a style record number in bits 8-11 and the character in the
  // low byte: 0x12B3 is character 0xB3 in record 2. It counts as an operator only if that record's
  // font is a symbol font.
  if (key < 4096 || key > 8191) return false;
  const TextStyle& record = StyleRecord((key >> 8) & 15);
  return IsSymbolFontName(record.fontName) &&
         IsSymbolOperatorChar(static_cast<uint8_t>(key & 0xFF));
}

bool IsSpaceOrTabKey() {
  const int c = Editor().keyCode & 0xFF;
  return c == ' ' || c == '\t';
}

bool KeyStartsNewWord(const eWord& word, const char* fontName, int key) {
  if (word.isWide()) return false;
  if (IsOperatorKey(key)) return true;
  const int32_t caret = std::min(Editor().current.start, Editor().current.end);
  const int c = key & 0xFF;
  // A key typed straight after an operator starts a new word, but a space or tab does not do so on
  // this ground.
  if (caret > 0 && c != ' ' && c != '\t') {
    const auto before =
        static_cast<uint8_t>(word.text()[static_cast<size_t>(std::min(caret, word.length()) - 1)]);
    if (IsOperatorChar(before)) return true;
    if (IsSymbolFontName(fontName) && IsSymbolOperatorChar(before)) return true;
  }
  const char appended = static_cast<char>(c);
  // The key is tried on a copy, so the word itself stays unchanged whatever the outcome.
  NodeOwner extended(word.cloneNode());
  auto* copy = static_cast<eWord*>(extended.get());
  eWord* grown = copy->replaceChars(copy->length(), copy->length(), std::string_view(&appended, 1));
  if (grown != copy) {
    // The copy outgrew its room: the larger replacement took its place and the copy is gone.
    static_cast<void>(extended.release());
    extended.reset(grown);
  }
  // The word splits here only if it was an upright name and the added character ends that.
  return word.isUprightName() && !grown->isUprightName();
}

}  // namespace zv
