// exprcode: the encodings the format fixes, round trips, line breaks, finding exprcode in
// clipboard and HTML text, and malformed text refused whole with a data error.
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/printable_numbers.h"
#include "richtext/exprcode.h"
#include "richtext/box_factory.h"
#include "richtext/layout.h"
#include "richtext/paragraph.h"
#include "richtext/picture_char.h"
#include "ports/pictures/picture_object.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

// Most tests build a small tree, write it with ExprCodeText, read that text with
// ReadExprCodeFromBuffer and compare either the words and fields of the tree read or the text it
// writes in turn. Others hand the reader texts put together from kHeader, compact integers and the
// end mark "]|[", to see which error number comes back. NodeOwner frees a tree at the end of its
// scope, so a node goes into a tree by release() and the sequence that InsertIntoRow returns must
// be taken into an owner again. Drawing needs a layout first, so SizeEObject comes before
// DrawEObjectInPort.
constexpr char kHeader[] = "]|Expr|[";

// The compact integer n as the format writes it.
std::string CI(int32_t n) {
  // The string takes its length from the value EncodeCompactInt returns, so the digits need no
  // terminating zero.
  char digits[kMaxCompactIntLength];
  return std::string(digits, static_cast<size_t>(EncodeCompactInt(n, digits)));
}

// The helpers are static and free every tree they read themselves; ParagraphOf alone hands a tree
// to its caller, who must own it.
class ExprCodeTest : public RichTextTest {
 protected:
  // The text of the tree after the envelope's header and background, without the end mark.
  static std::string Body(const eExpr& root) {
    // With the background left out, the first '}' closes the header, so the body starts right
    // after it.
    ExprCodeOptions options;
    options.noBackground = true;
    std::string text = ExprCodeText(root, options);
    const size_t start = text.find('}') + 1;
    // The 3 is the length of the end mark "]|[". In a text of 30 characters with its first '}' at
    // 14, start is 15 and the body is the 12 characters from there.
    return text.substr(start, text.size() - start - 3);
  }
  // A prefix such as "\n  " asks for broken lines. Tests that pass one compare the result of Again
  // with the text written without it, since Again passes none.
  static std::string Text(const eExpr& root, const char* prefix = nullptr) {
    ExprCodeOptions options;
    options.linePrefix = prefix;
    return ExprCodeText(root, options);
  }
  // Reads text and writes it again.
  static std::string Again(const std::string& text) {
    // The tree is used without a null check, so text must be well formed; malformed text belongs
    // in ReadFails.
    NodeOwner read(ReadExprCodeFromBuffer(text.data(), text.size()));
    return Text(*read);
  }
  // Gives the error number raised while reading. The owner lives inside the lambda, so a tree that
  // is read after all is freed there.
  static int ReadFails(const std::string& text) {
    return RunGuarded([&] { NodeOwner read(ReadExprCodeFromBuffer(text.data(), text.size())); });
  }
  // RowOf splits the text into words and spaces, and this moves them into a paragraph, so child
  // indexes are the same as in the row: "a b" gives a, the space and b.
  static eParagraph* ParagraphOf(std::string_view text) {
    NodeOwner row(RowOf(text));
    NodeOwner paragraph(NewParagraph(row->childCount, nullptr));
    // Each child is detached before it is set, or both the row and the paragraph would own it. The
    // loop counts on childCount and the other positions staying as they are while children are
    // taken out.
    for (int32_t i = 0; i < row->childCount; ++i) paragraph->setChild(i, row->detachChild(i));
    return static_cast<eParagraph*>(paragraph.release());
  }
};

