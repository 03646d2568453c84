// The math fonts a notebook's settings make, through scripted fonts by number.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/notebook_settings.h"
#include "core/view_services.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

// Faces with scripted classes (unknown faces are '?'); each distinct face, size and style gets
// the next font number from 1; text lines measure `textHeight` against a box of `boxHeight`.
class ScriptedFonts : public ViewServices {
 public:
  // Installs itself on construction and puts the previous services back on destruction. Instances
  // therefore have to end in the reverse order of their creation, which block scope gives for
  // free.
  ScriptedFonts() : previous_(InstallViewServices(this)) {}
  ~ScriptedFonts() override { InstallViewServices(previous_); }

  char FontClassOfFace(const char* face) override {
    auto it = classes.find(face);
    return it == classes.end() ? '?' : it->second;
  }
  int FontNumberFor(const char* face, int size, int style) override {
    auto key = std::make_tuple(std::string(face), size, style);
    // The size is read before the insertion, so the first font gets number 1. When the combination
    // is already known, emplace changes nothing and the old number is returned, so equal fonts
    // compare equal by number.
    auto [it, added] = numbers.emplace(key, static_cast<int>(numbers.size()) + 1);
    return it->second;
  }
  bool MeasureTextHeights(int font, const char* text, TextHeights& heights) override {
    measured.emplace_back(font, text);
    // The heights are filled in even when the call reports failure, so a caller that ignored the
    // result would see 99 against 1 in the digit test below and come to a different answer.
    heights = {textHeight, boxHeight};
    return canMeasure;
  }
  // The face, size and style a font number was made of.
  std::tuple<std::string, int, int> Font(int number) const {
    // Searches the map backwards, from number to key. An unknown number gives an empty face with
    // size and style 0, which matches none of the expected fonts.
    for (const auto& [key, value] : numbers)
      if (value == number) return key;
    return {};
  }

  std::map<std::string, char> classes{{"Times", 'i'}, {"Symbol", 's'}, {"Mincho", 'f'}};
  std::map<std::tuple<std::string, int, int>, int> numbers;
  std::vector<std::pair<int, std::string>> measured;
  int textHeight = 20, boxHeight = 20;
  bool canMeasure = true;

 private:
  ViewServices* previous_;
};

class NotebookFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Needed only while the defaults are made, and gone when SetUp returns. Each test installs its
    // own instance, whose numbering starts again at 1, so font numbers left in settings by SetUp
    // mean nothing to it until the fonts are set up again.
    ScriptedFonts defaults;
    DefaultNotebookSettings(settings);
  }
  void SetUpFonts(const char* face) {
    std::strcpy(settings.mathFontName, face);
    SetupNotebookFonts(settings);
  }
  test::ScriptedHost host;
  NotebookSettings settings;
};

TEST_F(NotebookFontsTest, AFaceOfAnotherScriptIsReplacedUnlessTheInterfaceKeepsItsOwn) {
  struct Case {
    char languageClass;
    const char* face;
    const char* expected;
  } cases[] = {
      {'w', "Mincho", "Times"},  // far-east face, ANSI interface face
      {'x', "Mincho", "Times"},
      {'w', "Unknown Face", "Times"},
      {'w', "Times", "Times"},
      {'r', "Mincho", "Mincho"},  // class 'r' keeps every face
  };
  // SetupNotebookFonts writes the replacement face into the settings, so each case sets the face
  // anew. A face of class 'i' is kept under interface class 'w', while 'f' and the unknown '?'
  // give way to Times.
  for (const Case& c : cases) {
    ScriptedFonts fonts;
    host.SetLanguageClass(c.languageClass);
    SetUpFonts(c.face);
    EXPECT_STREQ(settings.mathFontName, c.expected) << c.languageClass << " " << c.face;
  }
}

TEST_F(NotebookFontsTest, FourTriplesOfTheMathFaceAtTheThreeSizes) {
  ScriptedFonts fonts;
  settings.mathFontSizes[0] = 14;
  settings.mathFontSizes[1] = 12;
  settings.mathFontSizes[2] = 10;
  settings.useItalics = 0;
  SetUpFonts("Times");
  const int sizes[3] = {14, 12, 10};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fonts.Font(settings.fonts[kTextFonts][i]), std::make_tuple("Times", sizes[i], 0));
    // Without "Use Italics" the italic triple is plain.
    EXPECT_EQ(settings.fonts[kItalicFonts][i], settings.fonts[kTextFonts][i]);
    EXPECT_EQ(fonts.Font(settings.fonts[kBoldFonts][i]),
              std::make_tuple("Times", sizes[i], kFontStyleBold));
    EXPECT_EQ(fonts.Font(settings.fonts[kSymbolFonts][i]), std::make_tuple("Symbol", sizes[i], 0));
  }
  // Turning italics on has no effect until the fonts are set up again. Index 1 is the middle size,
  // 12.
  settings.useItalics = 1;
  SetupNotebookFonts(settings);
  EXPECT_EQ(fonts.Font(settings.fonts[kItalicFonts][1]),
            std::make_tuple("Times", 12, kFontStyleItalic));
  // The digits are measured in the main text font.
  ASSERT_FALSE(fonts.measured.empty());
  EXPECT_EQ(fonts.measured.back(), std::make_pair(settings.fonts[kTextFonts][0],
                                                  std::string("0123456789")));
}

TEST_F(NotebookFontsTest, DigitsFitWhileTheirLineIsNoTallerThanTheBox) {
  ScriptedFonts fonts;
  struct Case {
    int text, box;
    bool canMeasure;
    uint8_t fit;
  } cases[] = {{19, 20, true, 1}, {20, 20, true, 1}, {21, 20, true, 0}, {99, 1, false, 1}};
  for (const Case& c : cases) {
    fonts.textHeight = c.text;
    fonts.boxHeight = c.box;
    fonts.canMeasure = c.canMeasure;
    SetupNotebookFonts(settings);
    EXPECT_EQ(settings.digitsFit, c.fit) << c.text << " in " << c.box;
  }
}

TEST_F(NotebookFontsTest, DefaultSettingsMakeTheirFonts) {
  ScriptedFonts fonts;
  // A fresh settings object, so its font numbers come from this test's instance and can be looked
  // up there, unlike those made in SetUp.
  NotebookSettings s;
  DefaultNotebookSettings(s);
  EXPECT_EQ(fonts.Font(s.fonts[kTextFonts][0]), std::make_tuple("Times", 14, 0));
  EXPECT_EQ(fonts.Font(s.fonts[kSymbolFonts][2]), std::make_tuple("Symbol", 10, 0));
}

}  // namespace
}  // namespace zv
