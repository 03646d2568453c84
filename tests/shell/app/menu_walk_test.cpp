// The menus of the running program, walked item by item: with a notebook open and part of an
// assumption selected, an item is greyed exactly when its command does not exist yet or has
// nothing to start from; every other item runs its command (a dialog it opens is cancelled, a
// page it opens is only noted) and none ends in a beep. Cut and Copy put the selection's notebook
// text on the system clipboard, and Cut deletes nothing it could not copy.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "base/memory.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "derive/conclusions.h"
#include "exprtext/expr_text.h"
#include "platform/gdi/print_dialog_script.h"
#include "platform/sys/url_opener.h"
#include "platform/win/dialogs.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/command_table.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_layout.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/popup_tracking.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"
#include "view/edit/command_codes.h"

// Printer Setup and Print load the system's print libraries; a character-set module they open
// keeps its configuration list, which is not the program's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

namespace zv {
namespace {

using test::ChooseMenu;
using test::StatementTexts;
using test::Pump;
using test::TypeText;

constexpr int kFileMenuPosition = 1;
constexpr int kEditMenuPosition = 2;
constexpr const char* kEquation = "y=2*x+3*x";
constexpr int kNotebookMenuPosition = 3;
constexpr int kComputeMenuPosition = 4;

ObjHandle FirstAssumption() {
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'A') return ChildAt(root, i);
  return kNoObj;
}

// Selects a side of the first assumption's equation, or the whole expression.
void SelectSide(int side, const SelRange& range = kRangeWhole) {
  ObjHandle expression = ChildAt(FirstAssumption(), 0);
  ClearSelection();
  Select_Nowin(side < 0 ? expression : ChildAt(expression, side), range);
}

void CollectItems(const Menu& menu, std::vector<const MenuItem*>& items);

// The web pages and files handed to the desktop to open.
std::vector<std::string>& OpenedUrls() {
  static std::vector<std::string> urls;
  return urls;
}

// Everything a menu command can change that a person could see or the notebook keeps: the
// notebook's text, its selection and changed flag, its settings, the status line, the check
// marks, the clipboard, the open windows, the pages opened in the browser.
std::string Fingerprint() {
  std::string print;
  if (gCurDoc != nullptr) {
    oOMemoryStream buffer(kTextBufferSize);
    WriteNotebookText(buffer, nullptr, *gCurDoc);
    print = buffer.text();
    for (const SelEntry& entry : gCurDoc->selection.entries) {
      if (!entry.obj) break;
      print += "|" + std::to_string(entry.obj.value) + ":" +
               std::to_string(static_cast<int>(entry.range.kind)) + "/" +
               std::to_string(entry.range.start) + "-" + std::to_string(entry.range.end);
    }
    print += gCurDoc->modified ? "|modified" : "|saved";
    print.append(reinterpret_cast<const char*>(&gCurDoc->settings), sizeof gCurDoc->settings);
  }
  print += "|" + StatusText() + "|" + QGuiApplication::clipboard()->text().toStdString() + "|" +
           std::to_string(NotebookWindowCount()) + "|" + std::to_string(OpenedUrls().size());
  std::vector<const MenuItem*> items;
  CollectItems(*FrameMenuBar(), items);
  for (const MenuItem* item : items) print += (item->flags & kMenuChecked) ? "1" : "0";
  return print;
}

void CollectItems(const Menu& menu, std::vector<const MenuItem*>& items) {
  for (int i = 0; i < menu.Count(); ++i) {
    const MenuItem* item = menu.ItemAt(i);
    if (item->submenu)
      CollectItems(*item->submenu, items);
    else if (!(item->flags & kMenuSeparator))
      items.push_back(item);
  }
}

class MenuWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    TheShellHost().messageBoxScript = [this](const char* text, unsigned) {
      messages_.push_back(text);
      return static_cast<int>(IDCANCEL);
    };
    TheShellHost().fileDialogScript = [this](const FileDialogRequest&, std::string&) {
      ++fileDialogs_;
      return false;
    };
    // The system's print and page set-up dialogs are cancelled as the user would.
    win::SetPrintDialogScript([this](QPrinter&, bool) {
      ++dialogs_;
      return false;
    });
    OpenedUrls().clear();
    SetUrlOpener([](const std::string& url) {
      OpenedUrls().push_back(url);
      return true;
    });
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    TheShellHost().beeps = 0;
    // Any dialog a command opens is cancelled once it shows, as its Cancel button (or Escape)
    // does; one that only informs, and stays up after Cancel, is closed with OK.
    canceller_ = std::make_unique<QTimer>();
    QObject::connect(canceller_.get(), &QTimer::timeout, [this] {
      win::HWND dialog = CurrentDialog();
      // A dialog gone is forgotten: the next one may be made at the same address.
      if (dialog == nullptr || !win::IsWindowVisible(dialog)) {
        cancelled_ = nullptr;
        return;
      }
      const bool cancelled = dialog == cancelled_;
      if (!cancelled) ++dialogs_;
      cancelled_ = dialog;
      win::PostMessage(dialog, win::WM_COMMAND, cancelled || agree_ ? IDOK : IDCANCEL, 0);
    });
    canceller_->setInterval(5);
    canceller_->start();
    Pump();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    canceller_.reset();
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
    TheShellHost().fileDialogScript = nullptr;
    win::SetPrintDialogScript(nullptr);
    SetUrlOpener(nullptr);
  }

  // Saves the front notebook from File > Save as... under name in a folder of the test's own.
  std::string SaveAs(const char* name) {
    std::filesystem::create_directories(folder_);
    const std::string path = (folder_ / name).string();
    TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    };
    ChooseMenu(kFileMenuPosition, kMenuSaveAs);
    return path;
  }

  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("zv_menu_walk_" + std::to_string(::getpid()));
  std::unique_ptr<QTimer> canceller_;
  std::vector<std::string> messages_;
  int dialogs_ = 0;
  bool agree_ = false;  // dialogs are answered with OK
  win::HWND cancelled_ = nullptr;
  int fileDialogs_ = 0;
};

