/*
 * Turns an object tree into compact prefix text that tests can compare. Leaves are written from
 * their payload, and other types write their letter and then call Describe again for the children.
 */
#include "tests/core/object_test_support.h"

#include <cstdio>

#include "core/constructors.h"

namespace zv::test {
namespace {

std::string Prefixed(char prefix, const char* text) {
  std::string result(1, prefix);
  result.append(text);
  return result;
}

}  // namespace

std::string Describe(ObjHandle obj) {
  if (!obj) return "null";
  char type = TypeOf(obj);
  switch (type) {
    case 'i': return Prefixed('i', std::to_string(IntPayload(obj)).c_str());
    case 'r': {
      char text[40];
      // The longest result, with sign, 17 digits, point and a three-digit exponent, takes 25
      // characters and fits the buffer.
      std::snprintf(text, sizeof text, "r%.17g", RealPayload(obj));
      return text;
    }
    case 'n':
    case '\'': return Prefixed(type, TextPayload(obj));
    case '`': return {'`', static_cast<char>(WildcardPayload(obj)[0])};
    case '?': return "?";
    default: break;
  }
  std::string text(1, type);
  if (type == 'm') {
    int rows, columns;
    GetDimensions(obj, rows, columns);
    text += std::to_string(rows) + "x" + std::to_string(columns);
  }
  text += "(";
  // Children need not start at index 0, so the comma test uses the first index too.
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    if (i > FirstChildIndex(obj)) text += ",";
    text += Describe(ChildAt(obj, i));
  }
  return text + ")";
}

}  // namespace zv::test