// An empty row is "_", one character follows "^" with no closing mark, and longer content stands
// between "(" and "}".
TEST_F(ExprCodeTest, RowsWriteTheirThreeForms) {
  NodeOwner empty(NewEmptyRow());
  EXPECT_EQ(Body(*empty), "_");
  NodeOwner x(RowOf("x"));
  const std::string one = Body(*x);
  EXPECT_EQ(one.front(), '^');
  EXPECT_EQ(one.back(), 'x');
  // "ab" is still a single word, so it is the second character and not a second child that calls
  // for the bracketed form.
  NodeOwner ab(RowOf("ab"));
  const std::string two = Body(*ab);
  EXPECT_EQ(two.substr(0, 2), "(" + CI(1));
  EXPECT_EQ(two.substr(two.size() - 3), "ab}");
}

// The plus of a+b is expected as two characters: 43 & 63 is 43, and 43 + 32 is 75, the letter K,
// so the body holds "a,Kb".
TEST_F(ExprCodeTest, SameStyleWritesItsCodesOnceAndEscapesOtherBytes) {
  NodeOwner row(RowOf("ab a+b"));
  const std::string body = Body(*row);
  // The first and last positions are equal when the mark stands in the body at most once; a second
  // definition for a later word would set them apart.
  EXPECT_EQ(body.find('"'), body.rfind('"')) << body;  // one font definition
  EXPECT_EQ(body.find(';'), body.rfind(';')) << body;  // one size
  // '+' (43) is ',' and (43 & 63) + 32.
  EXPECT_NE(body.find(std::string("a,") + static_cast<char>(43 + 32) + "b"), std::string::npos) << body;
  // It reads back as three words.
  NodeOwner read(ReadExprCodeFromBuffer(Text(*row).data(), Text(*row).size()));
  EXPECT_EQ(Words(*read), "ab|_|a|+|b");
}

// The codes t, l and m come back as s, while s, T and h keep their own code, so a round trip may
// change a special character.
TEST_F(ExprCodeTest, SpecialCharactersReadBackAsTheFormatSays) {
  const struct {
    char code;
    char back;
  } cases[] = {{'s', 's'}, {'t', 's'}, {'T', 'T'}, {'h', 'h'}, {'l', 's'}, {'m', 's'}};
  for (const auto& c : cases) {
    NodeOwner row(WrapInRow(NewSpecialChar(c.code, nullptr, 0)));
    const std::string text = Text(*row);
    NodeOwner read(ReadExprCodeFromBuffer(text.data(), text.size()));
    // Stops here on a wrong count, because the next line reads child 0 without a check.
    ASSERT_EQ(read->childCount, 1);
    EXPECT_EQ(static_cast<const eSpecialChar*>(read->child(0))->code(), c.back) << c.code;
  }
}

// Puts bold, a relative size with a font name, a colour, paragraph fields and a wide word into one
// tree, so that codes which switch on for one word must also switch off for the next.
TEST_F(ExprCodeTest, StyledColouredParagraphRoundTrips) {
  NodeOwner paragraph(ParagraphOf("Some bold words 12 and x2"));
  TextStyle bold = NoChangeStyle();
  bold.bold = kStyleOn;
  // Words and spaces alternate, so children 2, 4 and 6 are "bold", "words" and "12".
  static_cast<eChar*>(paragraph->child(2))->applyStyle(bold);
  TextStyle large = NoChangeStyle();
  large.size = kSizeUnchanged + 2;
  large.setName("Courier");
  static_cast<eChar*>(paragraph->child(4))->applyStyle(large);
  paragraph->child(6)->colour = 0xE0;
  auto& p = static_cast<eParagraph&>(*paragraph);
  p.horizontalAlign = 1;
  p.width = 200;
  p.tabs[1] = MakeTabStop(kTabDecimal, 150);
  // The length is passed because the bytes are raw. A byte above 127 standing unescaped in
  // exprcode is refused, as the malformed cases show, so these have to be written in another form.
  NodeOwner wide(NewWideWord(std::string("\x82\xA0\x82\xA2", 4), 0, nullptr, 0));
  // The paragraph is released before the call and the sequence returned takes its place; p is not
  // used after this, since it refers to the sequence from before the insertion.
  eSequence* grown = InsertIntoRow(static_cast<eSequence*>(paragraph.release()), 0, 0, wide.release());
  paragraph.reset(grown);

  const std::string text = Text(*paragraph, "\n  ");
  // The text read has line prefixes and the one expected has none, so this holds only if the
  // reader drops them.
  EXPECT_EQ(Again(text), Text(*paragraph)) << text;
  NodeOwner read(ReadExprCodeFromBuffer(text.data(), text.size()));
  ASSERT_TRUE(read->isParagraph());
  const auto& back = static_cast<const eParagraph&>(*read);
  EXPECT_EQ(back.horizontalAlign, 1);
  EXPECT_EQ(back.width, 200);
  EXPECT_EQ(back.tabs, static_cast<const eParagraph&>(*paragraph).tabs);
  EXPECT_EQ(Words(back), Words(*paragraph));
  // The wide word went in at 0 and moved every child up by one, so the coloured "12" is now child
  // 7 instead of 6.
  EXPECT_EQ(back.child(7)->colour, 0xE0);
  EXPECT_TRUE(static_cast<const eWord*>(back.child(0))->isWide());
}