TEST_F(MenuWalk, EveryItemRunsOrIsGreyedWithItsCommandNotBuiltAndNoneBeeps) {
  TypeText(kEquation);
  ASSERT_EQ(StatementTexts(), std::vector<std::string>{kEquation});
  UpdateMenuChecks();
  std::vector<const MenuItem*> items;
  CollectItems(*FrameMenuBar(), items);
  // The menus' items, less the window list's placeholder, and the run-time items: the About item
  // and the notebook's own item in the window list.
  EXPECT_EQ(items.size(), 263u);

  // Items that end the session or change which notebook is in front are run by other tests.
  const std::set<int> notHere = {kMenuNewNotebook, kMenuOpenNotebook, kMenuCloseNotebook, kMenuExit,
                                 kMenuStarterLibrary};
  // Items with nothing to act on here: Copy puts on the clipboard what Cut put there already;
  // Indent Left is at the margin (it beeps, as it should); nothing is folded or has rows to
  // fold; icons are shown always already (the selection holding no number to uncalculate and no
  // denominator, those two say on the status line that they changed nothing); no conclusion
  // waits to be recomputed; nothing has been undone, so there is
  // nothing to redo; no matrix is selected to row-reduce; every name is declared already, so
  // Clarify finds nothing to ask about; the notebook holds no graph for Redraw Now.
  const std::set<int> nothingToActOn = {
      kMenuRedo,        kMenuCopy,        kMenuIndentLeft,  kMenuExpose,
      kMenuExposeAll,   kMenuCollapse,    kMenuIconsAlways, kMenuReComputeNow, kMenuRowReduce,
      kMenuClarify,     kMenuRedrawNow};
  std::vector<std::string> greyed;
  for (const MenuItem* item : items) {
    const MenuItemSpec* spec = FindMenuItemSpec(item->id);
    // The run-time About item runs the About command, below; the window list's item is the
    // Notebooks menu's (end_to_end).
    if (spec == nullptr || IsAdHocMenuItem(item->id)) continue;
    const CommandEntry* entry = FindCommand(spec->command);
    ASSERT_NE(entry, nullptr) << spec->text;
    const bool isGreyed = (item->flags & kMenuGrayed) != 0;
    // Greyed when its command does not exist yet, or when this notebook gives it nothing to
    // start from (no lock to change or to open).
    EXPECT_EQ(isGreyed, !CommandEnabled(*entry)) << spec->text;
    if (isGreyed) {
      if (!CommandBuilt(*entry)) greyed.push_back(spec->text);
      continue;
    }
    if (notHere.count(item->id)) continue;
    // Each item starts from the same assumption, its right-hand side selected.
    if (FirstAssumption() == kNoObj || StatementTexts()[0] != kEquation) {
      if (FirstAssumption() != kNoObj) SelectSide(-1);
      TypeText(kEquation);
    }
    ASSERT_EQ(StatementTexts()[0], kEquation) << "after " << spec->text;
    SelectSide(1);
    SetStatusText(nullptr);
    const int beeps = TheShellHost().beeps;
    const size_t messages = messages_.size();
    const std::string before = Fingerprint();
    const int dialogsBefore = dialogs_ + fileDialogs_;
    const size_t pagesBefore = test::OpenedAddresses().size();
    // This command's dialog counts even when it is made where the last one was.
    cancelled_ = nullptr;
    // The colour chooser of Comment Colour > Other... is answered as a person does.
    if (item->id == kMenuColourOther) test::AnswerColourChooser("#ff0000");
    EXPECT_TRUE(DoMenuCommand(item->id)) << spec->text;
    Pump();
    // Every item shows that it did something: a change, a message or a dialog, unless this
    // notebook gives it nothing to act on.
    const bool silent = messages_.size() == messages && dialogs_ + fileDialogs_ == dialogsBefore &&
                        test::OpenedAddresses().size() == pagesBefore && Fingerprint() == before;
    EXPECT_EQ(silent, nothingToActOn.count(item->id) != 0) << spec->text;
    // An alert sounds as it shows; a beep alone says nothing, unless it is the outline's own
    // refusal (the row is at the left margin already).
    if (messages_.size() == messages && item->id != kMenuIndentLeft) {
      EXPECT_EQ(TheShellHost().beeps, beeps) << spec->text;
    }
    EXPECT_NE(StatusText(), AppText(kStrCommandNotBuilt)) << spec->text;
    EXPECT_EQ(CurrentDialog(), nullptr) << spec->text;
  }
  // No item waits to be built.
  EXPECT_TRUE(greyed.empty()) << greyed.size() << " greyed as not built, the first " << greyed[0];
  // Generate Table..., Integrate Differential Equation..., Taylor Series and others asked.
  EXPECT_GE(dialogs_, 3);
  // A key code that no command serves (Ctrl+U's) says so in the status line and does not beep.
  SetStatusText(nullptr);
  const int beepsBefore = TheShellHost().beeps;
  RunCommand(0x7405);
  EXPECT_EQ(StatusText(), AppText(kStrCommandNotBuilt));
  EXPECT_EQ(TheShellHost().beeps, beepsBefore);
  // The About command shows its dialog.
  const int dialogsBefore = dialogs_;
  EXPECT_TRUE(DoMenuCommand(kMenuAbout));
  EXPECT_EQ(dialogs_, dialogsBefore + 1);
}

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

