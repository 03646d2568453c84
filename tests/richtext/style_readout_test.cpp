// The style readout of the comment-font button: the style the editor's ranges select, resolved
// against the natural style, combined over ranges; published only when it changed; and the text
// the button shows (the font name shortened, the size, the face letters).
#include "richtext/style_readout.h"

#include <string>

#include "richtext/editor_styles.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

int gPublished = 0;

class StyleReadoutTest : public RichTextTest {
 protected:
  void SetUp() override {
    RichTextTest::SetUp();
    gPublished = 0;
    StyleReadout().changed = [] { ++gPublished; };
    RefreshStyleReadout(nullptr);
    gPublished = 0;
  }
  void TearDown() override {
    StyleReadout().changed = nullptr;
    RichTextTest::TearDown();
  }
  std::string Shown() { return StyleSampleText(StyleReadout().shown); }
};

// Bold alone shows 'b'; bold and plain together show the mixed bold as no letter; nothing edited
// leaves the button blank. The listener hears of each change once.
TEST_F(StyleReadoutTest, TheSelectionsStyleIsShownWhenItChanges) {
  EditWithBoldWord();
  const std::string natural = StyleRecord(kNaturalStyle).fontName;
  const std::string size = std::to_string(StyleRecord(kNaturalStyle).size);
  Caret(Root(), 2, 3);
  RefreshStyleReadout(&state_);
  EXPECT_EQ(Shown(), natural + " " + size + " b");
  EXPECT_EQ(gPublished, 1);
  RefreshStyleReadout(&state_);
  EXPECT_EQ(gPublished, 1);
  Caret(Root(), 0, 3);
  RefreshStyleReadout(&state_);
  EXPECT_EQ(Shown(), natural + " " + size + " ");
  EXPECT_EQ(gPublished, 2);
  // A second range, plain, combines into the first: the bold word and the plain one.
  Caret(At(2), 0, 4);
  AddRange(At(4), 0, 5);
  ASSERT_EQ(state_.ranges.size(), 2u);
  RefreshStyleReadout(&state_);
  EXPECT_EQ(Shown(), natural + " " + size + " ");
  EXPECT_EQ(gPublished, 3);
  RefreshStyleReadout(nullptr);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(gPublished, 4);
}

TEST_F(StyleReadoutTest, FontNamesAndFaceLetters) {
  const std::string natural = StyleRecord(kNaturalStyle).fontName;
  EXPECT_EQ(ShortFontName("Courier"), "Courier");
  EXPECT_EQ(ShortFontName("*"), natural);
  EXPECT_EQ(ShortFontName("?mixed"), natural);
  EXPECT_EQ(ShortFontName("Exactly Fifteen"), "Exactly Fifteen");
  EXPECT_EQ(ShortFontName("Twenty Seven Characters Abc"), "Twenty..s Abc");
  EXPECT_EQ(ShortFontName("Twenty Six Characters Abcd"), "Twenty..s Abcd");

  struct Case {
    uint8_t bold, italicKind, underline;
    const char* on;
    const char* off;
  } const cases[] = {
      {kStyleOn, 1, kStyleOn, "bIu", ""},
      {kStyleOff, 0, kStyleOff, "", "bIu"},
      {kStyleOn, 3, kStyleOff, "b!", "u"},
      {kStyleMixed, 4, kStyleMixed, "i", ""},
  };
  for (const Case& c : cases) {
    TextStyle style;
    ResetTextStyle(style);
    style.bold = c.bold;
    style.setItalicCode(c.italicKind);
    style.underline = c.underline;
    style.setSqueeze(7);
    EXPECT_EQ(FaceLetters(style, kStyleOn), c.on) << c.on;
    EXPECT_EQ(FaceLetters(style, kStyleOff), c.off) << c.on;
  }
  TextStyle relative;
  ResetTextStyle(relative);
  relative.size = kSizeUnchanged + 2;
  EXPECT_EQ(StyleSampleText(relative).substr(natural.size()), " +2 ");
}

// The button's face: nothing for a blank readout or an unset rectangle, the readout's text once
// published, and other ink for another face.
TEST_F(StyleReadoutTest, TheButtonShowsThePublishedReadout) {
  const Zone button{0, 0, 140, 26, 0, 0};
  auto drawn = [this, &button](int& dark) {
    BitmapPort& port = Port(button);
    DrawStyleSample(port, button, kBlackColour);
    dark = 0;
    for (int y = 0; y < button.bottom; ++y)
      for (int x = 0; x < button.right; ++x)
        if ((Pixel(port, x, y) & 0x808080) == 0) ++dark;
    return Snapshot(port);
  };
  auto publish = [](uint8_t bold) {
    TextStyle style = StyleRecord(kNaturalStyle);
    style.bold = bold;
    StyleReadout().readout = style;
    UpdateStyleReadout(false);
  };
  int dark = 0;
  drawn(dark);
  EXPECT_EQ(dark, 0);
  publish(kStyleOff);
  const std::string plain = drawn(dark);
  EXPECT_GT(dark, 20);
  publish(kStyleOn);
  EXPECT_NE(drawn(dark), plain);
  BitmapPort& port = Port(button);
  const std::string white = Snapshot(port);
  DrawStyleSample(port, Zone{0, 0, 0, 0, 0, 0}, kBlackColour);
  EXPECT_EQ(Snapshot(port), white);
}

}  // namespace
}  // namespace zv::test
