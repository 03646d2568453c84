#include <string>

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "tests/core/notebook_test_support.h"

namespace zv {
namespace {

using test::Append;
using test::Assume;
using test::Outline;

using UndoJournalTest = test::NotebookTest;

// Replaces the expression of prop by a name, journalled.
void Retype(ObjHandle prop, const char* text) {
  UndoSave(prop, 0);
  SetChild(prop, 0, NewName(text));
}

TEST_F(UndoJournalTest, UndoAndRedoOverReplaceInsertAndDelete) {
  ObjHandle a = Assume("a");
  ObjHandle b = Assume("b");
  Append(Root(), {a, b});
  UndoReset();
  Retype(a, "a2");
  ObjHandle c = Assume("c");
  InsertPropAfter(c, a);
  UndoSavePropIns(c);
  UndoSavePropDel(b);
  DeleteChildRange(Root(), IndexInParent(b), IndexInParent(b) + 1);
  const char* after = "a2 c";
  EXPECT_EQ(Outline(Root()), after);

  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(UndoPerform());
    EXPECT_EQ(Outline(Root()), "a b");
    EXPECT_FALSE(UndoPerform());  // nothing further back
    EXPECT_TRUE(RedoPerform());
    EXPECT_EQ(Outline(Root()), after);
    EXPECT_FALSE(RedoPerform());
  }
  // The restored child and the reinserted proposition end up selected.
  EXPECT_TRUE(UndoPerform());
  EXPECT_EQ(SelectionCount(view->doc->selection), 2);
}

TEST_F(UndoJournalTest, TheEntryThatFillsTheJournalWarnsWith804) {
  for (int i = 0; i < kUndoCapacity + 5; ++i) {
    ObjHandle prop = Assume("p");
    AppendProp(prop, Root());
    UndoSavePropIns(prop);
  }
  EXPECT_EQ(UndoEntryCount(), kUndoCapacity);
  host.boxes.clear();
  EXPECT_TRUE(UndoPerform());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("too many changes to undo"), std::string::npos);
  // The recorded insertions were undone; the five unrecorded ones stay.
  EXPECT_EQ(PropCount(Root()), 5);
}

TEST_F(UndoJournalTest, TwoHundredFiftyEntriesUndoWithoutWarning) {
  for (int i = 0; i < kUndoCapacity - 1; ++i) {
    ObjHandle prop = Assume("p");
    AppendProp(prop, Root());
    UndoSavePropIns(prop);
  }
  host.boxes.clear();
  UndoPerform();
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(PropCount(Root()), 0);
}

TEST_F(UndoJournalTest, StepsGoBackSeveralLevelsAndANewChangeEndsRedo) {
  ObjHandle a = Assume("a");
  Append(Root(), {a});
  UndoReset();
  for (const char* text : {"b", "c", "d"}) {
    Retype(a, text);
    UndoReset();
  }
  EXPECT_EQ(UndoEntryCount(), 0);
  EXPECT_EQ(UndoDepth(), 3);
  for (const char* text : {"c", "b", "a"}) {
    EXPECT_TRUE(UndoPerform());
    EXPECT_EQ(Outline(Root()), text);
  }
  EXPECT_FALSE(UndoPerform());
  EXPECT_TRUE(RedoPerform());
  EXPECT_EQ(Outline(Root()), "b");
  Retype(ChildAt(Root(), FirstProp(Root())), "e");
  EXPECT_FALSE(CanRedo());
  EXPECT_TRUE(UndoPerform());
  EXPECT_EQ(Outline(Root()), "b");
}

// A change the journal never saw: Undo refuses and forgets rather than replay onto wrong places.
TEST_F(UndoJournalTest, ANotebookChangedBehindTheJournalIsNotUndone) {
  ObjHandle a = Assume("a");
  ObjHandle b = Assume("b");
  Append(Root(), {a, b});
  UndoReset();
  Retype(b, "c");
  UndoReset();
  InsertChild(Root(), FirstProp(Root()), Assume("z"));  // not journalled
  EXPECT_FALSE(UndoPerform());
  EXPECT_EQ(Outline(Root()), "z a c");
  EXPECT_EQ(UndoDepth(), 0);
}

