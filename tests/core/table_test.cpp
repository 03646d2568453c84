// Tables: the record and its growth, the limits on counts, and the data text read and written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/memory.h"
#include "base/status_message.h"
#include "core/input_streams.h"
#include "core/notebook_reader.h"
#include "core/owned_obj.h"
#include "core/streams.h"
#include "core/table_files.h"
#include "core/table_record.h"
#include "core/table_text.h"
#include "tests/core/object_test_support.h"

namespace zv::test {
namespace {

class TableTest : public ObjectTest {};

// A copy of the cells, which stays valid when the table is resized. A complex point gives two
// doubles in a row, real part first.
std::vector<double> Cells(ObjHandle table) {
  const double* cells = TableCells(table);
  return {cells, cells + static_cast<size_t>(TableCount(table)) * CellWidth(table)};
}

std::string Written(ObjHandle table) {
  oOMemoryStream out(64);
  WriteTableCells(table, out);
  size_t length = 0;
  // detach hands the buffer over to the caller together with its length, so it is copied by length
  // and then released with FreePtr.
  char* text = out.detach(length);
  std::string result(text, length);
  FreePtr(text);
  return result;
}

// Reads text into the table; the failure id (0 when it read).
int Read(ObjHandle table, const std::string& text, int32_t limit = -1) {
  oIMemoryStream in(text.data(), text.size());
  // RunGuarded turns an error raised by the reader into a returned id, so a test can go on to look
  // at what the table kept.
  return RunGuarded([&] { ReadTableData(table, limit, in); });
}

TEST_F(TableTest, NewTablesAreNaNAndGrowByHalfTheirCountAndEight) {
  OwnedObj table(NewRealTable(0, 1, 10, nullptr));
  EXPECT_EQ(TypeOf(ChildAt(table.get(), 0)), '?');
  EXPECT_EQ(TypeOf(ChildAt(table.get(), 1)), 'n');
  EXPECT_EQ(TableOf(table.get()).editIndex, kTableNoEdit);
  for (double cell : Cells(table.get())) EXPECT_TRUE(std::isnan(cell));
  for (int k = 0; k < 10; ++k) TableCells(table.get())[k] = k;
  ResizeTable(table.get(), 11, false);
  // The room is worked out from the new count, not the old one: 11 + 11 / 2 + 8 = 24, where the
  // old count of 10 would give 23.
  EXPECT_EQ(TableOf(table.get()).capacity, 11 + 5 + 8);
  // Cells 8 and 9 held numbers before the shrink. Growing again with true must give NaN there and
  // not bring the old numbers back, while cell 7 stays.
  ResizeTable(table.get(), 8, false);
  ResizeTable(table.get(), 12, true);
  std::vector<double> cells = Cells(table.get());
  EXPECT_EQ(cells[7], 7);
  for (int k = 8; k < 12; ++k) EXPECT_TRUE(std::isnan(cells[k])) << k;

  double values[] = {1, 2, 3, 4};
  OwnedObj complex(NewComplexTable(0.5, 2, 2, values));
  EXPECT_TRUE(IsComplexTable(complex.get()));
  EXPECT_EQ(Cells(complex.get()), std::vector<double>({1, 2, 3, 4}));
  // Appends one point made of two doubles, so the last cell is its second part.
  AppendComplexCell(complex.get(), 5, 6);
  EXPECT_EQ(Cells(complex.get()).back(), 6);
}

TEST_F(TableTest, CountsBeyondTheLimitAreRefusedBeforeAnyRoomIsMade) {
  OwnedObj table(NewRealTable(0, 1, 2, nullptr));
  // One past the limit, a negative count, and the largest int32_t, for which adding half and eight
  // would overflow. The count has to stay 2 after each refusal.
  for (int32_t n : {kMaxTablePoints + 1, -1, INT32_MAX}) {
    EXPECT_EQ(RunGuarded([&] { ResizeTable(table.get(), n, true); }), kErrTooLargeOrStrangeCount) << n;
    EXPECT_EQ(TableCount(table.get()), 2);
  }
  EXPECT_EQ(RunGuarded([] { NewTable(1, true, kMaxTablePoints + 1); }), kErrTooLargeOrStrangeCount);
  // The check takes a double, so it must judge the value before any conversion: NaN is false in
  // every ordered comparison, 1e300 fits no integer type, and -0.5 would be cut to a harmless
  // looking 0.
  for (double n : {NotANumber, PlusInfinity, 1e300, -0.5})
    EXPECT_EQ(RunGuarded([&] { CheckTablePoints(n); }), kErrTooLargeOrStrangeCount) << n;
}

TEST_F(TableTest, WrittenTextHasFullDigitsUndefinedAndInfinity) {
  double values[] = {1, NotANumber, PlusInfinity, -PlusInfinity, 0.1};
  OwnedObj table(NewRealTable(0, 1, 5, values));
  // One point a line, ended by CR LF. NaN is written as ?, infinity as the byte B0 with a minus in
  // front when negative, and 0.1 with the 17 digits that identify a double exactly. A complex
  // point puts a tab between its two parts.
  EXPECT_EQ(Written(table.get()), "1\r\n?\r\n\xB0\r\n-\xB0\r\n0.10000000000000001\r\n");
  double parts[] = {1.5, -2};
  OwnedObj complex(NewComplexTable(0, 1, 1, parts));
  EXPECT_EQ(Written(complex.get()), "1.5\t-2\r\n");
}

// Whatever is written reads back the same, for real and complex tables.
TEST_F(TableTest, DataTextRoundTrips) {
  // The same six doubles serve as three complex points or six real ones.
  double values[] = {1, NotANumber, -PlusInfinity, 1.0 / 3, -2.5e-300, 6.02e23};
  for (bool complex : {false, true}) {
    OwnedObj table(complex ? NewComplexTable(3, 0.5, 3, values) : NewRealTable(3, 0.5, 6, values));
    OwnedObj copy(NewTable(1, complex, 0));
    ASSERT_EQ(Read(copy.get(), Written(table.get())), 0);
    std::vector<double> a = Cells(table.get()), b = Cells(copy.get());
    ASSERT_EQ(a.size(), b.size());
    // NaN is unequal to itself, so a pair of NaNs has to be accepted separately.
    for (size_t i = 0; i < a.size(); ++i)
      EXPECT_TRUE(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))) << i;
  }
}

