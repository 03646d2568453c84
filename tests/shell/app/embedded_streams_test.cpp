// The streams of an embedded notebook: Contents written and read back to the same bytes, the
// forms of header the reader accepts, a table of bad buffers each giving its error, and the
// Params scales with damaged values read as 1.
#include "shell/app/embedded_streams.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_reader.h"
#include "core/notebook_view.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "shell/app/application.h"
#include "shell/app/shell_host.h"

namespace zv {
namespace {

class EmbeddedStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    TheShellHost().messageBoxScript = [this](const char* text, unsigned) {
      alerts_.push_back(text);
      return static_cast<int>(IDOK);
    };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
  }
  static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
  std::vector<std::string> alerts_;
};

TEST_F(EmbeddedStreams, ContentsRoundTripToTheSameBytes) {
  AppendProp(NewAssumption(test::Parse("y=x^2+1")), gCurDoc->root);
  AppendProp(NewAssumption(test::Parse("z=3*y")), gCurDoc->root);
  const std::vector<uint8_t> written = WriteContentsStream(nullptr, *gCurDoc);
  ASSERT_GT(written.size(), 2u);
  EXPECT_EQ(written.back(), 0);
  EXPECT_NE(written[written.size() - 2], 0);

  NotebookView* view = nullptr;
  ASSERT_EQ(ReadContentsStream(written.data(), written.size(), "Embedded", view), 0);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->untitled);
  EXPECT_EQ(WriteContentsStream(nullptr, *view->doc), written);

  // A leading 'x', and text before the header, read the same notebook.
  for (const std::string& before : {std::string("x"), std::string("junk\r\n")}) {
    std::vector<uint8_t> prefixed = Bytes(before);
    prefixed.insert(prefixed.end(), written.begin(), written.end());
    NotebookView* again = nullptr;
    ASSERT_EQ(ReadContentsStream(prefixed.data(), prefixed.size(), "Embedded", again), 0) << before;
    EXPECT_EQ(WriteContentsStream(nullptr, *again->doc), written) << before;
  }
  EXPECT_TRUE(alerts_.empty());
}

TEST_F(EmbeddedStreams, BadContentsGiveTheirErrors) {
  struct Case {
    std::string bytes;
    int error;
  };
  const Case cases[] = {
      {"", kErrEmptyFile},
      {"x", kErrDataError},                // nothing after the 'x'
      {"\xFFq", kErrDataError},            // the binary header without 'v'
      {"\xFF", kErrDataError},             // cut after the header byte
      {"no header at all", kErrDataError},
      {"~q~r~s", kErrDataError},           // no version record
      {"~v 200 358\n", kErrDataError},     // cut before the window record
      {std::string(100000, '~'), kErrDataError},
  };
  for (const Case& c : cases) {
    NotebookView* view = nullptr;
    const std::vector<uint8_t> bytes = Bytes(c.bytes);
    EXPECT_EQ(ReadContentsStream(bytes.data(), bytes.size(), "Embedded", view), c.error)
        << c.bytes.substr(0, 20);
    EXPECT_EQ(view, nullptr);
  }
  NotebookView* view = nullptr;
  EXPECT_EQ(ReadContentsStream(nullptr, 5, "Embedded", view), kErrEmptyFile);
}

TEST_F(EmbeddedStreams, ParamsHoldTwoScalesAndReadDamageAsOne) {
  const std::array<uint8_t, kParamsStreamSize> unscaled = WriteParamsStream({});
  EXPECT_EQ(unscaled, (std::array<uint8_t, 8>{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F}));

  const auto scaled = WriteParamsStream({2.5f, 0.75f});
  const ObjectScale back = ReadParamsStream(scaled.data(), scaled.size());
  EXPECT_EQ(back.horizontal, 2.5f);
  EXPECT_EQ(back.vertical, 0.75f);

  const float damaged[] = {0.0f, -2.0f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
  for (float value : damaged) {
    const auto bytes = WriteParamsStream({value, 3.0f});
    const ObjectScale read = ReadParamsStream(bytes.data(), bytes.size());
    EXPECT_EQ(read.horizontal, 1.0f) << value;
    EXPECT_EQ(read.vertical, 3.0f);
  }
  // A short stream keeps what it holds whole.
  EXPECT_EQ(ReadParamsStream(scaled.data(), 5).horizontal, 2.5f);
  EXPECT_EQ(ReadParamsStream(scaled.data(), 5).vertical, 1.0f);
  EXPECT_EQ(ReadParamsStream(nullptr, 8).horizontal, 1.0f);
}

}  // namespace
}  // namespace zv
