// Comment text: paragraphs built from strings, and styles applied over ranges of the selection
// (words divided at the range's ends, the natural style taking characters back) or waiting at a
// caret for the next key.
#include <string>

#include "base/errors.h"
#include "richtext/comment_scrap.h"
#include "richtext/comment_session.h"
#include "richtext/comment_split.h"
#include "richtext/editor_styles.h"
#include "richtext/exprcode.h"
#include "richtext/math_boxes.h"
#include "richtext/paragraph_lists.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

constexpr int kPlainStyle = 3;
constexpr int kBoldStyle = 4;

// The words of a sequence as text, "_" for a space, bold words between '*'.
std::string StyledWords(const eExpr& sequence) {
  std::string out;
  for (int32_t i = 0; i < sequence.childCount; ++i) {
    if (i > 0) out += '|';
    const eExpr* c = sequence.child(i);
    if (!c->isWord()) {
      out += c->isSpace() ? "_" : "#";
      continue;
    }
    const auto* word = static_cast<const eWord*>(c);
    TextStyle style;
    UnpackTextStyle(style, word->ownStyle);
    const char* mark = style.bold == kStyleOn ? "*" : "";
    out += mark + std::string(word->text()) + mark;
  }
  return out;
}

class CommentTextTest : public RichTextTest {
 protected:
  void Style(int n) {
    SetPendingStyle(StyleRecord(n));
    RunEditorFrame(kAnyEdit, [](const EditRange& range) { ApplyStyleOverRange(range); });
    ASSERT_EQ(CheckEditor(state_), "");
  }
};