// A text and what the table must hold after reading it. The test sets start to 7 and increment to
// 9 beforehand, so a case expecting 7 and 9 says that the text had no domain and left them alone.
struct Layout {
  const char* text;
  bool complex;
  std::vector<double> cells;
  double start, increment;
};

TEST_F(TableTest, OneTwoOrThreeColumnsWithOrWithoutDomain) {
  // A real table takes one column and a complex one two; one column more in front is the domain.
  // From "0 1", "0.5 2", "1 3" come the cells 1, 2, 3, start 0 and increment 0.5. The cases also
  // mix spaces, commas and tabs, leave out the last line end and include a blank line.
  const Layout layouts[] = {
      {"1\n2\n3\n", false, {1, 2, 3}, 7, 9},
      {"0 1\n0.5 2\n1 3\n", false, {1, 2, 3}, 0, 0.5},
      {"1,2\r\n3,4", true, {1, 2, 3, 4}, 7, 9},
      {"10\t1\t-1\n20\t2\t-2\n", true, {1, -1, 2, -2}, 10, 10},
      {"  +1.5E2 \n\n-.5e-1\n", false, {150, -0.05}, 7, 9},
  };
  for (const Layout& layout : layouts) {
    OwnedObj table(NewTable(1, layout.complex, 0));
    TableOf(table.get()).start = 7;
    TableOf(table.get()).increment = 9;
    ASSERT_EQ(Read(table.get(), layout.text), 0) << layout.text;
    EXPECT_EQ(Cells(table.get()), layout.cells) << layout.text;
    EXPECT_EQ(TableOf(table.get()).start, layout.start) << layout.text;
    EXPECT_EQ(TableOf(table.get()).increment, layout.increment) << layout.text;
  }
}

struct BadText {
  const char* text;
  bool complex;
  int error;
  size_t kept;  // cells read before the failure
};

TEST_F(TableTest, BadTextGivesItsError) {
  // The first line fixes the number of columns. In "1\n2 3\n" the 2 is stored before the 3 shows
  // that the line is too long, so two cells are kept; in the case ending in 7, the two full lines
  // before it are.
  const BadText cases[] = {
      {"1 2 3\n", false, kErrThreeColumnsReal, 0},
      {"1 2 3 4\n", true, kErrTooManyColumns, 0},
      {"1\n2\n", true, kErrTooManyColumns, 0},
      {"0 1\n1 2\n7\n", false, kErrUnevenLines, 2},
      {"1\n2 3\n", false, kErrUnevenLines, 2},
  };
  for (const BadText& bad : cases) {
    OwnedObj table(NewTable(1, bad.complex, 0));
    EXPECT_EQ(Read(table.get(), bad.text), bad.error) << bad.text;
    EXPECT_EQ(Cells(table.get()).size(), bad.kept) << bad.text;
  }
  // The line at fault is shown by its last token, cut to 13 characters.
  OwnedObj table(NewTable(1, false, 0));
  EXPECT_EQ(Read(table.get(), "0 1\n1 2\n12345678901234567890\n"), kErrUnevenLines);
  EXPECT_STREQ(StatusMessage(), "\"1234567890123...\"");
}

