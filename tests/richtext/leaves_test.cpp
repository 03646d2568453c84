// The small pieces around the tree: building rows from plain strings, the bracket depth, the
// function-name list and operator tests, special characters, the Mac Roman table and the Symbol
// font's encoding drawn with the installed symbol face.
#include "resources/function_names.h"
#include "resources/symbol_encoding.h"
#include "richtext/function_names.h"
#include "richtext/mac_roman.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

using LeavesTest = RichTextTest;

// In the expected strings `|` separates the row's children, `_` stands for a space and `\\t` for a
// tab. Letters and digits part even with nothing between them, and a run of 16 letters is cut
// after the eleventh, which leaves `lmnop`.
TEST_F(LeavesTest, PlainTextSplitsIntoWordsSpacesAndTabs) {
  struct Case {
    const char* text;
    const char* words;
  } cases[] = {
      {"ab12+c", "ab|12|+|c"},
      {"a, b", "a|,|_|b"},
      {"x\ty", "x|\\t|y"},
      {"abcdefghijklmnop", "abcdefghijk|lmnop"},
      {"", ""},
  };
  for (const Case& c : cases) {
    eRow* row = RowOf(c.text);
    EXPECT_EQ(Words(*row), c.words) << c.text;
    EXPECT_EQ(CheckTree(*row), "");
    DestroyNode(row);
  }
}

TEST_F(LeavesTest, BracketDepthCyclesThroughThreeShapes) {
  // The depth lives in the shared builder, so it is set to zero here for the result not to depend
  // on what ran before.
  ExprBuilder().bracketDepth = 0;
  std::vector<int> subkinds;
  for (int level = 0; level < 4; ++level) EnterParenGroup();
  for (int level = 0; level < 4; ++level) subkinds.push_back(LeaveParenGroup());
  // The fourth group closed takes the first one's shape again. In hex the values are 0x11, 0x22
  // and 0x77, the same digit for both sides.
  EXPECT_EQ(subkinds, (std::vector<int>{17, 34, 119, 17}));  // innermost first
  EXPECT_EQ(ExprBuilder().bracketDepth, 0);
}

TEST_F(LeavesTest, FunctionNamesAndOperators) {
  // The name list is shared by the whole program: it is emptied here so that the next check holds,
  // and again at the end so that the names don't reach other tests.
  FunctionNames() = FunctionNameList{};
  EXPECT_FALSE(IsFunctionName("sin"));  // the list starts empty
  InitFunctionNames();
  EXPECT_EQ(FunctionNames().count, kBuiltinFunctionNames);
  for (const char* name : {"lim", "sin", "arccoth", "ln"})
    EXPECT_TRUE(IsFunctionName(name)) << name;
  // Only a whole name in its own case matches: a beginning, a longer word and the empty string
  // don't.
  for (const char* name : {"si", "sinx", "", "Sin"}) EXPECT_FALSE(IsFunctionName(name)) << name;
  eWord* word = NewWord("xarcsinh", 0, nullptr, 0);
  // The second argument is the offset where the name must end. At 8 `arcsinh` gives 7; at 7 the
  // text is `xarcsin`, where `arcsin` gives 6 and wins over the shorter `sin`; at 2 no name ends.
  EXPECT_EQ(LongestFunctionNameEnding(*word, 8), 7);
  EXPECT_EQ(LongestFunctionNameEnding(*word, 7), 6);
  EXPECT_EQ(LongestFunctionNameEnding(*word, 2), 0);

  EXPECT_TRUE(IsOperatorChar('+'));
  EXPECT_TRUE(IsOperatorChar(215));
  EXPECT_FALSE(IsOperatorChar('a'));
  // A key holds 0x10 plus the style record's number in its high byte and the character in its low
  // byte. The same 0xB9 is an operator or not depending on the record's font.
  const int symbolKey = 0x1100 | 0xB9;  // style record 1 is in the Symbol font
  const int timesKey = 0x1B00 | 0xB9;   // record 11 is in Times
  EXPECT_TRUE(IsOperatorKey(symbolKey));
  EXPECT_FALSE(IsOperatorKey(timesKey));

  InitEditorState(state_, WrapInRow(word));
  BindEditor(&state_);
  Editor().current = EditRange{word, 8, 8};
  // A change between letters and operators starts a new word in either direction; a letter after
  // letters joins the word.
  EXPECT_TRUE(KeyStartsNewWord(*word, "Times", '+'));
  eWord* plus = NewWord("+", 0, nullptr, 0);
  Editor().current = EditRange{plus, 1, 1};
  EXPECT_TRUE(KeyStartsNewWord(*plus, "Times", 'a'));
  // This also moves the current range off `plus`, which is destroyed below. That node needs
  // destroying by hand because it was never put in the tree.
  Editor().current = EditRange{word, 8, 8};
  EXPECT_FALSE(KeyStartsNewWord(*word, "Times", 'a'));
  DestroyNode(plus);
  FunctionNames() = FunctionNameList{};
}

