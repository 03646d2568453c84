// The PostScript port's text: header and trailer, paths, colours, dashes, shapes, strings and
// font names, in both output modes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/memory.h"
#include "core/streams.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "tests/ports/drawing_fixture.h"
#include "ports/fonts.h"
#include "ports/postscript/ps_port.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

// Fixture that collects a port's output in memory and checks it as text. Port() opens a port on
// out_, the test draws, and Text() closes the port and takes the output. The output mode, the
// grouping flag and the list of used fonts are shared outside the fixture, so SetUp sets them
// before a port is made.
class PostScriptPortTest : public test::DrawingTest {
 protected:
  void SetUp() override {
    PSContext().mode = kPSEncapsulated;
    PSContext().grouped = false;
    ClearUsedFonts();
    out_ = NewMemoryOutStream(256);
  }
  // The mode outlives the test; left at Illustrator it would change the output of later ones.
  void TearDown() override { PSContext().mode = kPSEncapsulated; }

  oPostScriptPort& Port(int scale = 16, int rotation = 0, bool flip = true, const Zone& zone = {0, 0, 100, 100, 0, 0}) {
    // The new port is built before reset destroys an old one. Close the old one with Text() first,
    // or its closing text would come after the new header.
    psPort_.reset(NewPostScriptPort(*out_, zone, nullptr, nullptr, scale, rotation, flip, true));
    return *psPort_;
  }
  // Everything written so far (the port closed first when `finish`), line ends as LF.
  std::string Text(bool finish = true) {
    // Destroying the port makes it write its trailer, so this has to come before the buffer is
    // taken.
    if (finish) psPort_.reset();
    size_t length = 0;
    // detach hands the buffer over to the caller, who frees it below.
    char* data = out_->detach(length);
    std::string text;
    for (size_t i = 0; i < length; ++i)
      if (data[i] != '\r') text += data[i];
    FreePtr(data);
    return text;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moves on by one character after a match, so matches that share a line end are both counted.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  // Declared before the port: members are destroyed in reverse order, so a port still open at the
  // end finds its stream alive while it writes its trailer.
  std::unique_ptr<oOMemoryStream> out_;
  std::unique_ptr<oPostScriptPort> psPort_;
};

TEST_F(PostScriptPortTest, EncapsulatedFileHasItsHeaderAndTrailer) {
  Port();
  const std::string text = Text();
  EXPECT_EQ(text.rfind("%!PS-Adobe-2.0 EPSF-1.2\n", 0), 0u);
  EXPECT_NE(text.find("\n%%DocumentFonts: \n"), std::string::npos);  // no fonts noted
  EXPECT_NE(text.find("\n%%BoundingBox: 0 0 100 100 \n"), std::string::npos);
  EXPECT_NE(text.find("\n[ 1 0 0 1 0 0 ] concat\n"), std::string::npos);
  // The last 27 characters: 9 for grestore, 10 for the trailer line and 8 for restore, line ends
  // included.
  EXPECT_EQ(text.substr(text.size() - 27), "grestore\n%%Trailer\nrestore\n");
}

TEST_F(PostScriptPortTest, RotationTurnsTheMatrix) {
  // 9000 is a quarter turn, in hundredths of a degree. The matrix sends (x, y) to (y, 100 - x);
  // the offset of 100 brings the turned page back into the box.
  Port(16, 9000, false);
  EXPECT_NE(Text().find("\n[ 0 -1 1 0 0 100 ] concat\n"), std::string::npos);
}

TEST_F(PostScriptPortTest, LongPathsAreStrokedEveryThreeHundredSegments) {
  oPostScriptPort& port = Port();
  port.startLine(1);
  port.moveTo(0, 0);
  // One segment more than the limit, so that something follows the restart. Point 300 is (300 %
  // 50, 300 % 7) = (0, 6), and y is written from the bottom as 100 - 6 = 94. The new path has to
  // begin at that same point or the line would show a gap.
  for (int i = 1; i <= 301; ++i) port.lineTo(i % 50, i % 7);
  port.endLine();
  const std::string text = Text();
  EXPECT_EQ(Count(text, "\nSz\n"), 1);                // one restart
  EXPECT_EQ(Count(text, "Mz\n"), 2);                  // the start and the restart
  EXPECT_NE(text.find("0 94 Lz\nSz\n0 94 Mz\n"), std::string::npos);  // at the 300th point (0, 6)
}

// A smooth polyline is stroked as a path of its own with round ends and joins; the line's path
// before it keeps its square ends, and the output's ends and joins are square and mitred again.
TEST_F(PostScriptPortTest, SmoothPolylinesAreStrokedAloneWithRoundEndsAndJoins) {
  const ZonePoint bracket[] = {{5, 0}, {3, 2}, {1, 6}};
  for (int mode : {kPSEncapsulated, kPSIllustrator}) {
    PSContext().mode = mode;
    oPostScriptPort& port = Port();
    port.startLine(1);
    port.moveTo(0, 0);
    port.lineTo(5, 0);
    port.smoothPolyline(3, bracket);
    port.endLine();
    const std::string text = Text();
    if (mode == kPSEncapsulated) {
      EXPECT_NE(
          text.find(
              "0 100 Mz\n5 100 Lz\n Sz \n1 setlinecap 1 setlinejoin\n5 100 Mz\n3 98 Lz\n1 94 Lz\n"
              " Sz \n2 setlinecap 0 setlinejoin\n"),
          std::string::npos)
          << text;
    } else {
      const size_t round = text.find("1 J\n1 j\n");
      ASSERT_NE(round, std::string::npos) << text;
      // Searched from the round settings onwards, so that square ends set earlier in the file do
      // not count as the return to them.
      EXPECT_NE(text.find("S\n2 J\n0 j\n", round), std::string::npos) << text;
    }
  }
}

TEST_F(PostScriptPortTest, ColoursAreWrittenOnlyWhenTheyChangeInEncapsulatedMode) {
  oPostScriptPort& port = Port();
  const RGBColour grey{128, 128, 128, 255};
  port.paintZone(Zone{0, 0, 10, 10, 0, 0}, grey);
  port.paintZone(Zone{10, 0, 20, 10, 0, 0}, grey);
  // The second zone has the same grey and so writes no colour of its own.
  EXPECT_EQ(Count(Text(), "128 Gz "), 1);

  PSContext().mode = kPSIllustrator;
  out_ = NewMemoryOutStream(256);
  oPostScriptPort& illustrator = Port();
  illustrator.paintZone(Zone{0, 0, 10, 10, 0, 0}, grey);
  illustrator.paintZone(Zone{10, 0, 20, 10, 0, 0}, grey);
  const std::string text = Text();
  // In Illustrator mode both zones write their colour again, as stroke (K) and as fill (k).
  EXPECT_EQ(Count(text, " K\n"), 2);
  EXPECT_EQ(Count(text, " k\n"), 2);
}

TEST_F(PostScriptPortTest, CircleIsPlacedAtItsLowerCorner) {
  oPostScriptPort& port = Port();
  port.paintCircle(Zone{0, 0, 10, 10, 0, 0});
  // y counts upwards in the output, so the zone's bottom edge at 10 becomes 100 - 10 = 90; the 10
  // after it is the size.
  EXPECT_NE(Text().find("0 90 10 Rz\n"), std::string::npos);
}

TEST_F(PostScriptPortTest, IllustratorDotsScaleWithThePort) {
  PSContext().mode = kPSIllustrator;
  // At this larger scale the dash pattern comes out as 8 on and 24 off.
  oPostScriptPort& port = Port(267);
  port.startDeluxeLine(1, kBlackColour, kDottedPattern, kCopyMode);
  port.endLine();
  EXPECT_NE(Text().find(" [8.000 24.000] 0 d \n"), std::string::npos);
}

TEST_F(PostScriptPortTest, StringsEscapeEveryByteThatNeedsIt) {
  const int font = FontNumberForLetter('t');
  struct Case {
    const char* text;
    const char* written;
  };
  // Brackets and the backslash get a backslash in front, as they have a meaning inside a
  // PostScript string. Bytes outside printable ASCII become three octal digits: 0xE9 is 351, a
  // line feed 012, 0x7F 177.
  for (const Case& c : {Case{"a(b)", "(a\\(b\\)) tz"}, Case{"\xE9", "(\\351) tz"}, Case{"a\\b", "(a\\\\b) tz"},
                        Case{"\n\x7F", "(\\012\\177) tz"}}) {
    out_ = NewMemoryOutStream(256);
    Port().drawString(c.text, font, 10, 20);
    EXPECT_NE(Text().find(std::string("\n") + c.written + "\n"), std::string::npos) << c.written;
  }
}

TEST_F(PostScriptPortTest, FontNamesAreSanitised) {
  EXPECT_EQ(SanitisePSName("Liberation Serif"), "LiberationSerif");
  // Blanks, line ends and the characters that delimit PostScript tokens are dropped, since one of
  // them would end the name early. An empty name falls back to a standard font, and a long one is
  // cut to the limit.
  EXPECT_EQ(SanitisePSName("a/b(c)%d\n[e]{f}<g>"), "abcdefg");
  EXPECT_EQ(SanitisePSName(""), "Times-Roman");
  EXPECT_EQ(SanitisePSName(std::string(80, 'x')).size(), kPSFontNameLimit);
}

TEST_F(PostScriptPortTest, FontsOfOneNameAreDeclaredOnce) {
  FontDescription description;
  std::snprintf(description.face, sizeof description.face, "%s", "Times");
  description.size = 12;
  const int twelve = FontNumberForSpec(description);
  description.size = 18;
  const int eighteen = FontNumberForSpec(description);
  // Both sizes resolve to one PostScript name, and the list goes by name, not by font number. They
  // are noted before the port is made so that the header can list them.
  NoteUsedFont(twelve);
  NoteUsedFont(eighteen);
  ASSERT_EQ(PSContext().usedFonts.size(), 1u);
  Port();
  EXPECT_NE(Text().find("%%DocumentFonts:  LiberationSerif\n"), std::string::npos);
}

TEST_F(PostScriptPortTest, ImagesWriteHexRowsOfTheirDepth) {
  for (int depth : {kMonochromeDepth, kRgbDepth}) {
    out_ = NewMemoryOutStream(256);
    oPostScriptPort& port = Port();
    std::unique_ptr<BitmapPort> image(NewBitmapPort(Zone{0, 0, 10, 3, 0, 0}, 16, depth));
    port.restorePix(5, 5, *image);
    const std::string text = Text();
    const size_t data = text.find("{<\n");
    ASSERT_NE(data, std::string::npos);
    const size_t row = text.find('\n', data + 3);
    // A row takes whole bytes, two hex digits each: 10 pixels of one bit need 2 bytes, so 4
    // digits, and 10 pixels of three colour bytes need 30 bytes, so 60.
    EXPECT_EQ(row - (data + 3), depth == kMonochromeDepth ? 4u : 60u);
    EXPECT_NE(text.find(depth == kMonochromeDepth ? " imagemask\n" : " false 3 colorimage\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace zv
