// The common style of the editor's selection (combined over characters, read at a caret from the
// character before it, the pending style merged over a caret's), and the Font Size Style answer
// turned into the style the next apply writes: steps counted from the selection's own, held to
// their bounds with a beep.
#include "richtext/font_size_style.h"

#include <string>

#include "richtext/editor_styles.h"
#include "richtext/selection_style.h"
#include "richtext/size_ladder.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

class SelectionStyleTest : public RichTextTest {};

TEST_F(SelectionStyleTest, CommonStyleOfRangesAndCarets) {
  EditWithBoldWord();
  struct Case {
    const char* what;
    int32_t child;  // -1: the paragraph itself
    int32_t start, end;
    uint8_t bold;
  } const cases[] = {
      {"plain and bold words", -1, 0, 3, kStyleMixed},
      {"the bold word", -1, 2, 3, kStyleOn},
      {"caret after the bold word", -1, 3, 3, kStyleOn},
      {"caret after a plain space", -1, 2, 2, kStyleUnchanged},
      {"caret inside the bold word", 2, 2, 2, kStyleOn},
      {"caret at the start of a word after a space", 4, 0, 0, kStyleUnchanged},
      {"caret at the start of the bold word", 2, 0, 0, kStyleUnchanged},
      {"caret at the start of the text", -1, 0, 0, kStyleUnchanged},
  };
  for (const Case& c : cases) {
    eExpr* node = c.child < 0 ? Root() : At(c.child);
    TextStyle style;
    GetSelectionStyle(EditRange{node, c.start, c.end}, style);
    EXPECT_EQ(style.bold, c.bold) << c.what;
  }
  // Later ranges combine into what the first gave.
  TextStyle style;
  CollectSelectionStyle(EditRange{Root(), 2, 3}, style, true, true);
  CollectSelectionStyle(EditRange{Root(), 4, 5}, style, false, true);
  EXPECT_EQ(style.bold, kStyleMixed);
}

TEST_F(SelectionStyleTest, PendingStyleShowsAtTheCaret) {
  EditWithBoldWord();
  state_.pendingStyle = NoChangeStyle();
  state_.pendingStyle.size = kSizeUnchanged + 2;
  TextStyle style;
  GetSelectionStyle(EditRange{Root(), 2, 2}, style);
  EXPECT_EQ(style.size, kSizeUnchanged + 2);
  // A selection shows the characters as they are.
  GetSelectionStyle(EditRange{Root(), 2, 3}, style);
  EXPECT_EQ(style.size, kSizeUnchanged);
}

// The dialog's answer for the next run.
FontSizeStyleRequest gAnswer;
FontSizeStyleRequest gShown;
int AnswerDialog(FontSizeStyleRequest& request) {
  gShown = request;
  request.sizeMode = gAnswer.sizeMode;
  request.size = gAnswer.size;
  request.bold = gAnswer.bold;
  request.italic = gAnswer.italic;
  request.keepSameFamily = true;
  return 1;
}

TEST_F(SelectionStyleTest, AnswersBecomeTheDialogStyle) {
  struct Case {
    int32_t had;  // the selection's size
    int32_t mode;
    const char* typed;
    int32_t shownMode;
    const char* shownSize;
    int32_t size;
    int beeps;
  } const cases[] = {
      {kSizeUnchanged + 2, kSizeStepsLarger, "3", kSizeStepsLarger, "2", kSizeUnchanged + 1, 0},
      {kSizeUnchanged - 2, kSizeStepsSmaller, "1", kSizeStepsSmaller, "2", kSizeUnchanged + 1, 0},
      {kSizeUnchanged, kSizeStepsLarger, "70", kSizeStepsLarger, "0", kSizeUnchanged + 50, 1},
      {kSizeUnchanged, kSizeStepsSmaller, "30", kSizeStepsLarger, "0", kSizeUnchanged - 20, 1},
      {14, kSizeStepsLarger, "2", kSizeInPoints, "14", kSizeUnchanged + 2, 0},
      {14, kSizeInPoints, "18", kSizeInPoints, "14", 18, 0},
      {14, kSizeInPoints, "3", kSizeInPoints, "14", 6, 1},
      {14, kSizeInPoints, "big", kSizeInPoints, "14", 6, 1},
      {14, kSizeInPoints, "1024", kSizeInPoints, "14", kLargestFontSize, 0},
      // Beyond the largest size (a notebook could not be read back) and beyond 32 bits.
      {14, kSizeInPoints, "40000", kSizeInPoints, "14", kLargestFontSize, 1},
      {14, kSizeInPoints, "4294967302", kSizeInPoints, "14", kLargestFontSize, 1},
      {kSizeUnchanged, kSizeStepsSmaller, "2147483647", kSizeStepsLarger, "0", kSizeUnchanged - 20,
       1},
      {kSizeUnchanged, kSizeStepsLarger, "99999999999999999999", kSizeStepsLarger, "0",
       kSizeUnchanged + 50, 1},
      {kSizeUnchanged, kSizeStepsSmaller, "-99999999999999999999", kSizeStepsLarger, "0",
       kSizeUnchanged + 50, 1},
  };
  SetFontSizeStyleDialog(AnswerDialog);
  for (const Case& c : cases) {
    TextStyle& style = EditorStyles().dialogStyle;
    style = NoChangeStyle();
    style.size = c.had;
    gAnswer.sizeMode = c.mode;
    gAnswer.size = c.typed;
    gAnswer.bold = kStyleOn;
    gAnswer.italic = kItalicNonFunctions;
    const int beeps = host_.beeps;
    EXPECT_EQ(AskFontSizeStyle(true, "rule"), kFontSizeStyleAccepted);
    EXPECT_EQ(gShown.sizeMode, c.shownMode) << c.had;
    EXPECT_EQ(gShown.size, c.shownSize) << c.had;
    EXPECT_EQ(gShown.ruleText, "rule");
    EXPECT_EQ(style.size, c.size) << c.had << " " << c.typed;
    EXPECT_EQ(host_.beeps - beeps, c.beeps) << c.had << " " << c.typed;
    EXPECT_EQ(style.bold, kStyleOn);
    EXPECT_EQ(style.italicCode(), kItalicNonFunctions);
    EXPECT_STREQ(style.fontName, "*");
  }
  SetFontSizeStyleDialog(nullptr);
  // Without a dialog the request is cancelled.
  EXPECT_EQ(AskFontSizeStyle(true, "rule"), 0);
}

}  // namespace
}  // namespace zv::test
