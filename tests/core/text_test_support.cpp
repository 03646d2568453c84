/*
 * Each call writes one object into a memory stream of its own, so no line length carries over
 * between calls.
 */
#include "tests/core/text_test_support.h"

#include "core/streams.h"
#include "core/text_output.h"

namespace zv::test {

std::string TextOf(ObjHandle obj, bool rounded, bool steps) {
  oOMemoryStream buffer(kTextBufferSize);
  WriteObjText(buffer, obj, TextModes{.roundNumbers = rounded, .withSteps = steps});
  return buffer.text();
}

}  // namespace zv::test
