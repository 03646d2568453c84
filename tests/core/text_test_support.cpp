#include "tests/core/text_test_support.h"

#include <cstring>

#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "shell/memory.h"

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

ObjHandle MakeConclusion(ObjHandle expr, std::initializer_list<ObjHandle> sources) {
  ObjHandle prop = NewAssumption(expr);
  Hdr(prop).type = 'C';
  ObjHandle list = AllocObjHandle(sizeof(int32_t) + (sources.size() + 1) * sizeof(ObjHandle));
  auto* block = static_cast<std::byte*>(HandleBlock(list));
  int32_t count = static_cast<int32_t>(sources.size());
  std::memcpy(block, &count, sizeof count);
  std::memcpy(block + sizeof count, sources.begin(), sources.size() * sizeof(ObjHandle));
  Slot(prop, kStatementContingencyWord).handle = list;
  return prop;
}

}  // namespace zv::test