// No line may pass 80 characters, its prefix included and the newline not, and reading must put
// the broken lines together again.
TEST_F(ExprCodeTest, LongTextBreaksIntoPrefixedLines) {
  std::string words;
  // The words and their spaces come to 410 characters, 10 times 6 and 50 times 7, more than five
  // lines of 80 could hold.
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  NodeOwner paragraph(ParagraphOf(words));
  const std::string text = Text(*paragraph, "\n  ");
  size_t lines = 0;
  for (size_t at = 0, next; at < text.size(); at = next + 1, ++lines) {
    next = text.find('\n', at);
    // The last line has no newline after it, so it ends where the text does, and at = next + 1
    // then ends the loop.
    if (next == std::string::npos) next = text.size();
    const std::string line = text.substr(at, next - at);
    EXPECT_LE(line.size(), 80u) << line;
    // The first line starts with the header itself; each later one starts with the two spaces of
    // the prefix and a bar.
    if (at > 0) {
      EXPECT_EQ(line.substr(0, 3), "  |") << line;
    }
  }
  EXPECT_GT(lines, 5u);
  EXPECT_EQ(Again(text), Text(*paragraph));
}

// A word that names the natural style's font outright comes back with the name "*", so the
// explicit name is not kept.
TEST_F(ExprCodeTest, NaturalFontReadsBackAsTheNaturalStyle) {
  NodeOwner row(RowOf("ab"));
  TextStyle named = NoChangeStyle();
  named.setName(StyleRecord(kNaturalStyle).fontName);
  static_cast<eChar*>(row->child(0))->applyStyle(named);
  const std::string text = Text(*row);
  NodeOwner read(ReadExprCodeFromBuffer(text.data(), text.size()));
  TextStyle style;
  UnpackTextStyle(style, static_cast<const eChar*>(read->child(0))->ownStyle);
  EXPECT_STREQ(style.fontName, "*");
}

// The same code is looked for between plain words and as an escaped attribute value; a start mark
// with no end gives null instead of an error.
TEST_F(ExprCodeTest, FindsExprCodeInClipboardAndHtmlText) {
  // ('<' is escaped with a backslash, which HTML unescaping drops: not used here.)
  NodeOwner row(RowOf("a>b"));
  const std::string code = Text(*row);
  const std::string plain = "before " + code + " after";
  NodeOwner found(FindExprCode(plain.data(), plain.size()));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(Words(*found), "a|>|b");
  std::string escaped;
  // The last branch makes a std::string, which gives the whole chain that type. The ampersand is
  // escaped too, or one in the code itself could be taken for the start of an entity.
  for (char c : code) escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
  const std::string html = "<object exprcode=\"" + escaped + "\">";
  NodeOwner fromHtml(FindExprCode(html.data(), html.size()));
  ASSERT_NE(fromHtml, nullptr);
  EXPECT_EQ(Words(*fromHtml), "a|>|b");
  const std::string unfinished = std::string(kHeader) + "#";
  EXPECT_EQ(FindExprCode(unfinished.data(), unfinished.size()), nullptr);
  // The length 13 covers the whole literal, so it is &nbsp; that ends the result, and the c after
  // it is dropped.
  EXPECT_EQ(UnescapeExprCodeHtml("a&lt;b&nbsp;c", 13), "a<b");
}

