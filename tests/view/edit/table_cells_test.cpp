// Editing a table in place: keys typed into its cell editor change the header fields and the
// cells, advance from field to field, and delete points.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/streams.h"
#include "core/table_record.h"
#include "core/table_text.h"
#include "tests/view/edit/typing_fixture.h"
#include "view/edit/table_cells.h"
#include "view/layout/layout.h"
#include "view/layout/table_layout.h"

namespace zv::test {
namespace {

class TableCellsTest : public TypingTest {
 protected:
  ObjHandle AddTable(std::vector<double> values) {
    ObjHandle table = NewRealTable(0, 1, static_cast<int32_t>(values.size()), values.data());
    TableOf(table).flags |= kTableExpanded;
    AppendProp(table, Root());
    return table;
  }
  // Opens the field with its whole text selected, as a click and a double click would.
  void Edit(ObjHandle table, int32_t index) {
    StartEditCell(table, index);
    ObjHandle editor = ChildAt(table, 1);
    ClearSelection();
    SelectRange(editor, 0, static_cast<int32_t>(std::strlen(TextPayload(editor))));
  }
  static std::vector<double> Cells(ObjHandle table) {
    return {TableCells(table), TableCells(table) + TableCount(table)};
  }
};

TEST_F(TableCellsTest, TypedValuesAreStoredWhenTheFieldAdvances) {
  ObjHandle table = AddTable({1, 2, 3});
  Edit(table, 1);
  EXPECT_STREQ(TextPayload(ChildAt(table, 1)), "2");
  Type("7,");
  EXPECT_EQ(Cells(table), std::vector<double>({1, 7, 3}));
  EXPECT_EQ(TableOf(table).editIndex, 2);
  // Advancing from the last cell appends a NaN point and opens it.
  Type("9 ");
  EXPECT_EQ(TableCount(table), 4);
  EXPECT_EQ(TableCells(table)[2], 9);
  EXPECT_TRUE(std::isnan(TableCells(table)[3]));
  EXPECT_EQ(TableOf(table).editIndex, 3);
  Type("?");
  EXPECT_TRUE(std::isnan(TableCells(table)[3]));
}

TEST_F(TableCellsTest, HeaderFieldsSetTheDomain) {
  ObjHandle table = AddTable({1, 2, 3});
  Edit(table, kTableEditEnd);
  Type("4;");  // the end moves the increment, not the start
  EXPECT_EQ(TableOf(table).start, 0);
  EXPECT_EQ(TableOf(table).increment, 2);
  EXPECT_EQ(TableOf(table).editIndex, kTableEditPoints);
  Type("5,");  // more points keep the old values and fill nothing
  ASSERT_EQ(TableCount(table), 5);
  EXPECT_EQ(TableCells(table)[2], 3);
  Type("0.5,");
  EXPECT_EQ(TableOf(table).increment, 0.5);
  EXPECT_EQ(TableOf(table).editIndex, 0);
}

TEST_F(TableCellsTest, PointCountsBeyondTheLimitAreRefused) {
  ObjHandle table = AddTable({1, 2});
  for (const char* typed : {"9e9", "-4", "?"}) {
    StartEditCell(table, kTableEditPoints);
    SetTextPayload(ChildAt(table, 1), typed);
    TableOf(table).flags |= kTableEditPending;
    EXPECT_EQ(RunGuarded([&] { CommitCellEdit(table); }), kErrTooLargeOrStrangeCount) << typed;
    EXPECT_EQ(TableCount(table), 2) << typed;
    TableOf(table).flags &= static_cast<uint8_t>(~kTableEditPending);
  }
}

TEST_F(TableCellsTest, DeletingPoints) {
  ObjHandle table = AddTable({1, 2, 3});
  Edit(table, 1);
  Type("{Del}");  // the text first
  EXPECT_STREQ(TextPayload(ChildAt(table, 1)), "");
  Type("{Del}");  // then the point
  EXPECT_EQ(Cells(table), std::vector<double>({1, 3}));
  EXPECT_EQ(TableOf(table).editIndex, 0);
  ObjHandle single = AddTable({5});
  Edit(single, 0);
  Type("{Del}{Del}");
  EXPECT_EQ(TableCount(single), 0);
  EXPECT_EQ(TableOf(single).editIndex, kTableEditIncrement);
  // Advancing from the increment of an empty table makes its first point.
  Type(",");
  EXPECT_EQ(TableCount(single), 1);
  EXPECT_EQ(TableOf(single).editIndex, 0);
}

TEST_F(TableCellsTest, WritingTheTableStoresThePendingEdit) {
  ObjHandle table = AddTable({1, 2});
  Edit(table, 0);
  Type("6");
  EXPECT_EQ(TableCells(table)[0], 1);
  oOMemoryStream out(64);
  WriteTableCells(table, out);
  EXPECT_EQ(TableCells(table)[0], 6);
  EXPECT_EQ(out.total(), 4);  // "6\n2\n"
}

TEST_F(TableCellsTest, LayoutPlacesTheEditorOverItsField) {
  ObjHandle table = AddTable({1, 2, 3});
  StartEditCell(table, 2);
  SizeAtLevel(Root(), kNormalLevel);
  const Zone field = TableCellBox(table, 2);
  const Zone& editor = Hdr(ChildAt(table, 1)).box;
  EXPECT_EQ(editor.left, field.left);
  EXPECT_FALSE(Hdr(ChildAt(table, 1)).flags & kObjHidden);
  EXPECT_GT(Height(table), TableCellBox(table, 2).bottom);
  StartEditCell(table, kTableNoEdit);
  SizeAtLevel(Root(), kNormalLevel);
  EXPECT_TRUE(Hdr(ChildAt(table, 1)).flags & kObjHidden);
}

}  // namespace
}  // namespace zv::test
