// Export through translation tables: the template language, the built-in defaults, .cat files
// read whole or refused whole, and a styled comment with formulas exported to plain text and to
// HTML through the tables in resources/tables, checked against golden files.
#include "richtext/text_export.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/errors.h"
#include "core/input_streams.h"
#include "richtext/comment_session.h"
#include "richtext/editor_styles.h"
#include "richtext/exprcode.h"
#include "richtext/function_names.h"
#include "richtext/grid.h"
#include "richtext/fence_boxes.h"
#include "richtext/integral_boxes.h"
#include "richtext/math_boxes.h"
#include "richtext/script_boxes.h"
#include "richtext/translation_table.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

// Reads in binary mode, so line ends and bytes above 127 reach the comparisons unchanged. A file
// that cannot be opened gives an empty string and no error, so a caller that needs the text must
// check for that itself.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Tests write entries straight into the one current translation table or load a whole table over
// it, then export a node tree through it. As that table is shared by the whole process, the
// fixture copies it before each test and puts the copy back afterwards.
class TextExportTest : public RichTextTest {
 protected:
  void SetUp() override {
    RichTextTest::SetUp();
    saved_ = std::make_unique<TranslationTable>(CurrentTranslationTable());
  }
  void TearDown() override {
    TranslationTable& table = CurrentTranslationTable();
    table.entries = saved_->entries;
    table.styles = saved_->styles;
    // The pattern is dropped and not restored, so nothing that a test's table left there reaches
    // the next test.
    table.pattern.reset();
    RichTextTest::TearDown();
  }
  static std::string Export(eExpr& node) {
    return ExportThroughTable(node, RGBColour{255, 255, 255, 255}, true);
  }
  static void Load(const std::string& text) {
    // The loader takes ownership of the stream. A malformed table raises an error out of this
    // call, so tests that expect one wrap it in RunGuarded.
    LoadTranslationTable(std::make_unique<oIMemoryStream>(text.data(), text.size()));
  }
  static void LoadFile(const char* name) {
    const std::string text = FileText(std::string(ZV_TABLES_DIR) + "/" + name);
    // A failed ASSERT returns from this helper only; the test that called it carries on with the
    // table it had before.
    ASSERT_FALSE(text.empty()) << name;
    Load(text);
  }
  // "Let x^2 be *bold*, (a+b)/2 = sqrt(2) and a_n in int f" with every kind of formula.
  static eParagraph* Comment() {
    eParagraph* paragraph = NewParagraph(0, nullptr);
    // Each helper returns the paragraph to go on with, so the result is assigned back every time
    // and no older pointer is kept.
    paragraph = CommentTextFromString(paragraph, "Let ", NoChangeStyle(), 0);
    auto append = [&paragraph](eExpr* node) {
      // The end is read afresh because the text calls add children too. Start and end are equal,
      // so the insertion replaces nothing.
      const int32_t end = paragraph->childCount;
      paragraph = static_cast<eParagraph*>(
          InsertIntoRow(paragraph, end, end, node->isSequence() ? node : WrapInRow(node)));
    };
    auto text = [&paragraph](std::string_view words, const TextStyle& style) {
      paragraph = CommentTextFromString(paragraph, words, style, 0);
    };
    // The parts are base, subscript and superscript, with an empty row for a part that is absent:
    // here the subscript, in a_n below the superscript.
    append(NewScript(RowOf("x"), NewEmptyRow(), RowOf("2"), 3));
    text(" be ", NoChangeStyle());
    TextStyle bold = NoChangeStyle();
    bold.bold = kStyleOn;
    text("bold", bold);
    text(", ", NoChangeStyle());
    append(NewFraction(WrapInRow(NewFence(RowOf("a+b"), FenceSubkind(1, 1))), RowOf("2")));
    text(" = ", NoChangeStyle());
    append(NewRadical(RowOf("2"), NewEmptyRow()));
    text(" and ", NoChangeStyle());
    append(NewScript(RowOf("a"), RowOf("n"), NewEmptyRow(), 3));
    text(" in ", NoChangeStyle());
    append(NewIntegral(RowOf("f"), RowOf("0"), RowOf("1")));
    // "<" opens a tag in HTML, so the HTML golden file also pins down how a plain character with a
    // markup meaning is written.
    text(" < ", NoChangeStyle());
    append(NewAccent(RowOf("v"), kVectorAccent));
    // The caller owns the tree and must hold it in a NodeOwner, or the node count taken in
    // TearDown reports a leak.
    return paragraph;
  }