TEST_F(MenuWalk, CutCopiesThenDeletesAndDeletesNothingItCouldNotCopy) {
  TypeText("y=x^2+2*x");
  QGuiApplication::clipboard()->setText("before");
  // With nothing selected nothing is copied and nothing deleted.
  ClearSelection();
  ChooseMenu(kEditMenuPosition, kMenuCut);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=x^2+2*x"});
  EXPECT_EQ(ClipboardText(), "before");
  EXPECT_EQ(StatusText(), AppText(1392));

  SelectSide(1);
  ChooseMenu(kEditMenuPosition, kMenuCopy);
  EXPECT_EQ(ClipboardText(), "x^2+2*x");
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=x^2+2*x"});
  QGuiApplication::clipboard()->setText("before");
  SelectSide(1);
  ChooseMenu(kEditMenuPosition, kMenuCut);
  EXPECT_EQ(ClipboardText(), "x^2+2*x");
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=?"});
  EXPECT_EQ(TheShellHost().beeps, 0);
}

TEST_F(MenuWalk, ExposeAllAndCollapseAllFromTheMenuFoldEveryRow) {
  TypeText("y=x^2+2*x+x");
  SelectSide(1);
  ChooseMenu(kComputeMenuPosition, kMenuSimplify);
  ASSERT_EQ(StatementTexts().size(), 2u);
  ChooseMenu(kNotebookMenuPosition, kMenuCollapseAll);
  EXPECT_NE(Hdr(FirstAssumption()).flags & kObjCollapsed, 0);
  ChooseMenu(kNotebookMenuPosition, kMenuExposeAll);
  EXPECT_EQ(Hdr(FirstAssumption()).flags & kObjCollapsed, 0);
}

TEST_F(MenuWalk, RevertToSavedReadsTheFileAgainOnceTheUserAgrees) {
  TypeText("y=2*x");
  const std::string path = SaveAs("revert.zvn");
  ASSERT_TRUE(std::filesystem::exists(path));
  SelectSide(1);
  TypeText("3*x");
  ASSERT_EQ(StatementTexts(), std::vector<std::string>{"y=3*x"});

  // Cancelled: the changes stay.
  ChooseMenu(kFileMenuPosition, kMenuRevert);
  ASSERT_EQ(dialogs_, 1);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=3*x"});
  agree_ = true;
  ChooseMenu(kFileMenuPosition, kMenuRevert);
  Pump();
  EXPECT_EQ(NotebookWindowCount(), 1);
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=2*x"});
  EXPECT_FALSE(gCurDoc->modified);
}

