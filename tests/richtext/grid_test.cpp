// Matrices in running text: the uniform columns and rows they lay out in, their exprcode, and
// editing over blocks of cells (typing, deleting, pasting, merging at a cell's start), with the
// tree and the editor's ranges checked after every command.
#include "richtext/grid.h"

#include <string>

#include "core/printable_numbers.h"
#include "richtext/boxes.h"
#include "richtext/exprcode.h"
#include "richtext/paragraph.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

// The compact integer n as exprcode writes it.
std::string CI(int32_t n) {
  char digits[kMaxCompactIntLength];
  return std::string(digits, static_cast<size_t>(EncodeCompactInt(n, digits)));
}

// A rows x columns matrix whose cells hold the words given row by row.
eMatrix* MatrixOf(int32_t rows, int32_t columns, std::initializer_list<const char*> cells) {
  eMatrix* matrix = NewMatrix(rows, columns);
  int32_t k = 0;
  for (const char* text : cells) matrix->setChild(k++, RowOf(text));
  return matrix;
}

// The matrix's cells as text: cells by "," and rows by ";".
std::string CellsOf(const eExpr& node) {
  const auto& matrix = static_cast<const eMatrix&>(node);
  std::string out;
  for (int32_t i = 0; i < matrix.rows(); ++i) {
    if (i > 0) out += ';';
    for (int32_t j = 0; j < matrix.columns(); ++j) {
      if (j > 0) out += ',';
      out += Words(*matrix.cell(i, j));
    }
  }
  return out;
}

class GridTest : public RichTextTest {
 protected:
  // Binds the editor to the row "a M b" with the matrix M at child 2 and lays it out.
  eMatrix* EditMatrix(eMatrix* matrix) {
    BindEditor(nullptr);
    DestroyNode(state_.root);
    state_.root = nullptr;
    Edit("a  b");
    auto* row = static_cast<eSequence*>(Root());
    InsertIntoRow(row, 2, 2, matrix);
    LayOut();
    return static_cast<eMatrix*>(At(2));
  }
  eMatrix* Grid() { return static_cast<eMatrix*>(At(2)); }
  void Block(int32_t first, int32_t end, int32_t firstRow, int32_t endRow) {
    state_.ranges.clear();
    AddRange(Grid(), first, end, firstRow, endRow);
  }
};

// Every cell is centred in a column of one width and sits on its row's axis line; the matrix's
// axis is the middle row's with an odd count and midway between the middle rows with an even one.
TEST_F(GridTest, CellsStandInUniformColumnsAndRows) {
  for (const int32_t rows : {2, 3}) {
    SCOPED_TRACE(rows);
    NodeOwner owned(NewMatrix(rows, 3));
    auto& matrix = static_cast<eMatrix&>(*owned);
    const char* words[] = {"x", "wide", "q"};
    for (int32_t k = 0; k < matrix.childCount; ++k) matrix.setChild(k, RowOf(words[k % 3]));
    SizeEObject(matrix, Port(Zone{0, 0, 400, 200, 0, 0}));
    const int32_t column = matrix.columnEdge(1);
    EXPECT_EQ(matrix.width(), 3 * column);
    EXPECT_GT(column, matrix.cell(0, 1)->width());
    for (int32_t i = 0; i < rows; ++i) {
      const eExpr& first = *matrix.cell(i, 0);
      for (int32_t j = 0; j < 3; ++j) {
        const eExpr& c = *matrix.cell(i, j);
        EXPECT_LE(std::abs((c.zone.left - j * column) - ((j + 1) * column - c.zone.right)), 1);
        EXPECT_EQ(c.zone.top + c.zone.axis, first.zone.top + first.zone.axis);
      }
    }
    const eExpr& upper = *matrix.cell(rows / 2 - (rows % 2 == 0 ? 1 : 0), 0);
    const eExpr& middle = *matrix.cell(rows / 2, 0);
    if (rows % 2 == 1) {
      EXPECT_EQ(matrix.zone.axis, middle.zone.top + middle.zone.axis);
    } else {
      EXPECT_GT(matrix.zone.axis, upper.zone.top + upper.zone.axis);
      EXPECT_LT(matrix.zone.axis, middle.zone.top + middle.zone.axis);
    }
    EXPECT_EQ(matrix.rowEdge(rows), matrix.height());
  }
}

