// The developer mode's keys that change how the program works, pressed in the running program:
// F7 turns on taking a part into an empty slot by pointing, and Shift with the keypad's plus and
// slash makes a long-named file and chooses the full palette. (Kept out of the unity batch: the
// palette's headers and the comment editor's both name the editing commands.)
#include <gtest/gtest.h>

#include <Qt>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "shell/app/application.h"
#include "shell/app/developer_mode.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/palette_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"
#include "view/layout/relayout.h"
#include "view/select/drop_targets.h"

namespace zv {
namespace {

class DeveloperKeysTest : public test::ProgramFilesTest {
 protected:
  void SetUp() override {
    test::ProgramFilesTest::SetUp();
    DeveloperMode() = DeveloperModeState{};
    DropSettings() = DropSwitches{};
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    test::Pump();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    test::ProgramFilesTest::TearDown();
  }
};

// The notebook's rows replaced by assumptions of the expressions, laid out in the window.
std::vector<ObjHandle> Rows(std::initializer_list<const char*> texts) {
  ObjHandle root = gCurDoc->root;
  ClearSelection();
  DeleteChildRange(root, FirstProp(root), ChildCount(root));
  std::vector<ObjHandle> rows;
  for (const char* text : texts) {
    rows.push_back(NewAssumption(test::Parse(text)));
    AppendProp(rows.back(), root);
  }
  ClearLayoutFlags(root);
  FrontNotebookWidget()->layOut();
  test::Pump();
  return rows;
}

// Selects obj by dragging across it, then picks the selection up with Control and drops it on
// `onto`, as a person does.
void PointInto(ObjHandle obj, ObjHandle onto) {
  const QRect box = test::ClientBoxOf(obj);
  test::DragThrough(test::NotebookClient(), QPoint(box.left() + 1, box.center().y()),
                    {box.center(), QPoint(box.right() - 1, box.center().y())});
  const QPoint to = test::MiddleOf(onto);
  test::DragThrough(test::NotebookClient(), box.center(), {(box.center() + to) / 2, to},
                    Qt::ControlModifier);
}

TEST_F(DeveloperKeysTest, F7TurnsOnTakingAPartIntoAnEmptySlotByPointing) {
  test::TypeText("morwindel");
  ASSERT_TRUE(DeveloperMode().on);
  std::vector<ObjHandle> rows = Rows({"'a+'b", "'x=?"});
  const ObjHandle b = ChildAt(ChildAt(rows[0], 0), 1);
  const ObjHandle slot = ChildAt(ChildAt(rows[1], 0), 1);
  ASSERT_EQ(TypeOf(slot), '?');
  // Off until F7: the slot takes nothing.
  PointInto(b, slot);
  EXPECT_EQ(test::StatementTexts(), (std::vector<std::string>{"a+b", "x=?"}));

  test::PressKey(Qt::Key_F7);
  EXPECT_EQ(test::StatementTexts(), (std::vector<std::string>{"a+b", "x=?"}));
  PointInto(b, slot);
  EXPECT_EQ(test::StatementTexts(), (std::vector<std::string>{"a+b", "x=?", "x=b"}));
}

// The process's current folder for the life of the object.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// The keypad's plus and slash with Shift: a long-named empty file in the current folder, and the
// full palette chosen for the notebook. Without the mode the plus types as ever.
TEST_F(DeveloperKeysTest, ShiftWithTheKeypadPlusMakesALongNamedFileAndWithSlashChoosesTheFullPalette) {
  const InFolder here(folder_);
  const std::filesystem::path file = folder_ / kDeveloperLongFileName;
  const int shiftKeypad = Qt::ShiftModifier | Qt::KeypadModifier;
  test::PressKey(Qt::Key_Plus, shiftKeypad);
  EXPECT_FALSE(std::filesystem::exists(file));
  const std::vector<std::string> typed = test::StatementTexts();
  EXPECT_NE(typed, std::vector<std::string>{"?"});

  test::TypeText("morwindel");
  ASSERT_TRUE(DeveloperMode().on);
  const std::vector<std::string> before = test::StatementTexts();
  test::PressKey(Qt::Key_Plus, shiftKeypad);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_EQ(test::StatementTexts(), before);

  ASSERT_TRUE(test::ChooseMenu(test::kNotebookMenu, kMenuSmallPalette));
  ASSERT_EQ(PaletteKindShown(), PaletteKind::kSmall);
  gCurDoc->modified = false;
  test::PressKey(Qt::Key_Slash, shiftKeypad);
  test::Pump();
  EXPECT_EQ(gCurSettings->palette, static_cast<int>(PaletteKind::kFull));
  EXPECT_EQ(PaletteKindShown(), PaletteKind::kFull);
  EXPECT_TRUE(gCurDoc->modified);
  EXPECT_EQ(test::StatementTexts(), before);
}

}  // namespace
}  // namespace zv