// Every box kind, with text in its first part and inside a paragraph, reads back as the same box
// and writes the same text again.
TEST_F(ExprCodeTest, EveryBoxKindRoundTrips) {
  const uint16_t kinds[] = {
      0x0012, 0x0022, 0x0052, 0x0062, 0x0072,  // fractions
      0x0032,                                  // radical
      0x1111, 0x1771, 0x1221, 0x1441, 0x1561,  // fences
      0x9201, 0x9021,                          // a brace on one side alone
      0x2003, 0x2013, 0x2023, 0x2083, 0x2103, 0x2203, 0x2403,  // integrals
      0x4011, 0x4021, 0x4041, 0x4061, 0x4071, 0x4271, 0x4081, 0x4051,  // accents
      0x5003, 0x5002, 0x5001, 0x5E04, 0x5093, 0x5078,  // scripts
  };
  for (const uint16_t kind : kinds) {
    NodeOwner box(NewBoxFromKindCode(kind));
    ASSERT_NE(box, nullptr) << std::hex << kind;
    // Fills every slot, whatever the number of parts: the first gets "a+1", odd ones "b" and later
    // even ones an empty row. A box of three parts thus holds a+1, b and nothing.
    for (int32_t i = 0; i < box->childCount; ++i)
      box->setChild(i, i == 0 ? RowOf("a+1") : i % 2 == 0 ? NewEmptyRow() : RowOf("b"));
    // "x = " makes four children, x, space, = and space, so inserting at 4 puts the box at the
    // end, where it is read as child 4.
    NodeOwner paragraph(ParagraphOf("x = "));
    eSequence* grown =
        InsertIntoRow(static_cast<eSequence*>(paragraph.release()), 4, 4, box.release());
    paragraph.reset(grown);
    const std::string text = Text(*paragraph);
    NodeOwner read(ReadExprCodeFromBuffer(text.data(), text.size()));
    ASSERT_TRUE(read->child(4)->isBox()) << std::hex << kind;
    EXPECT_EQ(static_cast<eBox*>(read->child(4))->kindCode(), kind) << std::hex << kind;
    EXPECT_EQ(Words(*read->child(4)->child(0)), "a|+|1");
    EXPECT_EQ(Again(text), text) << std::hex << kind;
    // Every kind lays out and draws.
    BitmapPort& port = Port(Zone{0, 0, 400, 200, 0, 0});
    SizeEObject(*read, port);
    DrawEObjectInPort(*read, port, false, false, false, 0, 0);
    EXPECT_GT(read->child(4)->width(), 0) << std::hex << kind;
  }
  // The factory answers null for a kind it does not build. Within exprcode the same 0x0042 makes
  // the reader fail with 617.
  EXPECT_EQ(NewBoxFromKindCode(0x0042), nullptr);
  EXPECT_EQ(NewBoxFromKindCode(0x6000), nullptr);
  EXPECT_EQ(NewBoxFromKindCode(0x1002), nullptr);
  EXPECT_EQ(NewBoxFromKindCode(0x5040), nullptr);  // an operand with no slot for the base
  // A new box has its slots but no parts: each child is null until it is set.
  NodeOwner script(NewBoxFromKindCode(0x5003));
  EXPECT_EQ(script->childCount, 3);
  EXPECT_EQ(script->child(0), nullptr);
}

