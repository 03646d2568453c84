// The notebook file's header, window and settings records around the body.
#include <cstring>
#include <string>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/notebook_writer.h"
#include "core/numbers.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/view_services.h"
#include "tests/core/golden_text.h"
#include "tests/core/notebook_test_support.h"
#include "tests/core/stream_fixtures.h"
#include "exprtext/expr_text.h"

namespace zv::test {
namespace {

class NotebookWriterTest : public NotebookTest {
 protected:
  // The test names are reset while the notebook is still open; the base teardown then closes it.
  void TearDown() override {
    ResetTestNames();
    NotebookTest::TearDown();
  }

  NotebookDoc& Doc() { return *view->doc; }

  // The whole notebook as WriteNotebookText writes it into memory.
  std::string NotebookText(NotebookView* withView = nullptr) {
    oOMemoryStream buffer(kTextBufferSize);
    int failure = RunGuarded([&] { WriteNotebookText(buffer, withView, Doc()); });
    // A failure becomes part of the returned text, so a comparison fails showing the error number
    // instead of the test breaking off.
    if (failure) return "failed " + std::to_string(failure);
    return buffer.text();
  }

  std::string SettingsText() {
    oOMemoryStream buffer(kTextBufferSize);
    WriteNotebookSettings(buffer, Doc().settings);
    return buffer.text();
  }
};

// A plot record with children after its data word.
ObjHandle Plot(ObjType type, std::initializer_list<ObjHandle> children) {
  // The data word takes slot 0 and is included in childCount, so the given children start at index
  // 1. A plot with one child has two slots.
  ObjHandle plot = NewObj(type, (children.size() + 1) * sizeof(ObjSlot));
  Hdr(plot).childCount = static_cast<int>(children.size()) + 1;
  int i = 1;
  for (ObjHandle child : children) SetChild(plot, i++, child);
  return plot;
}

TEST_F(NotebookWriterTest, DefaultNotebookMatchesGolden) {
  EXPECT_TRUE(MatchesGolden("notebook_default.zvn", NotebookText()));
}

TEST_F(NotebookWriterTest, NotebookWithAssumptionsMatchesGolden) {
  Append(Root(), {NewAssumption(Parse("x^2+1=y")), NewAssumption(Parse("a+b"))});
  EXPECT_TRUE(MatchesGolden("notebook_assumptions.zvn", NotebookText()));
}

// A file is written in text mode: the same bytes as the memory text, CR LF line ends included.
TEST_F(NotebookWriterTest, FileHoldsTheMemoryTextExactly) {
  Append(Root(), {NewAssumption(Parse("x=1"))});
  ScratchFolder folder;
  std::string path = folder / "saved.zvn";
  {
    // The inner block destroys the stream before the file is read back, and close comes first so
    // that all the text has reached the file.
    std::unique_ptr<oOFileStream> file = NewFileOutStream(path.c_str(), false);
    WriteNotebookText(*file, nullptr, Doc());
    file->close();
  }
  EXPECT_EQ(ReadWholeFile(path), NotebookText());
}

TEST_F(NotebookWriterTest, VersionRecordNamesTheOldestReader) {
  EXPECT_EQ(ProgramVersion(), 358);
  // The record holds the program's version followed by the oldest format version that can read the
  // file: 200 as long as nothing newer is used.
  EXPECT_EQ(NotebookText().substr(0, 10), "~v358 200\r");

  ObjHandle curve = Plot('L', {Parse("x^2")});
  EXPECT_FALSE(ScanFormatFeatures(curve));
  // For an 'S' plot the second child decides: a parenthesised list or a product needs the newer
  // format, the sum a+b does not. A 'Y' record needs it even with a plain x.
  ObjHandle scatterOfList = Plot('S', {Parse("x"), Parse("paren([1,2])"), Parse("1")});
  ObjHandle scatterOfProduct = Plot('S', {Parse("x"), Parse("a*b")});
  ObjHandle scatter = Plot('S', {Parse("x"), Parse("a+b")});
  ObjHandle tag = Plot('Y', {Parse("x")});
  EXPECT_TRUE(ScanFormatFeatures(scatterOfList));
  EXPECT_TRUE(ScanFormatFeatures(scatterOfProduct));
  EXPECT_FALSE(ScanFormatFeatures(scatter));
  EXPECT_TRUE(ScanFormatFeatures(tag));
  for (ObjHandle plot : {curve, scatterOfList, scatterOfProduct, scatter, tag}) DisposeObj(plot);

  // Found anywhere below the root.
  ObjHandle theory = NewCaseTheory();
  Append(theory, {NewAssumption(Parse("a=1"))});
  Append(Root(), {theory});
  EXPECT_EQ(NotebookFormatVersion(Doc()), 200);
  // The plot sits two levels down, inside a theory inside the root, and still raises the version
  // from 200 to 300, so the scan has to go through nested containers.
  InsertChild(theory, 1, Plot('F', {Parse("x")}));
  EXPECT_EQ(NotebookFormatVersion(Doc()), 300);
}

// A notebook with a lock key is never written in the clear.
TEST_F(NotebookWriterTest, LockedNotebookIsNeverWrittenInTheClear) {
  // The lock key alone raises the format version to 300, with no plot in the notebook.
  Doc().lockKey = 12345;
  EXPECT_EQ(NotebookFormatVersion(Doc()), 300);
  std::string text = NotebookText();
  size_t lock = text.find("~k12345 ?\r\n");
  ASSERT_NE(lock, std::string::npos);
  // The searches start at the lock record, because what comes before it is still plain text. After
  // it neither the start of the settings record nor the font name may be readable, while the
  // closing ~e stays plain.
  EXPECT_EQ(text.find("~f?", lock), std::string::npos);
  EXPECT_EQ(text.find("Times", lock), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "~e\r\n");
  Doc().lockKey = 0;
}

class PlacedWindows : public ViewServices {
 public:
  bool GetWindowPlacement(NotebookView*, WindowPlacement& window) override {
    // The last value is negative on purpose: the window record below shows it written as 0, with
    // the other seven unchanged.
    window = {10, 20, 300, 400, 5, 1000, 0, -50};
    return true;
  }
  char FontClassOfFace(const char*) override { return 'i'; }
};

TEST_F(NotebookWriterTest, WindowRecordAndHeaderClassComeFromTheView) {
  // Without services that know the window, the record falls back to a fixed placement and the
  // print header gets class f. With PlacedWindows installed, the placement and class i come from
  // there, but only if a view is passed: without one the fixed placement is written again.
  std::string headless = NotebookText(view);
  EXPECT_NE(headless.find("\r\n~w143 5 289 549 0 0 0 0 ~f?"), std::string::npos);
  EXPECT_NE(headless.find("\r\nf\"?n"), std::string::npos);

  PlacedWindows windows;
  ViewServices* previous = InstallViewServices(&windows);
  std::string placed = NotebookText(view);
  std::string withoutView = NotebookText(nullptr);
  InstallViewServices(previous);
  EXPECT_NE(placed.find("\r\n~w10 20 300 400 5 1000 0 0 ~f?"), std::string::npos);
  EXPECT_NE(placed.find("\r\ni\"?n"), std::string::npos);
  EXPECT_NE(withoutView.find("~w143 5 289 549 0 0 0 0 "), std::string::npos);
}

TEST_F(NotebookWriterTest, SettingsFieldsThatWouldBreakTheRecord) {
  NotebookSettings& s = Doc().settings;
  // A space is harmless because the field is written in quotes, and an empty prefix is written as
  // an empty pair of quotes.
  std::strcpy(s.constantPrefix, "two words");
  std::strcpy(s.integerPrefix, "");
  // A quote inside a quoted field would end it early, so the field falls back to its default: k
  // for this prefix, and Times for the font name below.
  std::strcpy(s.variablePrefix, "bad\"quote");
  std::strcpy(s.mathFontName, "Odd \"Face\"");
  std::strcpy(s.commentFontName, "Courier");
  s.commentFontSize = 18;
  s.postScriptOptions[0] = 3;
  s.autoSimplify = 7;
  std::string text = SettingsText();
  EXPECT_NE(text.find(" \"two words\" \"\" 100 "), std::string::npos) << text;
  EXPECT_NE(text.find(" 0 0 0 k 468\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("? ? ? \"Times\" ? ? ? 1 ? "), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\"Times\" 12 ? ? "), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n? 3 1 1 1 "), std::string::npos) << text;
  EXPECT_NE(text.find(" 1 0 0 0 ? ? ? ? ? ? ? ? \r\n"), std::string::npos) << text;
}

// The graphing macros' name counter goes in option word G, where older readers expect a number
// from -1 to 1023 and have no other use for it.
TEST_F(NotebookWriterTest, MacroNameCounterIsWrittenAsOptionWordG) {
  // The counter is the third number on this line. Setting it to 5 changes that number from -1 and
  // leaves its neighbours as they were.
  EXPECT_NE(SettingsText().find("\r\n8405120 0 -1 0 0 -1 "), std::string::npos);
  Doc().settings.macroNameCounter = 5;
  EXPECT_NE(SettingsText().find("\r\n8405120 0 5 0 0 -1 "), std::string::npos) << SettingsText();
}

TEST_F(NotebookWriterTest, PrintHeaderIsEscapedAndContinued) {
  NotebookSettings& s = Doc().settings;
  // An escaped byte becomes a backslash and two letters, one for each half of the byte, from a for
  // 0 to p for 15. The quote, 0x22, gives \cc, the backslash, 0x5C, gives \fm, 0xE9 gives \oj and
  // the tab, 0x09, gives \aj.
  std::strcpy(s.printHeader, "say \"hi\" \\ caf\xE9\t");
  std::string text = SettingsText();
  EXPECT_NE(text.find("\r\nf\"say \\cchi\\cc \\fm caf\\oj\\aj\"\r\n"), std::string::npos)
      << text;

  // 99 bytes that each take three columns: continued after 20 of them, then after every 21,
  // never inside an escape, and never more than the 99 bytes the field holds.
  std::memset(s.printHeader, '\xFF', sizeof s.printHeader);
  text = SettingsText();
  size_t start = text.find("\r\nf\"") + 4, end = text.find('"', start);
  std::string body = text.substr(start, end - start);
  std::string unbroken;
  size_t lines = 0;
  for (size_t at = 0; at < body.size();) {
    // A continued line ends in a backslash, CR and LF, three characters that are skipped and not
    // counted. An escape also begins with a backslash but goes on with letters, so the search
    // cannot stop inside one.
    size_t cut = body.find("\\\r\n", at);
    std::string line = body.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
    // The first line also carries the class letter and the opening quote, hence the 2: 20 escapes
    // make 60 + 2 = 62 columns, and 21 on a later line make 63.
    EXPECT_LE(line.size() + (lines == 0 ? 2 : 0), 63u);
    unbroken += line;
    ++lines;
    at = cut == std::string::npos ? body.size() : cut + 3;
  }
  EXPECT_EQ(unbroken.size(), 99u * 3);
  EXPECT_EQ(unbroken.find_first_not_of("\\pp"), std::string::npos);
  // 20 + 21 + 21 + 21 bytes fill four lines and leave 16 of the 99 for the fifth.
  EXPECT_EQ(lines, 5u);
}

}  // namespace
}  // namespace zv::test
