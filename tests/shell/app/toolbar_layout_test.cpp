// Where the band puts its toolbars: rows left to right, and where a toolbar dropped by its grip
// goes.
#include <gtest/gtest.h>

#include <vector>

#include "shell/app/toolbar_layout.h"

namespace zv {
namespace {

ToolbarPlace At(int row, int column, int width = 100, int height = 26) {
  ToolbarPlace place;
  place.row = row;
  place.column = column;
  place.span = 1;
  place.width = width;
  place.height = height;
  return place;
}

TEST(ToolbarLayout, RowsArePlacedLeftToRightAndHiddenToolbarsTakeNoRoom) {
  std::vector<ToolbarPlace> toolbars{At(0, 0), At(0, 1, 50), At(1, 0, 80, 30)};
  EXPECT_EQ(ArrangeToolbarPlaces(toolbars), 26 + 30 + 4);
  EXPECT_EQ(toolbars[1].place, (Zone{100, 0, 150, 26, 0, 0}));
  EXPECT_EQ(toolbars[2].place, (Zone{0, 26, 80, 56, 0, 0}));
  toolbars[0].shown = false;
  EXPECT_EQ(ArrangeToolbarPlaces(toolbars), 26 + 30 + 4);
  EXPECT_EQ(toolbars[1].place.left, 0);
  for (ToolbarPlace& t : toolbars) t.shown = false;
  EXPECT_EQ(ArrangeToolbarPlaces(toolbars), 4);  // only the border is left
  // A toolbar two rows high keeps the next row's toolbars right of it.
  std::vector<ToolbarPlace> tall{At(0, 0), At(1, 0, 60)};
  tall[0].span = 2;
  ArrangeToolbarPlaces(tall);
  EXPECT_EQ(tall[1].place.left, 100);
}

TEST(ToolbarLayout, ADropNearARowsTopMakesARowAndInItsMiddleJoinsIt) {
  std::vector<ToolbarPlace> toolbars{At(0, 0), At(1, 0), At(2, 0)};
  ArrangeToolbarPlaces(toolbars);  // rows at 0, 26, 52
  // The third toolbar dropped with its middle just above row 1's top edge: a new row 1.
  DropToolbarAt(toolbars, 2, Zone{10, 12, 110, 38, 0, 0});
  EXPECT_EQ(toolbars[2].row, 1);
  EXPECT_EQ(toolbars[1].row, 2);
  ArrangeToolbarPlaces(toolbars);
  // The first one dropped into the middle of row 2 (now the old second toolbar), right of it.
  DropToolbarAt(toolbars, 0, Zone{150, 52, 250, 78, 0, 0});
  EXPECT_EQ(toolbars[0].row, 1);  // the rows below its old one moved up
  EXPECT_EQ(toolbars[0].column, 1);
  EXPECT_EQ(toolbars[1].row, 1);
  EXPECT_EQ(toolbars[1].column, 0);
  EXPECT_EQ(toolbars[2].row, 0);
  // Dropped at the left of its row's first toolbar, it goes before it.
  ArrangeToolbarPlaces(toolbars);
  DropToolbarAt(toolbars, 0, Zone{0, 30, 100, 56, 0, 0});
  EXPECT_EQ(toolbars[0].column, 0);
  EXPECT_EQ(toolbars[1].column, 1);
}

TEST(ToolbarLayout, TheOnlyToolbarOfARowDroppedIntoItStaysInARowOfItsOwn) {
  std::vector<ToolbarPlace> toolbars{At(0, 0), At(1, 0)};
  ArrangeToolbarPlaces(toolbars);
  DropToolbarAt(toolbars, 1, Zone{30, 26, 130, 52, 0, 0});
  EXPECT_EQ(toolbars[1].row, 1);
  EXPECT_EQ(toolbars[1].column, 0);
  EXPECT_EQ(toolbars[0].row, 0);
  // Far below every row: a new last row.
  DropToolbarAt(toolbars, 0, Zone{0, 200, 100, 226, 0, 0});
  EXPECT_EQ(toolbars[0].row, 1);
  EXPECT_EQ(toolbars[1].row, 0);
}

}  // namespace
}  // namespace zv
