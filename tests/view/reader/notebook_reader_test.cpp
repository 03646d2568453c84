#include "core/notebook_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "base/errors.h"
#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/input_streams.h"
#include "core/notebook_files.h"
#include "core/object_types.h"
#include "core/outline_rows.h"
#include "core/owned_obj.h"
#include "core/table_record.h"
#include "ports/colours.h"
#include "richtext/builders.h"
#include "richtext/chars.h"
#include "richtext/comment_scrap.h"
#include "richtext/exprcode.h"
#include "richtext/paragraph_lists.h"
#include "tests/support/fault_injection.h"
#include "tests/view/reader/reader_fixture.h"
#include "view/layout/graph_props.h"

namespace zv::test {
namespace {

TEST_F(ReaderTest, GoldenNotebooksAreFixedPoints) {
  for (const char* name : {"notebook_assumptions.zvn", "notebook_default.zvn"}) {
    std::string text = FixtureText(name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(RoundTrip(text), text) << name;
  }
}

// A notebook file of body, which ends with its own end record when it has one.
std::string Notebook(const std::string& body) { return NewNotebookHeader() + body; }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The writer's proposition records: statements with the definition flag, conclusions with their
// steps and dependency records, a case theory, a page break, declarations, an independence,
// rules, a table and a comment. (A call of a name the notebook does not declare is typed as a
// product, as the user's typing would make it; it is left out here.)
TEST_F(ReaderTest, PropositionRecordsAreFixedPoints) {
  std::string body = FixtureText("text_propositions.txt");
  body = Replaced(body, "g(t)", "g*t");
  std::string text = Notebook(body + "~e\r\n");
  EXPECT_EQ(RoundTrip(text), text);
}

TEST_F(ReaderTest, RecordsBuildTheTree) {
  std::string text = Notebook("~A(x=1)~p0\n0 ~T~A(y=2)~p0\n0 ~A(z=3)~p0\n7 ~t~p0\n0 ~e\n");
  ASSERT_EQ(OpenError(text), "");
  NotebookView* view = opened_.back();
  ObjHandle root = view->doc->root;
  ASSERT_EQ(PropCount(root), 2);
  ObjHandle theory = ChildAt(root, FirstProp(root) + 1);
  ASSERT_EQ(TypeOf(theory), 'T');
  ASSERT_EQ(PropCount(theory), 2);
  EXPECT_EQ(TypeOf(ChildAt(theory, FirstProp(theory))), 'A');
  // A level of 7 after a row of level 0 becomes 1; the first of a container is level 0.
  EXPECT_EQ(OutlineLevel(ChildAt(theory, FirstProp(theory))), 0);
  EXPECT_EQ(OutlineLevel(ChildAt(theory, FirstProp(theory) + 1)), 1);
  EXPECT_EQ(view->doc->modified, 0);
}

// Theories closed while still empty, nested in others and last in the notebook: each end record
// closes its own theory, so every theory keeps its place and its outline level.
TEST_F(ReaderTest, EmptyTheoriesInsideTheoriesAreFixedPoints) {
  for (const char* body : {
           "~A(x=1)~p0\r\n0 ~T~T~t~p0\r\n0 ~t~p0\r\n1 ~e\r\n",
           "~T~T~T~t~p0\r\n0 ~t~p0\r\n0 ~t~p0\r\n0 ~A(x=1)~p0\r\n0 ~e\r\n",
           "~T~A(y=2)~p0\r\n0 ~T~t~p0\r\n1 ~t~p0\r\n0 ~A(z=3)~p0\r\n1 ~e\r\n",
           "~A(x=1)~p0\r\n0 ~T~t~p0\r\n1 ~e\r\n",
       }) {
    const std::string text = Notebook(body);
    EXPECT_EQ(RoundTrip(text), text) << body;
  }
}

// Keyword forms of several slots, root(x):(3), read back with every slot: the closing bracket
// of a slot leaves the form and the ':' after it goes on to the form's next slot.
TEST_F(ReaderTest, KeywordFormsOfSeveralSlotsAreFixedPoints) {
  std::string body;
  for (const char* form : {"y=root(x):(3)", "root(x):(3)+1", "Summation(i^2):(i):(n)", "PiProduct(k):(k):(1):(n)",
                           "Limit(f):(x):(0)", "LimitP(f):(x):(0)", "EvaluateAt(x^2):(x=1):(x=2)",
                           "Integral(f):(x)", "DOverDx(y):(x)", "sqrt(x)*root(y):(n)"})
    body += std::string("~A(") + form + ")~p0\r\n0 ";
  std::string text = Notebook(body + "~e\r\n");
  EXPECT_EQ(RoundTrip(text), text);
}

struct BadFile {
  const char* what;
  std::string text;
  int error;
};

TEST_F(ReaderTest, BadFilesGiveTheirErrors) {
  std::string nested = "~A(" + std::string(100000, '(') + "x" + std::string(100000, ')') + ")";
  const BadFile cases[] = {
      {"empty file", "", 816},
      {"a single x", "x", 617},
      {"no version record", "hello world", 617},
      {"bad record letter", Notebook("~A(x)~p0\n0 ~!"), 617},
      {"letter outside the table", Notebook("~A(x)~p0\n0 ~z"), 617},
      {"level out of range", Notebook("~A(x)~p0\n300 ~e\n"), 617},
      {"flags out of range", Notebook("~A(x)~p9\n0 ~e\n"), 617},
      {"truncated inside a record",
       Notebook("~A(x)~p0\n").substr(0, NewNotebookHeader().size() + 8), 617},
      {"truncated header", NewNotebookHeader().substr(0, 60), 617},
      {"no end record", NewNotebookHeader() + "~A(x)~p0\r\n0 ", 617},
      {"huge source count", Notebook("~c30001\n"), 617},
      {"path past the notebook", Notebook("~A(x)~p0\n0 ~c0\n5 -1 "), 617},
      {"huge skipped block", Notebook("~P16000000 abc"), 617},
      {"lock end without start", Notebook("~k0 ?\n"), 617},
      {"steps on a page break", Notebook("~B?~p0\n0 ~s^ _"), 617},
      {"unterminated quote",
       NewNotebookHeader().substr(0, NewNotebookHeader().find("\"Times\"") + 3), 617},
      {"too long token", Notebook("~p" + std::string(40, '1')), 617},
      {"continuation without a space", Notebook("~A(x)~\nA"), 617},
      {"theories nested too deep", Notebook([] {
         std::string deep;
         for (int i = 0; i < 100; ++i) deep += "~T";
         return deep;
       }()),
       617},
      {"100000 nested brackets", Notebook(nested + "~p0\n0 ~e\n"), 617},
      {"table count past the limit", Notebook("~NR1 0 0 1 9000000 ? ? ? ?\n1\n"), 617},
      {"negative table count", Notebook("~NR1 0 0 1 -1 ? ? ? ?\n?~p0\n0 ~e\n"), 617},
      {"fractional table count", Notebook("~NR1 0 0 1 1.5 ? ? ? ?\n1\n?~p0\n0 ~e\n"), 617},
      {"table of two dimensions", Notebook("~NR2 0 0 1 0 ? ? ? ?\n?~p0\n0 ~e\n"), 617},
      {"fewer table values than counted", Notebook("~NR1 0 0 1 3 ? ? ? ?\n1\n2\n"), 617},
      {"three columns in a real table", Notebook("~NR1 0 0 1 1 ? ? ? ?\n1 2 3\n?~p0\n0 ~e\n"), 617},
      {"too long table value", Notebook("~NR1 0 0 1 1 ? ? ? ?\n" + std::string(200, '1') + "\n"),
       617},
  };
  for (const BadFile& bad : cases) EXPECT_TRUE(FailsWith(bad.text, bad.error)) << bad.what;
}

// Real and complex tables keep their domain, flags and values, undefined and infinite ones too.
TEST_F(ReaderTest, TablesAreFixedPointsWithTheirValues) {
  std::string text = Notebook(
      "~NR1 1 2.5 0.5 3 ? ? ? ?\r\n1\r\n?\r\n-\xB0\r\ny~p0\r\n0 "
      "~NC1 0 0 0.25 2 ? ? ? ?\r\n1\t-1\r\n0.10000000000000001\t2\r\nz~p1\r\n0 ~e\r\n");
  EXPECT_EQ(RoundTrip(text), text);
  NotebookView* view = Open(text);
  ASSERT_NE(view, nullptr);
  ObjHandle root = view->doc->root;
  ASSERT_EQ(PropCount(root), 2);
  ObjHandle real = ChildAt(root, FirstProp(root));
  ASSERT_EQ(TypeOf(real), 'N');
  EXPECT_EQ(TableOf(real).start, 2.5);
  EXPECT_EQ(TableOf(real).increment, 0.5);
  EXPECT_TRUE(TableOf(real).flags & kTableExpanded);
  ASSERT_EQ(TableCount(real), 3);
  EXPECT_EQ(TableCells(real)[0], 1);
  EXPECT_TRUE(std::isnan(TableCells(real)[1]));
  EXPECT_EQ(TableCells(real)[2], -PlusInfinity);
  ObjHandle complex = ChildAt(root, FirstProp(root) + 1);
  ASSERT_TRUE(IsComplexTable(complex));
  ASSERT_EQ(TableCount(complex), 2);
  EXPECT_EQ(TableCells(complex)[3], 2);
}

TEST_F(ReaderTest, ForceOpenClampsAndKeepsWhatWasRead) {
  std::string big = Replaced(Notebook("~A(x=1)~p0\n0 ~e\n"), "~f? 14", "~f? 2000");
  EXPECT_TRUE(FailsWith(big, 617));
  gForceOpen = true;
  NotebookView* view = Open(big);
  std::string cut = OpenError(Notebook("~A(x=1)~p0\n0 ~!"));
  gForceOpen = false;
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->doc->settings.mathFontSizes[0], 1024);
  EXPECT_EQ(PropCount(view->doc->root), 1);
  // A data error leaves the window open with what was read, and shows nothing.
  EXPECT_EQ(cut, "");
  EXPECT_EQ(PropCount(opened_.back()->doc->root), 1);
}

TEST_F(ReaderTest, ContinuationsAndSpacesChangeNothing) {
  std::string plain = Notebook("~A(x+y)~p0\r\n0 ~e\r\n");
  NotebookView* view = Open(Notebook("~A(x+~\n   y)~p0\n0 ~ ~e\n"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Written(view), plain);
}

// The exprcode of a comment paragraph holding text, with the writer's line prefix (a memory
// stream writes its line ends as CR LF, as files have them).
std::string CommentCode(std::string_view text, bool boldSecondWord) {
  ExprBuilderState& builder = ExprBuilder();
  builder.row = NewEmptyRow();
  ExprAppendPlainText(text);
  NodeOwner row(builder.row);
  builder.row = nullptr;
  NodeOwner paragraph(NewParagraph(row->childCount, nullptr));
  for (int32_t i = 0; i < row->childCount; ++i) paragraph->setChild(i, row->detachChild(i));
  if (boldSecondWord) {
    TextStyle bold = NoChangeStyle();
    bold.bold = kStyleOn;
    static_cast<eChar*>(paragraph->child(2))->applyStyle(bold);
  }
  ExprCodeOptions options;
  options.linePrefix = "\n  ";
  return ExprCodeText(*paragraph, options);
}

std::string CommentWords(ObjHandle comment) {
  const eParagraph& paragraph = CommentParagraphOf(comment);
  std::string words;
  for (int32_t i = 0; i < paragraph.childCount; ++i) {
    const eExpr* c = paragraph.child(i);
    words += c->isWord() ? static_cast<const eWord*>(c)->text() : std::string(c->isSpace() ? "_" : "#");
  }
  return words;
}

// A comment keeps its whole content through open and save, in its own kind and value too.
TEST_F(ReaderTest, CommentsKeepTheirWholeContent) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  const std::string plain = "~Q\r\n" + CommentCode(words + "end", true) + "~p0\r\n0 ";
  const std::string other = "~Qz 12 ? ?\r\n" + CommentCode("other kind", false) + "~p0\r\n0 ";
  const std::string text = Notebook("~A(x=1)~p0\r\n0 " + plain + other + "~e\r\n");
  EXPECT_EQ(RoundTrip(text), text);
  ASSERT_EQ(OpenError(text), "");
  ObjHandle root = opened_.back()->doc->root;
  ASSERT_EQ(PropCount(root), 3);
  ObjHandle comment = ChildAt(root, FirstProp(root) + 1);
  ASSERT_EQ(TypeOf(comment), 'Q');
  EXPECT_EQ(CommentOf(comment).kind, 'c');
  EXPECT_EQ(CommentOf(comment).value, -1);
  EXPECT_EQ(CommentWords(comment).substr(0, 12), "word0_word1_");
  TextStyle style;
  UnpackTextStyle(style, static_cast<const eChar*>(CommentParagraphOf(comment).child(2))->ownStyle);
  EXPECT_EQ(style.bold, kStyleOn);
  ObjHandle second = ChildAt(root, FirstProp(root) + 2);
  EXPECT_EQ(CommentOf(second).kind, 'z');
  EXPECT_EQ(CommentOf(second).value, 12);
  // A copy keeps the content, as a comment made here.
  OwnedObj copy(DupObj(second));
  EXPECT_EQ(CommentWords(copy.get()), "other_kind");
  EXPECT_EQ(CommentOf(copy.get()).value, -1);
}

TEST_F(ReaderTest, ACommentRecordMayStartItsExprcodeAtOnce) {
  ASSERT_EQ(OpenError(Notebook("~Q" + CommentCode("ab", false) + "~p0\r\n0 ~e\r\n")), "");
  ObjHandle root = opened_.back()->doc->root;
  ObjHandle comment = ChildAt(root, FirstProp(root));
  ASSERT_EQ(TypeOf(comment), 'Q');
  EXPECT_EQ(CommentWords(comment), "ab");
  EXPECT_EQ(CommentOf(comment).kind, 'c');
}

// A comment the reader cannot understand is refused, never read as an empty comment and the
// rest as typed text.
TEST_F(ReaderTest, CommentsTheReaderCannotReadAreRefused) {
  const std::string good = CommentCode("ab", false);
  const BadFile cases[] = {
      {"empty comment of an older writer", Notebook("~Q\r\n~p0\r\n0 ~e\r\n"), 617},
      {"old style scrap shorter than its runs",
       Notebook("~Q0 300 5 2 hello" + std::string("\0\1", 2) + "~p0\r\n0 ~e\r\n"), 617},
      {"old text past the end", Notebook("~Q0 300 50 0 hello"), 617},
      {"truncated exprcode", Notebook("~Q\r\n" + good.substr(0, good.size() / 2)), 617},
      {"a row instead of a paragraph", Notebook("~Q\r\n]|Expr|[_]|[~p0\r\n0 ~e\r\n"), 617},
      {"value out of range", Notebook("~Qz 99999999 ? ?\r\n" + good + "~p0\r\n0 ~e\r\n"), 617},
      {"font table without its end", Notebook("~m1 \"Geneva\" 2 \"Times\""), 617},
  };
  for (const BadFile& bad : cases) EXPECT_TRUE(FailsWith(bad.text, bad.error)) << bad.what;
}

// One run of an old comment's style scrap: its start, font number, faces, size and colour.
std::string ScrapRun(int start, int font, int faces, int size, int red) {
  const unsigned char run[20] = {0,
                                 0,
                                 0,
                                 static_cast<unsigned char>(start),
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 static_cast<unsigned char>(font),
                                 static_cast<unsigned char>(faces),
                                 0,
                                 0,
                                 static_cast<unsigned char>(size),
                                 0,
                                 static_cast<unsigned char>(red),
                                 0,
                                 0,
                                 0,
                                 0};
  return std::string(reinterpret_cast<const char*>(run), sizeof run);
}

// An old comment, its text and a style scrap: each run in its font (by the font table; a font not
// in it is Times, which as the notebook's comment font reads as the natural one "*"), faces, size
// and colour; a line end starts a new paragraph of the list.
TEST_F(ReaderTest, OldCommentsWithAStyleScrapAreRead) {
  const std::string scrap =
      std::string("\0\2", 2) + ScrapRun(0, 3, 1, 12, 255) + ScrapRun(6, 20, 2, 10, 0);
  const std::string text = "hello\rworld";
  const std::string old =
      Notebook("~m3 \"Geneva\" -1 \r\n~Q0 300 " + std::to_string(text.size()) + " " +
               std::to_string(scrap.size()) + " " + text + scrap + "~p0\r\n0 ~e\r\n");
  // Written in today's form, it reads back to the same text.
  const std::string written = RoundTrip(old);
  EXPECT_NE(written.find("~Q\r\n]"), std::string::npos);
  EXPECT_EQ(RoundTrip(written), written);
  ASSERT_EQ(OpenError(old), "");
  ClearCommentFontTable();
  const ObjHandle comment =
      ChildAt(opened_.back()->doc->root, FirstProp(opened_.back()->doc->root));
  ASSERT_EQ(TypeOf(comment), 'Q');
  const eParagraph& content = CommentParagraphOf(comment);
  EXPECT_EQ(content.width, 300);
  ASSERT_TRUE(IsParagraphList(content));
  const eMatrix& list = ParagraphListOf(content);
  ASSERT_EQ(list.rows(), 2);
  const struct {
    const char* word;
    const char* font;
    int32_t size;
    uint8_t bold, italic;
  } expected[] = {{"hello", "Geneva", 12, kStyleOn, kStyleOff},
                  {"world", "*", 10, kStyleOff, kStyleOn}};
  for (int32_t i = 0; i < 2; ++i) {
    const eExpr& cell = *list.cell(i, 0);
    ASSERT_EQ(cell.childCount, 1) << i;
    const auto& word = static_cast<const eWord&>(*cell.child(0));
    EXPECT_EQ(word.text(), expected[i].word);
    TextStyle style;
    UnpackTextStyle(style, word.ownStyle);
    EXPECT_STREQ(style.fontName, expected[i].font);
    EXPECT_EQ(style.size, expected[i].size);
    EXPECT_EQ(style.bold, expected[i].bold);
    EXPECT_EQ(style.italic, expected[i].italic);
  }
  EXPECT_EQ(static_cast<const eWord&>(*list.cell(0, 0)->child(0)).colour,
            PackRgb332(RGBColour{255, 0, 0, 255}));
}

// What a damaged or old file gives is saved, opened again and saved the same: an old comment's
// text whose words mix letters, digits and punctuation; an old comment's run in the natural font
// where the notebook's comment font is another; names holding symbols whose letters typing takes
// as operators; a number typed with an exponent mark but no exponent, then a sum's sign; a
// template typed where its keyword names a declared function (the one being declared or another);
// a call of the function being declared that is no longer first in its declaration; an old graph
// whose box its margins widen beyond the range a box is read in.
TEST_F(ReaderTest, WhatAFileGivesIsTheSameAfterASecondOpen) {
  const std::string text = "J L5{N7N y_12 +-*/ " + std::string(40, 'a');
  const std::string scrap = std::string("\0\1", 2) + ScrapRun(0, 20, 0, 12, 0);
  const std::string geneva = Replaced(Notebook(""), "\"Times\" 12", "\"Geneva\" 12");
  const struct {
    const char* what;
    std::string notebook;
  } cases[] = {
      {"old comment text",
       Notebook("~Q0 300 " + std::to_string(text.size()) + " 0 " + text + "~p0\r\n0 ~e\r\n")},
      {"old comment in the natural font",
       geneva + "~Q0 300 5 " + std::to_string(scrap.size()) + " hello" + scrap + "~p0\r\n0 ~e\r\n"},
      {"symbols in a name", Notebook("~A(x+a\x80\xF7\xD4\xFD\x82\x86\xC0\xC7z)~p0\r\n0 ~e\r\n")},
      {"a symbol after an apostrophe in a declaration's name",
       Notebook("~V?c0 (b'\xF3\xF3<1)~p0\r\n0 ~e\r\n")},
      {"a declaration's number whose exponent has no digits before a sum's sign",
       Notebook("~V?c0 (6e + V)~p0\r\n0 ~e\r\n")},
      {"a product template first in a function's declaration",
       Notebook("~V?f0 (a#b)~p0\r\n0 ~e\r\n")},
      {"the declared function's own call moved off the declaration's head",
       Notebook("~V?f0 (w(37)#b)~p0\r\n0 ~e\r\n")},
      {"templates named by a declared function",
       Notebook("~V?f0 (PiProduct)~p0\r\n0 ~V?f0 (Summation)~p0\r\n0 "
                "~A((b#c)+(x@3))~p0\r\n0 ~e\r\n")},
      {"an old graph's box at the edge of the range, widened by its margins",
       Replaced(Notebook("~G-3000 -3000 9990 28\r\n0 1 0 4 10\r\n(C):(?):(?):(?):(?)~t~p0\r\n0 "
                         "~e\r\n"),
                "~v358 200", "~v150")},
  };
  for (const auto& c : cases) {
    const std::string written = RoundTrip(c.notebook);
    ASSERT_NE(written.find("~e"), std::string::npos) << c.what;
    EXPECT_EQ(RoundTrip(written), written) << c.what;
    // Opened again, stopped at any poll of its reading, and closed, the file leaves no record
    // behind.
    const std::string path = TempPath("again.zvn");
    WriteFile(path, c.notebook);
    const uint32_t live = LiveRecords();
    const uint32_t stopped = InjectInterrupts(
        [&] { delete OpenNotebookFile(path.c_str(), false); },
        [&](const InjectionRun& run) {
          ClearAlertObj();
          EXPECT_EQ(LiveRecords(), live) << c.what << " stopped at poll " << run.poll;
          return LiveRecords() == live;
        });
    EXPECT_GT(stopped, 0u) << c.what;
  }
}

TEST_F(ReaderTest, FontTablesOfOldFilesAreRead) {
  ASSERT_EQ(OpenError(Notebook("~m3 \"Geneva\" 20 \"Times\" -1 ~A(x)~p0\r\n0 ~e\r\n")), "");
  ASSERT_EQ(CommentFontTable().size(), 2u);
  EXPECT_EQ(CommentFontTable()[0].number, 3);
  EXPECT_EQ(CommentFontTable()[1].name, "Times");
  ClearCommentFontTable();
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

class GraphReaderTest : public ReaderTest {
 protected:
  // Write, read, write: the text once written and the same text read and written again.
  void ExpectFixedPoint(const std::string& body) {
    std::string first = RoundTrip(HeaderText() + body + "~e\r\n");
    ASSERT_NE(first, "<failed>") << body;
    EXPECT_EQ(RoundTrip(first), first);
  }
  static std::string HeaderText() {
    std::ifstream in(std::string(ZV_FIXTURES_DIR) + "/notebook_default.zvn", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string header = text.str();
    return header.substr(0, header.rfind("~e"));
  }
};

TEST_F(GraphReaderTest, GraphsAndEveryPlotKindAreFixedPoints) {
  ExpectFixedPoint(
      "~G20 10 220 310\r\n0 1 5 4 10\r\n(x=0...1):(?):(?):(?):(?)"
      "~L1 16711680 ? (x^2):(?)~p0\r\n0 ~S1 ? 255 ? ? (a):(b):(c)~p0\r\n0 "
      "~X1 65280 (p):(q):(r)~p0\r\n0 ~Y22 0 ? ? 4210752 (u):(v)~p0\r\n0 "
      "~R8405120 ? (a):(b):(c):(d)~p0\r\n0 ~F1 1 3 2 ? ? 128 ? ? (w):(?):(?)~p0\r\n0 "
      "~O3 ? ? (x*y):(?):(?):(?)~p0\r\n0 ~t~p0\r\n0 "
      "~Z1 2 301 402 0\r\n1.00000 0.00000 0.00000\r\n0.00000 1.00000 0.00000\r\n"
      "0.00000 0.00000 1.00000\r\n1 4 4 5 10 0 0 ? ?\r\n(?):(?):(?):(?):(?):(?)"
      "~D1 3 1 255 ? ? (x+y):(?):(?):(?)~p0\r\n0 ~t~p0\r\n0 ");
}

// The declarations section at the top (a folded comment, its declarations one level in) with
// declarations put ahead of the others, and a graph whose axis names ranges that nothing
// declares any more (their declarations deleted with the graph's ranges): opened and saved, the
// notebook is the same, with no declaration dropped, added or moved.
TEST_F(GraphReaderTest, DeclarationsAheadOfOthersAndUndeclaredRangeNamesAreFixedPoints) {
  const std::string section =
      "~Q\r\n]|Expr|[#b @`bb#_b#_b#_})!# b'4\" *^: ;bP8&c0!*Declarations|\r\n  |}& b!( b\"0 "
      "b#8 b$@ b%H b&P WW}]|[~p1\r\n0 ";
  const std::string graph =
      "~A(y=x^2)~p0\r\n0 ~G1 1 210 462\r\n0 1 5 4 10\r\n(-3...3):(0...9):(?=0...~\r\n "
      "6.2831853071795862):(0.62831853071795862):(10)~\r\n "
      "~X1 8405120 (x,bottom):(x=left...right):(x)~p0\r\n0 ~t~p0\r\n0 ";
  for (const std::string& declarations : {
           std::string("~V?v0 (x)~p0\r\n1 ~V?v0 (y)~p0\r\n1 "),
           std::string("~V?v0 (right)~p0\r\n1 ~V?v0 (left)~p0\r\n1 ~V?v0 (bottom)~p0\r\n1 "
                       "~V?v0 (x)~p0\r\n1 ~V?v0 (y)~p0\r\n1 "),
       }) {
    const std::string text = HeaderText() + section + declarations + graph + "~e\r\n";
    EXPECT_EQ(RoundTrip(text), text);
  }
  // Declarations at the top of a notebook that has no section.
  const std::string bare =
      HeaderText() + "~V?v0 (left)~p0\r\n0 ~V?v0 (x)~p0\r\n0 " + graph + "~e\r\n";
  EXPECT_EQ(RoundTrip(bare), bare);
}

// Every setting a graph or plot record carries, away from the defaults, and cached samples and
// meshes of each kind of plot that has them: read back and written again, nothing is lost.
TEST_F(GraphReaderTest, SettingsAndCachedDataSurviveOpenAndSave) {
  const std::string body =
      "~G20 10 220 310\r\n13 2 7 6 30\r\n(x=0...1):(?):(?):(?):(?)"
      "~L4 16711680 ? (x^2):(t=0...1)~p0\r\n0 ~gc-1 4 ? 0 1 2 3\r\n100 4 5 6\r\n50 7 8 9\r\n"
      "300 -32768 1 1\r\n"
      "~S3 ? 255 ? ? (a):(b):(c)~p0\r\n0 ~gc1 2 ? 1 1 1 1\r\n9 9 9 9\r\n"
      "~X2 65280 (p):(q):(r)~p0\r\n0 ~Y33 1 ? ? 4210752 (u):(v)~p0\r\n0 "
      "~R-1 ? (a):(b):(c):(d)~p0\r\n0 ~gc-1 1 ? 5 1 2 3\r\n~gc0 2 ? 1 1 1 1\r\n2 2 2 2\r\n"
      "~F6 0 5 4 ? ? 128 ? ? (w):(s):(r)~p0\r\n0 ~gc1 1 ? 7 1 1 1\r\n"
      "~O5 ? ? (x*y):(x=0...1):(y=0...1):(z)~p0\r\n0 "
      "~gs1 2 0.5 1.25 ? -2147483648 1 2 3\r\n5 4 5 6\r\n~t~p0\r\n0 "
      "~Z1 2 301 402 1\r\n0.90731 0.42048 0.00000\r\n0.04288 -0.09253 -0.99478\r\n"
      "-0.41829 0.90257 -0.10198\r\n2 6 7 9 60 12 -7 ? ?\r\n(?):(?):(?):(?):(?):(?)"
      "~D2 4 2 255 65280 ? (x+y):(a):(b):(c)~p0\r\n0 ~gs1 1 0 1 ? 268435711 0 0 0\r\n"
      "~D1 3 3 5 ? ? (1):(2):(3):(4)~p0\r\n0 ~D1 3 6 2 ? ? (1):(2):(3):(4)~p0\r\n0 "
      "~D1 3 5 0 0 ? (1):(2):(3):(4)~p0\r\n0 ~O1 ? ? (q):(?):(?):(?)~p0\r\n0 ~t~p0\r\n0 ";
  // The notebook saves its graphs' cached data.
  std::string header = HeaderText();
  const size_t cacheOff = header.find("1 0 0 2 1 1 0 0 0 0");
  ASSERT_NE(cacheOff, std::string::npos);
  header.replace(cacheOff, 3, "1 1");
  const std::string first = RoundTrip(header + body + "~e\r\n");
  ASSERT_NE(first, "<failed>");
  EXPECT_EQ(RoundTrip(first), first);
  for (const char* kept : {
           "~G20 10 220 310\r\n13 2 7 6 30\r\n",
           "~L4 16711680 ? (x^2):(t=",
           // The first sample and one whose parameter ran backwards are kept as not valid.
           "~gc-1 4 ? 0 -32768 2 3\r\n25 -32768 5 6\r\n50 7 8 9\r\n300 -32768 1 1\r\n",
           "~S3 ? 255 ? ? ",
           "~gc1 2 ? 1 -32768 1 1\r\n9 9 9 9\r\n",
           "~X2 65280 ",
           "~Y33 1 ? ? 4210752 ",
           "~R8405120 ? ",
           "~gc-1 1 ? 5 -32768 2 3\r\n~gc0 2 ? 1 -32768 1 1\r\n2 2 2 2\r\n",
           "~F6 0 5 4 ? ? 128 ? ? ",
           "~O5 ? ? ",
           "~gs1 2 0.5 1.25 ? -2147483648 1 2 3\r\n5 4 5 6\r\n",
           "~Z1 2 301 402 1\r\n0.90731 0.42048 0.00000\r\n0.04288 -0.09253 -0.99478\r\n"
           "-0.41829 0.90257 -0.10198\r\n2 6 7 9 60 12 -7 ? ?\r\n",
           "~D2 4 2 255 65280 ? ",
           "~gs1 1 0 1 ? 268435711 0 0 0\r\n",
           "~D1 3 3 5 ? ? ",
           "~D1 3 6 2 ? ? ",
           "~D1 3 5 ? ? ? ",
           "~O1 ? ? ",
       })
    EXPECT_NE(first.find(kept), std::string::npos) << kept << "\nin\n" << first;
}

// A graph's body as the graph library lays it out: its box, with its range slots and plots hidden
// (they show only in the header lines under the box).
class HidingGraphBodies : public GraphBodies {
 public:
  void measure(ObjHandle graph, int32_t& width, int32_t& height, int32_t& baseline) override {
    for (int i = FirstChildIndex(graph); i < ChildCount(graph); ++i)
      if (ObjHandle child = ChildAt(graph, i)) Hdr(child).flags |= kObjHidden;
    width = 200;
    height = 100;
    baseline = 4;
  }
  void draw(ObjHandle) override {}
  bool click(ObjHandle, ZonePoint, bool) override { return false; }
  void stopMotion() override {}
  bool stopMotionAt(ZonePoint) override { return false; }
};

// A graph saved and opened again keeps each range in its slot, also where the window hides the
// slots while the graph is read (the ':' between slots goes to the next slot, hidden or not) and
// where the writer broke the line with "~\n " right after a slot's opening bracket.
TEST_F(GraphReaderTest, EveryRangeStaysInItsSlotWhenTheSlotsAreHidden) {
  HidingGraphBodies bodies;
  GraphBodies* previous = InstallGraphBodies(&bodies);
  NotebookView* view = Open(
      HeaderText() +
      "~V?v0 (x)~p0\r\n0 ~G20 10 220 310\r\n0 1 5 4 10\r\n(-3...3):(~\r\n -2...~\r\n 2):(~\r\n "
      "?=0...6.2831853071795862):(0.62831853071795862):(~\r\n 10)~L1 0 ? (x,x^2):(x=~\r\n 0...1)~p0\r\n0 "
      "~t~p0\r\n0 ~e\r\n");
  InstallGraphBodies(previous);
  ASSERT_NE(view, nullptr);
  ObjHandle graph = ChildAt(view->doc->root, FirstProp(view->doc->root) + 1);
  ASSERT_EQ(TypeOf(graph), 'G');
  std::string slots;
  for (int i = FirstChildIndex(graph); i < FirstProp(graph); ++i) slots += Dump(ChildAt(graph, i)) + " ";
  EXPECT_EQ(slots,
            "(( (: (- 3) 3)) (( (: (- 2) 2)) (( (= ? (: 0 6.2831853071795862))) (( 0.62831853071795862) (( 10) ");
  ASSERT_EQ(PropCount(graph), 1);
  ObjHandle curve = ChildAt(graph, FirstProp(graph));
  EXPECT_EQ(Dump(ChildAt(curve, 1)) + " " + Dump(ChildAt(curve, 2)), "(( (m 1x2 x (^ x 2))) (( (= x (: 0 1)))");
}

// Read as a body into the test's own notebook, before any layout places the boxes.
TEST_F(GraphReaderTest, OldFilesWidenBoxesAndMotionResumes) {
  std::string body =
      "~v150\r\n~G100 100 200 200\r\n8 1 5 4 10\r\n(?):(?):(?):(?):(?)~t~p0\r\n0 "
      "~Z100 100 200 200 0\r\n1 0 0\r\n0 1 0\r\n0 0 1\r\n1 4 4 5 10 3 4 ? ?\r\n"
      "(?):(?):(?):(?):(?):(?)~t~p0\r\n0 ~e\r\n";
  oIMemoryStream in(body.data(), body.size());
  ClearSelection();
  {
    ReadingFrom reading(in);
    ASSERT_EQ(RunGuarded([] { LoadNotebookBody(); }), 0);
  }
  ObjHandle root = Root();
  ASSERT_EQ(PropCount(root), 2);
  ObjHandle graph2D = ChildAt(root, FirstProp(root));
  ObjHandle graph3D = ChildAt(root, FirstProp(root) + 1);
  const Zone& box = GraphOf(graph2D).box;
  EXPECT_EQ(box.top, 90);
  EXPECT_EQ(box.left, 60);
  EXPECT_EQ(box.bottom, 225);
  EXPECT_EQ(box.right, 220);
  EXPECT_EQ(GraphOf(graph3D).box.top, 80);
  EXPECT_EQ(GraphOf(graph3D).box.right, 220);
  EXPECT_EQ(view_->doc->animationToResume, graph2D);
  EXPECT_EQ(view_->doc->spinToResume, graph3D);
}

// A grid plot's cached lines, more than a new cache has slots, are saved and read back as they
// were, each in its slot.
TEST_F(GraphReaderTest, AGrownGridCacheIsAFixedPoint) {
  std::string body =
      "~G20 10 220 310\r\n0 1 5 4 10\r\n(?):(?):(?):(?):(?)~R-1 ? (a):(b):(c):(d)~p0\r\n0 ";
  for (int k = 0; k < 25; ++k)
    body += "~gc1 2 ? 0 " + std::to_string(k) + " 1 0\r\n65535 " + std::to_string(k) + " 9 0\r\n";
  std::string header = HeaderText();
  header.replace(header.find("1 0 0 2 1 1 0 0 0 0"), 3, "1 1");
  const std::string saved = RoundTrip(header + body + "~t~p0\r\n0 ~e\r\n");
  EXPECT_EQ(RoundTrip(saved), saved);
  size_t lines = 0;
  for (size_t at = saved.find("~gc1 2"); at != std::string::npos; at = saved.find("~gc1 2", at + 1))
    ++lines;
  EXPECT_EQ(lines, 25u);
  EXPECT_NE(saved.find("65535 24 9 0"), std::string::npos);
}

TEST_F(GraphReaderTest, BadCachedDataIsADataError) {
  std::string graph = "~G20 10 220 310\r\n0 1 5 4 10\r\n(?):(?):(?):(?):(?)~L1 0 ? (x)~p0\r\n0 ";
  EXPECT_TRUE(FailsWith(HeaderText() + graph + "~gc-1 32001 ? ", 617));
  EXPECT_TRUE(FailsWith(HeaderText() + graph + "~gs2 2 0 1 ? ", 617));
  // A mesh of the largest size with its points missing fails on the input, not on memory.
  EXPECT_TRUE(FailsWith(HeaderText() + graph + "~gs1029 1029 0 1 ? 0 0 0 0\r\n", 617));
  EXPECT_TRUE(FailsWith(HeaderText() + graph + "~gc-1 32000 ? 0 0 0 0\r\n", 617));
  EXPECT_EQ(OpenError(HeaderText() + graph + "~gc-1 1 ? 5 0 0 0\r\n~t~p0\r\n0 ~e\r\n"), "");
  // A grid plot keeps at most 501 cached curves, one for each value its family may have.
  std::string grid = "~G20 10 220 310\r\n0 1 5 4 10\r\n(?):(?):(?):(?):(?)~R-1 ? (a):(b):(c):(d)~p0\r\n0 ";
  std::string curves;
  for (int i = 0; i < 501; ++i) curves += "~gc-1 0 ? ";
  EXPECT_EQ(OpenError(HeaderText() + grid + curves + "~t~p0\r\n0 ~e\r\n"), "");
  EXPECT_TRUE(FailsWith(HeaderText() + grid + curves + "~gc-1 0 ? ~t~p0\r\n0 ~e\r\n", 785));
}

// Every type the reader builds, by typing or from a record, is one the record-type table marks
// as built (whose view handlers the view's build checks). The notebook holds the writer's
// expression forms, every proposition record and a graph of each kind with every plot kind; of
// the built types it reaches all but those the engine makes (integers and reals: typed numbers
// are number texts; names bound to their declarations; calls of declared functions).
TEST_F(GraphReaderTest, EveryTypeReadIsOneTheTypeTableMarksBuilt) {
  std::string body = Replaced(FixtureText("text_propositions.txt"), "g(t)", "g*t");
  std::istringstream expressions(FixtureText("text_expressions.txt") + "relation | a<b\r\n");
  for (std::string line; std::getline(expressions, line);) {
    const size_t bar = line.find(" | ");
    if (bar != std::string::npos) body += "~A(" + line.substr(bar + 3, line.find('\r') - bar - 3) + ")~p0\r\n0 ";
  }
  body +=
      "~G20 10 220 310\r\n0 1 5 4 10\r\n(x=0...1):(?):(?):(?):(?)"
      "~L1 16711680 ? (x^2):(?)~p0\r\n0 ~S1 ? 255 ? ? (a):(b):(c)~p0\r\n0 "
      "~X1 65280 (p):(q):(r)~p0\r\n0 ~Y22 0 ? ? 4210752 (u):(v)~p0\r\n0 "
      "~R8405120 ? (a):(b):(c):(d)~p0\r\n0 ~F1 1 3 2 ? ? 128 ? ? (w):(?):(?)~p0\r\n0 "
      "~O3 ? ? (x*y):(?):(?):(?)~p0\r\n0 ~t~p0\r\n0 "
      "~Z1 2 301 402 0\r\n1.00000 0.00000 0.00000\r\n0.00000 1.00000 0.00000\r\n"
      "0.00000 0.00000 1.00000\r\n1 4 4 5 10 0 0 ? ?\r\n(?):(?):(?):(?):(?):(?)"
      "~D1 3 1 255 ? ? (x+y):(?):(?):(?)~p0\r\n0 ~t~p0\r\n0 ~e\r\n";
  ASSERT_EQ(OpenError(HeaderText() + body), "");
  std::set<ObjType> read;
  WalkTree(opened_.back()->doc->root, [&](ObjHandle obj) { read.insert(TypeOf(obj)); }, [](ObjHandle) {});
  std::string notBuilt, notRead;
  for (ObjType type : read)
    if (!TypeInfo(type).known || TypeInfo(type).use != TypeUse::kBuilt) notBuilt += type;
  for (int c = kFirstObjType; c <= kLastObjType; ++c) {
    const auto type = static_cast<ObjType>(c);
    if (TypeInfo(type).known && TypeInfo(type).use == TypeUse::kBuilt && !read.count(type))
      notRead += type;
  }
  EXPECT_EQ(notBuilt, "");
  EXPECT_EQ(notRead, ";irv");
}


}  // namespace
}  // namespace zv::test