  std::unique_ptr<TranslationTable> saved_;
};

TEST_F(TextExportTest, DefaultsWriteEachByteAndTheExprCode) {
  NodeOwner word(NewWord("x2", 0, nullptr, 0));
  const std::string text = Export(*word);
  EXPECT_EQ(text.substr(0, 2), "x2");
  EXPECT_NE(text.find("]|Expr|["), std::string::npos);
  // A byte outside the printable range is stored as its decimal escape, which writes the byte.
  NodeOwner high(NewWord("\xC8", 0, nullptr, 0));
  // Entries are indexed by byte value: 0xC8 is 200, so its entry is "?200".
  EXPECT_EQ(CurrentTranslationTable().entries[1][200], "?200");
  EXPECT_EQ(Export(*high).substr(0, 2), "\xC8]");
}

TEST_F(TextExportTest, TheTemplateLanguage) {
  const struct {
    const char* entry;
    const char* output;
  } cases[] = {
      {"a??b", "a?b"},        {"?065", "A"},        {"?7x", "\x07x"}, {"?A?z", "?A"},
      {"1?.2?,3", "1\n2\t3"}, {"?{?}end?", "end?"}, {"?#", "?#"},     {"?", "?"},
  };
  // The row's opening entry is expanded without a callback; the row then writes its word.
  NodeOwner row(RowOf("q"));
  // This entry frames the whole export. Reduced to "?a" it leaves just the content, without the
  // expression code that the defaults append, so the output can be compared exactly.
  CurrentTranslationTable().entries[0][127] = "?a";
  for (const auto& c : cases) {
    // The entry is written ahead of the row's word, so "?065" exports as "Aq".
    CurrentTranslationTable().entries[0][112] = c.entry;
    EXPECT_EQ(Export(*row), std::string(c.output) + "q") << c.entry;
  }
  // With the opening entry empty, the unmatched "?}" in the frame is the one thing left to raise
  // the error.
  CurrentTranslationTable().entries[0][112] = "";
  CurrentTranslationTable().entries[0][127] = "?}";
  EXPECT_EQ(RunGuarded([&] { Export(*row); }), kErrUnmatchedStyleClose);
  CurrentTranslationTable().entries[0][119] = "?065?? ?b";
  EXPECT_EQ(ResolveTableEntry(0, 119), "A? ?b");
}

TEST_F(TextExportTest, AFunctionNameTakesItsTemplate) {
  InitFunctionNames();
  ASSERT_TRUE(IsFunctionName("sin"));
  const FunctionNameList& names = FunctionNames();
  int index = 0;
  // The search has no bound of its own and relies on the assertion above that the name is known.
  // The index found here is also the index of the name's entry in the table.
  while (std::string_view(names.buffer.c_str() + names.offsets[static_cast<size_t>(index)]) !=
         "sin")
    ++index;
  CurrentTranslationTable().entries[0][127] = "?a";
  // The part before "::" is the name and the part after it the template, in which "?a" takes the
  // word.
  CurrentTranslationTable().entries[kFunctionNameTable][static_cast<size_t>(index)] =
      "sin::\\op{?a}";
  NodeOwner word(NewWord("sin", 0, nullptr, 0));
  EXPECT_EQ(Export(*word), "\\op{sin}");
}