// Random trees of every box kind, words, spaces and rows: writing, reading and writing again give
// the same text, and the tree read is the tree written.
TEST_F(ExprCodeTest, RandomTreesRoundTrip) {
  // The seed is fixed and the standard defines this generator's numbers, so a trial number in a
  // failure message names the same tree on each run.
  std::mt19937 random(20261215);
  const uint16_t kinds[] = {0x0012, 0x0062, 0x0032, 0x1111, 0x9201, 0x2003,
                            0x2223, 0x4071, 0x4231, 0x5003, 0x5E04, 0x5078};
  // The lambda calls itself through the std::function it captures by reference. Each box takes one
  // from depth and none is made at 0, so row(5) nests at most five boxes.
  std::function<eExpr*(int)> row = [&](int depth) -> eExpr* {
    const int count = static_cast<int>(random() % 4);
    NodeOwner result(RowOf(count == 0 ? "" : count == 1 ? "q" : count == 2 ? "x y" : "12+ab"));
    if (depth > 0 && random() % 2 == 0) {
      NodeOwner box(NewBoxFromKindCode(kinds[random() % std::size(kinds)]));
      for (int32_t i = 0; i < box->childCount; ++i) box->setChild(i, row(depth - 1));
      // The + 1 lets the box also go after the last child; in an empty row the remainder by 1 is
      // 0, its one position.
      const int32_t at = static_cast<int32_t>(random() % (result->childCount + 1));
      result.reset(InsertIntoRow(static_cast<eSequence*>(result.release()), at, at, box.release()));
    }
    return result.release();
  };
  for (int trial = 0; trial < 60; ++trial) {
    NodeOwner tree(row(5));
    const std::string text = Text(*tree);
    NodeOwner read(ReadExprCodeFromBuffer(text.data(), text.size()));
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(Text(*read), text) << trial;
    // Walks both trees with explicit stacks. Children are pushed in the same order on each, so the
    // two tops stand at the same place in their trees.
    std::vector<const eExpr*> a{tree.get()}, b{read.get()};
    while (!a.empty() && !b.empty()) {
      const eExpr* x = a.back();
      const eExpr* y = b.back();
      a.pop_back();
      b.pop_back();
      // The counts must agree before the loop below, which reads the children of both nodes by the
      // count of x.
      ASSERT_EQ(x->childCount, y->childCount) << trial;
      ASSERT_EQ(x->isBox(), y->isBox()) << trial;
      if (x->isBox()) {
        EXPECT_EQ(static_cast<const eBox*>(x)->kindCode(), static_cast<const eBox*>(y)->kindCode());
      }
      for (int32_t i = 0; i < x->childCount; ++i) {
        if (x->child(i) != nullptr) a.push_back(x->child(i));
        if (y->child(i) != nullptr) b.push_back(y->child(i));
      }
    }
  }
}

// A picture standing in text is written as its picture records, framed by the line prefix on
// long lines, and reads back as a picture character that draws the same pixels; the copy read
// lives on when the tree written is gone.
TEST_F(ExprCodeTest, APictureCharacterRoundTrips) {
  BitmapPort& source = Port(Zone{0, 0, 24, 12, 0, 0});
  source.eraseZone(source.bounds);
  // The black zone leaves a white margin of 4 pixels at the sides and 2 above and below, so one
  // pixel inside it and one outside tell whether the picture was drawn in place.
  source.paintZone(Zone{4, 2, 20, 10, 0, 0}, RGBColour{0, 0, 0, 255});
  NodeOwner row(RowOf("a  b"));
  // "a  b" has two space children, and index 2 lies between them, so the picture reads back as
  // child 2.
  row.reset(InsertIntoRow(static_cast<eSequence*>(row.release()), 2, 2,
                          NewPictureChar(TextPictureOf(NewPictureFromPort(source, 2)), nullptr, 0)));
  ExprCodeOptions options;
  options.linePrefix = "\n  ";
  options.pictureNative = true;
  options.picturePng = true;
  const std::string text = ExprCodeText(*row, options);
  const size_t records = text.find("`g");
  ASSERT_NE(records, std::string::npos);
  // Searched from the start of the records on: a break inside them closes the line with a bar and
  // CR LF before the prefix and its own bar.
  EXPECT_NE(text.find("|\r\n  |", records), std::string::npos);
  row.reset();
  NodeOwner read(ReadExprCodeFromBuffer(text.data(), text.size()));
  ASSERT_TRUE(read->child(2)->isPicture());
  EXPECT_EQ(ExprCodeText(*read, options), text);
  BitmapPort& port = Port(Zone{0, 0, 200, 60, 0, 0});
  port.eraseZone(port.bounds);
  SizeEObject(*read, port);
  DrawEObjectInPort(*read, port, false, false, false, 0, 0);
  const eExpr& picture = *read->child(2);
  EXPECT_EQ(picture.width(), 24);
  // The point 12, 6 falls in the black zone, 4 to 20 by 2 to 10, and the point 1, 1 in the margin.
  EXPECT_NE(Pixel(port, picture.zone.left + 12, picture.zone.top + 6), 0xFFFFFFu);
  EXPECT_EQ(Pixel(port, picture.zone.left + 1, picture.zone.top + 1), 0xFFFFFFu);
}

