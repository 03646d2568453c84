// Relayout after an edit: what is measured again and what is invalidated.
#include "view/layout/relayout.h"

#include <vector>

#include "core/change_report.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/numbers.h"
#include "core/statement_record.h"
#include "core/table_record.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/change_pass.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"

namespace zv::test {
namespace {

struct Invalidation {
  bool all;
  Zone zone;
};
std::vector<Invalidation> gInvalidated;

void Record(NotebookView*, const Zone* zone) {
  gInvalidated.push_back({zone == nullptr, zone ? *zone : Zone{}});
}

class RelayoutTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    InstallNotebookViewServices();
    port_.setBounds(Zone{0, 0, 500, 300, 0, 0});
    UseLayoutPort(&port_);
    view_ = NewNotebookDocAndView(nullptr, true);
    view_->activate();
    // The relayout measures with the document's style: so does the first layout.
    SetMathStyle(&view_->doc->settings);
    UseLayoutPort(&port_);
    SetPaneInvalidator(Record);
  }
  void TearDown() override {
    SetPaneInvalidator(nullptr);
    delete view_;
    gInvalidated.clear();
    LayoutTest::TearDown();
  }
  ObjHandle Root() const { return view_->doc->root; }
  ObjHandle Row(ObjHandle expr) {
    ObjHandle prop = NewAssumption(expr);
    AppendProp(prop, Root());
    return prop;
  }
  void LayOut() {
    SizeAtLevel(Root(), kNormalLevel);
    gInvalidated.clear();
  }
  bool ReachedPaneBottom() const {
    for (const Invalidation& i : gInvalidated)
      if (!i.all && i.zone.bottom == 300 && i.zone.left == 0 && i.zone.right == 500) return true;
    return false;
  }

  NotebookView* view_ = nullptr;
};

TEST_F(RelayoutTest, OnlyTheChainIsMeasuredAgain) {
  ObjHandle a = Row(NewSum(NewName("x"), NewName("y")));
  ObjHandle b = Row(NewName("other"));
  LayOut();
  // A cached box that a new measurement would correct.
  ObjHandle sibling = ChildAt(ChildAt(a, 0), 1);
  Hdr(sibling).box.right += 7;
  Hdr(ChildAt(b, 0)).box.right += 5;
  const int32_t siblingWidth = BoxWidth(sibling), otherWidth = BoxWidth(ChildAt(b, 0));
  ObjHandle x = ChildAt(ChildAt(a, 0), 0);
  const int32_t oldWidth = BoxWidth(x);
  SetTextPayload(x, "xxxx");
  ReLayoutObj(x);
  EXPECT_TRUE(Hdr(sibling).flags & kObjSizeValid);
  EXPECT_EQ(BoxWidth(sibling), siblingWidth);
  EXPECT_EQ(BoxWidth(ChildAt(b, 0)), otherWidth);
  EXPECT_EQ(BoxWidth(x), oldWidth + 3 * kFixedCharWidth);
}

TEST_F(RelayoutTest, AWiderRowReachesTheRightEdgeATallerOneThePaneBottom) {
  ObjHandle a = Row(NewName("x"));
  Row(NewName("below"));
  LayOut();
  ObjHandle x = ChildAt(a, 0);
  SetTextPayload(x, "wider");
  ReLayoutObj(x);
  ASSERT_FALSE(gInvalidated.empty());
  EXPECT_FALSE(ReachedPaneBottom());
  bool toRightEdge = false;
  for (const Invalidation& i : gInvalidated) toRightEdge |= !i.all && i.zone.right >= 500;
  EXPECT_TRUE(toRightEdge);

  gInvalidated.clear();
  SetChild(a, 0, NewQuotient(NewName("p"), NewSum(NewName("q"), NewOne())));
  ReLayoutObj(ChildAt(a, 0));
  EXPECT_TRUE(ReachedPaneBottom());
}

TEST_F(RelayoutTest, AChainOfThirtyFallsBackToResizingAll) {
  ObjHandle deep = NewName("z");
  for (int i = 0; i < kMaxRelayoutChain + 5; ++i) deep = NewNegation(deep);
  ObjHandle a = Row(deep);
  ObjHandle other = Row(NewName("other"));
  LayOut();
  ObjHandle leaf = ChildAt(a, 0);
  while (ChildCount(leaf) > 0) leaf = ChildAt(leaf, 0);
  ReLayoutObj(leaf);
  ASSERT_FALSE(gInvalidated.empty());
  EXPECT_TRUE(gInvalidated.back().all);
  EXPECT_FALSE(Hdr(ChildAt(other, 0)).flags & kObjSizeValid);  // everything measured anew
  // With no document the flags of the chain are cleared and nothing is invalidated.
  NotebookDoc* doc = gCurDoc;
  gCurDoc = nullptr;
  gInvalidated.clear();
  SizeAtLevel(Root(), kNormalLevel);
  ReLayoutObj(ChildAt(other, 0));
  EXPECT_TRUE(gInvalidated.empty());
  EXPECT_FALSE(Hdr(other).flags & kObjSizeValid);
  gCurDoc = doc;
}

