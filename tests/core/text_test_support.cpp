#include "tests/core/text_test_support.h"

#include "base/memory.h"
#include "core/streams.h"
#include "core/text_output.h"

namespace zv::test {

std::string TextOf(ObjHandle obj, bool rounded, bool steps) {
  BeginTextOutput();
  gTextRoundNumbers = rounded;
  gTextWithSteps = steps;
  gTextWithGraphCache = false;
  gTextBreakPoint = gTextOut->total() + kTextLineLength;
  try {
    TextObj(obj, false);
  } catch (...) {
    size_t length;
    FreePtr(EndTextOutput(length));
    throw;
  }
  size_t length;
  char* text = EndTextOutput(length);
  std::string result(text, length);
  FreePtr(text);
  return result;
}

}  // namespace zv::test
