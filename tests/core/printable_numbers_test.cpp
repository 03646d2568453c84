// Compact integers and hex through the streams, in both directions.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdint>
#include <string>

#include "base/file_errors.h"
#include "base/memory.h"
#include "core/input_streams.h"
#include "core/streams.h"
#include "tests/core/stream_fixtures.h"

namespace zv {
namespace {

class PrintableNumbersTest : public test::StreamTest {
 protected:
  // Returns what writeFn wrote to a fresh memory stream. The string takes its length from detach,
  // not from a terminator, and is copied before FreePtr releases the buffer that detach handed
  // over.
  template <class WriteFn>
  std::string Written(WriteFn&& writeFn) {
    auto out = NewMemoryOutStream(0);
    writeFn(*out);
    size_t length = 0;
    char* text = out->detach(length);
    std::string result(text, length);
    FreePtr(text);
    return result;
  }
};

struct CompactCase {
  int32_t value;
  const char* text;
};

// A digit is a character from space to '_', worth its code less 32, and the first digit carries
// the sign in six-bit two's complement: '?' is 31 and '_' is 63 - 64 = -1. The letters b to f
// announce two to six digits, highest first, so "b?_" is 31 * 64 + 63 = 2047. Lengths are
// symmetric: -32 takes two digits because 32 needs them.
const CompactCase kCompactCases[] = {
    {0, " "},           {31, "?"},          {-1, "_"},           {-31, "A"},
    {32, "b @"},        {-32, "b_@"},       {2047, "b?_"},       {-2047, "b@!"},
    {2048, "c @ "},     {-2048, "c_@ "},    {131071, "c?__"},    {131072, "d @  "},
    {536870911, "e?____"},                  {536870912, "f @    "},
    {INT32_MAX, "f!_____"},                 {INT32_MIN, "f^     "},
};

TEST_F(PrintableNumbersTest, CompactIntegersHaveTheirShortestFormAndReadBack) {
  for (const CompactCase& c : kCompactCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Written([&](stream& out) { out.putCompactInt(c.value); }), c.text);
    oIMemoryStream in(c.text, std::strlen(c.text));
    int32_t read = 0;
    EXPECT_EQ(RunGuarded([&] { read = in.getCompactInt(); }), 0);
    EXPECT_EQ(read, c.value);
    EXPECT_EQ(in.getc(), kEndOfStream);
  }
}

// The values share one text with no separators, so a single wrong length would shift whatever is
// read after it. The loop stops at 2^30 because 2^31 does not fit int32_t; the table above holds
// the two extremes.
TEST_F(PrintableNumbersTest, EveryPowerOfTwoBoundaryRoundTrips) {
  std::string text = Written([](stream& out) {
    for (int k = 0; k < 31; ++k) {
      int32_t p = int32_t{1} << k;
      for (int32_t v : {p, p - 1, -p, 1 - p}) out.putCompactInt(v);
    }
  });
  oIMemoryStream in(text.data(), text.size());
  for (int k = 0; k < 31; ++k) {
    int32_t p = int32_t{1} << k;
    for (int32_t v : {p, p - 1, -p, 1 - p}) EXPECT_EQ(in.getCompactInt(), v) << "2^" << k;
  }
  EXPECT_EQ(in.getc(), kEndOfStream);
}

TEST_F(PrintableNumbersTest, CompactListEndsAtABraceThatStaysToBeRead) {
  oIMemoryStream in("!}x", 3);
  EXPECT_EQ(in.getCompactInt(), 1);
  // The brace reads as 0 without being consumed, so a caller may ask for more numbers than the
  // list holds and still find the brace.
  EXPECT_EQ(in.getCompactInt(), 0);
  EXPECT_EQ(in.getCompactInt(), 0);
  EXPECT_EQ(in.getc(), '}');
}

TEST_F(PrintableNumbersTest, MalformedCompactIntegersRaiseTheDataError) {
  const std::string kBad[] = {
      "",          // the end of the stream
      "a", "g", "~", "\x80",
      "b",         // a length letter at the end
      "c @",       // one digit short
      "b \x7f",    // a digit outside the range
      "f@     ",   // six digits beyond 32 bits
  };
  for (const std::string& bad : kBad) {
    oIMemoryStream in(bad.data(), bad.size());
    EXPECT_EQ(RunGuarded([&] { in.getCompactInt(); }), kErrDataError) << '"' << bad << '"';
  }
}

TEST_F(PrintableNumbersTest, HexIsUpperCaseLowByteFirst) {
  EXPECT_EQ(Written([](stream& out) {
              for (uint8_t b : {0x00, 0x0A, 0x5C, 0xFF}) out.putHexByte(b);
            }),
            "000A5CFF");
  EXPECT_EQ(Written([](stream& out) { out.putHex16(0x1234); }), "3412");
  EXPECT_EQ(Written([](stream& out) { out.putHex32(0x12345678); }), "78563412");
  EXPECT_EQ(Written([](stream& out) { out.putHexPair(1, 0xABCD); }), "0100CDAB");
  const uint8_t block[] = {0xDE, 0xAD, 0x01};
  EXPECT_EQ(Written([&](stream& out) { out.putHexBlock(block, sizeof block); }), "DEAD01");
}

// A bad digit costs its own four bits and leaves the other in place, so G1 is 0x01 and 1G is 0x10;
// an empty stream gives 0.
TEST_F(PrintableNumbersTest, HexReadsEitherCaseAndTakesBadDigitsAsZero) {
  struct {
    const char* text;
    uint8_t value;
  } const kCases[] = {{"0a", 0x0A}, {"Ff", 0xFF}, {"G1", 0x01}, {"1G", 0x10}, {"", 0x00}};
  for (const auto& c : kCases) {
    oIMemoryStream in(c.text, std::strlen(c.text));
    EXPECT_EQ(in.getHexByte(), c.value) << c.text;
  }
  // Eight, four, eight and six characters are read back to back, so a call that took too many or
  // too few would spoil the next.
  oIMemoryStream words("78563412" "3412" "0100CDAB" "DEAD01", 26);
  EXPECT_EQ(words.getHex32(), 0x12345678u);
  EXPECT_EQ(words.getHex16(), 0x1234u);
  uint16_t first = 0, second = 0;
  words.getHexPair(first, second);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 0xABCDu);
  uint8_t block[3] = {};
  words.getHexBlock(block, 3);
  EXPECT_EQ(block[0], 0xDE);
  EXPECT_EQ(block[2], 0x01);
}

}  // namespace
}  // namespace zv
