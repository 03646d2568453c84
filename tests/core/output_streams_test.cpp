// Counting and memory output streams.
#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"
#include "core/streams.h"
#include "tests/core/stream_fixtures.h"

namespace zv {
namespace {

using test::ProcessExit;

class OutputStreamsTest : public test::StreamTest {
 protected:
  // The caller owns the detached buffer and must release it with FreePtr. The length leaves out
  // the terminator, and passing it to the string keeps any zero bytes inside the text.
  static std::string Detach(oOMemoryStream& out) {
    size_t length = 0;
    char* text = out.detach(length);
    EXPECT_EQ(text[length], '\0');
    std::string result(text, length);
    FreePtr(text);
    return result;
  }
};

TEST_F(OutputStreamsTest, MemoryStreamStoresLineEndsAsCrLfButCountsWhatItWasGiven) {
  auto out = NewMemoryOutStream(0);
  out->write("a\nb", 3);
  EXPECT_EQ(out->total(), 3);
  size_t length = 0;
  char* text = out->detach(length);
  EXPECT_EQ(length, 4u);
  // Five characters are compared so that the terminator after the four stored ones is checked as
  // well.
  EXPECT_EQ(std::string(text, 5), std::string("a\r\nb\0", 5));
  FreePtr(text);
}

TEST_F(OutputStreamsTest, FormattedOutputGoesThroughWrite) {
  auto out = NewMemoryOutStream(4);
  out->printf("%cf? %hd %hd ", '~', short{12}, short{-3});
  out->printfln("%ld", 100L);
  out->writeln("x");
  out->puts("y");
  out->putc('z');
  out->printf("%-1.17lg", 0.1);
  const std::string expected = "~f? 12 -3 100\r\nx\r\nyz0.10000000000000001";
  // The text holds two line ends, each stored with a carriage return that the total leaves out,
  // hence the 2.
  EXPECT_EQ(out->total(), static_cast<int64_t>(expected.size()) - 2);  // the CRs do not count
  EXPECT_EQ(Detach(*out), expected);
}

// With the brackets this makes 1002 characters from a single printf call, all of which must
// arrive.
TEST_F(OutputStreamsTest, LongFormattedTextIsWrittenWhole) {
  std::string longText(1000, 'q');
  auto out = NewMemoryOutStream(0);
  out->printf("<%s>", longText.c_str());
  EXPECT_EQ(Detach(*out), "<" + longText + ">");
}

TEST_F(OutputStreamsTest, GrowingKeepsEveryByteInOrder) {
  // Starting from size 1 makes the buffer grow repeatedly, while every seventh piece adds a line
  // end that takes one more byte than it was given.
  auto out = NewMemoryOutStream(1);
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    std::string piece = std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
    out->write(piece.data(), piece.size());
    for (char c : piece) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  EXPECT_EQ(Detach(*out), expected);
}

TEST_F(OutputStreamsTest, BareStreamOnlyMeasures) {
  stream counter;
  counter.writeln("abc");
  counter.putCompactInt(2048);
  counter.putHex32(7);
  counter.printf("%d", 12345);
  // The line end counts as one character, so writeln gives 4. The compact integer adds 4, the hex
  // number 8 and the decimal digits 5, which makes 21.
  EXPECT_EQ(counter.total(), 4 + 4 + 8 + 5);
}

TEST_F(OutputStreamsTest, StreamsFinishedOtherwiseThanByCloseStopTheProgram) {
  stream counter;
  EXPECT_THROW(counter.close(), ProcessExit);
  // The first stop leaves the failing state set; it is cleared so that the second close is tested
  // from a fresh state.
  ClearFailing();
  auto memory = NewMemoryOutStream(0);
  EXPECT_THROW(memory->close(), ProcessExit);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text, "stream::close");
  EXPECT_EQ(host.boxes[1].text, "oOMemoryStream::close");
}

}  // namespace
}  // namespace zv