// A matrix in a paragraph writes "[", its dimensions and its cells, and reads back the same; the
// one-column form "{" and a box kind this program does not know read as matrices.
TEST_F(GridTest, MatricesRoundTripThroughExprCode) {
  NodeOwner row(RowOf("A = "));
  row.reset(InsertIntoRow(static_cast<eSequence*>(row.release()), 4, 4,
                          MatrixOf(2, 2, {"1", "x+y", "", "4"})));
  const std::string text = ExprCodeText(*row, ExprCodeOptions{});
  NodeOwner read(ReadExprCodeFromBuffer(text.data(), text.size()));
  ASSERT_TRUE(read->child(4)->isGrid());
  EXPECT_EQ(CellsOf(*read->child(4)), "1,x|+|y;,4");
  EXPECT_EQ(ExprCodeText(*read, ExprCodeOptions{}), text);

  const std::string column = "]|Expr|[#" + CI(kExprCodeVersion) + "{" + CI(3) + "^a^b_}]|[";
  NodeOwner stack(ReadExprCodeFromBuffer(column.data(), column.size()));
  ASSERT_TRUE(stack->isGrid());
  EXPECT_EQ(CellsOf(*stack), "a;b;");
  // Kind 0x6002: family 6, two children.
  const std::string unknown = "]|Expr|[#" + CI(kExprCodeVersion) + "<" + CI(0x6002) + "^p^q}]|[";
  NodeOwner kept(ReadExprCodeFromBuffer(unknown.data(), unknown.size()));
  ASSERT_TRUE(kept->isGrid());
  EXPECT_EQ(CellsOf(*kept), "p,q");
}

// Typing over a block: all rows of a column give one new column of the key; a caret line between
// columns gains a column; a block inside the grid takes the key in each of its cells; the whole
// grid gives way to the key.
TEST_F(GridTest, TypingOverBlocks) {
  EditMatrix(MatrixOf(2, 3, {"1", "2", "3", "4", "5", "6"}));
  Block(1, 2, 0, 2);
  Type("x");
  EXPECT_EQ(CellsOf(*Grid()), "1,x,3;4,x,6");
  EXPECT_EQ(state_.ranges.size(), 2u);
  Block(2, 2, 0, 2);
  Type("z");
  EXPECT_EQ(CellsOf(*Grid()), "1,x,z,3;4,x,z,6");
  Block(0, 2, 1, 2);
  Type("q");
  EXPECT_EQ(CellsOf(*Grid()), "1,x,z,3;q,q,z,6");
  // A column caret at the right edge types after the grid.
  Block(4, 4, 0, 2);
  Type("y");
  EXPECT_EQ(Words(*Root()), "a|_|#|y|_|b");
  Block(0, 4, 0, 2);
  Type("w");
  EXPECT_EQ(Words(*Root()), "a|_|wy|_|b");
}

// Deleting blocks: a column of a one-row matrix leaves the other cell's content in the row, rows
// and columns go whole, other blocks become placeholders, a caret line deletes the line before it.
TEST_F(GridTest, DeletingBlocks) {
  EditMatrix(MatrixOf(1, 2, {"p", "q"}));
  Block(0, 1, 0, 1);
  Command(kCmdBackspace);
  EXPECT_EQ(Words(*Root()), "a|_|q|_|b");

  EditMatrix(MatrixOf(3, 2, {"1", "2", "3", "4", "5", "6"}));
  Block(0, 2, 1, 2);
  Command(kCmdBackspace);
  EXPECT_EQ(CellsOf(*Grid()), "1,2;5,6");
  EXPECT_EQ(Only(), (EditRange{Grid(), 0, 2, 1, 1}));
  Command(kCmdBackspace);  // the row caret takes the row above it
  EXPECT_EQ(CellsOf(*Grid()), "5,6");
  Block(1, 2, 0, 1);
  Command(kCmdBackspace);
  EXPECT_EQ(Words(*Root()), "a|_|5|_|b");

  EditMatrix(MatrixOf(2, 2, {"1", "2", "3", "4"}));
  Block(0, 1, 0, 1);
  Command(kCmdBackspace);
  EXPECT_EQ(CellsOf(*Grid()), "?,2;3,4");
}

