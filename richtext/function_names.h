// The classifiers that typing and export ask about characters and words: operator characters and
// keys, whether a typed key starts a new word, and the sorted list of function names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class eWord;

struct FunctionNameList {
  std::string buffer;  // names, each ended by a NUL
  int count = 0;
  std::vector<int32_t> offsets;  // sorted by byte-wise comparison of the names
};

// The process-wide list; it starts empty.
FunctionNameList& FunctionNames();
// Adds the built-in names and sorts the list.
void InitFunctionNames();
void SortFunctionNames();
bool IsFunctionName(std::string_view text);
// The length of the longest listed name ending at position p of the word; 0 when none.
int LongestFunctionNameEnding(const eWord& word, int32_t p);

bool IsOperatorChar(int code);
bool IsSymbolOperatorChar(uint8_t code);
bool IsOperatorKey(int key);
// Whether the key being typed is a space or a tab.
bool IsSpaceOrTabKey();
bool KeyStartsNewWord(const eWord& word, const char* fontName, int key);

}  // namespace zv
