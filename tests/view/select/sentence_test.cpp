// Sentence templates: tokens, line breaking and the placing of pop-ups and expressions.
#include "view/layout/sentence.h"

#include <string>
#include <vector>

#include "base/errors.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"

namespace zv::test {
namespace {

// Text pieces 6 pixels a byte wide and 12 high with the axis at 6.
class FixedTextPort : public FixedWidthPort {
 public:
  void measureString(const char* text, int font, Zone& box) override {
    box = Zone{0, 0, stringWidth(text, font), 12, 6, 9};
  }
};

class SentenceTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    textPort_.textScale = 16;
    UseLayoutPort(&textPort_);
    Layout().updateRect = textPort_.bounds;
  }
  // n pop-up arguments showing the value 1000000 (7 bytes: 42 + 10 + 2 = 54 wide).
  std::vector<SentenceArg> Popups(int n) {
    choices_.assign(static_cast<size_t>(n), PopupChoice{{}, 1000000, 0, 0});
    std::vector<SentenceArg> args;
    for (PopupChoice& choice : choices_)
      args.push_back({SentenceArg::Kind::kPopup, nullptr, &choice, {}});
    return args;
  }
  static std::string Popups(int first, int n) {
    std::string text;
    for (int i = first; i < first + n; ++i) text += "&" + std::to_string(i) + "p";
    return text;
  }

  FixedTextPort textPort_;
  std::vector<PopupChoice> choices_;
};

TEST_F(SentenceTest, OnlyDigitsNameAnArgument) {
  const char* text = "a&b &:p &10t &2p";
  SentenceToken token = NextSentenceToken(text, 0, 10);
  EXPECT_EQ(token.kind, SentenceToken::Kind::kExpr);
  EXPECT_EQ(token.begin, 8);
  EXPECT_EQ(token.arg, 9);  // & 1 0 t: the tenth argument
  token = NextSentenceToken(text, token.end, 10);
  EXPECT_EQ(token.kind, SentenceToken::Kind::kPopup);
  EXPECT_EQ(token.arg, 1);
  EXPECT_EQ(NextSentenceToken(text, token.end, 10).kind, SentenceToken::Kind::kEnd);
}

TEST_F(SentenceTest, MalformedTokensStopWithAnExcerptWithinTheTemplate) {
  struct Case {
    const char* text;
    const char* report;
  } cases[] = {
      {"&1q", "No letter after digit: &1q"},  // the excerpt starts at the template, not before
      {"0123456789abcdef&12x tail", "No letter after digit: 9abcdef&12x tail"},
      {"&0t", "Sentence argument: &0t"},
      {"&4t", "Sentence argument: &4t"},
  };
  for (const Case& c : cases) {
    InitErrors(false);  // each case stops the program once
    EXPECT_THROW(NextSentenceToken(c.text, 0, 3), ProcessExit) << c.text;
    EXPECT_EQ(host_.boxes.back().text, c.report);
  }
  InitErrors(false);
}

TEST_F(SentenceTest, LinesBreakAt432PixelsAndTheLastReservedLineTakesTheRest) {
  std::vector<SentenceArg> args = Popups(20);
  std::string text = Popups(1, 20);
  SentenceLine table[kMaxSentenceLines];
  SentenceBox box = SizeSentenceText(0, text.c_str(), 0, 2, table, args);
  // 8 pop-ups of 54 fill 432 exactly; the second and last line takes the other 12.
  EXPECT_EQ(table[0].offset, 0);
  EXPECT_EQ(table[1].offset, static_cast<int>(Popups(1, 8).size()));
  EXPECT_EQ(table[2].offset, -1);
  EXPECT_EQ(choices_[7].zone.right, Layout().lineWidth + 8 * 54);
  EXPECT_EQ(choices_[8].zone.left, 2 * Layout().iconSize);
  EXPECT_EQ(box.width, 2 * Layout().iconSize + 12 * 54);
  EXPECT_GT(choices_[8].zone.top, choices_[0].zone.bottom - 1);
  EXPECT_EQ(table[1].y - table[0].y, box.height / 2);

  // Three lines: 8, 8 and 4.
  box = SizeSentenceText(0, text.c_str(), 0, 3, table, args);
  EXPECT_EQ(table[2].offset, static_cast<int>(Popups(1, 16).size()));
  // A width below 16 level sizes is raised to that.
  box = SizeSentenceText(0, text.c_str(), 10, 3, table, args);
  const int perLine = 16 * Layout().levelSize[kNormalLevel] / 54;
  EXPECT_EQ(table[1].offset, static_cast<int>(Popups(1, perLine).size()));
}

TEST_F(SentenceTest, TextRunsMoveWholeAndTheFirstPieceAlwaysFits) {
  std::string longText(100, 'x');  // 600 pixels, wider than the limit
  std::vector<SentenceArg> args = Popups(1);
  std::string text = longText + "&1p" + longText;
  SentenceLine table[kMaxSentenceLines];
  SizeSentenceText(5, text.c_str(), 0, 3, table, args);
  EXPECT_EQ(table[0].offset, 0);
  EXPECT_EQ(table[1].offset, 100);  // the pop-up starts the second line
  EXPECT_EQ(table[2].offset, 103);  // the trailing text the third
  EXPECT_EQ(choices_[0].zone.left, 2 * Layout().iconSize);
}

TEST_F(SentenceTest, ExpressionsAreSizedAndPlacedOnTheirLine) {
  ObjHandle name = NewName("abc");
  const int icons[3] = {1, 2, 3};
  std::vector<SentenceArg> args = {{SentenceArg::Kind::kIcon, icons, nullptr, {}},
                                   {SentenceArg::Kind::kExpr, nullptr, nullptr, name}};
  SentenceLine table[kMaxSentenceLines];
  SentenceBox box = SizeSentenceText(0, "&1i A &2t.", 0, 1, table, args);
  const Zone& placed = Hdr(name).box;
  EXPECT_EQ(placed.left, Layout().lineWidth + Layout().iconSize + 3 * kFixedCharWidth);
  EXPECT_EQ(placed.top + placed.axis, table[0].y);  // on the line's axis
  EXPECT_EQ(box.axis, table[0].y);
  InitErrors(false);
  EXPECT_THROW(SizeSentenceText(0, "&1t", 0, 16, table, args), ProcessExit);
  EXPECT_EQ(host_.boxes.back().text, "dwSize");
  InitErrors(false);
  EXPECT_THROW(SizeSentenceText(0, "&1t", 0, 1, table, args), ProcessExit);  // an icon for 't'
  InitErrors(false);
  DisposeObj(name);
}

}  // namespace
}  // namespace zv::test
