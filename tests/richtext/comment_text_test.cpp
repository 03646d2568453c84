// Comment text: paragraphs built from strings, and styles applied over ranges of the selection
// (words divided at the range's ends, the natural style taking characters back) or waiting at a
// caret for the next key.
#include <string>

#include "richtext/comment_session.h"
#include "richtext/editor_styles.h"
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

}  // namespace
}  // namespace zv::test