TEST_F(RelayoutTest, TheSecondChildOfATableOnlyInvalidatesItsOldBox) {
  ObjHandle table = NewTable(1, false, 0);
  SetChild(table, 0, NewName("t"));
  SetChild(table, 1, NewName("u"));
  AppendProp(table, Root());
  LayOut();
  ReLayoutObj(ChildAt(table, 1));
  EXPECT_TRUE(Hdr(table).flags & kObjSizeValid);
}

// The engine reports its changes; the view's pass lays them out together and repaints what moved
// in each, skipping records freed since they were reported.
TEST_F(RelayoutTest, ReportedChangesAreLaidOutTogetherInTheViewsPass) {
  ObjHandle a = Row(NewName("x"));
  ObjHandle b = Row(NewName("y"));
  Row(NewName("below"));
  LayOut();
  SetTextPayload(ChildAt(a, 0), "wider");
  Changes().Relayout(ChildAt(a, 0));
  SetChild(b, 0, NewQuotient(NewName("p"), NewSum(NewName("q"), NewOne())));
  Changes().Relayout(ChildAt(b, 0));
  ObjHandle freed = NewName("gone");
  Changes().Relayout(freed);
  DisposeObj(freed);
  Changes().ShowSelection();
  EXPECT_TRUE(gInvalidated.empty());  // the engine itself repaints nothing
  EXPECT_FALSE(Hdr(a).flags & kObjSizeValid);

  ApplyReportedChanges();
  EXPECT_FALSE(Changes().HasPending());
  EXPECT_TRUE(Hdr(Root()).flags & kObjSizeValid);
  bool toRightEdge = false;
  for (const Invalidation& i : gInvalidated) toRightEdge |= !i.all && i.zone.right >= 500;
  EXPECT_TRUE(toRightEdge);       // the wider row
  EXPECT_TRUE(ReachedPaneBottom());  // and the taller one
}

// Declarations reported changed together (an encode exposing names declared twice) change how
// every use of their names is measured: the view's pass measures the whole notebook once for
// them all, not once for each.
TEST_F(RelayoutTest, ChangedDeclarationsResizeTheNotebookOnceAPass) {
  std::vector<ObjHandle> declarations;
  for (const char* name : {"a", "b", "c", "d"}) {
    declarations.push_back(NewDeclaration(NewName(name), kKindVariable));
    AppendProp(declarations.back(), Root());
  }
  ObjHandle use = Row(NewName("a"));
  LayOut();
  for (ObjHandle declaration : declarations) Changes().Relayout(declaration);
  ApplyReportedChanges();
  int whole = 0;
  for (const Invalidation& i : gInvalidated) whole += i.all;
  EXPECT_EQ(whole, 1);
  EXPECT_TRUE(Hdr(ChildAt(use, 0)).flags & kObjSizeValid);  // measured again, with the rest
}

TEST_F(RelayoutTest, WithoutAViewChangesOnlyLoseTheirSizes) {
  ObjHandle a = Row(NewName("x"));
  LayOut();
  Changes().Listen(false);
  Changes().Relayout(ChildAt(a, 0));
  Changes().ResizeAll(view_->doc);
  Changes().ShowSelection();
  EXPECT_FALSE(Changes().HasPending());
  EXPECT_FALSE(Hdr(a).flags & kObjSizeValid);
  Changes().Listen(true);
}

// A change made while one notebook was current is laid out in that notebook, though another is
// current when the pass runs.
TEST_F(RelayoutTest, ReportedChangesAreAppliedInTheirOwnNotebook) {
  ObjHandle a = Row(NewName("x"));
  LayOut();
  SetTextPayload(ChildAt(a, 0), "wider");
  Changes().Relayout(ChildAt(a, 0));
  NotebookView* other = NewNotebookDocAndView(nullptr, true);
  other->activate();
  ApplyReportedChanges();
  EXPECT_TRUE(Hdr(a).flags & kObjSizeValid);
  EXPECT_FALSE(gInvalidated.empty());
  EXPECT_EQ(gCurDoc, other->doc);
  delete other;
  view_->activate();
}

}  // namespace
}  // namespace zv::test
