// The tagged-record reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_errors.h"
#include "core/record_registry.h"
#include "tests/core/stream_fixtures.h"

namespace zv {
namespace {

// The handlers are plain functions with no state of their own, so they report here; SetUp empties
// it before each test.
std::vector<std::string> gCalls;

// Each handler records its tag and the rest of the record's line.
template <char A, char B>
void RecordLine(oIStream& stream) {
  char line[64];
  stream.getLine(line, sizeof line, '\n');
  gCalls.push_back(std::string{A, B} + ":" + line);
}

void FailWithDataError(oIStream&) { Fail(kErrDataError); }

// A memory stream that tells when it is destroyed.
struct WatchedStream : oIMemoryStream {
  // The flag is held by reference and written in the destructor, so it must outlive the stream.
  WatchedStream(const char* text, bool& destroyed)
      : oIMemoryStream(text, std::strlen(text)), destroyed_(destroyed) {}
  ~WatchedStream() override { destroyed_ = true; }
  bool& destroyed_;
};

class RecordRegistryTest : public test::StreamTest {
 protected:
  void SetUp() override {
    StreamTest::SetUp();
    gCalls.clear();
    ResetReaderHandlers();
    oInstallReaderHandler("Cb", RecordLine<'C', 'b'>);
    oInstallReaderHandler("Cs", RecordLine<'C', 's'>);
  }
  // Returns the code of the error raised, or 0. The stream is handed over as a unique_ptr, so its
  // lifetime is the reader's affair; ignored takes the flag when the caller passes none.
  static int Run(const char* text, bool* destroyed = nullptr) {
    bool ignored = false;
    return RunGuarded([&] {
      RunReaderHandlers(std::make_unique<WatchedStream>(text, destroyed ? *destroyed : ignored));
    });
  }
};

// Blank lines and a %% before a tag are passed over, the unknown tag Zz calls nothing, and the
// lone C at the end is dropped without an error.
TEST_F(RecordRegistryTest, RecordsReachTheirHandlersByTag) {
  EXPECT_EQ(Run("\n\nCb1 2\r\nCsfirst\n%%Cssecond\nZz\nCb3\nC"), 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Cb:1 2", "Cs:first", "Cs:second", "Cb:3"}));
}

TEST_F(RecordRegistryTest, LineEndsAloneAndAHalfTagAtTheEndAreNothing) {
  EXPECT_EQ(Run("\n\r\n\r"), 0);
  EXPECT_EQ(Run("\nC"), 0);
  EXPECT_EQ(Run("%%C"), 0);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(RecordRegistryTest, HandlerFailureIsRaisedAfterTheStreamIsGone) {
  oInstallReaderHandler("Ce", FailWithDataError);
  bool destroyed = false;
  EXPECT_EQ(Run("Cbone\nCe\nCbnever\n", &destroyed), kErrDataError);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cb:one"});
}

TEST_F(RecordRegistryTest, SixtyFourthHandlerStopsTheProgram) {
  // Counting starts at 2 for the handlers from SetUp, and a repeated tag takes a new entry each
  // time, so the table is exactly full after this loop.
  for (int i = 2; i < kMaxReaderHandlers; ++i) oInstallReaderHandler("Xx", FailWithDataError);
  EXPECT_THROW(oInstallReaderHandler("Yy", FailWithDataError), test::ProcessExit);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "oInstallReaderHandler()");
}

}  // namespace
}  // namespace zv