TEST_F(UndoJournalTest, SavedCopiesHoldPlainNamesAndRebindOnReturn) {
  ObjHandle decl = NewDeclarationByName("x", kKindVariable, Root());
  ObjHandle a = Assume("x");
  InsertChild(Root(), FirstProp(Root()), a);
  ASSERT_EQ(TryBindName(ChildAt(a, 0)), 'v');
  UndoReset();
  UndoSavePropDel(a);
  DeleteChildRange(Root(), IndexInParent(a), IndexInParent(a) + 1);
  // The declaration goes in the same step: the journal's copy of the assumption must not refer
  // to it once it is freed.
  UndoSavePropDel(decl);
  DeleteChildRange(Root(), IndexInParent(decl), IndexInParent(decl) + 1);
  ASSERT_TRUE(UndoPerform());
  ASSERT_EQ(Outline(Root()), "x V:x");
  // The name came back plain and binds to the declaration that came back with it.
  ObjHandle restored = ChildAt(Root(), FirstProp(Root()));
  EXPECT_EQ(TypeOf(ChildAt(restored, 0)), '\'');
  ASSERT_EQ(TryBindName(ChildAt(restored, 0)), 'v');
  EXPECT_EQ(getvardef(ChildAt(restored, 0)), ChildAt(Root(), FirstProp(Root()) + 1));
}

TEST_F(UndoJournalTest, EntriesOutsideTheNotebookOrNoLongerThereAreSkipped) {
  ObjHandle a = Assume("a");
  Append(Root(), {a});
  UndoReset();
  ObjHandle loose = NewSum(NewInt(1), NewInt(2));
  UndoSave(loose, 0);  // not in the notebook: cannot be journalled
  UndoSavePropDel(a);
  DeleteChildRange(Root(), FirstProp(Root()), ChildCount(Root()));
  ObjHandle theory = NewCaseTheory();
  Append(Root(), {theory});
  Append(theory, {Assume("t")});
  UndoSave(theory, 1);
  DeleteChildRange(theory, 1, 2);  // the journalled slot is gone when Undo runs
  host.boxes.clear();
  UndoPerform();
  ASSERT_EQ(host.boxes.size(), 1u);  // warned: a change was not journalled
  EXPECT_EQ(Outline(Root()), "a T[]");
  DisposeObj(loose);
}

TEST_F(UndoJournalTest, ClosingTheNotebookForgetsItsJournal) {
  ObjHandle a = Assume("a");
  Append(Root(), {a});
  Retype(a, "b");
  EXPECT_EQ(UndoOwner(), view->doc);
  delete view;
  view = nullptr;
  EXPECT_EQ(UndoOwner(), nullptr);
  EXPECT_EQ(UndoEntryCount(), 0);
  EXPECT_EQ(gCurDoc, nullptr);
  view = NewNotebookDocAndView(nullptr, true);
  view->activate();
  EXPECT_FALSE(UndoPerform());
}

TEST_F(UndoJournalTest, UpdateSavedLiftsTheEntryToTheReplacedNode) {
  ObjHandle a = NewAssumption(NewSum(NewName("u"), NewName("w")));
  Append(Root(), {a});
  UndoReset();
  ObjHandle sum = ChildAt(a, 0);
  UndoSave(sum, 1);
  SetChild(sum, 1, NewName("z"));
  // The whole sum is replaced, as the encoder does.
  UndoUpdateSaved(sum);
  SetChild(a, 0, NewName("q"));
  UndoPerform();
  EXPECT_EQ(test::Describe(ChildAt(a, 0)), "+('u,'w)");
}


TEST_F(UndoJournalTest, AnInterruptWhileGroupingPutsTheNotebookBack) {
  ObjHandle a = Assume("a");
  ObjHandle b = Assume("b");
  Append(Root(), {a, b});
  Select_Nowin(ChildAt(b, 0), kRangeWhole);
  PollState& poll = Poll();
  poll.suppressed = false;
  poll.count = 1;
  poll.startTicks = 0;
  host.HoldEscape(true);
  EXPECT_EQ(RunGuarded([] { GroupIntoCaseTheory(); }), kErrUserInterrupt);
  host.HoldEscape(false);
  poll.suppressed = true;
  EndBusyStretch();
  EXPECT_EQ(Outline(Root()), "a b");
  EXPECT_EQ(UndoEntryCount(), 0);
}

}  // namespace
}  // namespace zv
