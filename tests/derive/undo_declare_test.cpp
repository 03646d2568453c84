// Names declared while the notebook is encoded, and the undo journal: a declaration the encoding
// makes is journalled, in any host, and in the order the next Undo or Redo needs.
#include <gtest/gtest.h>

#include <string>

#include "base/host.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/notebook_view.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "derive/derive_module.h"
#include "derive/encode.h"
#include "derive/engine_startup.h"
#include "tests/derive/derive_test_support.h"
#include "tests/support/scripted_host.h"

namespace zv::test {
namespace {

// The notebook's rows: each statement as linear text, each declaration as "V name".
std::string Rows(ObjHandle root) {
  std::string rows;
  for (int i = FirstProp(root); i < ChildCount(root); ++i) {
    ObjHandle prop = ChildAt(root, i);
    if (!rows.empty()) rows += "; ";
    if (TypeOf(prop) == 'V') rows += std::string("V ") + NameText(DeclName(prop));
    else rows += Print(ChildAt(prop, 0));
  }
  return rows;
}

// Before the fix only the program's shell readied the journal, so encoding in any other host
// (the round-trip fuzz target, the tools) stopped the program when it declared a name.
TEST(UndoDeclareStartTest, ANameDeclaredWhileEncodingIsJournalledWithOnlyTheEngineStarted) {
  ScriptedHost host;
  ASSERT_TRUE(StartEngine(false));
  StartDeriveModule();
  NotebookView* view = NewNotebookDocAndView(nullptr, true);
  SetCurrentNotebook(view->doc);
  AppendProp(NewAssumption(NewSum(NewName("x"), NewInt(1))), view->doc->root);
  host.AnswerNextDeclare(kDeclareVariable);
  ASSERT_EQ(RunGuarded([&] { ReEncodeAll(view->doc->root); }), 0);
  EXPECT_EQ(Rows(view->doc->root), "V x; x+1");
  ASSERT_EQ(UndoEntryCount(), 1);
  EXPECT_EQ(UndoEntryKind(0), UndoKind::kPropInserted);
  ClearCurrentNotebook();
  delete view;
  StopDeriveModule();
  StopEngine();
}

using UndoDeclareTest = DeriveTest;

// Undoing a deleted row brings back its names unbound. Undo and Redo declare nothing while they
// put a step back (a declaration at the top would move every later entry's place), so the
// notebook after the Undo is the one before the step, and Redo and a second Undo walk the same
// places.
TEST_F(UndoDeclareTest, UndoAndRedoOfADeletedRowDeclareNothing) {
  Assume("a=1");
  ObjHandle deleted = Assume("b=q");
  Assume("c=2");
  UndoReset();
  UndoSavePropDel(deleted);
  DeleteChildRange(Root(), IndexInParent(deleted), IndexInParent(deleted) + 1);
  ASSERT_EQ(Rows(Root()), "a=1; c=2");

  EXPECT_TRUE(UndoPerform());
  EXPECT_EQ(Rows(Root()), "a=1; 'b='q; c=2");  // back, its names plain
  EXPECT_TRUE(RedoPerform());
  EXPECT_EQ(Rows(Root()), "a=1; c=2");
  EXPECT_TRUE(UndoPerform());
  EXPECT_EQ(Rows(Root()), "a=1; 'b='q; c=2");  // back, its names plain
  EXPECT_TRUE(host.declareQuestions.empty());
}

// How many names under tree are bound to decl.
int NamesBoundTo(ObjHandle tree, ObjHandle decl) {
  int count = 0;
  WalkTree(
      tree,
      [&](ObjHandle obj) {
        if (TypeOf(obj) == 'v' && Slot(obj, 0).handle == decl) ++count;
      },
      [](ObjHandle) {});
  return count;
}

// A declaration that Undo takes out of the notebook goes into the journal, which frees it with
// the step: the names the notebook keeps bound to it become plain names first, so that none is
// left naming a freed record (the plots of a graph whose pasted ranges were undone did).
TEST(UndoDeclareStartTest, UndoTakingADeclarationOutLeavesNoNameBoundToIt) {
  ScriptedHost host;
  ASSERT_TRUE(StartEngine(false));
  StartDeriveModule();
  NotebookView* view = NewNotebookDocAndView(nullptr, true);
  SetCurrentNotebook(view->doc);
  const ObjHandle root = view->doc->root;
  const ObjHandle statement = NewAssumption(NewSum(NewName("x"), NewInt(1)));
  AppendProp(statement, root);
  UndoReset();
  host.AnswerNextDeclare(kDeclareVariable);
  ASSERT_EQ(RunGuarded([&] { ReEncodeAll(root); }), 0);
  ASSERT_EQ(Rows(root), "V x; x+1");
  const ObjHandle declaration = ChildAt(root, FirstProp(root));
  ASSERT_EQ(NamesBoundTo(statement, declaration), 1);
  EXPECT_TRUE(UndoPerform());
  EXPECT_EQ(Rows(root), "'x+1");  // its name plain
  EXPECT_EQ(NamesBoundTo(root, declaration), 0);
  UndoForgetHistory();
  ClearCurrentNotebook();
  delete view;
  StopDeriveModule();
  StopEngine();
}

}  // namespace
}  // namespace zv::test