TEST_F(TextExportTest, MalformedTablesAreRefusedWhole) {
  const std::string good = FileText(std::string(ZV_TABLES_DIR) + "/PendrText.cat");
  const std::string firstEntry = CurrentTranslationTable().entries[0][0];
  // The broken texts are cut from the good file. The short table loses its last entry: the text is
  // cut before the last "Cs" line ahead of the first "Ce", and the table is closed there. Table
  // and style numbers are written as a character counted from the space, so ' ' + 19 is "3" and '
  // ' + 27 is ";".
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"an entry outside a table", "Csx\n" + good},
      {"a table short of entries",
       good.substr(0, good.rfind("\nCs", good.find("Ce")) + 1) + "Ce\n"},
      {"a table left open", good.substr(0, good.find("Ce"))},
      {"a table past the last", "Cb" + std::string(1, ' ' + 19) + " \nCe\n"},
      {"a style past the last", "Cf" + std::string(1, ' ' + 27) + "\n"},
      {"a table inside a table", good.substr(0, good.find("Cs")) + good},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunGuarded([&] { Load(c.text); }), 617) << c.what;
    // A refused load must leave the current table as it was, even where valid entries came before
    // the faulty line.
    EXPECT_EQ(CurrentTranslationTable().entries[0][0], firstEntry) << c.what;
  }
  // The unaltered text loads, so each refusal above was caused by its alteration.
  Load(good);
  EXPECT_EQ(CurrentTranslationTable().entries[0][0], "(?a)/(?b)");
}

TEST_F(TextExportTest, ACommentExportsToPlainTextAndHtml) {
  NodeOwner paragraph(Comment());
  LoadFile("PendrText.cat");
  const std::string plain = Export(*paragraph);
  LoadFile("HtmlText.cat");
  const std::string html = Export(*paragraph);
  // In this mode the golden files are rewritten first, so the comparisons below read back what
  // this run has just written. Look through the changed files before keeping them.
  if (const char* update = std::getenv("ZV_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
    std::ofstream(std::string(ZV_FIXTURES_DIR) + "/export/comment.txt", std::ios::binary) << plain;
    std::ofstream(std::string(ZV_FIXTURES_DIR) + "/export/comment.html", std::ios::binary) << html;
  }
  EXPECT_EQ(plain, FileText(std::string(ZV_FIXTURES_DIR) + "/export/comment.txt"));
  EXPECT_EQ(html, FileText(std::string(ZV_FIXTURES_DIR) + "/export/comment.html"));
}

// A matrix exports as the linear matrix text the notebook reads, cells row by row; a stack of
// paragraphs as its paragraphs, a line end between them.
TEST_F(TextExportTest, AMatrixExportsRowByRow) {
  LoadFile("PendrText.cat");
  NodeOwner matrix(NewMatrix(2, 2));
  const char* cells[] = {"1", "x", "2", "y+1"};
  // Children are numbered row by row: in two columns, child 2 is the first cell of the second row.
  for (int32_t k = 0; k < 4; ++k) matrix->setChild(k, RowOf(cells[k]));
  NodeOwner row(RowOf("A = "));
  // "A = " has four children (two words, each followed by a space), so 4 is the end of the row.
  // Both owners let go of their nodes, and the returned row is owned again.
  row.reset(InsertIntoRow(static_cast<eSequence*>(row.release()), 4, 4, matrix.release()));
  EXPECT_EQ(Export(*row), "A = [1,x;2,y+1]");

  NodeOwner stack(NewMatrix(2, 1));
  stack->setChild(0, CommentTextFromString(NewParagraph(0, nullptr), "one", NoChangeStyle(), 0));
  stack->setChild(1, CommentTextFromString(NewParagraph(0, nullptr), "two", NoChangeStyle(), 0));
  // Each paragraph ends its line itself; the stack puts one more between them.
  EXPECT_EQ(Export(*stack), "one\n\ntwo\n");
}

}  // namespace
}  // namespace zv::test
