// Notebook files in the running program: recovery copies land beside the notebooks and never on
// them, opening a path that is already open brings its window to the front, and a template opens
// as an untitled notebook in a window of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "shell/app/application.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"

namespace zv {
namespace {

// Reads in binary mode so that comparisons are byte for byte. A file that can't be opened gives an
// empty string rather than an error, so a check on a file that may be missing has to look for some
// content as well.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class NotebookFilesInShell : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    folder_ = std::filesystem::temp_directory_path() / ("zv_shell_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // While a test runs, a message box counts as a failure and is answered with Cancel. TearDown
    // has to replace this script before it closes anything.
    TheShellHost().messageBoxScript = [](const char* text, unsigned) {
      ADD_FAILURE() << "message box: " << text;
      return static_cast<int>(IDCANCEL);
    };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    // A notebook file of one statement.
    AppendProp(NewAssumption(test::Parse("y=2*x")), gCurDoc->root);
    std::string path = (folder_ / "mine.zvn").string();
    ASSERT_TRUE(SaveNotebookFile(*gCurDoc, path, nullptr));
    notebook_ = path;
  }
  void TearDown() override {
    // Answers No to whatever is asked while closing notebooks that the tests left changed; the
    // script from SetUp would turn such a question into a failure. It stays in force until the
    // shutdown is over.
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
    std::filesystem::remove_all(folder_);
  }
  // Alternates between the two queues for a fixed number of rounds, so that work one of them posts
  // to the other is picked up in a later round.
  static void Pump() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      PumpMessages();
    }
  }
  std::filesystem::path folder_;
  std::string notebook_;
};

TEST_F(NotebookFilesInShell, RecoveryCopiesNeverWriteOverTheOriginal) {
  NotebookView* view = OpenNotebookByPath(notebook_.c_str(), false);
  ASSERT_NE(view, nullptr);
  const std::string original = ReadAll(notebook_);
  AppendProp(NewAssumption(test::Parse("z=3")), view->doc->root);
  view->doc->modified = 1;

  TheShellHost().SaveRecoveryCopies();
  EXPECT_EQ(ReadAll(notebook_), original);
  const std::string copy = ReadAll(folder_ / "mine.zvn.rec");
  EXPECT_NE(copy, original);
  // Inequality alone would also hold for a missing copy, which reads as empty. Finding the new
  // statement proves that the copy was written with the unsaved change.
  EXPECT_NE(copy.find("z=3"), std::string::npos);
  EXPECT_EQ(std::string(view->path), notebook_);  // the notebook keeps its own path
}

TEST_F(NotebookFilesInShell, OpeningAnOpenPathBringsItsWindowToTheFront) {
  NotebookView* first = OpenNotebookByPath(notebook_.c_str(), false);
  ASSERT_NE(first, nullptr);
  Pump();
  ASSERT_NE(NewNotebook(), nullptr);
  Pump();
  const int windows = NotebookWindowCount();
  // Without this precondition the last check would pass even if reopening raised no window.
  ASSERT_NE(FrontNotebookWidget()->view(), first);

  EXPECT_EQ(OpenNotebookByPath(notebook_.c_str(), false), first);
  Pump();
  EXPECT_EQ(NotebookWindowCount(), windows);
  EXPECT_EQ(FrontNotebookWidget()->view(), first);
}

TEST_F(NotebookFilesInShell, TemplateOpensUntitledInItsOwnWindow) {
  const std::filesystem::path form = folder_ / "form.zvt";
  // The template has the same bytes as the ordinary notebook, so only its extension can make it
  // open differently.
  std::filesystem::copy_file(notebook_, form);
  const int windows = NotebookWindowCount();
  NotebookView* view = OpenNotebookByPath(form.c_str(), false);
  ASSERT_NE(view, nullptr);
  Pump();
  EXPECT_EQ(NotebookWindowCount(), windows + 1);
  EXPECT_EQ(FrontNotebookWidget()->view(), view);
  EXPECT_TRUE(view->untitled);
  EXPECT_EQ(view->heldFile, nullptr);
  EXPECT_EQ(std::string(view->path).find("form"), std::string::npos);
  // Saving it asks for a new name rather than writing over the template.
  const std::string before = ReadAll(form);
  int asked = 0;
  // Returning false cancels the dialog. The script holds a reference to the local counter, so it
  // must be cleared before the test returns.
  TheShellHost().fileDialogScript = [&](const FileDialogRequest&, std::string&) {
    ++asked;
    return false;
  };
  SaveFrontNotebook();
  TheShellHost().fileDialogScript = nullptr;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadAll(form), before);
}

}  // namespace
}  // namespace zv
