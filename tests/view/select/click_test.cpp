// Clicks and drags over a laid-out notebook: the entry each gives (object and stored range
// code), brackets, matrix blocks, and the fold of a double click on a row's icon.
#include "view/select/click.h"

#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/numbers.h"
#include "core/table_record.h"
#include "core/notebook_doc.h"
#include "derive/conclusions.h"
#include "numeric/builtin_table.h"
#include "view/edit/comment_editing.h"
#include "view/layout/table_layout.h"
#include "view/select/right_click.h"
#include "tests/view/select/notebook_fixture.h"
#include "tests/support/test_comment.h"

namespace zv::test {
namespace {

class ClickTest : public NotebookPointTest {
 protected:
  void TearDown() override {
    CurrentClickKeys() = ClickKeys{};
    NotebookPointTest::TearDown();
  }
  // The entry for a drag from anchor to point (a click when they are equal).
  SelEntry Click(ZonePoint anchor, ZonePoint point, bool doubleClick = false) {
    CurrentClickKeys().doubleClick = doubleClick;
    SelEntry entry{};
    EXPECT_TRUE(ClickRoot(Root(), anchor, point, entry));
    CurrentClickKeys().doubleClick = false;
    return entry;
  }
  SelEntry Click(ZonePoint at, bool doubleClick = false) { return Click(at, at, doubleClick); }
  static RangeCode Code(const SelEntry& entry) { return EncodeRange(entry.range).value_or(kCodeWhole); }
  // A point inside the left half of an object's box, and one at its right edge, on its middle
  // line.
  static ZonePoint LeftHalf(ObjHandle obj) {
    const Zone z = Abs(obj);
    return {z.left + (z.right - z.left) / 4, (z.top + z.bottom) / 2};
  }
  static ZonePoint RightHalf(ObjHandle obj) {
    const Zone z = Abs(obj);
    return {z.right - 1, (z.top + z.bottom) / 2};
  }
};

TEST_F(ClickTest, GapsAndDragsOverATermListGiveRunsOfTerms) {
  const ObjHandle sum = ChildAt(Row("a+b+c"), 0);
  LayOut();
  const ObjHandle a = ChildAt(sum, 0), b = ChildAt(sum, 1), c = ChildAt(sum, 2);
  const int y = Mid(Abs(a)).y;
  const ZonePoint gap{(Abs(a).right + Abs(b).left) / 2, y};
  ASSERT_LT(Abs(a).right, gap.x);  // the gap lies outside both terms

  struct Case {
    const char* what;
    ZonePoint anchor, point;
    RangeCode code;
  };
  const Case cases[] = {
      {"gap between a and b", gap, gap, 65537},
      {"left half of a to right half of c", LeftHalf(a), RightHalf(c), 3},
      {"right half of a to right half of c", RightHalf(a), RightHalf(c), 65536 + 3},
      {"right half of c back to the gap", RightHalf(c), gap, 65536 + 3},
  };
  for (const Case& k : cases) {
    const SelEntry entry = Click(k.anchor, k.point);
    EXPECT_EQ(entry.obj, sum) << k.what;
    EXPECT_EQ(Code(entry), k.code) << k.what;
  }
  // A double click in the gap takes the whole sum.
  EXPECT_EQ(Code(Click(gap, true)), kCodeWhole);
}

TEST_F(ClickTest, AClickInANamePlacesTheCaretBetweenItsCharacters) {
  const ObjHandle name = ChildAt(Row("alpha+b"), 0);
  LayOut();
  const ObjHandle alpha = ChildAt(name, 0);
  const Zone box = Abs(alpha);
  const int32_t rule = Layout().thickRule[0];
  // Just right of the boundary after the second character, and a drag over characters 1 to 4.
  const SelEntry caret = Click({box.left + rule + 2 * kFixedCharWidth + 1, Mid(box).y});
  EXPECT_EQ(caret.obj, alpha);
  EXPECT_EQ(Code(caret), 2 * 65537);
  const SelEntry run = Click({box.left + rule + kFixedCharWidth + 1, Mid(box).y},
                             {box.left + rule + 4 * kFixedCharWidth - 1, Mid(box).y});
  EXPECT_EQ(Code(run), 65536 + 4);
  // A double click in a term of a sum is the term's own: the whole name.
  EXPECT_EQ(Click(Mid(box), true).obj, alpha);
  EXPECT_EQ(Code(Click(Mid(box), true)), kCodeWhole);
}

TEST_F(ClickTest, BracketsGiveCaretsAndTheWholeWithItsBrackets) {
  const ObjHandle product = ChildAt(Row("(a+b)*c"), 0);
  LayOut();
  const ObjHandle sum = ChildAt(product, 0);
  ASSERT_EQ(TypeOf(sum), '+');
  const Zone box = Abs(sum);
  const int y = Mid(box).y;
  struct Case {
    const char* what;
    ZonePoint anchor, point;
    RangeCode code;
  };
  const Case cases[] = {
      {"left bracket", {box.left - 1, y}, {box.left - 1, y}, kCodeCaretBefore},
      {"right bracket", {box.right + 1, y}, {box.right + 1, y}, kCodeCaretAfter},
      {"left bracket into the sum", {box.left - 1, y}, Mid(box), kCodeWholeOut},
  };
  for (const Case& k : cases) {
    const SelEntry entry = Click(k.anchor, k.point);
    EXPECT_EQ(entry.obj, sum) << k.what;
    EXPECT_EQ(Code(entry), k.code) << k.what;
  }
}

TEST_F(ClickTest, ADoubleClickOnAMinusSignSelectsItsSum) {
  const ObjHandle sum = ChildAt(Row("a-b"), 0);
  LayOut();
  const ObjHandle negation = ChildAt(sum, 1);
  ASSERT_EQ(TypeOf(negation), '-');
  const ZonePoint sign{Abs(negation).left + 1, Mid(Abs(negation)).y};
  ASSERT_LT(sign.x, Abs(ChildAt(negation, 0)).left);
  EXPECT_EQ(Click(sign).obj, negation);
  const SelEntry twice = Click(sign, true);
  EXPECT_EQ(twice.obj, sum);
  EXPECT_EQ(Code(twice), kCodeWhole);
}

TEST_F(ClickTest, MatrixDragsSelectBlocksOfCells) {
  const ObjHandle row = ChildAt(Row("[1,2,3]"), 0);
  const ObjHandle square = ChildAt(Row("[1,2,3;4,5,6;7,8,9]"), 0);
  LayOut();
  // One row: like the terms of a list, two cells give two columns of row 0.
  const SelEntry two = Click({Abs(ChildAt(row, 0)).left + 1, Mid(Abs(row)).y}, RightHalf(ChildAt(row, 1)));
  EXPECT_EQ(two.obj, row);
  EXPECT_EQ(two.range, BlockRange(0, 0, 1, 2));

  const Zone box = Abs(square);
  const int32_t columnWidth = (box.right - box.left) / 3, rowHeight = (box.bottom - box.top) / 3;
  const int32_t x = box.left + columnWidth + columnWidth / 2;  // the middle column
  const int32_t y0 = box.top + rowHeight / 2, y1 = box.top + rowHeight + rowHeight / 2;
  struct Case {
    const char* what;
    ZonePoint anchor, point;
    SelRange range;
  };
  const Case cases[] = {
      {"down one column", {x, y0}, {x, y1}, BlockRange(0, 1, 2, 2)},
      {"no whole column: every column of the rows", {box.left + columnWidth - 1, y0},
       {box.left + columnWidth - 1, y1}, BlockRange(0, 0, 2, 3)},
  };
  for (const Case& k : cases) {
    const SelEntry entry = Click(k.anchor, k.point);
    EXPECT_EQ(entry.obj, square) << k.what;
    EXPECT_EQ(entry.range, k.range) << k.what;
  }
  EXPECT_EQ(Click({x, y0}, {x, y1}, true).range, kRangeWhole);
}

TEST_F(ClickTest, ADoubleClickOnAnIconFoldsARowWithRowsUnderItUnlessLocked) {
  const ObjHandle top = Row("a");
  Row("b", 1);
  const ObjHandle lone = Row("c");
  const ObjHandle locked = Row("d");
  Row("e", 1);
  Hdr(locked).flags |= kObjLocked;
  LayOut();
  auto icon = [](ObjHandle prop) { return ZonePoint{Abs(prop).left + 1, Mid(Abs(prop)).y}; };

  // A single click on an icon selects the row.
  SelEntry entry = Click(icon(top));
  EXPECT_EQ(entry.obj, top);
  EXPECT_EQ(Code(entry), kCodeWhole);
  view_->doc->modified = 0;
  entry = Click(icon(top), true);
  EXPECT_FALSE(entry.obj);  // folded: nothing to select
  EXPECT_TRUE(Hdr(top).flags & kObjCollapsed);
  EXPECT_TRUE(view_->doc->modified);
  LayOut();
  Click(icon(top), true);
  EXPECT_FALSE(Hdr(top).flags & kObjCollapsed);

  struct Case {
    const char* what;
    ObjHandle row;
  };
  for (const Case& k : {Case{"nothing under it", lone}, Case{"locked", locked}}) {
    entry = Click(icon(k.row), true);
    EXPECT_EQ(entry.obj, k.row) << k.what;
    EXPECT_FALSE(Hdr(k.row).flags & kObjCollapsed) << k.what;
  }
  // While dragging, a double click never folds.
  CurrentClickKeys().dragging = true;
  entry = Click(icon(top), true);
  EXPECT_EQ(entry.obj, top);
  EXPECT_FALSE(Hdr(top).flags & kObjCollapsed);
}

TEST_F(ClickTest, AClickOnAConclusionThatNeedsItQueuesItsRecomputeAndSelectsNothing) {
  const ObjHandle conclusion = Row("'p+'q");
  Hdr(conclusion).type = 'C';
  LayOut();
  const ZonePoint onTerm = Mid(Abs(ChildAt(ChildAt(conclusion, 0), 0)));
  EXPECT_TRUE(Click(onTerm).obj);  // up to date: the click selects
  SetStatementFlag(conclusion, kStatementDirty, true);
  EXPECT_FALSE(Click(onTerm).obj);
  EXPECT_EQ(view_->doc->recomputeQueue.Count(), 1);
  // Its icon still selects it.
  EXPECT_EQ(Click({Abs(conclusion).left + 1, onTerm.y}).obj, conclusion);
}

TEST_F(ClickTest, AClickOnADeclarationsPopupTracksItsMenuAndAChangeIsRecorded) {
  const ObjHandle decl = NewDeclaration(NewName("k"), kKindVariable);
  AppendProp(decl, Root());
  LayOut();
  const Zone box = Abs(decl);
  Zone popup = Decl(decl).kind.zone;
  ASSERT_GT(popup.right, popup.left);
  const ZonePoint onPopup{box.left + (popup.left + popup.right) / 2, box.top + (popup.top + popup.bottom) / 2};
  int tracked = 0, answer = 2, only = -1;
  SetPopupChoiceTracker([&](PopupChoice& choice, ZonePoint point, int dx, int dy, int onlyItem) {
    ++tracked;
    only = onlyItem;
    EXPECT_EQ(point, onPopup);
    EXPECT_EQ(dx, box.left);
    EXPECT_EQ(dy, box.top);
    if (answer == 2) choice.value = kKindConstant;
    return answer;
  });
  view_->doc->modified = 0;
  EXPECT_FALSE(Click(onPopup).obj);  // the menu took the click
  EXPECT_EQ(tracked, 1);
  EXPECT_EQ(only, 0);  // a name of the user's may take any class
  EXPECT_EQ(DeclKind(decl), kKindConstant);
  EXPECT_TRUE(view_->doc->modified);
  // Dismissed: nothing changes and nothing is selected.
  answer = 0;
  view_->doc->modified = 0;
  EXPECT_FALSE(Click(onPopup).obj);
  EXPECT_EQ(tracked, 2);
  EXPECT_FALSE(view_->doc->modified);
  // A name with a built-in meaning keeps the class of that meaning.
  SetDeclBehaviour(decl, 100);
  Click(onPopup);
  EXPECT_EQ(only, MenuItemId(kClassMenu, kKindConstant));
  // A drag passing over it never opens it: the declaration is selected instead.
  CurrentClickKeys().dragging = true;
  EXPECT_EQ(Click(onPopup).obj, decl);
  EXPECT_EQ(tracked, 3);
  SetPopupChoiceTracker(nullptr);
}

TEST_F(ClickTest, ADeclarationOfAnEmptySlotGivenABuiltInMeaningTakesItsName) {
  const ObjHandle decl = NewDeclaration(NewQuestion(), kKindVariable);
  AppendProp(decl, Root());
  LayOut();
  const BuiltinEntry& entry = BuiltinTable()[0];
  const Zone box = Abs(decl);
  const Zone popup = Decl(decl).behaviour.zone;
  ASSERT_GT(popup.right, popup.left);
  SetPopupChoiceTracker([&](PopupChoice& choice, ZonePoint, int, int, int) {
    choice.value = entry.id;
    return 2;
  });
  EXPECT_FALSE(Click({box.left + (popup.left + popup.right) / 2, box.top + (popup.top + popup.bottom) / 2}).obj);
  SetPopupChoiceTracker(nullptr);
  EXPECT_EQ(DeclBuiltinId(decl), entry.id);
  ASSERT_EQ(TypeOf(DeclName(decl)), '\'');
  EXPECT_STREQ(TextPayload(DeclName(decl)), BuiltinNameText(entry));
}

TEST_F(ClickTest, AClickInACommentsTextGoesToTheCommentEditor) {
  struct Editor : CommentEditing {
    void ClickInComment(ObjHandle comment, ZonePoint point) override {
      clicked = comment;
      at = point;
    }
    ObjHandle clicked;
    ZonePoint at{};
  } editor;
  CommentEditing* previous = InstallCommentEditing(&editor);
  const ObjHandle comment = NewTestComment();
  AppendProp(comment, Root());
  LayOut();
  const Zone box = Abs(comment);
  ASSERT_GT(box.right - box.left, Layout().iconSize + 2);
  const ZonePoint text{box.right - 1, Mid(box).y};
  EXPECT_FALSE(Click(text).obj);
  EXPECT_EQ(editor.clicked, comment);
  EXPECT_EQ(editor.at, text);
  EXPECT_EQ(Click({box.left + 1, Mid(box).y}).obj, comment);  // its icon selects it
  InstallCommentEditing(previous);
}

TEST_F(ClickTest, AClickOutsideTheNotebookClaimsNothing) {
  Row("x+y");
  LayOut();
  SelEntry none{};
  EXPECT_FALSE(ClickRoot(Root(), {-50, -50}, {-50, -50}, none));
  EXPECT_FALSE(none.obj);
}

// A table: the expand box shows the cells, a cell opens the editor over it, a header field
// the editor over the field.
TEST_F(ClickTest, TableExpandBoxAndFields) {
  double values[] = {1, 2, 3};
  ObjHandle table = NewRealTable(0, 1, 3, values);
  AppendProp(table, Root());
  LayOut();
  const Zone box = Abs(table);
  auto at = [&](const Zone& z) { return ZonePoint{box.left + (z.left + z.right) / 2, box.top + (z.top + z.bottom) / 2}; };
  Click(at(TableExpandBox(table)));
  EXPECT_TRUE(TableOf(table).flags & kTableExpanded);
  LayOut();
  SelEntry cell = Click(at(TableCellBox(table, 2)));
  EXPECT_EQ(TableOf(table).editIndex, 2);
  EXPECT_EQ(cell.obj, ChildAt(table, 1));
  EXPECT_STREQ(TextPayload(ChildAt(table, 1)), "3");
  LayOut();
  Click(at(TableCellBox(table, kTableEditIncrement)));
  EXPECT_EQ(TableOf(table).editIndex, kTableEditIncrement);
  LayOut();
  Click(at(TableExpandBox(table)));
  EXPECT_FALSE(TableOf(table).flags & kTableExpanded);
  EXPECT_EQ(TableOf(table).editIndex, kTableNoEdit);
}

// A right click on a table works its expand box and cells as the left click does, without a
// menu; elsewhere on the row (its icon) it opens the editing menu.
TEST_F(ClickTest, ARightClickOnATableWorksItsControlsAndElsewhereOpensTheEditingMenu) {
  double values[] = {1, 2, 3};
  ObjHandle table = NewRealTable(0, 1, 3, values);
  AppendProp(table, Root());
  LayOut();
  std::vector<int> menus;
  SetPopupChoiceTracker([&](PopupChoice& choice, ZonePoint, int, int, int) {
    menus.push_back(choice.menu);
    return 0;
  });
  const auto rightClick = [&](ZonePoint at) {
    LayOut();
    return RClickRoot(Root(), at, at).item;
  };
  const Zone box = Abs(table);
  auto at = [&](const Zone& z) { return ZonePoint{box.left + (z.left + z.right) / 2, box.top + (z.top + z.bottom) / 2}; };
  EXPECT_EQ(rightClick(at(TableExpandBox(table))), 0);
  EXPECT_TRUE(TableOf(table).flags & kTableExpanded);
  EXPECT_TRUE(menus.empty());
  EXPECT_EQ(rightClick(at(TableCellBox(table, 1))), 0);
  EXPECT_EQ(TableOf(table).editIndex, 1);
  EXPECT_TRUE(menus.empty());
  rightClick({box.left + 1, box.top + 1});
  EXPECT_EQ(menus, std::vector<int>{kContextMenuEditing});
  SetPopupChoiceTracker(nullptr);
}

}  // namespace
}  // namespace zv::test
