// The built-in function names, shared by typing in formulas and by rich text's word handling:
// NUL-separated names ended by an empty name.
#pragma once

#include <string_view>

namespace zv {

inline constexpr char kBuiltinFunctionNameList[] =
    "lim\0ln\0log\0exp\0sin\0cos\0tan\0sec\0csc\0cot\0sinh\0cosh\0tanh\0sech\0csch\0coth\0"
    "arcsin\0arccos\0arctan\0arcsec\0arccsc\0arccot\0"
    "arcsinh\0arccosh\0arctanh\0arcsech\0arccsch\0arccoth\0";
inline constexpr int kBuiltinFunctionNames = 28;

// The number of names of a NUL-separated list ended by an empty name.
constexpr int CountStringList(const char* list) {
  int count = 0;
  while (*list != '\0') {
    ++count;
    while (*list != '\0') ++list;
    ++list;
  }
  return count;
}

static_assert(CountStringList(kBuiltinFunctionNameList) == kBuiltinFunctionNames);

}  // namespace zv