// Pasting a 1 x 2 matrix over a 2 x 4 block tiles it twice across and twice down; a row of text
// pasted over a column of all rows replaces the column by one column of copies.
TEST_F(GridTest, PastingTilesTheBlock) {
  EditMatrix(MatrixOf(3, 5, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                             "n", "o"}));
  auto paste = [this](eExpr* node) {
    NodeOwner owned(node);
    RunEditorFrame(kAnyEdit, [&owned](const EditRange&) { ReplaceSelection(owned.release(), false); });
    ASSERT_EQ(CheckEditor(state_), "");
  };
  Block(0, 4, 0, 2);
  paste(MatrixOf(1, 2, {"u", "v"}));
  EXPECT_EQ(CellsOf(*Grid()), "u,v,u,v,e;u,v,u,v,j;k,l,m,n,o");
  Block(1, 3, 0, 3);
  paste(RowOf("z"));
  EXPECT_EQ(CellsOf(*Grid()), "u,z,v,e;u,z,v,j;k,z,n,o");
}

// Backspace at the start of a row's first cell joins it to the cell before; the row goes when
// its other cells are empty, and a one-row matrix loses the joined column.
TEST_F(GridTest, BackspaceAtACellStartJoinsTheCellBefore) {
  EditMatrix(MatrixOf(2, 2, {"1", "2", "3", ""}));
  Caret(Grid()->cell(1, 0), 0);
  Command(kCmdBackspace);
  EXPECT_EQ(CellsOf(*Grid()), "1,23");
  // The caret stands at the junction: after the "2" of the joined word.
  const EditRange caret = Only();
  EXPECT_TRUE(IsAncestorOrSelf(Grid()->cell(0, 1), caret.node));
  EXPECT_EQ(caret.start, 1);
  EXPECT_TRUE(caret.isCaret());

  EditMatrix(MatrixOf(1, 2, {"p", "q"}));
  Caret(Grid()->cell(0, 1), 0);
  Command(kCmdBackspace);
  EXPECT_EQ(Words(*Root()), "a|_|pq|_|b");
}

// A new line in a comment's paragraph stacks the text before and after the caret as a list of
// paragraphs; a new line in a cell of the list adds the next paragraph under it; a new field in
// a matrix cell opens a column beside it.
TEST_F(GridTest, NewLinesMakeAListOfParagraphs) {
  NodeOwner text(RowOf("first second"));
  NodeOwner paragraph(NewParagraph(text->childCount, nullptr));
  for (int32_t i = 0; i < text->childCount; ++i) paragraph->setChild(i, text->detachChild(i));
  static_cast<eParagraph*>(paragraph.get())->width = 200;
  InitEditorState(state_, NewCommentBox(static_cast<eParagraph*>(paragraph.release()), kNoObj));
  BindEditor(&state_);
  LayOut();
  auto content = [this] { return static_cast<eParagraph*>(Root()->child(0)); };
  Caret(content()->child(2), 3);  // "sec|ond"
  Command(kCmdNewLine);
  ASSERT_EQ(content()->childCount, 1);
  ASSERT_TRUE(content()->child(0)->isGrid());
  const auto* list = static_cast<const eMatrix*>(content()->child(0));
  EXPECT_TRUE(list->isStack());
  EXPECT_EQ(CellsOf(*list), "first|_|sec;ond");
  EXPECT_EQ(static_cast<const eParagraph*>(list->cell(1, 0))->width, 200);
  EXPECT_EQ(Only(), (EditRange{list->cell(1, 0), 0, 0}));
  Type("x");
  Command(kCmdNewLine);
  list = static_cast<const eMatrix*>(content()->child(0));
  EXPECT_EQ(CellsOf(*list), "first|_|sec;x;ond");
  LayOut();
  EXPECT_LT(list->cell(0, 0)->zone.bottom, list->cell(1, 0)->zone.top);
  EXPECT_LT(list->cell(1, 0)->zone.bottom, list->cell(2, 0)->zone.top);

  EditMatrix(MatrixOf(1, 2, {"ab", "c"}));
  Caret(Grid()->cell(0, 1)->child(0), 1);
  Command(kCmdNewField);
  EXPECT_EQ(CellsOf(*Grid()), "ab,c,");
  Caret(Grid()->cell(0, 0)->child(0), 1);
  Command(kCmdNewLine);
  EXPECT_EQ(CellsOf(*Grid()), "a,c,;b,?,?");
}

}  // namespace
}  // namespace zv::test
