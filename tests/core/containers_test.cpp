/*
 * Checks how propositions are placed, laid out, grouped and moved inside the notebook root and the
 * case theories nested in it. Tests fill Root() with small propositions, run one operation and
 * compare the Outline text, where "b:1" is b at level 1, "T[...]" a case theory and 255 the level
 * of an inline proposition. Rows that follow at a deeper level belong to the block of the row
 * above, which decides where insertions land and what a move takes along. Grouping also depends on
 * the document's selection and records its changes in the undo journal.
 */
#include <vector>

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_hooks.h"
#include "core/numbers.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "tests/core/notebook_test_support.h"
#include "tests/support/test_comment.h"

namespace zv {
namespace {

using test::Append;
using test::Assume;
using test::Conclude;
using test::Outline;

using ContainersTest = test::NotebookTest;

ObjHandle CaseTheory(std::initializer_list<ObjHandle> props, int level = 0) {
  ObjHandle theory = NewCaseTheory();
  Hdr(theory).outlineLevel = static_cast<uint8_t>(level);
  Append(theory, props);
  return theory;
}

// Selects the expression inside the proposition, not the proposition itself, so the code under
// test has to climb to the enclosing proposition.
void Select(ObjHandle prop) { Select_Nowin(ChildAt(prop, 0), kRangeWhole); }

TEST_F(ContainersTest, FirstPropByContainerType) {
  EXPECT_EQ(FirstProp(Root()), 2);
  ObjHandle theory = NewCaseTheory();
  EXPECT_EQ(FirstProp(theory), 1);
  EXPECT_EQ(PropCount(theory), 0);
  DisposeObj(theory);
  // One record serves for several container types: its type is overwritten in place, and a type
  // that holds no propositions trips the assertion.
  ObjHandle graph = NewObj('Z', 0);
  EXPECT_EQ(FirstProp(graph), 102);
  Hdr(graph).type = 'G';
  EXPECT_EQ(FirstProp(graph), 76);
  Hdr(graph).type = 'A';
  EXPECT_THROW(FirstProp(graph), test::ProcessExit);
  EXPECT_EQ(LastAssertion(), "FirstProp");
  DisposeHandle(graph);  // a bare record, never filled
}

// The levels given to the new propositions, such as 3 for x and y, are meant to be overwritten:
// the place of insertion decides the level.
TEST_F(ContainersTest, WhereANewPropositionGoes) {
  ObjHandle empty = CaseTheory({});
  ObjHandle full = CaseTheory({Assume("b")});
  ObjHandle a = Assume("a");
  ObjHandle row = Assume("r", 1);
  ObjHandle inlined = Assume("s", kOutlineInline);
  Append(Root(), {a, empty, full, Assume("c", 1), Assume("d"), row, inlined, Assume("e", 2),
                  Assume("f", 1)});
  // After an empty case theory: inside it, at level 0.
  InsertPropAfter(Assume("x", 3), empty);
  EXPECT_EQ(Outline(empty), "x");
  // After a non-empty one: after its block in its parent, at its level.
  InsertPropAfter(Assume("y", 3), ChildAt(full, 1));
  EXPECT_EQ(Outline(full), "b y");
  // The block of full includes c at level 1, so z lands after c and not between the two.
  InsertPropAfter(Assume("z"), full);
  // After an inline proposition: after its row, at the level of the row's first proposition.
  InsertPropAfter(Assume("w"), ChildAt(inlined, 0));
  EXPECT_EQ(Outline(Root()), "a T[x] T[b y] c:1 z d r:1 s:255 w:1 e:2 f:1");
  // Indented one level deeper; with no anchor, after the first selected block, else at the end.
  InsertPropIndented(Assume("v"), a);
  // The selection lies in r, whose row also holds the inline s. With no anchor, u therefore goes
  // after s, at level 1 and ahead of the older w.
  Select(row);
  InsertPropAfter(Assume("u"), kNoObj);
  ClearSelection();
  InsertPropAfter(Assume("t", 4), kNoObj);
  EXPECT_EQ(Outline(Root()), "a v:1 T[x] T[b y] c:1 z d r:1 s:255 u:1 w:1 e:2 f:1 t");
}

// An anchor outside any notebook gives no place to insert. A null anchor falls back on the
// selection or the notebook's end, so it fails only once there is no current notebook.
TEST_F(ContainersTest, NoInsertionPlaceRaises617AndFreesTheProposition) {
  ObjHandle loose = NewName("loose");
  EXPECT_EQ(RunGuarded([&] { InsertPropAfter(Assume("x"), loose); }), kErrNoInsertPlace);
  DisposeObj(loose);
  ClearCurrentNotebook();
  EXPECT_EQ(RunGuarded([&] { InsertPropAfter(Assume("x"), kNoObj); }), kErrNoInsertPlace);
}

TEST_F(ContainersTest, DeclarationsGoAfterALeadingComment) {
  view->doc->modified = 0;
  EXPECT_TRUE(InsertDecl(NewDeclaration(NewName("p"), kKindVariable), Root()));
  EXPECT_EQ(view->doc->modified, 1);
  ObjHandle comment = test::NewTestComment();
  InsertChild(Root(), FirstProp(Root()), comment);
  InsertChild(Root(), FirstProp(Root()) + 1, Assume("i", kOutlineInline));
  EXPECT_TRUE(InsertDecl(NewDeclaration(NewName("q"), kKindVariable), Root()));
  // With the leading comment collapsed, InsertDecl returns false although r is inserted, as the
  // outline below shows. False thus does not mean that nothing changed.
  Hdr(comment).flags |= kObjCollapsed;
  EXPECT_FALSE(InsertDecl(NewDeclaration(NewName("r"), kKindVariable), Root()));
  // Declarations under the comment get level 1 and go right after its row, the newest first; p
  // came before the comment existed and keeps level 0.
  EXPECT_EQ(Outline(Root()), "Q i:255 V:r:1 V:q:1 V:p");

  ObjHandle detached = NewCaseTheory();
  ObjHandle decl = NewDeclaration(NewName("s"), kKindVariable);
  EXPECT_THROW(InsertDecl(decl, detached), test::ProcessExit);
  EXPECT_EQ(LastAssertion(), "InsertDecl");
  // The assertion fires before the declaration is taken over, so it is still the test's to free.
  DisposeObj(decl);
  DisposeObj(detached);
}

// Lays each proposition out as a box as wide as its outline level + 10 and 5 high.
class FixedBoxes : public ViewServices {
 public:
  void SizeObj(ObjHandle obj) override {
    // The remainder turns the inline level 255 into 0, giving width 10; level 1 gives 11.
    Hdr(obj).box = Zone{0, 0, (Hdr(obj).outlineLevel % 255) + 10, 5, 2, 4};
  }
  int IconSize() override { return 8; }
};

TEST_F(ContainersTest, OutlineLayoutHidesCollapsedAndTooDeepRows) {
  FixedBoxes boxes;
  // The services are shared and boxes is a local object, so the previous ones go back as soon as
  // the layout is done.
  ViewServices* previous = InstallViewServices(&boxes);
  ObjHandle top = Assume("a");
  ObjHandle collapsed = Assume("b", 1);
  Hdr(collapsed).flags |= kObjCollapsed;
  ObjHandle under = Assume("c", 2);
  ObjHandle inlined = Assume("d", kOutlineInline);
  ObjHandle sibling = Assume("e", 1);
  // This row follows e, which is not collapsed, so its depth alone hides it.
  ObjHandle deep = Assume("f", 251);
  Append(Root(), {top, collapsed, under, inlined, sibling, deep});
  Zone zone{4, 6, 4, 6, 0, 0};
  LayoutOutline(Root(), zone);
  InstallViewServices(previous);

  // One level indents by the icon size: a starts at 4 and is 10 wide, b starts at 4 + 8 = 12 and
  // is 11 wide, ending at 23.
  EXPECT_EQ(Hdr(top).box, (Zone{4, 6, 14, 11, 2, 4}));
  EXPECT_EQ(Hdr(collapsed).box, (Zone{12, 11, 23, 16, 2, 4}));
  for (ObjHandle hidden : {under, inlined, deep}) {
    EXPECT_TRUE(Hdr(hidden).flags & kObjHidden);
    EXPECT_EQ(Hdr(hidden).box, Zone{});
  }
  // The collapsed row counts 3 more in height.
  EXPECT_EQ(Hdr(sibling).box, (Zone{12, 19, 23, 24, 2, 4}));
  EXPECT_FALSE(Hdr(sibling).flags & kObjHidden);
  EXPECT_EQ(zone, (Zone{4, 6, 23, 24, 8, 0}));
}

// The first box moves to 100..120 across and loses its left 5 to the zone; the third moves to
// 100..140 and is cut at 130. The last would start at 50 + 60 = 110, below the zone's bottom at
// 100.
TEST_F(ContainersTest, ShownRowsCoverTheirBoxesMovedByTheOrigin) {
  ObjHandle first = Assume("a");
  ObjHandle hidden = Assume("b");
  ObjHandle partly = Assume("c");
  ObjHandle outside = Assume("d");
  Append(Root(), {first, hidden, partly, outside});
  Hdr(first).box = Zone{0, 0, 20, 10, 0, 0};
  Hdr(hidden).box = Zone{0, 10, 20, 20, 0, 0};
  Hdr(hidden).flags |= kObjHidden;
  Hdr(partly).box = Zone{0, 20, 40, 30, 0, 0};
  Hdr(outside).box = Zone{0, 60, 20, 70, 0, 0};
  // Boxes moved by the origin and cut to the zone; the hidden row and the row outside are not
  // there.
  EXPECT_EQ(ShownPropZones(Root(), Zone{105, 50, 130, 100, 0, 0}, ZonePoint{100, 50}),
            (std::vector<Zone>{{105, 50, 120, 60, 0, 0}, {105, 70, 130, 80, 0, 0}}));
}

TEST_F(ContainersTest, HooksPollBeforeEvaluationAndLeaveTheStarterPathAlone) {
  // The poll state is shared between tests, so it is reset here and again after the interrupt.
  Poll() = PollState{};
  Poll().suppressed = false;
  ObjHandle prop = Assume("a");
  Append(Root(), {prop});
  EXPECT_EQ(RunGuarded([&] { BeginCalcHook(prop); }), 0);  // starts the stretch
  host.HoldEscape(true);
  host.Advance(400);
  int id = RunGuarded([&] {
    // Not every hook call need look at the keyboard, so the pair is repeated; the first poll that
    // sees Escape leaves the loop through RunGuarded.
    for (int i = 0; i < 16; ++i) {
      BeginCalcHook(prop);
      EndCalcHook();
    }
  });
  EXPECT_EQ(id, kErrUserInterrupt);
  Poll() = PollState{};

  char path[kStarterLibraryPathSize] = "/starters";
  GetStarterLibraryPath(path);
  EXPECT_STREQ(path, "/starters");
}

TEST_F(ContainersTest, CaseTheoryWithoutSelectionHoldsASelectedQuestion) {
  Append(Root(), {Assume("a")});
  GroupIntoCaseTheory();
  EXPECT_EQ(Outline(Root()), "a T[?]");
  ObjHandle question = view->doc->selection.entries[0].obj;
  ASSERT_TRUE(question);
  EXPECT_EQ(TypeOf(question), '?');
  // The question sits in a proposition and that in the new theory. Root's propositions start at
  // index 2, where a stands, so the theory is at 3.
  EXPECT_EQ(ParentOf(ParentOf(question)), ChildAt(Root(), 3));
  EXPECT_TRUE(UndoPerform());
  EXPECT_EQ(Outline(Root()), "a");
}

// Selecting b and d also takes c, which is in b's block, and the conclusions e and g, which rest
// on b and c. They follow b's block at level 0, ahead of d, while f rests on a and stays outside.
TEST_F(ContainersTest, GroupingMovesBlocksAndDependentConclusionsAndUndoes) {
  ObjHandle a = Assume("a");
  ObjHandle b = Assume("b");
  ObjHandle child = Assume("c", 1);
  ObjHandle d = Assume("d");
  Append(Root(), {a, b, child, d, Conclude("e", {b}), Conclude("f", {a}),
                  Conclude("g", {child}, 2)});
  Select(b);
  Select(d);
  GroupIntoCaseTheory();
  const char* grouped = "a T[b c:1 e g d] f";
  EXPECT_EQ(Outline(Root()), grouped);
  EXPECT_TRUE(view->doc->modified);
  // One insertion, then each moved proposition once as deleted.
  EXPECT_EQ(UndoEntryCount(), 6);

  const char* ungrouped = "a b c:1 d e f g:2";
  EXPECT_TRUE(UndoPerform());
  EXPECT_EQ(Outline(Root()), ungrouped);
  // The journal's entries for the grouping form a single step: one undo reverts them all and
  // leaves nothing further to undo.
  EXPECT_FALSE(UndoPerform());
  EXPECT_TRUE(RedoPerform());
  EXPECT_EQ(Outline(Root()), grouped);
  EXPECT_TRUE(UndoPerform());
  EXPECT_EQ(Outline(Root()), ungrouped);
}

// The selections lie at different depths. The new theory takes the place of the deeper one, and
// the outer proposition is moved down into it.
TEST_F(ContainersTest, GroupingNestedSelectionsGoesInsideTheInnermostTheory) {
  ObjHandle inner = Assume("i");
  ObjHandle theory = CaseTheory({Assume("h"), inner});
  ObjHandle outer = Assume("o");
  Append(Root(), {outer, theory});
  Select(outer);
  Select(inner);
  GroupIntoCaseTheory();
  EXPECT_EQ(Outline(Root()), "T[h T[o i]]");
}

TEST_F(ContainersTest, IncompatibleSelectionsRaise677AndChangeNothing) {
  ObjHandle x = Assume("x");
  ObjHandle y = Assume("y");
  ObjHandle first = CaseTheory({x});
  ObjHandle second = CaseTheory({y});
  ObjHandle z = Assume("z");
  ObjHandle holder = CaseTheory({z});
  Append(Root(), {first, second, holder});
  const char* before = "T[x] T[y] T[z]";
  struct Case {
    ObjHandle a, b;
  } cases[] = {
      {x, y},       // sibling theories
      {holder, z},  // a theory and a proposition inside it: the new theory would hold itself
  };
  for (const Case& c : cases) {
    // Set directly: selecting inside a selected theory would drop the theory instead.
    Selection& selection = view->doc->selection;
    selection = Selection{};
    selection.entries[0] = {c.a, kRangeWhole};
    selection.entries[1] = {ChildAt(c.b, 0), kRangeWhole};
    // Counted anew for each case, so that a theory made before the refusal and not freed would
    // show up.
    uint32_t live = GetObjPoolStats().liveHandles;
    EXPECT_EQ(RunGuarded([] { GroupIntoCaseTheory(); }), kErrIncompatibleTheories);
    EXPECT_EQ(Outline(Root()), before);
    EXPECT_EQ(GetObjPoolStats().liveHandles, live);
  }
}

// The theory at level 1 right after a belongs to a's block, so the move would put the theory
// inside itself. The refusal is a false result, not a raised error.
TEST_F(ContainersTest, MoveRefusesADestinationInsideTheBlock) {
  ObjHandle theory = CaseTheory({}, 1);
  ObjHandle a = Assume("a");
  Append(Root(), {a, theory});
  EXPECT_FALSE(MovePropInto(a, theory));
  EXPECT_EQ(Outline(Root()), "a T[]:1");
}

}  // namespace
}  // namespace zv
