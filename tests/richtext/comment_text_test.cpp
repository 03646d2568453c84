// Comment text: paragraphs built from strings, and styles applied over ranges of the selection
// (words divided at the range's ends, the natural style taking characters back) or waiting at a
// caret for the next key.
#include <string>

#include "richtext/comment_session.h"
#include "richtext/comment_split.h"
#include "richtext/editor_styles.h"
#include "richtext/math_boxes.h"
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

TEST_F(CommentTextTest, StringsBecomeWordsAndSpaces) {
  struct Case {
    std::string text;
    const char* words;
  } const cases[] = {
      {"abc def", "abc|_|def"},
      {" ", "_"},
      {"", ""},
      {std::string(40, 'x'), "xxxxxxxxxxxxxxxxx|xxxxxxxxxxxxxxxxx|xxxxxx"},  // 17, 17 and 6 bytes
      {"a  b.", "a|_|_|b."},
  };
  for (const Case& c : cases) {
    NodeOwner paragraph(
        CommentTextFromString(NewParagraph(0, nullptr), c.text, NoChangeStyle(), 0));
    EXPECT_EQ(StyledWords(*paragraph), c.words) << c.text;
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

}  // namespace
}  // namespace zv::test
