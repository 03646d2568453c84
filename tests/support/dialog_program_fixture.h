// The running program for tests that answer its dialogs: started before each test, its
// notebooks closed without saving and the program shut down after, with a dialog script that is
// stopped first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dialog_script.h"

namespace zv::test {

class DialogProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The answer to a message box the program shows during a test; by default its text is kept in
  // messages_ and the answer is OK.
  virtual int AnswerMessageBox(const char* text);

  DialogScript script_;
  std::vector<std::string> messages_;
};

}  // namespace zv::test
