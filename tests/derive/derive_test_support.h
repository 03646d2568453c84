// Fixture of the derivation tests: a scripted host, the derivation layer started, one open
// notebook that is current, expressions in linear text, and a check that every record made is
// freed when the notebook closes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/notebook_view.h"
#include "core/objects.h"
#include "exprtext/expr_text.h"
#include "tests/support/scripted_host.h"

namespace zv::test {

class DeriveTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ObjHandle Root() const;
  NotebookDoc& Doc() const;
  // A new assumption of the linear text, appended to the notebook.
  ObjHandle Assume(const char* text);
  // A dirty conclusion made from source as a copy with one step `op` on the right side of its
  // equation (or that side's child `child`), appended to the notebook; its expression is the
  // source's until it is recomputed.
  ObjHandle Derive(ObjHandle source, int op, int child = -1);
  // Replaces the statement's expression by the linear text and tells the engine.
  void Edit(ObjHandle statement, const char* text);
  // Selects obj (whole).
  void Select(ObjHandle obj);
  // Queues the dirty conclusions and recomputes until the queue is empty; the failure id.
  int Recompute();
  // The proposition at position i of the notebook, and how many there are.
  ObjHandle PropAt(int i) const;
  int PropCount() const;
  // A statement's expression as linear text.
  static std::string Text(ObjHandle statement);
  // The right side of a statement's relation.
  static ObjHandle Rhs(ObjHandle statement);
  // Whether every row of the notebook holds a proposition, every record names its parent rightly
  // and the notebook can be written out: what an interrupted command must leave.
  bool NotebookWholeAndSaves() const;

  ScriptedHost host;
  NotebookView* view = nullptr;

 private:
  uint32_t liveAtStart_ = 0;
};

}  // namespace zv::test
