// Shared set-up of the rich-text tests: a drawing port, an editor bound to a row built from plain
// text, and helpers that run commands and check the tree after each of them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richtext/builders.h"
#include "richtext/chars.h"
#include "richtext/editor.h"
#include "richtext/editor_styles.h"
#include "richtext/editor_selection.h"
#include "richtext/layout.h"
#include "richtext/rows.h"
#include "richtext/style_table.h"
#include "richtext/tree_check.h"
#include "richtext/typing.h"
#include "tests/ports/drawing_fixture.h"

namespace zv::test {

using richtext::Layout;

// A row holding the plain text split into words and spaces.
inline eRow* RowOf(std::string_view text) {
  ExprBuilderState& builder = ExprBuilder();
  builder.row = NewEmptyRow();
  ExprAppendPlainText(text);
  eSequence* row = builder.row;
  builder.row = nullptr;
  return static_cast<eRow*>(row);
}

// The words and spaces of a row as text ("_" for a space), "|" between children.
inline std::string Words(const eExpr& row) {
  std::string out;
  for (int32_t i = 0; i < row.childCount; ++i) {
    if (i > 0) out += '|';
    const eExpr* c = row.child(i);
    if (c->isWord())
      out += static_cast<const eWord*>(c)->text();
    else if (c->isSpace())
      out += '_';
    else if (c->isTab())
      out += "\\t";
    else
      out += '#';
  }
  return out;
}

class RichTextTest : public DrawingTest {
 protected:
  void SetUp() override {
    ResetStyleTable();
    ShiftDown() = false;
    DoubleClickFlag() = false;
    Editor().onChange = nullptr;
    startNodes_ = LiveNodeCount();
  }
  void TearDown() override {
    BindEditor(nullptr);
    DiscardTypingSnapshot();
    DestroyNode(state_.root);
    state_.root = nullptr;
    EXPECT_EQ(LiveNodeCount(), startNodes_) << "nodes leaked";
    DrawingTest::TearDown();
  }

  // Binds the editor to a row of text with the caret at (node, position).
  eExpr* Edit(std::string_view text) {
    InitEditorState(state_, RowOf(text));
    BindEditor(&state_);
    return state_.root;
  }
  void Caret(eExpr* node, int32_t start, int32_t end = -1) {
    state_.ranges.clear();
    AddRange(node, start, end < 0 ? start : end);
  }
  eExpr* Root() { return state_.root; }
  eExpr* At(int32_t i) { return state_.root->child(i); }
  void Type(std::string_view keys) {
    for (char c : keys) {
      EditorTypeKey(static_cast<uint8_t>(c));
      ASSERT_EQ(CheckEditor(state_), "");
    }
  }
  void Command(int command) {
    EditorCommand(command);
    ASSERT_EQ(CheckEditor(state_), "");
  }
  EditRange Only() {
    EXPECT_EQ(state_.ranges.size(), 1u);
    return state_.ranges.empty() ? EditRange{} : state_.ranges[0];
  }
  // Lays the root out with its zone at the origin, where presses offered to it are measured from
  // (as the pane's hit-test places it).
  void LayOut() {
    SizeEObject(*state_.root, Port(Zone{0, 0, 400, 100, 0, 0}));
    Layout().current = Zone{0, 0, 0, 0, 0, 0};
  }
  // Edits "some wide words" with "wide" in the bold style of the style table.
  void EditWithBoldWord() {
    constexpr int kBoldRecord = 4;
    Edit("some wide words");
    Caret(Root(), 2, 3);
    SetPendingStyle(StyleRecord(kBoldRecord));
    RunEditorFrame(kAnyEdit, [](const EditRange& range) { ApplyStyleOverRange(range); });
    ResetPendingStyle();
    ASSERT_EQ(CheckEditor(state_), "");
  }

  EditorState state_;
  int64_t startNodes_ = 0;
};

}  // namespace zv::test
