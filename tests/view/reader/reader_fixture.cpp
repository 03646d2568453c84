/*
 * Puts notebook text in a temporary file, opens it with OpenNotebookFile under RunGuarded, and
 * hands back a view, the text written again or an alert's text. Open and OpenError both add the
 * view they get to opened_, which TearDown deletes, so a test must not delete it too. RoundTrip
 * chains Open and Written, while FailsWith checks what OpenError returns against an application
 * string.
 */
#include "tests/view/reader/reader_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "core/notebook_files.h"
#include "core/notebook_writer.h"
#include "core/streams.h"
#include "core/text_output.h"

namespace zv::test {

std::string FixtureText(const std::string& name) {
  std::ifstream in(std::string(ZV_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string NewNotebookHeader() {
  std::string text = FixtureText("notebook_default.zvn");
  // The last ~e is the cut, so an earlier one stays in the header; with none, rfind gives npos and
  // the whole text comes back.
  return text.substr(0, text.rfind("~e"));
}

void ReaderTest::TearDown() {
  for (NotebookView* view : opened_) delete view;
  opened_.clear();
  TypingTest::TearDown();
}

std::string ReaderTest::TempPath(const std::string& name) const {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps runs of the same test from sharing a file.
  return ::testing::TempDir() + std::to_string(::getpid()) + "_" + info->name() + "_" + name;
}

void ReaderTest::WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps each \r\n as given, and the stream closes on return, before a caller opens
  // the file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReaderTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

NotebookView* ReaderTest::Open(const std::string& text, const std::string& name) {
  std::string path = TempPath(name);
  WriteFile(path, text);
  NotebookView* view = nullptr;
  int failure = RunGuarded([&] { view = OpenNotebookFile(path.c_str(), false); });
  if (failure != 0) return nullptr;
  if (view) opened_.push_back(view);
  return view;
}

std::string ReaderTest::Written(NotebookView* view) {
  oOMemoryStream buffer(kTextBufferSize);
  WriteNotebookText(buffer, nullptr, *view->doc);
  return buffer.text();
}

std::string ReaderTest::RoundTrip(const std::string& text) {
  NotebookView* view = Open(text);
  return view ? Written(view) : std::string("<failed>");
}

std::string ReaderTest::OpenError(const std::string& text) {
  std::string path = TempPath("bad.zvn");
  WriteFile(path, text);
  // Boxes of earlier calls stay in the list, so only a grown count means this opening showed an
  // alert.
  size_t shown = host_.boxes.size();
  NotebookView* view = nullptr;
  int failure = RunGuarded([&] { view = OpenNotebookFile(path.c_str(), false); });
  // Unlike Open, which just returns null, this turns the failure code into an alert whose text can
  // be read below.
  if (failure != 0) AlertById(failure);
  if (view) opened_.push_back(view);
  if (host_.boxes.size() == shown) return "";
  return host_.boxes.back().text;
}

::testing::AssertionResult ReaderTest::FailsWith(const std::string& text, int id) {
  std::string error = OpenError(text);
  std::string expected = LoadAppString(id);
  // Only characters 0 to 29 of the string must appear, anywhere in the alert, so a longer message
  // may differ after them.
  if (!error.empty() && error.find(expected.substr(0, 30)) != std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << id << ", got \"" << error << "\"";
}

}  // namespace zv::test
