/*
 * Exercises the operations that link, move, copy and free child records in expression trees. A
 * child stores its parent and its index there, so many tests edit a tree, compare the text from
 * Describe and then recheck those back links. Counts of live handles taken around an operation
 * show whether records were freed, kept or leaked. A broken precondition surfaces as a ProcessExit
 * exception, and LastAssertion names the routine that stopped. Handlers for type 'E' go into
 * shared tables, so a test that registers them must put null back, because another test relies on
 * 'E' having none.
 */
#include "core/child_ops.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "core/bare_records.h"
#include "core/batch_dispose.h"
#include "core/constructors.h"
#include "core/current_objects.h"
#include "core/filled_nodes.h"
#include "core/numbers.h"
#include "core/objects.h"
#include "tests/core/object_test_support.h"

namespace zv {
namespace {

using test::Describe;
using test::ObjectTest;
using test::ProcessExit;

class ChildOpsTest : public ObjectTest {
 protected:
  // '+' over the names a, b, c.
  ObjHandle Abc() { return NewSum3(NewName("a"), NewName("b"), NewName("c")); }
  // Starts at the first child index because theories keep data words in the slots before it. Empty
  // slots are not skipped, so a tree with a null child needs a check of its own.
  static void ExpectLinks(ObjHandle parent) {
    for (int i = FirstChildIndex(parent); i < ChildCount(parent); ++i) {
      EXPECT_EQ(ParentOf(ChildAt(parent, i)), parent) << i;
      EXPECT_EQ(IndexInParent(ChildAt(parent, i)), i);
    }
  }
  static uint32_t Live() { return GetObjPoolStats().liveHandles; }
  // Collects the raw handle values of a whole tree, so that two trees can be compared for shared
  // records.
  static std::set<uint32_t> Handles(ObjHandle tree) {
    std::set<uint32_t> handles;
    WalkTree(tree, [&](ObjHandle obj) { handles.insert(obj.value); }, [](ObjHandle) {});
    return handles;
  }
};

TEST_F(ChildOpsTest, SetChildFreesTheOccupantUnlessItWasTakenFirst) {
  ObjHandle sum = Abc();
  uint32_t live = Live();
  SetChild(sum, 0, NewName("x"));
  EXPECT_EQ(Live(), live);  // 'a' freed, 'x' made
  // Taking a child empties its slot without closing the gap, so the later children keep their
  // places and a second take yields null.
  ObjHandle b = TakeChild1(sum);
  EXPECT_FALSE(ParentOf(b));
  EXPECT_EQ(IndexInParent(b), 1);  // kept
  EXPECT_FALSE(ChildAt(sum, 1));
  EXPECT_FALSE(TakeChild1(sum));
  SetChild(sum, 1, NewName("y"));
  // Here b moves from slot 1 to slot 2, and the occupant 'c' gives way to it.
  SetChild2(sum, b);
  EXPECT_EQ(Describe(sum), "+('x,'y,'b)");
  ExpectLinks(sum);
  ObjHandle x = ChildAt(sum, 0);  // taken out before the stop
  EXPECT_THROW(SetChild(sum, 0, b), ProcessExit);  // still linked elsewhere
  EXPECT_EQ(LastAssertion(), "SetChild");
  // The stopped call had already unlinked x, so disposing of sum no longer reaches it.
  DisposeObj(x);
  DisposeObj(sum);
}

// A node filled in order holds what it counted in: freed half full it frees only those, and a
// child that is linked elsewhere or finds no room stops the program.
TEST_F(ChildOpsTest, NodeFilledInOrderOwnsWhatItCountedIn) {
  uint32_t live = Live();
  // Room for three children is reserved at once, but the count starts at zero and grows with each
  // append. Anything that walks the node therefore never meets an unwritten slot.
  ObjHandle sum = NewNodeToFill('+', 3);
  EXPECT_EQ(ChildCount(sum), 0);
  EXPECT_EQ(GetHandleSize(sum), SlotsSize(3));
  AppendNewChild(sum, NewName("a"));
  // A node may be linked into its parent first and filled afterwards, as the power is here.
  ObjHandle power = NewNodeToFill('^', 2);
  AppendNewChild(sum, power);
  AppendNewChild(power, NewName("x"));
  EXPECT_EQ(Describe(sum), "+('a,^('x))");
  DisposeObj(sum);  // with a slot never written
  EXPECT_EQ(Live(), live);

  ObjHandle full = NewNodeToFill('*', 1);
  AppendNewChild(full, NewInt(2));
  ExpectLinks(full);
  ObjHandle b = NewName("b");
  EXPECT_THROW(AppendNewChild(full, b), ProcessExit);  // no room
  EXPECT_EQ(LastAssertion(), "AppendNewChild");
  ObjHandle other = NewNodeToFill('+', 1);
  EXPECT_THROW(AppendNewChild(other, ChildAt(full, 0)), ProcessExit);  // linked in full
  EXPECT_EQ(ChildCount(other), 0);
  // Too many children is an ordinary failure that RunGuarded catches, unlike the two misuses
  // above, which stop the program.
  EXPECT_EQ(RunGuarded([] { NewNodeToFill('+', kMaxNaryChildren + 1); }), kErrExpressionTooLarge);
  // Both refused appends left their nodes unchanged, so b is still detached and the three roots
  // cover every record left.
  std::vector<ObjHandle> made{full, b, other};
  DisposeObjs(made);
  EXPECT_EQ(Live(), live);
}

// A leaf copied without a poll is DupObj's copy: the same bytes, detached, no layout marks.
TEST_F(ChildOpsTest, LeafCopyIsDupObjsCopyWithoutAPoll) {
  ObjHandle sum = NewSum(NewName("x"), NewReal(2.5));
  for (int i = 0; i < 2; ++i) {
    ObjHandle leaf = ChildAt(sum, i);
    // Size-valid and drawn describe a past layout and must not reach a copy. Collapsed belongs to
    // the object itself and stays.
    Hdr(leaf).flags = kObjSizeValid | kObjDrawn | kObjCollapsed;
    SetObjBackground(leaf, 0x123456);
    ObjHandle dup = DupObj(leaf), copy = CopyLeafRecord(leaf);
    ASSERT_EQ(GetHandleSize(copy), GetHandleSize(dup));
    // The blocks are compared byte for byte, so a field that one routine resets and the other
    // keeps is caught even without a check of its own.
    EXPECT_EQ(std::memcmp(HandleBlock(copy), HandleBlock(dup), GetHandleSize(dup)), 0) << i;
    EXPECT_FALSE(ParentOf(copy));
    EXPECT_EQ(Hdr(copy).flags, kObjCollapsed);
    EXPECT_EQ(ObjBackground(copy), 0x123456u);
    EXPECT_EQ(ObjBackground(dup), 0x123456u);
    DisposeObj(dup);
    DisposeObj(copy);
  }
  EXPECT_THROW(CopyLeafRecord(sum), ProcessExit);  // has children
  EXPECT_EQ(LastAssertion(), "CopyLeafRecord");
  DisposeObj(sum);
}

TEST_F(ChildOpsTest, InsertChildShiftsLaterChildrenAndTheirIndexes) {
  ObjHandle sum = NewSum(NewName("a"), NewName("b"));
  InsertChild(sum, 0, NewName("x"));
  EXPECT_EQ(Describe(sum), "+('x,'a,'b)");
  // Index 3 equals the child count at this point, which makes the insertion an append. The next
  // one, at 2, pushes 'b and 'z up by one.
  InsertChild(sum, 3, NewName("z"));
  InsertChild(sum, 2, NewName("m"));
  EXPECT_EQ(Describe(sum), "+('x,'a,'m,'b,'z)");
  ExpectLinks(sum);
  DisposeObj(sum);
}

TEST_F(ChildOpsTest, InsertChildGrowsWithSlackByType) {
  // Growth adds spare slots according to the node's type, so that repeated insertions seldom move
  // the record.
  struct Case {
    ObjType type;
    int slack;  // slots of room beyond the ninth, for a record of 8 children
  } cases[] = {{'M', 4}, {'T', 2}, {'+', 1}};
  for (const Case& c : cases) {
    ObjHandle node = NewNary(c.type, 8);
    int first = FirstChildIndex(node);  // the theories' data words stay empty here
    for (int i = first; i < 8; ++i) SetChild(node, i, NewInt(i));
    InsertChild(node, 8, NewInt(8));
    // For 'M' the ninth child enlarges the record to 9 + 4 = 13 slots.
    EXPECT_EQ(GetHandleSize(node), SlotsSize(9 + c.slack)) << c.type;
    // The next insertions use the slack before moving again.
    for (int i = 0; i < c.slack; ++i) InsertChild(node, first, NewInt(-1));
    // The record is now exactly full, and its size has not changed since the first growth.
    EXPECT_EQ(GetHandleSize(node), SlotsSize(9 + c.slack)) << c.type;
    ExpectLinks(node);
    DisposeObj(node);
  }
}

TEST_F(ChildOpsTest, DeleteChildRangeClampsAndKeepsIndexesRight) {
  ObjHandle sum = Abc();
  uint32_t live = Live();
  // The end index is exclusive: 1 to 2 deletes 'b alone.
  DeleteChildRange(sum, 1, 2);
  EXPECT_EQ(Describe(sum), "+('a,'c)");
  EXPECT_EQ(Live(), live - 1);
  ExpectLinks(sum);
  size_t size = GetHandleSize(sum);
  DeleteChildRange(sum, 2, 1);  // reversed: nothing
  EXPECT_EQ(ChildCount(sum), 2);
  // Both ends are clamped, so -5 to 10 means 0 to 2 here and removes both remaining children.
  DeleteChildRange(sum, -5, 10);
  EXPECT_EQ(ChildCount(sum), 0);
  EXPECT_EQ(GetHandleSize(sum), size);  // never shrinks
  DisposeObj(sum);
}

TEST_F(ChildOpsTest, RemoveChildHandsTheChildBackAndClosesTheGap) {
  ObjHandle sum = Abc();
  uint32_t live = Live();
  size_t size = GetHandleSize(sum);
  // Unlike TakeChild1, this shifts the later children down, so 'c moves from index 2 to 1 and its
  // stored index must follow.
  ObjHandle b = RemoveChild(sum, 1);
  EXPECT_EQ(Describe(sum), "+('a,'c)");
  EXPECT_EQ(Describe(b), "'b");
  EXPECT_EQ(ParentOf(b), kNoObj);
  EXPECT_EQ(Live(), live);  // nothing freed
  ExpectLinks(sum);
  EXPECT_EQ(GetHandleSize(sum), size);
  DisposeObj(b);
  DisposeObj(sum);
}

TEST_F(ChildOpsTest, ChildrenAroundAnEmptySlotMoveWithTheirIndexesAtEveryPlace) {
  // +('a,'b,null,'d,'e): the empty slot moves with the others.
  auto make = [] {
    // Slot 2 is never set and stays null, yet it counts as one of the five children.
    ObjHandle sum = NewNary('+', 5);
    const char* names[] = {"a", "b", nullptr, "d", "e"};
    for (int i = 0; i < 5; ++i)
      if (names[i]) SetChild(sum, i, NewName(names[i]));
    return sum;
  };
  // Like the fixture's ExpectLinks, but it passes over the empty slot, which has no record to hold
  // a parent or an index.
  auto expectLinks = [](ObjHandle parent) {
    for (int i = 0; i < ChildCount(parent); ++i) {
      ObjHandle child = ChildAt(parent, i);
      if (!child) continue;
      EXPECT_EQ(ParentOf(child), parent) << i;
      EXPECT_EQ(IndexInParent(child), i);
    }
  };
  // In these three tables the entry number is the index the operation is given.
  const char* removed[] = {"+('b,null,'d,'e)", "+('a,null,'d,'e)", "+('a,'b,'d,'e)",
                           "+('a,'b,null,'e)", "+('a,'b,null,'d)"};
  const char* inserted[] = {"+('x,'a,'b,null,'d,'e)", "+('a,'x,'b,null,'d,'e)",
                            "+('a,'b,'x,null,'d,'e)", "+('a,'b,null,'x,'d,'e)",
                            "+('a,'b,null,'d,'x,'e)", "+('a,'b,null,'d,'e,'x)"};
  // Entry i is the tree without children i and i + 1; entry 1 loses 'b and the empty slot.
  const char* deleted[] = {"+(null,'d,'e)", "+('a,'d,'e)", "+('a,'b,'e)", "+('a,'b,null)"};
  // Five children offer six places to insert, five to remove and four ranges of two, which is why
  // the body breaks off at 5 and then at 4.
  for (int i = 0; i <= 5; ++i) {
    ObjHandle sum = make();
    InsertChild(sum, i, NewName("x"));
    EXPECT_EQ(Describe(sum), inserted[i]) << i;
    expectLinks(sum);
    DisposeObj(sum);
    if (i == 5) break;
    sum = make();
    ObjHandle taken = RemoveChild(sum, i);
    EXPECT_EQ(Describe(sum), removed[i]) << i;
    // At index 2 the removed child is the empty slot itself, so taken is null and has no parent to
    // look up.
    EXPECT_FALSE(taken && ParentOf(taken)) << i;
    EXPECT_EQ(Hdr(sum).childCount, 4);
    expectLinks(sum);
    DisposeObj(taken);
    DisposeObj(sum);
    if (i == 4) break;
    sum = make();
    DeleteChildRange(sum, i, i + 2);
    EXPECT_EQ(Describe(sum), deleted[i]) << i;
    expectLinks(sum);
    DisposeObj(sum);
  }
  // A child still linked elsewhere stops the insertion, which leaves its slot empty.
  ObjHandle sum = make();
  ObjHandle a = ChildAt(sum, 0);
  // The gap is opened before SetChild rejects the child, so the stop leaves six slots with an
  // empty one at index 1. The shifted children already carry their new indexes.
  EXPECT_THROW(InsertChild(sum, 1, a), ProcessExit);
  EXPECT_EQ(LastAssertion(), "SetChild");
  EXPECT_EQ(Describe(sum), "+('a,null,'b,null,'d,'e)");
  expectLinks(sum);
  DisposeObj(sum);
}

TEST_F(ChildOpsTest, CopyChildRangeGivesAChildOrANode) {
  ObjHandle sum = Abc();
  // A range of one child gives a copy of that child, a longer one a node of the parent's type, and
  // an empty one null. The ends are clamped: 1 to 9 becomes 1 to 3, and -3 to 1 becomes 0 to 1.
  struct Case {
    int a, b;
    const char* copy;
  } cases[] = {{1, 2, "'b"}, {0, 3, "+('a,'b,'c)"}, {1, 9, "+('b,'c)"}, {2, 2, "null"},
               {-3, 1, "'a"}};
  for (const Case& c : cases) {
    ObjHandle copy = CopyChildRange(sum, c.a, c.b);
    EXPECT_EQ(Describe(copy), c.copy) << c.a << ".." << c.b;
    if (copy) {
      EXPECT_FALSE(ParentOf(copy));
    }
    DisposeObj(copy);
  }
  EXPECT_EQ(Describe(sum), "+('a,'b,'c)");
  DisposeObj(sum);
}

TEST_F(ChildOpsTest, DupSharesNothingAndDisposeFreesEverything) {
  uint32_t live = Live();
  ObjHandle tree = NewEquation(NewPower(NewName("x"), NewNumberText("2.5")),
                               NewSum3(NewReal(2.5), NewWildcard('a'), NewQuestion()));
  // The row replaces the wildcard in the right-hand sum, which puts a matrix and a nested negation
  // into the tree to be copied.
  SetChild(ChildAt(tree, 1), 1, NewRow2(NewInt(1), NewNegation(NewInt(2))));
  // The root and its left side carry different flags to keep, so the copy must filter them record
  // by record and not just at the top.
  Hdr(tree).flags = kObjSizeValid | kObjDrawn | kObjLocked;
  Hdr(ChildAt(tree, 0)).flags = kObjSizeValid | kObjCollapsed;

  ObjHandle copy = DupObj(tree);
  EXPECT_EQ(Describe(copy), Describe(tree));
  EXPECT_EQ(Hdr(copy).flags, kObjLocked);
  EXPECT_EQ(Hdr(ChildAt(copy, 0)).flags, kObjCollapsed);
  EXPECT_FALSE(ParentOf(copy));
  ExpectLinks(copy);
  std::set<uint32_t> source = Handles(tree), copied = Handles(copy);
  // Equal counts with no handle in common mean that each record was copied and none is shared.
  EXPECT_EQ(copied.size(), source.size());
  for (uint32_t h : copied) EXPECT_EQ(source.count(h), 0u);

  DisposeObj(tree);  // the copy lives on its own
  EXPECT_EQ(Describe(copy), "=(^('x,n2.5),+(r2.5,m1x2(i1,-(i2)),?))");
  DisposeObj(copy);
  EXPECT_EQ(Live(), live);
}

TEST_F(ChildOpsTest, DupOfATheoryClearsItsKnowledgeWordAndCopiesItsPropositions) {
  ObjHandle root = NewNary('M', 3);
  // Only the addresses of these two matter; they stand in for the objects the data words point to.
  int knowledge = 0, document = 0;
  Slot(root, 0).pointer = &knowledge;
  Slot(root, kRootDocWord).pointer = &document;
  SetChild(root, 2, NewUnary('A', NewEquation(NewName("x"), NewInt(1))));
  ObjHandle copy = DupObj(root);
  // The copy starts without the source's knowledge but still points to the same document.
  EXPECT_EQ(Slot(copy, 0).pointer, nullptr);
  EXPECT_EQ(Slot(copy, kRootDocWord).pointer, &document);
  EXPECT_NE(ChildAt(copy, 2), ChildAt(root, 2));
  EXPECT_EQ(Describe(copy), Describe(root));
  // The copy is made current so that freeing it shows the reference being cleared, which would
  // otherwise dangle.
  SetCurrentTheory(copy);
  DisposeObj(copy);
  EXPECT_FALSE(CurrentTheory());  // a freed theory is no longer current
  DisposeObj(root);
}

TEST_F(ChildOpsTest, DisposeOfNullAndOfALinkedChild) {
  DisposeObj(kNoObj);
  DisposeIfDetached(kNoObj);
  ObjHandle sum = Abc();
  // The child still has a parent, so the call leaves it alone; freeing it would leave a dead
  // handle in the sum.
  DisposeIfDetached(ChildAt(sum, 0));
  EXPECT_EQ(Describe(sum), "+('a,'b,'c)");
  DisposeObj(sum);
}

TEST_F(ChildOpsTest, SwapReplaceAndDetach) {
  ObjHandle sum = Abc();
  ObjHandle b = ChildAt(sum, 1);
  // The old child comes back detached and still alive, so it can be put in place of 'a on the next
  // step.
  EXPECT_EQ(SwapInParent(b, NewName("y")), b);
  EXPECT_FALSE(ParentOf(b));
  ReplaceInParent(ChildAt(sum, 0), b);
  EXPECT_EQ(Describe(sum), "+('b,'y,'c)");
  // Detaching leaves an empty slot at index 2 instead of closing the gap, so the same child can go
  // back where it was.
  ObjHandle c = DetachFromParent(ChildAt(sum, 2));
  EXPECT_FALSE(ChildAt(sum, 2));
  SetChild(sum, 2, c);
  ExpectLinks(sum);
  ObjHandle loose = NewName("z");
  // A record without a parent has no slot to clear, so detaching it counts as misuse and stops the
  // program.
  EXPECT_THROW(DetachFromParent(loose), ProcessExit);
  EXPECT_EQ(LastAssertion(), "DetachFromParent");
  DisposeObj(loose);
  DisposeObj(sum);
}

TEST_F(ChildOpsTest, UnwrapTrivialRemovesWrappersUntilNoneApplies) {
  struct Case {
    // Functions rather than finished trees, so that no case's records exist yet when the live
    // handles are counted.
    ObjHandle (*make)();
    const char* result;
  } cases[] = {
      {[] { return NewUnary('*', NewUnary('(', NewNegation(NewNegation(NewName("x"))))); }, "'x"},
      {[] { return NewNary('+', 0); }, "i0"},
      {[] { return NewNary('*', 0); }, "i1"},
      {[] { return NewUnary('+', NewUnary('*', NewNary('+', 0))); }, "i0"},
      {[] { return NewNegation(NewNegation(NewNegation(NewName("x")))); }, "-('x)"},
      {[] { return NewSum(NewName("x"), NewUnary('(', NewName("y"))); }, "+('x,(('y))"},
  };
  uint32_t live = Live();
  for (const Case& c : cases) {
    // Unwrapping works from the root inwards: an empty sum becomes 0, an empty product 1, and
    // negations cancel in pairs, so three leave one. In the last case the two-term sum is no
    // wrapper, and the parentheses below it stay.
    ObjHandle result = UnwrapTrivial(c.make());
    EXPECT_EQ(Describe(result), c.result);
    DisposeObj(result);
    EXPECT_EQ(Live(), live);
  }
}

TEST_F(ChildOpsTest, DupOfUnknownTypesAndNullStops) {
  EXPECT_THROW(DupObj(kNoObj), ProcessExit);
  EXPECT_EQ(LastAssertion(), "DupObj");
  ClearFailing();
  // No copy or dispose handler is registered for 'E', so both tables fall through to their
  // stopping defaults.
  ObjHandle odd = NewObj('E', 0);
  EXPECT_THROW(DupObj(odd), ProcessExit);
  EXPECT_EQ(LastAssertion(), "UnDup");
  ClearFailing();
  EXPECT_THROW(DisposeObj(odd), ProcessExit);
  EXPECT_EQ(LastAssertion(), "UnDispose");
  // DisposeObj refuses this type, so the bare handle is released directly.
  DisposeHandle(odd);
}

// A copy cut short by a failure (the user's interrupt) frees what it had copied.
TEST_F(ChildOpsTest, InterruptedDupFreesThePartialCopy) {
  // The failing record is the middle child, between a product and a name, so the copy is cut short
  // inside the sum.
  DupOps().Register('E', [](ObjHandle) -> ObjHandle { Fail(kErrUserInterrupt); });
  // Needed for the source tree, which holds an 'E' record and is freed at the end.
  DisposeOps().Register('E', DisposeDeep);
  ObjHandle tree = NewSum3(NewProduct(NewName("a"), NewName("b")), NewObj('E', 0), NewName("c"));
  uint32_t live = Live();
  EXPECT_EQ(RunGuarded([&] { DupObj(tree); }), kErrUserInterrupt);
  EXPECT_EQ(Live(), live);
  DisposeObj(tree);
  DupOps().Register('E', nullptr);
  DisposeOps().Register('E', nullptr);
}

// Trees freed in one batch: null handles are skipped, and a failure on the way (an interrupt
// raised while one record is freed) still leaves no record of any tree behind before it goes on.
TEST_F(ChildOpsTest, BatchFreeLeavesNothingBehindWhenInterrupted) {
  // The record is freed before the failure is raised, so the batch must not free it a second time
  // when it carries on.
  DisposeOps().Register('E', [](ObjHandle obj) {
    DisposeDeep(obj);
    Fail(kErrUserInterrupt);
  });
  uint32_t live = Live();
  std::vector<ObjHandle> trees;
  for (int i = 0; i < 20; ++i) {
    trees.push_back(NewSum(NewName("a"), NewProduct(NewName("b"), NewName("c"))));
    trees.push_back(kNoObj);
  }
  // The failing record sits inside a product, so its parent and its sibling must be freed too
  // although the failure arises within their tree.
  trees.insert(trees.begin() + 7, NewProduct(NewObj('E', 0), NewName("d")));
  EXPECT_EQ(RunGuarded([&] { DisposeObjs(trees); }), kErrUserInterrupt);
  EXPECT_EQ(Live(), live);
  // The list is emptied even on failure, so the caller keeps no dead handles.
  EXPECT_TRUE(trees.empty());
  DisposeOps().Register('E', nullptr);
}

// The master pointers of the records of the test type as they are freed.
std::vector<uint32_t>& FreedOrder() {
  // A static inside a function lets the dispose handler, a lambda without captures, append to it.
  static std::vector<uint32_t> freed;
  return freed;
}

// Trees freed in one batch go lowest handle first, whatever order they came in, short lists and
// long ones alike.
TEST_F(ChildOpsTest, BatchFreeGoesLowestHandleFirst) {
  DisposeOps().Register('E', [](ObjHandle obj) {
    // The index is read first, since the handle is no longer valid once the record is freed.
    FreedOrder().push_back(MasterPointerIndex(obj));
    DisposeDeep(obj);
  });
  uint32_t live = Live();
  for (int count : {10, 6000}) {
    std::vector<ObjHandle> trees;
    for (int i = 0; i < count; ++i) trees.push_back(i % 3 == 0 ? kNoObj : NewObj('E', 0));
    uint32_t state = 5;
    // Shuffles from the last entry down with a fixed seed, so each run sees the same order. The
    // shift drops the generator's low bits, which repeat with short periods.
    for (size_t i = trees.size(); i > 1; --i) {
      state = state * 1664525u + 1013904223u;
      std::swap(trees[i - 1], trees[(state >> 8) % i]);
    }
    FreedOrder().clear();
    DisposeObjs(trees);
    EXPECT_EQ(Live(), live);
    // Every third entry is null, rounded up: of 10 entries 4 are null and 6 are freed, of 6000 it
    // is 2000 and 4000.
    EXPECT_EQ(FreedOrder().size(), static_cast<size_t>(count - (count + 2) / 3));
    EXPECT_TRUE(std::is_sorted(FreedOrder().begin(), FreedOrder().end())) << count;
  }
  DisposeOps().Register('E', nullptr);
}

}  // namespace
}  // namespace zv
