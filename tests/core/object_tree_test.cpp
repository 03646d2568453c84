/*
 * Checks the structure of object trees: what the type table says about each type letter, how an
 * object finds its owners, and in what order a walk visits a tree. It also covers the test for
 * single-letter names and the list of handles. The ownership test sets the current root and
 * theory, which are shared state, and clears them again before the records are freed.
 */
#include <string>
#include <vector>

#include "base/app_strings.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_objects.h"
#include "core/numbers.h"
#include "core/obj_list.h"
#include "core/objects.h"
#include "tests/core/object_test_support.h"

namespace zv {
namespace {

using test::ObjectTest;
using test::ProcessExit;

using ObjectTreeTest = ObjectTest;

// Loops over children must start at this index instead of 0. It differs widely by type: 0 for a
// sum, 2 for 'M' and 71 for 'G'.
TEST_F(ObjectTreeTest, FirstChildIndexByType) {
  struct Case {
    ObjType type;
    int first;
  } cases[] = {{'T', 1}, {'R', 1}, {'S', 1}, {'D', 1}, {'Y', 1}, {'M', 2}, {'G', 71},
               {'Z', 96}, {'N', 0}, {'V', 0}, {'A', 0}, {'+', 0}, {'m', 0}};
  for (const Case& c : cases) {
    ObjHandle obj = NewObj(c.type, 0);
    EXPECT_EQ(FirstChildIndex(obj), c.first) << c.type;
    DisposeHandle(obj);
  }
}

TEST_F(ObjectTreeTest, TypeTableNamesAndClasses) {
  EXPECT_STREQ(LoadAppString(TypeNameId('+')), "Addition op");
  EXPECT_STREQ(LoadAppString(TypeNameId('A')), "Assumption");
  EXPECT_STREQ(LoadAppString(TypeNameId('m')), "Matrix");
  EXPECT_STREQ(LoadAppString(TypeNameId('|')), "Absolute Value op");
  // A type letter can lack a name, and an unknown letter gives the same answer, 0, instead of
  // stopping the program.
  EXPECT_EQ(TypeNameId('('), 0);
  EXPECT_EQ(TypeNameId('E'), 0);  // no such type

  EXPECT_EQ(NNEwSubObjs('x'), 4);
  EXPECT_EQ(NNEwSubObjs('-'), 1);
  EXPECT_EQ(NNEwSubObjs('/'), 2);
  EXPECT_EQ(NNEwSubObjs('+'), 2);
  EXPECT_EQ(NNEwSubObjs('s'), 3);
  // A letter without a child count stops the program. In the test that stop arrives as a
  // ProcessExit exception, after which the assertion's tag can be read.
  EXPECT_THROW(NNEwSubObjs('$'), ProcessExit);
  EXPECT_EQ(LastAssertion(), "NNEwSubObjs");
}

// The classes overlap: an equation is a relation, a binary operator and a row layout at once, and
// a number text is both a number and a text leaf.
TEST_F(ObjectTreeTest, PredicatesFollowTheTypeTable) {
  ObjHandle eq = NewEquation(NewInt(1), NewName("x"));
  ObjHandle sum = NewSum(NewInt(1), NewNumberText("2"));
  EXPECT_TRUE(IsRelation(eq));
  EXPECT_TRUE(IsBinaryOp(eq));
  EXPECT_TRUE(IsRowLayout(eq));
  EXPECT_FALSE(IsRelation(sum));
  EXPECT_TRUE(IsNaryOp(sum));
  EXPECT_TRUE(IsNumber(ChildAt(sum, 1)));
  EXPECT_TRUE(IsTextLeaf(ChildAt(sum, 1)));
  EXPECT_TRUE(IsLeaf(ChildAt(eq, 1)));
  EXPECT_FALSE(IsNumber(ChildAt(eq, 1)));
  ObjHandle graph = NewObj('G', 0), plot = NewObj('S', 0), theory = NewObj('T', 0);
  EXPECT_TRUE(IsGraph(graph) && IsContainer(graph) && IsConclusionOrGraph(graph));
  EXPECT_TRUE(HasCachedPicture(graph));
  EXPECT_TRUE(IsPlot(plot) && IsStructuralObj(plot) && IsRowLayout(plot));
  EXPECT_TRUE(IsContainer(theory) && !HasCachedPicture(theory) && !IsGraph(theory));
  for (ObjHandle h : {graph, plot, theory}) DisposeHandle(h);
  DisposeObj(eq);
  DisposeObj(sum);
}

TEST_F(ObjectTreeTest, OwningPropAndContainer) {
  // The children of 'M' start at index 2, so a count of 3 leaves exactly one child, the one set
  // below at index 2.
  ObjHandle root = NewNary('M', 3);
  ObjHandle x = NewName("x");
  ObjHandle assumption = NewUnary('A', NewEquation(x, NewInt(2)));
  SetChild(root, 2, assumption);
  EXPECT_EQ(OwningProp(x), assumption);
  EXPECT_EQ(OwningContainer(x), root);

  // An object without a container above it falls back on the current theory, then on the current
  // root, and gets a null handle when neither is set. OwningProp is checked here before either is
  // set.
  ObjHandle detached = NewSum(NewInt(1), NewInt(2));
  EXPECT_FALSE(OwningProp(detached));
  EXPECT_FALSE(OwningContainer(detached));
  SetCurrentRoot(root);
  EXPECT_EQ(OwningContainer(detached), root);
  ObjHandle theory = NewObj('T', 0);
  SetCurrentTheory(theory);
  EXPECT_EQ(OwningContainer(detached), theory);
  // Both globals are cleared before their records are disposed of, so neither is left holding a
  // freed handle.
  SetCurrentTheory(kNoObj);
  SetCurrentRoot(kNoObj);

  // The pointer serves only as a distinct address to compare with and is never followed here. It
  // is taken out of the root again before the root is disposed of.
  NotebookDoc* doc = reinterpret_cast<NotebookDoc*>(&root);
  EXPECT_EQ(DocOfObj(x), nullptr);
  Slot(root, kRootDocWord).pointer = doc;
  EXPECT_EQ(DocOfObj(x), doc);
  EXPECT_EQ(DocOfObj(detached), nullptr);
  Slot(root, kRootDocWord).pointer = nullptr;

  DisposeObj(theory);
  DisposeObj(detached);
  DisposeObj(root);
}

TEST_F(ObjectTreeTest, WalkTreeSeesChildrenAddedBeforeButNotDuringTheVisit) {
  ObjHandle outer = NewSum(NewInt(1), NewProduct(NewInt(2), NewInt(3)));
  std::vector<std::string> order;
  WalkTree(
      outer,
      [&](ObjHandle obj) {
        order.push_back("pre " + test::Describe(obj));
        // The product grows a child before its children are read: that child is visited. The
        // sum grows one while its children are being visited: that one is not.
        if (TypeOf(obj) == '*') InsertChild(obj, ChildCount(obj), NewInt(4));
        if (TypeOf(obj) == 'i' && IntPayload(obj) == 3) InsertChild(outer, 2, NewInt(9));
      },
      [&](ObjHandle obj) { order.push_back("post " + std::string(1, TypeOf(obj))); });
  // The text of a node is taken before the callback inserts anything, so the product appears
  // without its 4 although i4 is visited later.
  std::vector<std::string> expected = {"pre +(i1,*(i2,i3))", "pre i1", "post i", "pre *(i2,i3)",
                                       "pre i2", "post i", "pre i3", "post i", "pre i4",
                                       "post i", "post *", "post +"};
  EXPECT_EQ(order, expected);
  // The children are the 1, the product and the 9, so the late child did enter the tree although
  // no callback saw it.
  EXPECT_EQ(ChildCount(outer), 3);
  DisposeObj(outer);
}

// Primes may follow the letter, but nothing may follow the primes, and empty text is not a name.
TEST_F(ObjectTreeTest, SingleLetterNames) {
  EXPECT_TRUE(IsSingleLetterName("x"));
  EXPECT_TRUE(IsSingleLetterName("x''"));
  EXPECT_FALSE(IsSingleLetterName("xy"));
  EXPECT_FALSE(IsSingleLetterName("x'y"));
  EXPECT_FALSE(IsSingleLetterName(""));
}

TEST_F(ObjectTreeTest, ObjListIsLastInFirstOut) {
  ObjList list;
  EXPECT_TRUE(list.IsEmpty());
  // These handles are made from plain numbers and refer to no records, so there is nothing to
  // dispose of.
  ObjHandle a{1}, b{2}, c{3};
  list.Push(a);
  list.Push(b);
  list.Push(c);
  list.Push(b);
  EXPECT_EQ(list.Count(), 4);
  // One call removes both entries of b, the one on top and the one between a and c, and leaves the
  // order of the others unchanged.
  EXPECT_TRUE(list.Remove(b));
  EXPECT_FALSE(list.Contains(b));
  EXPECT_EQ(list.Pop(), c);
  EXPECT_EQ(list.Pop(), a);
  // Popping an empty list gives a null handle.
  EXPECT_FALSE(list.Pop());
  list.Push(a);  // freed by the destructor
}

}  // namespace
}  // namespace zv
