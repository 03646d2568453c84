// The file dialogs and the save-changes question, answered by the scripted host.
#include "base/app_text.h"
#include "shell/ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/interrupt_poll.h"
#include "core/file_types.h"
#include "tests/shell/ui/ui_test_paths.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

// The descriptions of a filter list, in order.
std::vector<std::string> Descriptions(const std::string& filter) {
  std::vector<std::string> texts;
  // The list alternates description and pattern, each ended by a NUL that the std::string holds
  // inside it. The walk stops at the end or at an empty description.
  for (size_t at = 0; at < filter.size() && filter[at] != '\0';) {
    std::string text = filter.c_str() + at;
    texts.push_back(text);
    // The extra 1 steps over the NUL: "All Files (*.*)" has 15 characters, so its pattern starts
    // 16 further on.
    at += text.size() + 1;
    at += std::string(filter.c_str() + at).size() + 1;  // the pattern
  }
  return texts;
}

// GoogleTest builds a new fixture for each test, so the recorded dialogs and boxes start afresh.
class FileDialogs : public ::testing::Test {
 protected:
  test::TemporaryHome home_;
  test::ScriptedHost host_;
};

TEST_F(FileDialogs, OpenAcceptsOnlyAnExistingFile) {
  std::string existing = home_.Path("work/a.zvn");
  // The unnamed stream closes at the end of this statement, so the file is on disk before the
  // dialog is answered.
  std::ofstream(existing) << "x";
  std::string path = "unchanged";

  host_.AnswerNextFile(home_.Path("work/missing.zvn"));
  EXPECT_FALSE(AskOpenFileName("Open", path, "n"));
  EXPECT_EQ(path, "unchanged");
  host_.AnswerNextFile("");  // cancelled
  EXPECT_FALSE(AskOpenFileName("Open", path, "n"));
  host_.AnswerNextFile(existing);
  EXPECT_TRUE(AskOpenFileName("Open", path, "n"));
  EXPECT_EQ(path, existing);

  // The last request recorded is the accepted one, after the missing file and the cancel.
  const FileDialogRequest& asked = host_.fileDialogs.back();
  EXPECT_FALSE(asked.save);
  EXPECT_EQ(asked.title, "Open");
  EXPECT_EQ(asked.defaultExtension, "ZVN");
  EXPECT_EQ(asked.filterIndex, 2);
  EXPECT_EQ(asked.filter, BuildOpenFilter("n"));
  EXPECT_EQ(asked.initialFolder.back(), '/');
  EXPECT_EQ(Poll().currentDialog, 0);  // put back after the dialog
}

TEST_F(FileDialogs, SaveProposesTheNameAndItsType) {
  // The dot in the folder name matters: an extension cut at the first dot of the path would be
  // "local/chart.png", not "png".
  std::string path = "/x/.local/chart.png";
  host_.AnswerNextFile("/y/new.png");
  EXPECT_TRUE(AskSaveFileName("Save", path));
  EXPECT_EQ(path, "/y/new.png");
  const FileDialogRequest& asked = host_.fileDialogs.back();
  EXPECT_TRUE(asked.save);
  EXPECT_EQ(asked.fileName, "chart.png");
  EXPECT_EQ(asked.defaultExtension, "png");
  // The parentheses around the vector keep the comma between its braces from splitting the macro's
  // arguments.
  EXPECT_EQ(
      Descriptions(asked.filter),
      (std::vector<std::string>{"Portable Network Graphics Format (.png)", "All Files (*.*)"}));

  // A form the type table does not list keeps its own extension for a name typed without one.
  path = "/x/Animation.mng";
  host_.AnswerNextFile("");
  EXPECT_FALSE(AskSaveFileName("Save", path));
  EXPECT_EQ(host_.fileDialogs.back().defaultExtension, "mng");

  // The extension comes back as "ZVN" although the name has it in lower case, while "png" above
  // keeps its case. The cancel leaves the path alone.
  path = "/x/sheet.zvn";
  host_.AnswerNextFile("");
  EXPECT_FALSE(AskSaveFileName("Save", path));
  EXPECT_EQ(path, "/x/sheet.zvn");
  EXPECT_EQ(host_.fileDialogs.back().defaultExtension, "ZVN");
}

TEST_F(FileDialogs, SaveChangesAnswers) {
  struct Case {
    int box;
    SaveChangesAnswer answer;
  } cases[] = {{IDYES, kSaveYes}, {IDNO, kSaveNo}, {IDCANCEL, kSaveCancel}};
  for (const Case& c : cases) {
    host_.AnswerNextBox(c.box);
    EXPECT_EQ(ConfirmSaveChanges("Untitled 1"), c.answer);
  }
  EXPECT_EQ(host_.boxes.back().text, "Save the file Untitled 1 ?");
  EXPECT_EQ(host_.boxes.back().caption, "Zorvanta");
  EXPECT_EQ(host_.boxes.back().type, unsigned{MB_YESNOCANCEL | MB_ICONINFORMATION});
}

TEST(AppText, MissingStringsAreEmptyAndTextsAreNeverFormats) {
  EXPECT_EQ(AppText(32000), "");
  // With no string to insert into, the result is empty, not the bare "x".
  EXPECT_EQ(AppTextWith(32000, "x"), "");
  // A name holding a format directive is inserted as it stands.
  EXPECT_EQ(AppTextWith(kStrSaveChanges, "%s%n.zvn"), "Save the file %s%n.zvn ?");
}

}  // namespace
}  // namespace zv