TEST_F(TableTest, UnevenDomainFallsBackToOneAndOne) {
  OwnedObj table(NewTable(1, false, 0));
  // The domain 0, 1, 3 has steps of 1 and 2, so it is dropped for start 1 and increment 1. The
  // read still succeeds with all its cells, and the user is told by a message box.
  EXPECT_EQ(Read(table.get(), "0 1\n1 2\n3 3\n"), 0);
  EXPECT_EQ(TableOf(table.get()).start, 1);
  EXPECT_EQ(TableOf(table.get()).increment, 1);
  EXPECT_EQ(Cells(table.get()), std::vector<double>({1, 2, 3}));
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_NE(host.boxes.back().text.find("inconsistently spaced"), std::string::npos);
}

TEST_F(TableTest, LongTokensAreRefusedNotCopied) {
  OwnedObj table(NewTable(1, false, 0));
  // Exactly the longest token allowed; the next read adds a single digit to it and is refused.
  std::string token(kMaxTableToken, '1');
  EXPECT_EQ(Read(table.get(), token + "\n"), 0);
  EXPECT_EQ(Read(table.get(), token + "1\n"), kErrTooLargeOrStrangeCount);
  EXPECT_EQ(Read(table.get(), "1\n" + std::string(100000, '2')), kErrTooLargeOrStrangeCount);
  // With a limit given, as for a notebook record, the overlong token is reported as a data error
  // instead.
  EXPECT_EQ(Read(table.get(), "1\n" + std::string(1000, '2'), 2), kErrDataError);
}

// Inside a notebook record every fault of the text is a data error, and reading stops at the
// record's count.
TEST_F(TableTest, NotebookRecordsReadTheirCountAndGive617) {
  OwnedObj table(NewTable(1, false, 0));
  EXPECT_EQ(Read(table.get(), "1\n2\n3\n", 2), 0);
  EXPECT_EQ(Cells(table.get()), std::vector<double>({1, 2}));
  // Zero is a limit like any other, unlike the default -1: nothing is read, and the two cells of
  // the previous read are gone.
  EXPECT_EQ(Read(table.get(), "1\n2\n", 0), 0);
  EXPECT_EQ(TableCount(table.get()), 0);
  // Without a limit the first two texts have errors of their own, and the third reads well; here
  // it ends before the three points asked for.
  for (const char* bad : {"1 2 3\n", "1\n2 3\n", "1\n"})
    EXPECT_EQ(Read(table.get(), bad, 3), kErrDataError) << bad;
}

class TableFilesTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    // The process id keeps test programs running at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("zv_table_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    TableTest::TearDown();
  }
  std::string PathOf(const char* name) const { return (folder_ / name).string(); }
  void WriteText(const char* name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before a loader opens it.
    std::ofstream(PathOf(name), std::ios::binary) << text;
  }
  std::string ReadText(const char* name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path folder_;
};

TEST_F(TableFilesTest, SavedValuesLoadBack) {
  double values[] = {1.5, NotANumber, -2};
  OwnedObj table(NewRealTable(0, 1, 3, values));
  // The answer has no extension, yet the text is expected in Data.txt: saving adds it.
  host.AnswerNextFile(PathOf("Data"));
  SaveTableDataFile(table.get());
  EXPECT_EQ(host.fileDialogs.back().fileName, "Data");
  EXPECT_EQ(ReadText("Data.txt"), "1.5\r\n?\r\n-2\r\n");
  OwnedObj copy(NewTable(1, false, 0));
  host.AnswerNextFile(PathOf("Data.txt"));
  LoadTableDataFile(copy.get());
  // Compared as text because the NaN cell would make equal cell vectors compare unequal.
  EXPECT_EQ(Written(copy.get()), Written(table.get()));
  host.AnswerNextFile("");  // cancelled: nothing changes
  LoadTableDataFile(copy.get());
  EXPECT_EQ(TableCount(copy.get()), 3);
}

TEST_F(TableFilesTest, LoadFailuresAreShownAndKeepWhatWasRead) {
  WriteText("three.txt", "1 2 3\n");
  WriteText("uneven.txt", "5\n6\n7 8\n");
  OwnedObj table(NewTable(1, false, 0));
  host.AnswerNextFile(PathOf("three.txt"));
  // Loading from a dialog shows the error in a message box instead of raising it, so no RunGuarded
  // is needed here.
  LoadTableDataFile(table.get());
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_NE(host.boxes.back().text.find("three columns"), std::string::npos);
  host.AnswerNextFile(PathOf("uneven.txt"));
  LoadTableDataFile(table.get());
  EXPECT_NE(host.boxes.back().text.find("different numbers of values"), std::string::npos);
  // The 7 was stored before the 8 made its line too long, just as when reading from memory.
  EXPECT_EQ(Cells(table.get()), std::vector<double>({5, 6, 7}));
  // Earlier boxes stay in the list, so the missing file is checked by the count growing by exactly
  // one.
  size_t shown = host.boxes.size();
  host.AnswerNextFile(PathOf("missing.txt"));
  LoadTableDataFile(table.get());
  EXPECT_EQ(host.boxes.size(), shown + 1);
}

}  // namespace
}  // namespace zv::test