TEST_F(MenuWalk, AutoSaveWritesTheRecoveryCopyFromIdleNeverOverTheNotebook) {
  TypeText("y=2*x");
  const std::string path = SaveAs("auto.zvn");
  const auto saved = std::filesystem::last_write_time(path);
  ChooseMenu(kFileMenuPosition, kMenuAutoSave);
  EXPECT_NE(FrameMenuBar()->FindCommand(kMenuAutoSave)->flags & kMenuChecked, 0u);
  SelectSide(1);
  TypeText("3*x+1");
  const std::string recovery = RecoveryPathOf(path.c_str());
  ASSERT_FALSE(std::filesystem::exists(recovery));
  // Many edits make the copy due after a few idle passes.
  gCurDoc->editCount = 5000;
  for (int i = 0; i < 100 && !std::filesystem::exists(recovery); ++i) {
    QTest::qWait(20);
    Pump();
  }
  EXPECT_TRUE(std::filesystem::exists(recovery));
  EXPECT_EQ(std::filesystem::last_write_time(path), saved);
}

TEST_F(MenuWalk, ReComputeNowUpdatesAStaleConclusionAndCtrlDMakesAWorkingStatement) {
  TypeText("y=2*x+3*x");
  SelectSide(1);
  ChooseMenu(kComputeMenuPosition, kMenuSimplify);
  ASSERT_EQ(StatementTexts(), (std::vector<std::string>{"y=2*x+3*x", "y=5*x"}));
  // With "Always ReCompute" off a changed assumption leaves its conclusion as it was.
  ChooseMenu(kComputeMenuPosition, kMenuAlwaysReCompute);
  ASSERT_EQ(gCurSettings->alwaysRecompute, 0);
  SelectSide(1);
  TypeText("2*x+4*x");
  for (int i = 0; i < 5; ++i) {
    QTest::qWait(20);
    Pump();
  }
  ASSERT_EQ(StatementTexts(), (std::vector<std::string>{"y=2*x+4*x", "y=5*x"}));
  ChooseMenu(kComputeMenuPosition, kMenuReComputeNow);
  for (int i = 0; i < 50 && StatementTexts()[1] != "y=6*x"; ++i) {
    QTest::qWait(20);
    Pump();
  }
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"y=2*x+4*x", "y=6*x"}));

  // Ctrl+D on a selected statement makes it a working statement.
  ClearSelection();
  Select_Nowin(FirstAssumption(), kRangeWhole);
  QWidget* client = FrontNotebookWidget()->pane()->window()->widget->client();
  QTest::keyClick(client, Qt::Key_D, Qt::ControlModifier);
  Pump();
  EXPECT_TRUE(HasStatementFlag(FirstAssumption(), kStatementDefinition));
  EXPECT_EQ(TheShellHost().beeps, 0);
}

// Opens each menu of the menu bar with a click on its title, checks it shows every item of its
// layout, and closes it with Escape. With ZV_SCREENSHOT_DIR set, each open menu is written there
// as menu_<title>.png.
TEST_F(MenuWalk, EachMenuOfTheBarOpensFromItsTitle) {
  const char* folder = std::getenv("ZV_SCREENSHOT_DIR");
  Menu* bar = FrameMenuBar();
  for (int position = 1; position <= bar->Count(); ++position) {
    const Menu& menu = *bar->ItemAt(position - 1)->submenu;
    std::string title;
    for (char c : bar->ItemAt(position - 1)->text)
      if (c != '&') title += c;
    bool shown = false;
    static std::function<void()> whenOpen;
    whenOpen = [&] {
      win::HWND popup = PopupMenuWindow();
      if (popup == nullptr) {
        QTimer::singleShot(5, whenOpen);
        return;
      }
      shown = win::IsWindowVisible(popup) != 0;
      QWidget* client = popup->widget->client();
      win::UpdateWindow(popup);
      if (folder != nullptr)
        popup->widget->grab().save(QString::fromLocal8Bit(folder) + "/menu_" + QString::fromStdString(title) + ".png");
      QTest::keyClick(client, Qt::Key_Escape);
    };
    QTimer::singleShot(0, whenOpen);
    const win::POINT at = MenuTitlePoint(position);
    QTest::mouseClick(MenuBarWindow()->widget->client(), Qt::LeftButton, {}, QPoint(at.x, at.y));
    Pump();
    EXPECT_TRUE(shown) << title;
    EXPECT_EQ(PopupMenuWindow(), nullptr) << title;
    EXPECT_GT(menu.Count(), 0) << title;
  }
}

}  // namespace
}  // namespace zv
