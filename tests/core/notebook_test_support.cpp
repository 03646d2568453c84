/*
 * Opens and closes the notebook that the tests run in, and builds and prints small outlines.
 * Assume, MakeConclusion and Conclude return detached propositions, which Append or AppendProp
 * then hands to a container. Outline turns a container back into one line of text, calling itself
 * for theories, so a whole structure can be compared with a string.
 */
#include "tests/core/notebook_test_support.h"

#include <cstring>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"

namespace zv::test {

void NotebookTest::SetUp() {
  ObjectTest::SetUp();
  SetAskToDeclare(true);
  UndoReset();
  view = NewNotebookDocAndView(nullptr, true);
  view->activate();
}

// Moved propositions are forgotten and the journal emptied before the base teardown, so that
// nothing they hold is still alive when it looks for records that were not freed.
void NotebookTest::TearDown() {
  ForgetMovedProps();
  delete view;
  UndoReset();
  ObjectTest::TearDown();
}

ObjHandle Assume(const char* text, int level) {
  ObjHandle prop = NewAssumption(NewName(text));
  Hdr(prop).outlineLevel = static_cast<uint8_t>(level);
  return prop;
}

ObjHandle MakeConclusion(ObjHandle expr, std::initializer_list<ObjHandle> sources) {
  ObjHandle prop = NewAssumption(expr);
  Hdr(prop).type = 'C';
  // The block is a 32-bit count followed by handles, with room for one handle more than the count:
  // two sources take 4 bytes plus three handles.
  ObjHandle list = AllocObjHandle(sizeof(int32_t) + (sources.size() + 1) * sizeof(ObjHandle));
  auto* block = static_cast<std::byte*>(HandleBlock(list));
  int32_t count = static_cast<int32_t>(sources.size());
  std::memcpy(block, &count, sizeof count);
  if (sources.size() != 0)
    std::memcpy(block + sizeof count, sources.begin(), sources.size() * sizeof(ObjHandle));
  Slot(prop, kStatementContingencyWord).handle = list;
  return prop;
}

ObjHandle Conclude(const char* text, std::initializer_list<ObjHandle> sources, int level) {
  ObjHandle prop = MakeConclusion(NewName(text), sources);
  Hdr(prop).outlineLevel = static_cast<uint8_t>(level);
  return prop;
}

void Append(ObjHandle container, std::initializer_list<ObjHandle> props) {
  // The child count is read again for each insertion, so the propositions keep the order of the
  // list.
  for (ObjHandle prop : props) InsertChild(container, ChildCount(container), prop);
}

std::string Outline(ObjHandle container) {
  std::string text;
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (!text.empty()) text += ' ';
    switch (TypeOf(prop)) {
      case 'T': text += "T[" + Outline(prop) + "]"; break;
      case 'Q': text += "Q"; break;
      case 'V': {
        const char* name = NameText(DeclName(prop));
        text += std::string("V:") + (name ? name : "?");
        break;
      }
      default: {
        ObjHandle expr = ChildAt(prop, 0);
        const char* name = NameText(expr);
        text += name ? name : Describe(expr);
      }
    }
    if (int level = Hdr(prop).outlineLevel) text += ":" + std::to_string(level);
  }
  return text;
}

}  // namespace zv::test