TEST_F(ExprCodeTest, MalformedTextIsRefusedWhole) {
  NodeOwner row(RowOf("ab cd"));
  const std::string good = Text(*row);
  // Without the 3 characters of the end mark, body ends in the "}" of the row; cases that cut one
  // more character put a bad byte just before that brace.
  const std::string body = good.substr(0, good.size() - 3);
  const struct {
    const char* what;
    std::string text;
    int error;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 5), 617},
      {"wrong start mark", "]|Expr|]" + good.substr(8), 617},
      {"wrong end mark", body + "]|]", 617},
      {"control character", body.substr(0, body.size() - 1) + "\x01}]|[", 617},
      {"high byte", body.substr(0, body.size() - 1) + "\xC3}]|[", 617},
      {"closing brace with no list", std::string(kHeader) + "}]|[", 617},
      {"nothing after the header", kHeader, 617},
      {"font index out of turn", std::string(kHeader) + "\"" + CI(5) + "abc^:" + CI(5) + "x]|[", 617},
      {"box of an unknown class", std::string(kHeader) + "<" + CI(0x42) + "_}]|[", 617},
      {"script short of a part", std::string(kHeader) + "$__]|[", 617},
      {"script holding a word", std::string(kHeader) + "$_x_]|[", 617},
      {"integral short of a part", std::string(kHeader) + "<" + CI(0x2003) + "__}]|[", 617},
      {"fraction holding a word", std::string(kHeader) + "<" + CI(0x12) + "x_}]|[", 617},
      {"fraction short of a part", std::string(kHeader) + "<" + CI(0x12) + "_}]|[", 617},
      {"picture group", std::string(kHeader) + "`g}]|[", 617},
      {"junk after the root", std::string(kHeader) + "_x]|[", 617},
      {"nested sequences", std::string(kHeader) + "(" + CI(1) + "_}]|[", 617},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFails(c.text), c.error) << c.what;
}

// Both texts break a single limit and are otherwise closed properly, so that the error comes from
// the limit.
TEST_F(ExprCodeTest, DeepNestingAndManyFontsHaveBounds) {
  std::string deep = kHeader;
  for (int i = 0; i < kMaxExprCodeDepth + 10; ++i) deep += '^';
  deep += "x]|[";
  EXPECT_EQ(ReadFails(deep), 617);
  std::string fonts = std::string(kHeader) + "(" + CI(1);
  // Runs to the limit inclusive, one definition too many. The indexes count up from 0 because one
  // out of turn fails with 617, which would hide the font error.
  for (int i = 0; i <= kMaxExprCodeFonts; ++i) {
    fonts += '"' + CI(i) + "F^";
  }
  fonts += "x}]|[";
  EXPECT_EQ(ReadFails(fonts), kErrTooManyFonts);
}

}  // namespace
}  // namespace zv::test
