// Locking a notebook from the Notebook Security menu of the running program, with real Qt events:
// the password is chosen, the notebook saved and opened again locked, refused a wrong password,
// unlocked with the right one, and its lock removed.
#include "shell/app/password_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_info_dialog.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ClickItem;
using test::TypeOver;

constexpr int kStrLockedNotebook = 826;
constexpr int kStrWrongPassword = 1471;
constexpr int kStrLockedForAuthor = 554;
constexpr int kStrLockedForOthers = 555;

class NotebookLock : public test::DialogProgramTest {
 protected:
  void TearDown() override {
    TheShellHost().fileDialogScript = nullptr;
    test::DialogProgramTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // Chooses a Notebook Security item and answers the password dialog it opens: types password
  // and presses button.
  void AnswerPassword(int menuId, int edit, const char* password, int button) {
    script_.Run({[=] {
                  TypeOver(edit, password);
                  ClickItem(button);
                }},
                [menuId] { test::ChooseMenu(test::kNotebookMenu, menuId); });
  }
  // Notebook Info says how the notebook is locked.
  void ExpectSecurityText(int id) {
    script_.Run({[id] {
                  EXPECT_EQ(GetDlgText(kInfoSecurityText), AppText(id));
                  ClickItem(win::IDOK);
                }},
                [] { test::ChooseMenu(test::kNotebookMenu, kMenuGetNotebookInfo); });
  }
  static QImage EditPicture(int edit) {
    win::UpdateWindow(test::DialogItem(edit));
    return test::DialogItem(edit)->widget->grab().toImage();
  }
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("zv_lock_" + std::to_string(::getpid()));
};

TEST_F(NotebookLock, LockedSavedOpenedLockedAndUnlockedOnlyWithItsPassword) {
  test::TypeText("a+b");
  // The password shows as stars: the field looks the same as one holding six stars. (Typed keys
  // reach the dialog once the step that typed them has returned.)
  script_.Run({[] { TypeOver(kChoosePasswordEdit, "secret"); },
               [] {
                 ASSERT_EQ(GetDlgText(kChoosePasswordEdit), "secret");
                 const QImage typed = EditPicture(kChoosePasswordEdit);
                 SetDlgText(kChoosePasswordEdit, "******");
                 SelectDlgEditText(kChoosePasswordEdit, 6, 6);  // the caret after them, as typed
                 EXPECT_EQ(EditPicture(kChoosePasswordEdit), typed);
                 SetDlgText(kChoosePasswordEdit, "");
                 EXPECT_NE(EditPicture(kChoosePasswordEdit), typed);
                 TypeOver(kChoosePasswordEdit, "secret");
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(test::kNotebookMenu, kMenuLockNotebook); });
  ASSERT_NE(gCurDoc->lockKey, 0u);
  EXPECT_EQ(gCurDoc->locked, 0);
  const std::string locked = test::NotebookText();
  EXPECT_NE(locked.find("~k" + std::to_string(gCurDoc->lockKey) + " "), std::string::npos);
  EXPECT_EQ(locked.find("secret"), std::string::npos);
  ExpectSecurityText(kStrLockedForAuthor);

  // Saved and opened again, it is locked: nothing can be copied out of it.
  std::filesystem::create_directories(folder_);
  const std::string path = (folder_ / "locked.zvn").string();
  TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  test::ChooseMenu(test::kFileMenu, kMenuSaveAs);
  // The program starts again and opens it.
  CloseAllNotebooks(false);
  ShutdownApplication();
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  ASSERT_NE(OpenNotebookByPath(path.c_str(), false), nullptr);
  test::Pump();
  ASSERT_EQ(gCurDoc->locked, 1);
  ExpectSecurityText(kStrLockedForOthers);
  // The statement typed last, below the new notebook's folded declarations.
  const ObjHandle root = gCurDoc->root;
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {},
                    test::MiddleOf(ChildAt(root, ChildCount(root) - 1)));
  test::Pump();
  test::ChooseMenu(test::kEditMenu, kMenuCopy);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind(AppText(kStrLockedNotebook), 0), 0u) << messages_[0];
  messages_.clear();

  // Cancel keeps it locked; a wrong password is refused and stays in the field; the right one
  // unlocks it.
  AnswerPassword(kMenuUnlockNotebook, kUnlockPasswordEdit, "secret", win::IDCANCEL);
  EXPECT_EQ(gCurDoc->locked, 1);
  script_.Run({[] {
                 TypeOver(kUnlockPasswordEdit, "Secret");
                 ClickItem(win::IDOK);
               },
               [] {
                 ASSERT_NE(CurrentDialog(), nullptr);
                 EXPECT_EQ(GetDlgText(kUnlockPasswordEdit), "Secret");
                 TypeOver(kUnlockPasswordEdit, "secret");
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(test::kNotebookMenu, kMenuUnlockNotebook); });
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind(AppText(kStrWrongPassword), 0), 0u) << messages_[0];
  EXPECT_EQ(gCurDoc->locked, 0);
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"a+b"});

  // Change Password: Cancel keeps the lock; an empty password removes it.
  const uint32_t key = gCurDoc->lockKey;
  AnswerPassword(kMenuChangePassword, kChoosePasswordEdit, "other", win::IDCANCEL);
  EXPECT_EQ(gCurDoc->lockKey, key);
  AnswerPassword(kMenuChangePassword, kChoosePasswordEdit, "", win::IDOK);
  EXPECT_EQ(gCurDoc->lockKey, 0u);
  EXPECT_EQ(test::NotebookText().find("~k"), std::string::npos);
}

}  // namespace
}  // namespace zv
