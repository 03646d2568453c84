// The name palette: where name buttons go on a page, the pages built from a notebook's
// declarations, and what pressing a name button types into a formula.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/constructors.h"
#include "core/declarations.h"
#include "core/numbers.h"
#include "tests/view/edit/typing_fixture.h"
#include "view/edit/router.h"
#include "view/palette/name_palette.h"
#include "view/palette/sub_palette.h"

namespace zv::test {
namespace {

constexpr PaletteUnit kUnit{24, 8};

struct Placed {
  int row, column;
};

// Where the button of code starts on the page (-1, -1 when it is not there).
Placed TopLeftOf(const PaletteGrid& page, int code) {
  for (int r = 0; r < page.rows; ++r)
    for (int c = 0; c < page.columns; ++c)
      if (page.codeAt(r, c) == code) return {r, c};
  return {-1, -1};
}

TEST(NamePalette, NameButtonsFillAColumnTwoRowsAtATimeThenMoveRight) {
  PaletteGrid page = NewPaletteGrid(kNamePageRows, kNamePageColumns);
  int column = 0;
  // Seven names fill the first column; a wide first name keeps the eighth off its columns, and
  // the ninth goes under the eighth.
  const struct {
    int width;
    Placed at;
  } cases[] = {{3, {0, 0}},  {1, {2, 0}}, {1, {4, 0}}, {1, {6, 0}}, {1, {8, 0}},
               {1, {10, 0}}, {1, {12, 0}}, {2, {2, 1}}, {1, {4, 1}}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int code = 0x5600 + static_cast<int>(i);
    ASSERT_TRUE(PlaceNameButton(page, column, code, cases[i].width)) << i;
    const Placed at = TopLeftOf(page, code);
    EXPECT_EQ(at.row, cases[i].at.row) << i;
    EXPECT_EQ(at.column, cases[i].at.column) << i;
    EXPECT_EQ(page.codeAt(at.row + 1, at.column + cases[i].width - 1), code) << i;  // two rows, its width
    EXPECT_NE(page.codeAt(at.row, at.column + cases[i].width), code) << i;
  }
  // A name wider than the page is cut at its last column; a full page takes no more names.
  PaletteGrid narrow = NewPaletteGrid(4, 3);
  int at = 0;
  EXPECT_TRUE(PlaceNameButton(narrow, at, 0x5610, 5));
  EXPECT_EQ(narrow.codeAt(1, 2), 0x5610);
  EXPECT_TRUE(PlaceNameButton(narrow, at, 0x5611, 3));
  EXPECT_FALSE(PlaceNameButton(narrow, at, 0x5612, 1));
  EXPECT_EQ(TopLeftOf(narrow, 0x5612).row, -1);
}

TEST(NamePalette, ThePageLabelIsTheChosenCellInRowFour) {
  PaletteGrid empty = NewPaletteGrid(kNamePageRows, kNamePageColumns);
  FinishNamePage(empty, kFirstNamePageLabel);
  EXPECT_EQ(empty.codeAt(4, 0), kFirstNamePageLabel);
  EXPECT_EQ(empty.codeAt(5, 0), kFirstNamePageLabel);
  EXPECT_EQ(empty.codeAt(6, 0), 0);
  EXPECT_TRUE(empty.isChosen(4, 0));
  // Row 4 of the first two columns taken by a name: the label goes to the third column.
  PaletteGrid page = NewPaletteGrid(kNamePageRows, kNamePageColumns);
  for (int r = 4; r < 6; ++r)
    for (int c = 0; c < 2; ++c) page.cells[static_cast<size_t>(r * page.columns + c)].code = 0x5600;
  FinishNamePage(page, kFirstNamePageLabel + 4);
  EXPECT_TRUE(page.isChosen(4, 2));
  EXPECT_EQ(page.codeAt(5, 2), kFirstNamePageLabel + 4);
}

class NamePaletteTyping : public TypingTest {
 protected:
  void TearDown() override {
    ClearNamePages();
    TypingTest::TearDown();
  }
  // Declarations go to the top of the notebook: declare the last-numbered name first.
  void Declare(std::initializer_list<std::pair<const char*, int>> names) {
    for (auto it = std::rbegin(names); it != std::rend(names); ++it) NewDeclarationByName(it->first, it->second, Root());
  }
  void Rebuild() { RebuildNamePages(Root(), typingPort_, 0, kUnit); }
};

TEST_F(NamePaletteTyping, EachClassOfNameHasItsPageAndFunctionsShowTheirArgument) {
  EXPECT_EQ(NamePage(1), nullptr);  // no pages before the palette builds them
  Declare({{"a", kKindConstant}, {"f", kKindFunction}, {"mm", kKindMatrix}, {"b", kKindConstant}});
  AddStatement(NewEquation(NewName("y"), NewName("x")));
  Rebuild();
  ASSERT_NE(NamePage(1), nullptr);
  EXPECT_EQ(SubPalette(0x6808), NamePage(1));  // the Full Palette's first name group opens it
  EXPECT_EQ(SubPalette(0x680C), NamePage(5));
  EXPECT_EQ(NamePage(1)->codeAt(0, 0), 0x5600);
  EXPECT_EQ(NamePage(1)->codeAt(2, 0), 0x5603);
  EXPECT_EQ(NamePage(3)->codeAt(0, 0), 0x5602);
  EXPECT_EQ(NamePage(5)->codeAt(1, 0), 0x5601);
  EXPECT_EQ(TopLeftOf(*NamePage(2), 0x5600).row, -1);  // no variables
  EXPECT_EQ(NamePage(2)->codeAt(4, 0), kFirstNamePageLabel + 1);
  EXPECT_EQ(NameButtonText(0x5601), "f(x)");
  EXPECT_EQ(NameButtonText(0x5602), "mm");
  // "f(x)": 24 pixels at 6 a character, plus a unit and 2, is two cells.
  EXPECT_EQ(NamePage(5)->codeAt(0, 1), 0x5601);
  EXPECT_EQ(NamePage(5)->codeAt(0, 2), 0);
}

TEST_F(NamePaletteTyping, AtMostTheFirst256NamesArePlaced) {
  for (int i = 299; i >= 0; --i) NewDeclarationByName(("n" + std::to_string(i)).c_str(), 1 + i % 5, Root());
  Rebuild();
  std::set<int> codes;
  for (int kind = 1; kind <= kNameClassCount; ++kind)
    for (const PaletteButton& cell : NamePage(kind)->cells)
      if (CodeClass(cell.code) == kClassNamePalette) codes.insert(cell.code);
  EXPECT_EQ(codes.size(), 256u);
  EXPECT_EQ(*codes.rbegin(), 0x56FF);
  EXPECT_EQ(NameButtonText(0x56FF), "n255");
}

TEST_F(NamePaletteTyping, ANameButtonTypesTheNameAndAppliesAFunctionToTheSelection) {
  Declare({{"a", kKindConstant}, {"f", kKindFunction}});
  ObjHandle equation = NewEquation(NewName("y"), NewSum(NewName("x"), NewOne()));
  AddStatement(equation);
  Select_Nowin(ChildAt(equation, 1), kRangeWhole);
  DoCommand(0x5601);
  EXPECT_EQ(Tree(), "V:a; V:f; A:(= y (; f (( (+ x 1))))");
  ObjHandle slot = NewQuestion();
  AddStatement(NewEquation(NewName("z"), slot));
  ClearSelection();
  Select_Nowin(slot, kRangeWhole);
  DoCommand(0x5600);
  EXPECT_EQ(Tree(), "V:a; V:f; A:(= y (; f (( (+ x 1)))); A:(= z a)");
  // A function pressed on an empty slot: f(?), the slot selected to be filled.
  ObjHandle empty = NewQuestion();
  AddStatement(empty);
  ClearSelection();
  Select_Nowin(empty, kRangeWhole);
  DoCommand(0x5601);
  EXPECT_EQ(Tree(), "V:a; V:f; A:(= y (; f (( (+ x 1)))); A:(= z a); A:(; f (( ?))");
  EXPECT_EQ(Sel(), "? W");
  EXPECT_EQ(host_.beeps, 0);
  // A code no declaration answers (a page left from before) beeps and changes nothing.
  DoCommand(0x5607);
  EXPECT_EQ(host_.beeps, 1);
  EXPECT_EQ(Tree(), "V:a; V:f; A:(= y (; f (( (+ x 1)))); A:(= z a); A:(; f (( ?))");
}

}  // namespace
}  // namespace zv::test
