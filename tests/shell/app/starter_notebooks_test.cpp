// The Starter Library the program ships (the folder "Starters" the build puts beside the
// program): every notebook in it opens without an alert or a question, recomputes to what it
// shows, and reads back as it was saved.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/statement_record.h"
#include "derive/cascades.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;

const std::filesystem::path kShipped = ZV_SHIPPED_STARTERS;

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped notebooks, in the order of their paths.
std::vector<std::filesystem::path> ShippedNotebooks() {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kShipped))
    if (entry.is_regular_file() && entry.path().extension() == ".zvn")
      found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// The conclusions at the front notebook's top level.
std::vector<ObjHandle> Conclusions() {
  std::vector<ObjHandle> found;
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'C') found.push_back(ChildAt(root, i));
  return found;
}

// Whether every conclusion is computed (none dirty) and none carries an error; the idle passes
// run until they are computed, for two seconds at most.
bool ConclusionsComputedCleanly() {
  auto dirty = [] {
    const std::vector<ObjHandle> all = Conclusions();
    return std::any_of(all.begin(), all.end(),
                       [](ObjHandle c) { return (StatementFlags(c) & kStatementDirty) != 0; });
  };
  for (int i = 0; i < 100 && dirty(); ++i) {
    QTest::qWait(20);
    Pump();
  }
  const std::vector<ObjHandle> all = Conclusions();
  return !dirty() &&
         std::none_of(all.begin(), all.end(), [](ObjHandle c) { return StatementError(c) != 0; });
}

class ShippedStarters : public test::ProgramFilesTest {
 protected:
  void SetUp() override {
    test::ProgramFilesTest::SetUp();
    // A name the notebook does not declare would be put to the user.
    TheShellHost().declareNameScript = [this](int, const char* name, int&) {
      questions_.push_back(name);
      return kDeclareCancel;
    };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().declareNameScript = [](int, const char*, int&) { return 2; };
    test::ProgramFilesTest::TearDown();
  }
  void ChooseFile(int item, const std::filesystem::path& path) {
    TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
      chosen = path.string();
      return true;
    };
    ChooseMenu(test::kFileMenu, item);
    TheShellHost().fileDialogScript = nullptr;
    Pump();
  }
  std::vector<std::string> questions_;
};

// Each starter opened with File > Open: no alert (the fixture fails on one), no name to declare;
// Save As writes the bytes that were read; every conclusion recomputed (ReCompute Now) comes out
// as it stands, none in error.
TEST_F(ShippedStarters, EachOpensRecomputesAndReadsBackAsSaved) {
  const std::vector<std::filesystem::path> notebooks = ShippedNotebooks();
  ASSERT_GE(notebooks.size(), 10u);
  for (const std::filesystem::path& notebook : notebooks) {
    SCOPED_TRACE(notebook.string());
    const int windows = NotebookWindowCount();
    ChooseFile(kMenuOpenNotebook, notebook);
    ASSERT_EQ(NotebookWindowCount(), windows + 1);
    const std::vector<std::string> statements = test::StatementTexts();
    EXPECT_FALSE(statements.empty());
    const std::filesystem::path again = folder_ / "again.zvn";
    ChooseFile(kMenuSaveAs, again);
    EXPECT_EQ(FileBytes(again), FileBytes(notebook));
    std::filesystem::remove(again);
    // Every conclusion replayed from the steps it recorded comes out as the file holds it.
    for (ObjHandle conclusion : Conclusions()) MarkDirty(conclusion);
    ChooseMenu(test::kComputeMenu, kMenuReComputeNow);
    EXPECT_TRUE(ConclusionsComputedCleanly());
    EXPECT_EQ(test::StatementTexts(), statements);
    ChooseMenu(test::kFileMenu, kMenuCloseNotebook);
    Pump();
  }
  EXPECT_TRUE(questions_.empty()) << questions_.front();
}

}  // namespace
}  // namespace zv
