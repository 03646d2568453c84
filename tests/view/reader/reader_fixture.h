// Notebook reader tests: the typing engine's view services installed, notebook text written to
// a temporary file and opened as a file is, and the notebook written back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/notebook_view.h"
#include "richtext/comments.h"
#include "tests/view/edit/typing_fixture.h"

namespace zv::test {

// The bytes of a file of tests/fixtures.
std::string FixtureText(const std::string& name);
// The header of a new notebook's file: everything before its end record.
std::string NewNotebookHeader();

class ReaderTest : public TypingTest {
 protected:
  // Comments are read as the program reads them.
  void SetUp() override {
    TypingTest::SetUp();
    RegisterCommentRecords();
  }
  void TearDown() override;

  // A path in the test's temporary folder.
  std::string TempPath(const std::string& name) const;
  static void WriteFile(const std::string& path, const std::string& bytes);
  static std::string ReadFile(const std::string& path);
  // Opens text as a notebook file; null when the file failed to read (the alert is recorded).
  NotebookView* Open(const std::string& text, const std::string& name = "read.zvn");
  // The whole notebook text of view's document, written without a window.
  static std::string Written(NotebookView* view);
  // Write, read, write: the text read back and written again.
  std::string RoundTrip(const std::string& text);
  // The alert shown when text is opened ("" when none was).
  std::string OpenError(const std::string& text);
  // Whether opening text shows the alert of id.
  ::testing::AssertionResult FailsWith(const std::string& text, int id);

  std::vector<NotebookView*> opened_;
};

}  // namespace zv::test