// The words are those the text reads back as once written: letters and digits in runs (of at most
// 32 letters), punctuation joined up to 15 bytes, one class to a word.
TEST_F(CommentTextTest, StringsBecomeWordsAndSpaces) {
  struct Case {
    std::string text;
    const char* words;
  } const cases[] = {
      {"abc def", "abc|_|def"},
      {" ", "_"},
      {"", ""},
      {std::string(40, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx|xxxxxxxx"},  // 32 and 8 bytes
      {"a  b.", "a|_|_|b|."},
      {"J L5{N7N", "J|_|L|5|{|N|7|N"},
      {"y_12 +-*/ 3.5e7", "y|_|12|_|+-*/|_|3|.|5|e|7"},
      {std::string(20, '+'), "+++++++++++++++|+++++"},
  };
  for (const Case& c : cases) {
    NodeOwner paragraph(
        CommentTextFromString(NewParagraph(0, nullptr), c.text, NoChangeStyle(), 0));
    EXPECT_EQ(StyledWords(*paragraph), c.words) << c.text;
    const std::string code = ExprCodeText(*paragraph, ExprCodeOptions{});
    NodeOwner read(ReadExprCodeFromBuffer(code.data(), code.size()));
    EXPECT_EQ(StyledWords(*read), c.words) << c.text;
  }
}

TEST_F(CommentTextTest, StyleOverPartOfAWordDividesIt) {
  eExpr* root = Edit("some wide words");
  Caret(root->child(2), 1, 3);
  Style(kBoldStyle);
  EXPECT_EQ(StyledWords(*Root()), "some|_|w|*id*|e|_|words");
  // Plain over the whole text takes the bold back, and the word is one again.
  Caret(Root(), 0, Root()->childCount);
  Style(kPlainStyle);
  EXPECT_EQ(StyledWords(*Root()), "some|_|wide|_|words");
}

TEST_F(CommentTextTest, TheNaturalStyleDropsEveryOwnStyle) {
  eExpr* root = Edit("some wide words");
  Caret(root, 2, 3);
  Style(kBoldStyle);
  EXPECT_EQ(StyledWords(*Root()), "some|_|*wide*|_|words");
  Caret(Root(), 0, Root()->childCount);
  Style(0);
  EXPECT_EQ(StyledWords(*Root()), "some|_|wide|_|words");
  const auto* word = static_cast<const eWord*>(Root()->child(2));
  TextStyle own;
  UnpackTextStyle(own, word->ownStyle);
  EXPECT_TRUE(TextStyleEquals(own, NoChangeStyle()));
}

TEST_F(CommentTextTest, AStyleAtTheCaretWaitsForTheNextKeys) {
  eExpr* root = Edit("some");
  Caret(root, 1, 1);
  Style(kBoldStyle);
  EXPECT_EQ(StyledWords(*Root()), "some");
  Type(" bo");
  EXPECT_EQ(StyledWords(*Root()), "some|_|*bo*");
}

// A stacked fraction centres its parts over and under a bar on its axis; a square root puts its
// radicand at the right under the vinculum, its empty index in the hook.
TEST_F(CommentTextTest, FractionAndRadicalLayout) {
  NodeOwner fraction(NewFraction(RowOf("abc"), RowOf("x")));
  SizeEObject(*fraction, Port(Zone{0, 0, 400, 100, 0, 0}));
  const eExpr& top = *fraction->child(0);
  const eExpr& bottom = *fraction->child(1);
  EXPECT_EQ(top.zone.top, 0);
  EXPECT_EQ(bottom.zone.bottom, fraction->height());
  EXPECT_NEAR(top.zone.left + top.zone.right, bottom.zone.left + bottom.zone.right, 1);
  EXPECT_GT(fraction->zone.axis, top.height());
  EXPECT_LT(fraction->zone.axis, bottom.zone.top);
  NodeOwner root(NewRadical(RowOf("2"), NewEmptyRow()));
  SizeEObject(*root, Port(Zone{0, 0, 400, 100, 0, 0}));
  const eExpr& radicand = *root->child(0);
  EXPECT_GT(radicand.zone.left, root->child(1)->zone.right);
  EXPECT_EQ(radicand.zone.bottom, root->height());
  EXPECT_GT(root->height(), radicand.height());
}

// The palette's fraction takes the selection as its numerator and selects the empty
// denominator; what is typed next goes there.
TEST_F(CommentTextTest, AFractionTakesTheSelectionAndTypingFillsItsDenominator) {
  eExpr* root = Edit("a b");
  Caret(root, 2, 3);
  RunEditorFrame(kAnyEdit, [](const EditRange&) {
    ReplaceSelection(NewFraction(NewPlaceholderRow(0, true), NewPlaceholderRow(0, true)), true);
  });
  ASSERT_EQ(CheckEditor(state_), "");
  ASSERT_TRUE(Root()->child(2)->isBox());
  EXPECT_EQ(Words(*Root()->child(2)->child(0)), "b");
  Type("2");
  EXPECT_EQ(Words(*Root()->child(2)->child(1)), "2");
}

// A box inserted with the caret at either end of a word or inside it stands beside the word's
// parts, and no empty word is left.
TEST_F(CommentTextTest, ABoxAtACaretInAWordLeavesNoEmptyWord) {
  for (const int32_t at : {0, 1, 2}) {
    eExpr* root = Edit("ab");
    Caret(root->child(0), at, at);
    RunEditorFrame(kAnyEdit, [](const EditRange&) {
      ReplaceSelection(NewRadical(NewPlaceholderRow(0, true), NewEmptyRow()), true);
    });
    ASSERT_EQ(CheckEditor(state_), "") << at;
    EXPECT_EQ(Words(*Root()), at == 0 ? "#|ab" : at == 1 ? "a|#|b" : "ab|#") << at;
    DestroyNode(state_.root);
    state_.root = nullptr;
  }
}

// A caret in a word divides the word: its first characters stay with the first part; a caret at
// a word's end takes the whole word; the parts joined again are the text as it was.
TEST_F(CommentTextTest, SplitAtACaretAndJoinAgain) {
  const struct {
    int32_t child;  // -1: the caret in the paragraph itself
    int32_t at;
    const char* first;
    const char* second;
  } cases[] = {
      {2, 2, "ab|_|cd", "ef|_|gh"},
      {2, 0, "ab|_", "cdef|_|gh"},
      {2, 4, "ab|_|cdef", "_|gh"},
      {-1, 3, "ab|_|cdef", "_|gh"},
      {-1, 0, "", "ab|_|cdef|_|gh"},
  };
  for (const auto& c : cases) {
    NodeOwner box(WrapInRow(NewParagraph(0, nullptr)));
    auto* paragraph = static_cast<eParagraph*>(box->child(0));
    paragraph = CommentTextFromString(paragraph, "ab cdef gh", NoChangeStyle(), 0);
    NodeOwner copy(CopyEObject(*box));
    const EditRange caret = c.child < 0 ? EditRange{paragraph, c.at, c.at}
                                        : EditRange{paragraph->child(c.child), c.at, c.at};
    TextSplit split;
    ASSERT_TRUE(SplitOfRange(*paragraph, caret, split));
    eParagraph* before = KeepBeforeSplit(static_cast<eParagraph*>(copy->child(0)), split);
    eParagraph* after = KeepFromSplit(paragraph, split);
    EXPECT_EQ(Words(*before), c.first) << c.child << " " << c.at;
    EXPECT_EQ(Words(*after), c.second) << c.child << " " << c.at;
    EXPECT_EQ(CaretAtParagraphStart(*after, EditRange{after, 0, 0}), true);
    eParagraph* joined = AppendParagraph(before, *after);
    EXPECT_EQ(Words(*joined), c.at == 2 && c.child == 2 ? "ab|_|cd|ef|_|gh" : "ab|_|cdef|_|gh");
  }
}

// A paragraph of the text, in the natural style.
eParagraph* TextParagraph(std::string_view text) {
  return CommentTextFromString(NewParagraph(0, nullptr), text, NoChangeStyle(), 0);
}

// A comment's content (in a box, as comments hold it): a paragraph list of the cells' texts, with
// the words before and after the list in the content paragraph itself.
eExpr* ListContent(std::initializer_list<const char*> cells, const char* before = "",
                   const char* after = "") {
  NodeOwner list(NewMatrix(static_cast<int32_t>(cells.size()), 1));
  int32_t row = 0;
  for (const char* text : cells)
    static_cast<eMatrix&>(*list).setCell(row++, 0, TextParagraph(text));
  NodeOwner head(TextParagraph(before));
  NodeOwner tail(TextParagraph(after));
  NodeOwner content(NewParagraph(head->childCount + 1 + tail->childCount, nullptr));
  int32_t at = 0;
  for (int32_t i = 0; i < head->childCount; ++i) content->setChild(at++, head->detachChild(i));
  content->setChild(at++, list.release());
  for (int32_t i = 0; i < tail->childCount; ++i) content->setChild(at++, tail->detachChild(i));
  return WrapInRow(content.release());
}

eParagraph* ContentOf(const NodeOwner& box) { return static_cast<eParagraph*>(box->child(0)); }

// The content's text: a list's cells parted by " / ".
std::string ContentWords(const eParagraph& content) {
  if (!IsParagraphList(content)) return Words(content);
  const eMatrix& list = ParagraphListOf(content);
  std::string out;
  for (int32_t i = 0; i < list.rows(); ++i) out += (i > 0 ? " / " : "") + Words(*list.cell(i, 0));
  return out;
}

// Words beside a list join it as cells of their own, and a list in a cell is flattened into it.
TEST_F(CommentTextTest, NormalisedContentIsOneListOfParagraphs) {
  NodeOwner box(ListContent({"ab", "cd"}, "x", "y z"));
  EXPECT_EQ(ContentWords(*NormalizeCommentContent(ContentOf(box))), "x / ab / cd / y|_|z");
  NodeOwner nested(ListContent({"ab", "cd"}));
  auto& list = ParagraphListOf(*ContentOf(nested));
  NodeOwner inner(ListContent({"p", "q"}));
  list.setCell(1, 0, inner->detachChild(0));
  EXPECT_EQ(ContentWords(*NormalizeCommentContent(ContentOf(nested))), "ab / p / q");
  NodeOwner plain(WrapInRow(TextParagraph("ab cd")));
  EXPECT_EQ(NormalizeCommentContent(ContentOf(plain)), ContentOf(plain));
}

// A caret in a cell divides the list there; a part left with one cell is plain text again. The
// parts joined give one list, the caret at the start of the second part's first cell.
TEST_F(CommentTextTest, ParagraphListsSplitAtTheCaretsCellAndJoinAgain) {
  const struct {
    int32_t cell, child, at;
    const char* first;
    const char* second;
  } cases[] = {
      {1, 0, 1, "ab|_|cd / e", "f / gh|_|ij"},
      {0, 2, 0, "ab|_", "cd / ef / gh|_|ij"},
      {2, -1, 3, "ab|_|cd / ef / gh|_|ij", ""},
  };
  for (const auto& c : cases) {
    NodeOwner box(ListContent({"ab cd", "ef", "gh ij"}));
    NodeOwner copy(CopyEObject(*box));
    auto* cell = static_cast<eParagraph*>(ParagraphListOf(*ContentOf(box)).cell(c.cell, 0));
    const EditRange caret =
        c.child < 0 ? EditRange{cell, c.at, c.at} : EditRange{cell->child(c.child), c.at, c.at};
    CommentSplit split;
    ASSERT_TRUE(SplitOfComment(*ContentOf(box), caret, split));
    EXPECT_EQ(split.cell, c.cell);
    eParagraph* before = KeepBeforeCommentSplit(ContentOf(copy), split);
    eParagraph* after = KeepFromCommentSplit(ContentOf(box), split);
    EXPECT_EQ(ContentWords(*before), c.first) << c.cell;
    EXPECT_EQ(ContentWords(*after), c.second) << c.cell;
    const EditRange join = JoinCommentContent(before, *after);
    EXPECT_TRUE(IsParagraphList(*ContentOf(copy))) << c.cell;
    EXPECT_EQ(join.node->parent, &ParagraphListOf(*ContentOf(copy))) << c.cell;
    EXPECT_EQ(join.node->index, c.cell == 0 ? 1 : c.cell + 1) << c.cell;
  }
  // A plain paragraph joins a list as its first or last cell.
  NodeOwner list(ListContent({"ab", "cd"}));
  NodeOwner plain(WrapInRow(TextParagraph("x y")));
  EditRange join = JoinCommentContent(ContentOf(plain), *ContentOf(list));
  EXPECT_EQ(ContentWords(*ContentOf(plain)), "x|_|y / ab / cd");
  EXPECT_EQ(join, (EditRange{ParagraphListOf(*ContentOf(plain)).cell(1, 0), 0, 0}));
  NodeOwner last(WrapInRow(TextParagraph("z")));
  join = JoinCommentContent(ContentOf(plain), *ContentOf(last));
  EXPECT_EQ(ContentWords(*ContentOf(plain)), "x|_|y / ab / cd / z");
  EXPECT_EQ(join, (EditRange{ParagraphListOf(*ContentOf(plain)).cell(3, 0), 0, 0}));
  EXPECT_TRUE(CaretAtCommentStart(*ContentOf(plain),
                                  EditRange{ParagraphListOf(*ContentOf(plain)).cell(0, 0), 0, 0}));
  EXPECT_FALSE(CaretAtCommentStart(*ContentOf(plain), join));
}

// Old comments without a style scrap: line ends (CR, LF or both) part paragraphs, a tab parts
// words, other control bytes go; a scrap shorter than its run count is a data error.
TEST_F(CommentTextTest, OldCommentTextBecomesParagraphs) {
  const struct {
    std::string text;
    const char* words;
  } cases[] = {
      {"one\r\ntwo\nthree\rfour", "one / two / three / four"},
      {std::string("a\tb\x01"
                   "c\0",
                   6),
       "a|_|bc"},
      {"", ""},
      {"end\r", "end / "},
  };
  for (const auto& c : cases) {
    NodeOwner box(WrapInRow(CommentFromStyleScrap(c.text, "", 200)));
    EXPECT_EQ(ContentWords(*ContentOf(box)), c.words) << c.words;
    EXPECT_EQ(ContentOf(box)->width, 200);
  }
  const std::string shortScrap = std::string("\0\1", 2) + std::string(19, '\0');
  EXPECT_EQ(RunGuarded([&] { NodeOwner made(CommentFromStyleScrap("abc", shortScrap, 200)); }),
            617);
}

}  // namespace
}  // namespace zv::test
