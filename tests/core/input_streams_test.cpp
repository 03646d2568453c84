// Memory and file input streams: line ends, push-back and positions, raw reads, and input that
// is truncated, oversized or random.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/alerts.h"
#include "base/file_errors.h"
#include "core/input_streams.h"
#include "core/lock_streams.h"
#include "tests/core/stream_fixtures.h"

namespace zv {
namespace {

using test::ProcessExit;
using test::ScratchFolder;
using test::WriteWholeFile;

// Exercises the input streams over memory, over files and over locked text, mostly by reading
// bytes and comparing them with what the same text should give. The shared helpers drain a stream
// to its end and open a scratch file holding given bytes. Data and file errors are collected as
// ids through RunGuarded, while misuse of a stream stops the program, which the tests see as
// ProcessExit. After such a stop ClearFailing is called before the next one is provoked.
class InputStreamsTest : public test::StreamTest {
 protected:
  static std::vector<int> AllBytes(oIStream& in) {
    std::vector<int> bytes;
    for (int c; (c = in.getc()) != kEndOfStream;) bytes.push_back(c);
    return bytes;
  }
  // Every call writes the same in.zvn, so a test should be done with one stream before opening the
  // next. The id 0 means that nothing was raised.
  std::unique_ptr<oIFileStream> OpenFile(const std::string& bytes) {
    std::string path = folder / "in.zvn";
    WriteWholeFile(path, bytes);
    std::unique_ptr<oIFileStream> in;
    EXPECT_EQ(RunGuarded([&] { in = NewFileInStream(path.c_str()); }), 0);
    return in;
  }
  ScratchFolder folder;
};

TEST_F(InputStreamsTest, LineEndsReadAsLineFeeds) {
  // The length is given because the text holds a NUL. The memory stream reads that NUL as a line
  // end, while the file stream hands it on as 0.
  const std::string text("x\r\ny\rz\0w\n\xFF\x80", 11);
  oIMemoryStream memory(text.data(), text.size());
  EXPECT_EQ(AllBytes(memory), (std::vector<int>{'x', '\n', 'y', '\n', 'z', '\n', 'w', '\n', 0xFF, 0x80}));
  EXPECT_EQ(memory.getc(), kEndOfStream);
  auto file = OpenFile(text);
  EXPECT_EQ(AllBytes(*file), (std::vector<int>{'x', '\n', 'y', '\n', 'z', 0, 'w', '\n', 0xFF, 0x80}));
}

TEST_F(InputStreamsTest, FileLineEndsAcrossTheReadBufferEdge) {
  for (const char* tail : {"\r\nb", "\rc"}) {
    // The CR lands at offset 4095, the last byte of a 4096-byte block, and its LF at 4096. The
    // pair must still give one line feed, so 4098 bytes read as 4097.
    auto in = OpenFile(std::string(4095, 'a') + tail);
    std::vector<int> bytes = AllBytes(*in);
    ASSERT_EQ(bytes.size(), 4097u) << tail;
    EXPECT_EQ(bytes[4095], '\n');
    EXPECT_EQ(bytes[4096], tail[std::strlen(tail) - 1]);
  }
}

TEST_F(InputStreamsTest, PushBackRereadsFromTheSamePosition) {
  const char text[] = "ab\r\ncd";
  oIMemoryStream in(text, 6);
  EXPECT_EQ(in.getc(), 'a');
  in.ungetc('a');
  EXPECT_EQ(in.tell(), 0);
  EXPECT_EQ(in.getc(), 'a');
  EXPECT_EQ(in.getc(), 'b');
  EXPECT_EQ(in.getc(), '\n');
  // Pushing back a line feed that came from CR LF steps back over both bytes, from 4 to 2.
  in.ungetc('\n');
  EXPECT_EQ(in.tell(), 2);
  EXPECT_EQ(in.getc(), '\n');
  EXPECT_EQ(in.tell(), 4);
  EXPECT_EQ(in.getc(), 'c');
  in.ungetc('Q');  // a different byte is what the next getc gives
  EXPECT_EQ(in.getc(), 'Q');
  EXPECT_EQ(in.getc(), 'd');
  in.ungetc(kEndOfStream);  // ignored
  EXPECT_EQ(in.getc(), kEndOfStream);
  in.seek(1);
  EXPECT_EQ(in.getc(), 'b');
  EXPECT_STREQ(text, "ab\r\ncd");  // the caller's bytes are never written
}

// A locked section's filter reads text again from a position it told (a record is read once
// for each selected place) as it read it the first time, a pushed-back byte too, whatever byte
// was pushed back; a seek forward reads on as reading past the bytes would.
TEST_F(InputStreamsTest, LockedTextReadsTheSameAfterPushBacksAndSeeks) {
  const std::string text = "~A(x+1)~p0\n0 ~Q]|Expr|[ab cd]|[~p0\n0 ~e\n";
  std::string scrambled(text.size(), '\0');
  uint32_t key = 12345;
  LockShiftBlock(scrambled.data(), text.data(), text.size(), key);
  oIMemoryStream below(scrambled.data(), scrambled.size());
  // The stream must start from the key the text was scrambled with.
  oILockStream in(below, 12345);
  std::string start;
  for (int i = 0; i < 4; ++i) start.push_back(static_cast<char>(in.getc()));
  EXPECT_EQ(start, "~A(x");
  in.ungetc('x');
  const int64_t told = in.tell();
  EXPECT_EQ(told, 3);
  std::string first;
  for (int c : AllBytes(in)) first.push_back(static_cast<char>(c));
  EXPECT_EQ(first, text.substr(3));
  // AllBytes leaves the stream at the end each time, so these seeks go from there to 3, 0, 13 and
  // 3.
  for (int64_t at : {told, int64_t{0}, told + 10, told}) {
    in.seek(at);
    std::string again;
    for (int c : AllBytes(in)) again.push_back(static_cast<char>(c));
    EXPECT_EQ(again, text.substr(static_cast<size_t>(at))) << at;
  }
  in.seek(told);
  EXPECT_EQ(in.getc(), 'x');
  // The bytes after a replaced one must still decode: '+' follows the space and '1' follows the
  // '?'. The key therefore has to follow the byte that was read from the text, not the one pushed
  // back.
  in.ungetc(' ');  // a byte that does not step the key in place of one that did
  EXPECT_EQ(in.getc(), ' ');
  EXPECT_EQ(in.getc(), '+');
  in.ungetc('?');  // and one that does in place of one that did
  EXPECT_EQ(in.getc(), '?');
  EXPECT_EQ(in.getc(), '1');
}

TEST_F(InputStreamsTest, FileSeeksBackAcrossItsReadBuffer) {
  std::string text = "xy";  // puts a CR at 4095
  for (int i = 0; i < 3000; ++i) text += std::to_string(i % 10) + "\r\n";
  auto in = OpenFile(text);
  // Offset 8000 is the start of a group, since (8000 - 2) / 3 is 2666, so the first byte read is
  // '6'.
  in->seek(8000);
  int64_t mark = in->tell();
  int first = in->getc();
  std::vector<int> rest = AllBytes(*in);
  in->seek(mark);
  EXPECT_EQ(in->getc(), first);
  EXPECT_EQ(AllBytes(*in), rest);
  in->seek(4095);
  EXPECT_EQ(in->getc(), '\n');  // the CR of a CR LF at 4095..4096
  in->ungetc('\n');
  EXPECT_EQ(in->tell(), 4095);
}

TEST_F(InputStreamsTest, PushingBackTwiceOrBeforeReadingStopsTheProgram) {
  oIMemoryStream fresh("ab", 2);
  // Nothing has been read yet, so there is no byte to push back; below, a second push-back without
  // a read between is refused as well.
  EXPECT_THROW(fresh.ungetc('a'), ProcessExit);
  ClearFailing();
  oIMemoryStream twice("ab", 2);
  twice.getc();
  twice.ungetc('a');
  EXPECT_THROW(twice.ungetc('a'), ProcessExit);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[1].text, "unGetChar");
}

TEST_F(InputStreamsTest, BinaryReadsKeepLineEndsAndStartWithAPushedBackByte) {
  const std::string text("a\r\nb\0c", 6);
  oIMemoryStream in(text.data(), text.size());
  EXPECT_EQ(in.getc(), 'a');
  in.ungetc('a');
  char buffer[16] = {};
  size_t count = 0;
  // Raw reading gives the pushed-back 'a' first and then the rest untouched, all 6 bytes. The read
  // call below converts line ends and gives 5, with the NUL as a line feed.
  in.getBinary(buffer, sizeof buffer, count);
  EXPECT_EQ(std::string(buffer, count), text);
  in.seek(0);
  in.read(buffer, sizeof buffer, count);
  EXPECT_EQ(std::string(buffer, count), std::string("a\nb\nc"));

  std::string big(10000, 'q');
  big[9999] = 'e';
  auto file = OpenFile(big);
  EXPECT_EQ(file->getc(), 'q');
  EXPECT_EQ(file->readAll().size(), 9999u);
  file->seek(9990);
  EXPECT_EQ(file->readAll(), "qqqqqqqqqe");
}

TEST_F(InputStreamsTest, GetLineStopsAtDelimiterRoomOrEnd) {
  oIMemoryStream in("one\r\ntwo three\nlast", 19);
  char line[8];
  EXPECT_EQ(in.getLine(line, sizeof line, '\n'), 3u);
  EXPECT_STREQ(line, "one");
  // "two three" does not fit, so the call stops after 7 bytes and the next one goes on with "ee".
  // The delimiter is consumed but not stored.
  EXPECT_EQ(in.getLine(line, sizeof line, '\n'), 7u);  // room for 7 and the NUL
  EXPECT_STREQ(line, "two thr");
  EXPECT_EQ(in.getLine(line, sizeof line, '\n'), 2u);
  EXPECT_STREQ(line, "ee");
  EXPECT_EQ(in.getLine(line, sizeof line, '\n'), 4u);
  EXPECT_STREQ(line, "last");
  EXPECT_EQ(in.getLine(line, 1, '\n'), 0u);
  EXPECT_EQ(in.getLine(line, 0, '\n'), 0u);
}

TEST_F(InputStreamsTest, SkipToNeedsTheByteBeforeTheEnd) {
  oIMemoryStream in("ab~cd\xFFz", 7);
  EXPECT_EQ(RunGuarded([&] { in.skipTo('~'); }), 0);
  EXPECT_EQ(in.getc(), 'c');
  // The byte 0xFF must be found even where char is signed, and must not be taken for the end of
  // the stream.
  EXPECT_EQ(RunGuarded([&] { in.skipTo('\xFF'); }), 0);
  EXPECT_EQ(in.getc(), 'z');
  EXPECT_EQ(RunGuarded([&] { in.skipTo('~'); }), kErrDataError);
}

TEST_F(InputStreamsTest, StreamsWithoutPositionsOrRawAccessStopTheProgram) {
  // Overrides just the two calls a stream must supply, so the others reach the base class, which
  // stops the program with the method's name.
  struct Bytes : oIStream {
    int getc() override { return kEndOfStream; }
    void ungetc(int) override {}
  } bare;
  size_t count;
  char buffer[4];
  EXPECT_THROW(bare.tell(), ProcessExit);
  ClearFailing();
  EXPECT_THROW(bare.seek(0), ProcessExit);
  ClearFailing();
  EXPECT_THROW(bare.getBinary(buffer, 4, count), ProcessExit);
  ASSERT_EQ(host.boxes.size(), 3u);
  EXPECT_EQ(host.boxes[0].text, "oIStream::tell");
  EXPECT_EQ(host.boxes[2].text, "oIStream::getBinary");
}

TEST_F(InputStreamsTest, OpenAndReadFailuresSayWhatHappened) {
  std::string missing = folder / "none.zvn";
  EXPECT_EQ(RunGuarded([&] { NewFileInStream(missing.c_str()); }), kErrFileMissing);

  auto in = OpenFile("abc");
  int id;
  {
    // The file is opened before the fault is set, so the failure comes from the first read. The
    // block ends the fault before the alert is shown.
    test::FaultyFileSystem faulty;
    faulty.readError = EIO;
    id = RunGuarded([&] { in->getc(); });
  }
  EXPECT_EQ(FileErrorNumber(id), EIO);
  AlertById(id);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Could not read the file \"" + in->path() + "\": Input/output error.\n");
}

// Random bytes through every reading operation: data errors are raised, nothing else happens.
TEST_F(InputStreamsTest, RandomInputOnlyEverRaisesDataErrors) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(random() % 40, '\0');
    // Odd rounds use all byte values, even rounds only 32 to 103. '}' is 125, so in even rounds
    // skipTo always runs off the end.
    for (char& b : bytes) b = static_cast<char>(round % 2 ? random() % 256 : 32 + random() % 72);
    oIMemoryStream in(bytes.data(), bytes.size());
    int id = RunGuarded([&] {
      char line[5];
      uint8_t block[3];
      for (int i = 0; i < 50; ++i) {
        switch (random() % 5) {
          case 0: in.getCompactInt(); break;
          case 1: in.getLine(line, sizeof line, ' '); break;
          case 2: in.skipTo('}'); break;
          case 3: in.getHexBlock(block, sizeof block); break;
          // Near the start this asks for a negative position, such as -2 from 0, which may at most
          // raise a data error.
          case 4: in.seek(in.tell() - 2); in.getc(); break;
        }
      }
    });
    EXPECT_TRUE(id == 0 || id == kErrDataError) << id;
  }
}

}  // namespace
}  // namespace zv
