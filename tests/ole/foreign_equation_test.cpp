/*
 * Checks the reader of MTEF equation data on byte sequences built by hand. The reading tests
 * append records to a header and pass the bytes to the reader, which returns the characters it
 * kept and the flags complete and unsupported. Other tests map single characters and call the
 * import entry. A scripted host records message boxes, so a test can tell whether one was shown.
 */
#include "ole/foreign_equation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app_strings.h"
#include "base/errors.h"
#include "richtext/enode.h"
#include "richtext/rows.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

using Bytes = std::vector<uint8_t>;

// A version 5 header: version, platform, product, product version and subversion, the
// application key, the options.
Bytes Header() { return {5, 1, 0, 6, 0, 'D', 'S', 'M', 'T', '6', 0, 0}; }

constexpr uint8_t kVariable = 131, kGreek = 132;

void Add(Bytes& bytes, std::initializer_list<uint8_t> more) { bytes.insert(bytes.end(), more); }
void AddChar(Bytes& bytes, uint8_t typeface, uint16_t code) {
  // The code goes low byte first: 0x03B1 is stored as 0xB1, 0x03.
  Add(bytes, {2, 0, typeface, static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)});
}

std::string Text(const ForeignEquation& equation) {
  std::string text;
  // A symbol is shown as '#' because its code alone looks like a letter: alpha is kept as 'a'.
  for (const ForeignChar& c : equation.chars) text += c.symbol ? '#' : static_cast<char>(c.code);
  return text;
}

ForeignEquation Read(const Bytes& bytes) { return ReadMtefEquation(bytes.data(), bytes.size()); }

// x = alpha in a line, then a pile whose content is not kept.
Bytes Equation() {
  Bytes bytes = Header();
  Add(bytes, {1, 0});
  AddChar(bytes, kVariable, 'x');
  AddChar(bytes, kVariable, '=');
  AddChar(bytes, kGreek, 0x03B1);
  Add(bytes, {4, 0, 1, 1});  // pile, alignments
  Add(bytes, {1, 0});
  AddChar(bytes, kVariable, 'p');
  Add(bytes, {0, 0, 0});  // the line, the pile, the outer line end
  return bytes;
}

TEST(ForeignEquation, ReadsCharactersIntoOneRow) {
  const ForeignEquation equation = Read(Equation());
  EXPECT_TRUE(equation.complete);
  EXPECT_FALSE(equation.unsupported);
  // Stops the test on a mismatch, since chars[2] is read next. The 'p' of the pile must not
  // appear.
  ASSERT_EQ(Text(equation), "x=#");
  EXPECT_EQ(equation.chars[2].code, 'a');  // alpha in the Symbol font

  // Counted before the row is built, so a child left behind by DestroyNode shows as a difference.
  const int64_t before = LiveNodeCount();
  eRow* row = RowFromForeignEquation(equation);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->childCount, 3);
  DestroyNode(row);
  EXPECT_EQ(LiveNodeCount(), before);
}

TEST(ForeignEquation, DamagedEquationsKeepWhatWasRead) {
  test::ScriptedHost host;
  const Bytes good = Equation();
  // Every truncation stops cleanly with the characters before it.
  for (size_t n = 0; n < good.size(); ++n) {
    const ForeignEquation equation = Read(Bytes(good.begin(), good.begin() + static_cast<long>(n)));
    // Three is the bound even for cuts inside the pile. At n = 0 the reader gets a length of zero,
    // perhaps with a null pointer.
    EXPECT_LE(equation.chars.size(), 3u) << n;
  }
  struct Case {
    const char* what;
    Bytes tail;
    bool complete;
  };
  Bytes deepLines, fonts, unknown, longString;
  // With <= the loop runs once more than the limit allows, as does the next one.
  for (int i = 0; i <= kMaxForeignNesting; ++i) Add(deepLines, {1, 0});
  for (int i = 0; i <= kMaxForeignDefinitions; ++i) Add(fonts, {17, 1, 'F', 0});
  Add(unknown, {12});
  Add(longString, {19, 'a', 'b'});  // an encoding name without its end
  const Case cases[] = {
      {"lines nested deeper than the limit", deepLines, false},
      {"more font definitions than the limit", fonts, false},
      {"a record the format does not have", unknown, false},
      {"a name running past the data", longString, false},
      {"a font definition", {17, 1, 'F', 'o', 0}, true},
  };
  for (const Case& c : cases) {
    Bytes bytes = Header();
    // The 'y' precedes each tail, so it must survive whether or not the tail is readable.
    AddChar(bytes, kVariable, 'y');
    bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
    const ForeignEquation equation = Read(bytes);
    EXPECT_EQ(equation.complete, c.complete) << c.what;
    EXPECT_EQ(Text(equation), "y") << c.what;
  }
  // Damage is reported through the complete flag alone, with no message box.
  EXPECT_TRUE(host.boxes.empty());
}

TEST(ForeignEquation, CharactersWithoutACounterpartBecomeQuestionMarks) {
  bool unsupported = false;
  EXPECT_EQ(MtefCharObject(kVariable, 'q', unsupported).code, 'q');
  EXPECT_FALSE(unsupported);
  EXPECT_EQ(MtefCharObject(kVariable, 0x4E2D, unsupported).code, '?');  // not in the character set
  EXPECT_TRUE(unsupported);
  // Cleared so that the last check cannot pass on the flag left by the character before.
  unsupported = false;
  EXPECT_EQ(MtefCharObject(200, 'q', unsupported).code, '?');  // a typeface of no kind known
  EXPECT_TRUE(unsupported);
}

TEST(ForeignEquation, TheImportEntrySaysItIsNotOffered) {
  test::ScriptedHost host;
  EXPECT_EQ(ImportMathTypeEquation(), nullptr);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, LoadAppString(kStrNotImplemented));
  // The type is a set of flags, so only the icon bit is tested.
  EXPECT_NE(host.boxes[0].type & MB_ICONINFORMATION, 0u);
}

}  // namespace
}  // namespace zv