TEST_F(LeavesTest, SpecialCharactersAnswerAsTheirCode) {
  eRow* row = NewRow(4);
  row->setChild(0, NewSpecialChar('s', nullptr, 0));
  row->setChild(1, NewSpecialChar('T', nullptr, 0));
  row->setChild(2, NewSpecialChar('h', nullptr, 0));
  row->setChild(3, NewSpecialChar('t', nullptr, 0));
  InitEditorState(state_, row);
  LayOut();
  EXPECT_TRUE(row->child(0)->isSpace());
  EXPECT_TRUE(row->child(1)->isTab());
  EXPECT_TRUE(row->child(3)->isSpace());
  EXPECT_TRUE(static_cast<eChar*>(row->child(2))->isLetterLike());
  EXPECT_EQ(row->child(1)->width(), row->child(1)->emSize);
  EXPECT_EQ(row->child(2)->whereChar('h'), 0);
  EXPECT_EQ(row->child(0)->whereChar(' '), 0);
  EXPECT_EQ(row->child(1)->whereChar(' '), kCharNotFound);
  // The child finds its character at 0 in its own zone, and the row adds the child's left edge.
  EXPECT_EQ(row->whereChar('h'), row->child(2)->zone.left);
}

TEST_F(LeavesTest, MacRomanUpperHalf) {
  struct Case {
    uint8_t mac, result;
  } cases[] = {{0x80, 0xC4}, {0x86, 0x23}, {0x8E, 0xE9}, {0xA5, 0x23}, {0xCA, 0xA0}, {0xD0, 0x96},
               {0xD1, 0xAF}, {0xD4, 0x91}, {0xD5, 0x92}, {0xD8, 0x23}, {0xDB, 0xA4}, {0xDC, 0x86},
               {0xE1, 0x23}, {0xF8, 0x23}, {0xFF, 0xD8}, {0x00, 0xC4}};
  // 0x00 must give the same result as 0x80. The braces widen the byte to an int, since a `uint8_t`
  // would be printed as a character.
  for (const Case& c : cases) EXPECT_EQ(MacRomanHighChar(c.mac), c.result) << int{c.mac};
}

TEST_F(LeavesTest, SymbolEncodingMapsToUnicodeAndEveryGlyphIsDrawn) {
  EXPECT_EQ(SymbolToUnicode('a'), U'\u03B1');
  EXPECT_EQ(SymbolToUnicode(0xB9), U'\u2260');
  EXPECT_EQ(SymbolToUnicode(0xF2), U'\u222B');
  // Zero means that the byte has no mapping; the loop below relies on it to skip such bytes.
  EXPECT_EQ(SymbolToUnicode(0x80), 0u);
  EXPECT_EQ(UnicodeToSymbol(U'\u2264'), 0xA3);
  EXPECT_EQ(UnicodeToSymbol(U'\u03C9'), 'w');

  // Each mapped byte drawn in the Symbol font leaves ink: the installed symbol face has it.
  BitmapPort& port = Port(Zone{0, 0, 40, 40, 0, 0});
  TextStyle symbol = StyleRecord(kNaturalStyle);
  symbol.setName("Symbol");
  symbol.size = 24;
  for (int byte = 0x21; byte <= 0xFE; ++byte) {
    if (SymbolToUnicode(static_cast<uint8_t>(byte)) == 0 || byte == 0x7F) continue;
    const char text[2] = {static_cast<char>(byte), 0};
    eRow* row = WrapInRow(NewWord(text, 0, &symbol, 0));
    SizeEObject(*row, port);
    // One port serves all the bytes, so without erasing it the ink of the glyph before would let a
    // missing one pass.
    port.eraseZone(port.bounds);
    DrawEObjectInPort(*row, port, false, false, false, 4, 4);
    EXPECT_GT(InkCount(port), 0) << std::hex << byte;
    DestroyNode(row);
  }
}

}  // namespace
}  // namespace zv::test
