// Fixture of the notebook tests: a scripted host, one open untitled notebook that is current,
// a reset undo journal, and a check that
// every record made is freed when the notebook closes.
#pragma once

#include <initializer_list>
#include <string>

#include "core/notebook_view.h"
#include "tests/core/object_test_support.h"

namespace zv::test {

class NotebookTest : public ObjectTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  ObjHandle Root() const { return view->doc->root; }

  NotebookView* view = nullptr;
};

// An assumption of the name `text`, at outline level `level`.
ObjHandle Assume(const char* text, int level = 0);
// A conclusion of expr (taken over) that depends on sources.
ObjHandle MakeConclusion(ObjHandle expr, std::initializer_list<ObjHandle> sources);
// A conclusion of the name `text` that depends on the given propositions.
ObjHandle Conclude(const char* text, std::initializer_list<ObjHandle> sources, int level = 0);
// Appends props to container keeping their levels.
void Append(ObjHandle container, std::initializer_list<ObjHandle> props);
// The outline of a container: each proposition as its name (a theory as T[...], a comment as Q,
// a declaration as V:name) with ":level" when the level is not 0.
std::string Outline(ObjHandle container);

}  // namespace zv::test
