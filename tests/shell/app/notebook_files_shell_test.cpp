// Notebook files in the running program: recovery copies land beside the notebooks and never on
// them, the copy a killed save kept is offered only in place of a notebook it left unfinished,
// opening a path that is already open brings its window to the front, and a template opens as an
// untitled notebook in a window of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/containers.h"
#include "core/file_save.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class NotebookFilesInShell : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zv_shell_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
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
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
    std::filesystem::remove_all(folder_);
  }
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
  EXPECT_NE(copy.find("z=3"), std::string::npos);
  EXPECT_EQ(std::string(view->path), notebook_);  // the notebook keeps its own path
}

// A save killed while it wrote a notebook with a second name in place leaves its old content in
// a kept copy beside it. Opened from File > Open: a notebook that save finished (whole, with the
// save's new row) opens as it is with no question, and its copy is removed by the next good save;
// one it cut short asks, and Yes opens the copy's content; a copy itself cut short is not offered,
// and the notebook cut short is reported as damaged.
TEST_F(NotebookFilesInShell, AKeptCopyIsOfferedOnlyForANotebookAKilledSaveLeftUnfinished) {
  const std::string old = ReadAll(notebook_);
  NotebookView* newer = OpenNotebookByPath(notebook_.c_str(), false);
  ASSERT_NE(newer, nullptr);
  AppendProp(NewAssumption(test::Parse("z=3")), newer->doc->root);
  std::string newerPath = (folder_ / "newer.zvn").string();
  ASSERT_TRUE(SaveNotebookFile(*newer->doc, newerPath, nullptr));
  const std::string finished = ReadAll(newerPath);
  std::filesystem::remove(newerPath);
  CloseAllNotebooks(false);
  const std::string path = (folder_ / "linked.zvn").string();
  const std::string kept = KeptCopyName(path, 0);
  struct Case {
    const char* what;
    std::string notebook, copy;
    bool asked;
    std::vector<std::string> opened;  // empty when nothing opens
  } const cases[] = {
      {"the save finished", finished, old, false, {"y=2*x", "z=3"}},
      {"the notebook cut short", finished.substr(0, finished.size() / 2), old, true, {"y=2*x"}},
      {"both cut short", finished.substr(0, finished.size() / 2), old.substr(0, old.size() - 8),
       false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary) << c.notebook;
    std::ofstream(kept, std::ios::binary) << c.copy;
    std::filesystem::create_hard_link(path, folder_ / "other.zvn");
    std::vector<std::string> boxes;
    TheShellHost().messageBoxScript = [&](const char* text, unsigned) {
      boxes.push_back(text);
      return static_cast<int>(IDYES);
    };
    TheShellHost().fileDialogScript = [&](const FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    };
    test::ChooseMenu(test::kFileMenu, kMenuOpenNotebook);
    Pump();
    const bool asked = !boxes.empty() && boxes[0].find("did not finish") != std::string::npos;
    EXPECT_EQ(asked, c.asked);
    NotebookWidget* front = FrontNotebookWidget();
    const bool opened = front != nullptr && std::string(front->view()->path) == path;
    ASSERT_EQ(opened, !c.opened.empty());
    if (opened) {
      EXPECT_EQ(boxes.size(), c.asked ? 1u : 0u);
      EXPECT_EQ(test::StatementTexts(), c.opened);
      test::ChooseMenu(test::kFileMenu, kMenuSave);
      EXPECT_EQ(ReadAll(path), ReadAll(folder_ / "other.zvn"));
      EXPECT_FALSE(std::filesystem::exists(kept));
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find("data error"), std::string::npos) << boxes[0];
      EXPECT_EQ(ReadAll(kept), c.copy);
    }
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    TheShellHost().fileDialogScript = nullptr;
    CloseAllNotebooks(false);
    for (const char* name : {"linked.zvn", "other.zvn"}) std::filesystem::remove(folder_ / name);
    std::filesystem::remove(kept);
  }
}

TEST_F(NotebookFilesInShell, OpeningAnOpenPathBringsItsWindowToTheFront) {
  NotebookView* first = OpenNotebookByPath(notebook_.c_str(), false);
  ASSERT_NE(first, nullptr);
  Pump();
  ASSERT_NE(NewNotebook(), nullptr);
  Pump();
  const int windows = NotebookWindowCount();
  ASSERT_NE(FrontNotebookWidget()->view(), first);

  EXPECT_EQ(OpenNotebookByPath(notebook_.c_str(), false), first);
  Pump();
  EXPECT_EQ(NotebookWindowCount(), windows);
  EXPECT_EQ(FrontNotebookWidget()->view(), first);
}

TEST_F(NotebookFilesInShell, TemplateOpensUntitledInItsOwnWindow) {
  const std::filesystem::path form = folder_ / "form.zvt";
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
