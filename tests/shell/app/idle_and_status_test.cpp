// The program between commands, with real Qt events: the status line's help for the menu item
// under the mouse, the idle pass (out of memory ends the program in order), the interrupt poll
// armed once start-up is done, and the recovery copy autosave left offered on the next open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "platform/win/native_window.h"
#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "ports/pane_widget.h"
#include "shell/app/app_context.h"
#include "shell/app/application.h"
#include "shell/app/idle_work.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/popup_tracking.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::StatementTexts;
using test::TypeText;

constexpr int kFileMenuPosition = 1;
constexpr int kMenuHelpOffset = 860;

using Statements = std::vector<std::string>;

// Selects the right side of the first statement's equation.
void SelectRightSide() {
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i) {
    if (TypeOf(ChildAt(root, i)) != 'A') continue;
    ClearSelection();
    Select_Nowin(ChildAt(ChildAt(ChildAt(root, i), 0), 1), kRangeWhole);
    return;
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 100 && !done(); ++i) {
    QTest::qWait(20);
    Pump();
  }
}

class BetweenCommands : public test::DialogProgramTest {
 protected:
  void TearDown() override {
    SetIdleMemoryCheck(nullptr);
    TheShellHost().fileDialogScript = nullptr;
    test::DialogProgramTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  int AnswerMessageBox(const char* text) override {
    messages_.push_back(text);
    return answer_;
  }
  // Saves the front notebook under name (File > Save as...) in the test's own folder.
  std::string SaveAs(const char* name) {
    std::filesystem::create_directories(folder_);
    const std::string path = (folder_ / name).string();
    ChooseFile(path);
    ChooseMenu(kFileMenuPosition, kMenuSaveAs);
    return path;
  }
  // The front notebook saved as "long.zvn" with 4,000 statements added, whose open lasts long
  // enough for the interrupt poll under the clock of a long open below.
  std::string SaveLongNotebook() { return SaveWithRows("long.zvn", 4000); }
  // The front notebook saved as name with `count` statements added.
  std::string SaveWithRows(const char* name, int count) {
    const std::string path = SaveAs(name);
    std::string text = ReadAll(path);
    std::string rows;
    for (int i = 0; i < count; ++i) rows += "~A(x^2+3*x*y-7=y)~p0\r\n0 ";
    text.insert(text.rfind("~e"), rows);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void ChooseFile(const std::string& path) {
    TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    };
  }

  const std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                        ("zv_between_commands_" + std::to_string(::getpid()));
  int answer_ = IDOK;
};

TEST_F(BetweenCommands, TheItemUnderTheMouseShowsItsHelpInTheStatusLineUntilTheMenuCloses) {
  SetStatusText(nullptr);
  const std::string defaultStatus = StatusText();
  const std::string help = AppText(kMenuSave + kMenuHelpOffset);
  std::string shown;
  test::RestOnMenuItem(kFileMenuPosition, kMenuSave, [&] {
    shown = StatusText();
    return shown == help;
  });
  EXPECT_EQ(shown, help);
  EXPECT_EQ(StatusText(), defaultStatus);
}

TEST_F(BetweenCommands, PollingIsOnOnceStartUpIsDone) { EXPECT_FALSE(Poll().suppressed); }

TEST_F(BetweenCommands, AnIdlePassWithNoMemoryLeftSaysSoAndEndsTheProgram) {
  TypeText("y=2*x");
  SetIdleMemoryCheck([] { return false; });
  WaitFor([] { return QuitRequested(); });
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(NotebookWindowCount(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("OUT OF MEMORY"), std::string::npos);
}

TEST_F(BetweenCommands, ARecoveryCopyNewerThanTheNotebookIsOfferedWhenItOpensAgain) {
  TypeText("y=2*x");
  const std::string path = SaveAs("recover.zvn");
  ChooseMenu(kFileMenuPosition, kMenuAutoSave);
  SelectRightSide();
  TypeText("3*x");
  gCurDoc->editCount = 5000;
  const std::string recovery = RecoveryPathOf(path.c_str());
  WaitFor([&] { return std::filesystem::exists(recovery); });
  ASSERT_TRUE(std::filesystem::exists(recovery));
  // The recovery copy must be the newer file whatever the file system's time resolution.
  std::filesystem::last_write_time(
      recovery, std::filesystem::last_write_time(path) + std::chrono::seconds(2));

  // Closed without saving (a new notebook keeps the program running); opened again, the copy
  // is offered: No opens the notebook as saved.
  answer_ = IDNO;
  NotebookWidget* first = FrontNotebookWidget();
  ChooseMenu(kFileMenuPosition, kMenuNewNotebook);
  ASSERT_NE(FrontNotebookWidget(), first);
  first->pane()->close();
  Pump();
  ASSERT_EQ(NotebookWindowCount(), 1);
  messages_.clear();
  ChooseFile(path);
  ChooseMenu(kFileMenuPosition, kMenuOpenNotebook);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("recover.zvn"), std::string::npos);
  EXPECT_EQ(StatementTexts(), (Statements{"y=2*x"}));

  // Yes opens the copy in the notebook's place, changed and not yet saved.
  ChooseMenu(kFileMenuPosition, kMenuCloseNotebook);
  answer_ = IDYES;
  ChooseMenu(kFileMenuPosition, kMenuOpenNotebook);
  EXPECT_EQ(StatementTexts(), (Statements{"y=3*x"}));
  EXPECT_TRUE(gCurDoc->modified);
  // Saving writes the notebook and drops the copy, which is then out of date.
  ChooseMenu(kFileMenuPosition, kMenuSave);
  EXPECT_FALSE(std::filesystem::exists(recovery));
  EXPECT_FALSE(gCurDoc->modified);
}

// The desktop ending its session asks about the notebook's changes first: Cancel keeps the
// session and the notebook, No lets the session end and closes the notebook without asking again.
// The clock while a long open runs: every look at it comes 50 ms after the one before, so that the
// open soon lasts long enough for the interrupt poll; with gEscapeWhileReading, Escape goes down
// the next time the program lets Qt run once the status line says how far the open has read, as a
// person's key would.
// Every text the status line shows meanwhile is kept.
win::DWORD gOpenTicks = 0;
bool gEscapeWhileReading = false;
// Where a person's key goes: the front notebook window, else (at start-up) the main window.
QWidget* KeyTarget() {
  return FrontNotebookWidget() != nullptr ? test::NotebookClient() : App().frame->widget->client();
}
std::vector<std::string> gStatusSeen;

// What a person does once the status line says how far a long open has read: types `keys` into
// the window being opened (in front, titled with its notebook's name), turns the mouse wheel over
// the other notebook's window and clicks the File menu's title; with the menu shown, Escape closes
// it, and then, with `escape`, Escape stops the open. What was seen of the window while the open
// still ran is kept.
struct ActsWhileOpening {
  bool armed = false;
  bool escape = false;
  std::string keys;
  std::string opening;              // the notebook whose open they wait for
  std::string otherPath;            // the other notebook, whose window they scroll
  NotebookWidget* other = nullptr;  // its window
  int otherTop = 0;                 // its first line shown before
  bool menuShown = false;           // the menu stood open on the screen while the open ran
  bool scrolled = false;            // the other window had scrolled while the open ran
};
ActsWhileOpening gActs;

QWidget* ClientOf(win::HWND window) { return window->widget->client(); }

void EscapeForTheOpen() {
  // Once the menu has closed.
  if (PopupMenuWindow() != nullptr) {
    QTimer::singleShot(5, EscapeForTheOpen);
    return;
  }
  QTest::keyClick(KeyTarget(), Qt::Key_Escape);
}

// Looks for the menu every 5 ms, for two seconds at most: a menu that opens only after the open
// has ended is closed all the same.
int gMenuLooks = 0;
void WhenTheMenuShows() {
  const win::HWND popup = PopupMenuWindow();
  if (popup == nullptr) {
    if (++gMenuLooks < 400) QTimer::singleShot(5, WhenTheMenuShows);
    return;
  }
  gActs.menuShown = ViewBeingOpened() != nullptr && win::IsWindowVisible(popup);
  gActs.scrolled = ViewBeingOpened() != nullptr && gActs.other->verticalBar->position != gActs.otherTop;
  QTest::keyClick(ClientOf(popup), Qt::Key_Escape);
  if (gActs.escape) QTimer::singleShot(5, EscapeForTheOpen);
}

void ActWhileOpening() {
  gActs.other = WidgetOfView(FindViewOfPath(gActs.otherPath.c_str()));
  ASSERT_NE(gActs.other, nullptr);
  gActs.otherTop = gActs.other->verticalBar->position;
  for (const char c : gActs.keys) {
    const QChar ch = QLatin1Char(c);
    const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, KeyTarget(), key, QString(ch), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, KeyTarget(), key, QString(), Qt::NoModifier);
  }
  QWidget* other = gActs.other->pane()->window()->widget->client();
  const QPoint at(100, 100);
  QWheelEvent wheel(QPointF(at), QPointF(other->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(other, &wheel);
  const win::POINT title = MenuTitlePoint(kFileMenuPosition);
  QTest::mouseClick(ClientOf(MenuBarWindow()), Qt::LeftButton, {}, QPoint(title.x, title.y));
  gMenuLooks = 0;
  QTimer::singleShot(5, WhenTheMenuShows);
}

win::DWORD OpenTicks() {
  gOpenTicks += 50;
  if (gActs.armed && StatusText().rfind("Opening: ", 0) == 0 && ViewBeingOpened() != nullptr &&
      PathsEqual(ViewBeingOpened()->path, gActs.opening.c_str())) {
    gActs.armed = false;
    QTimer::singleShot(0, ActWhileOpening);
  }
  if (gEscapeWhileReading && StatusText().rfind("Opening: ", 0) == 0) {
    gEscapeWhileReading = false;
    QTimer::singleShot(0, [] { QTest::keyPress(KeyTarget(), Qt::Key_Escape); });
  }
  if (gStatusSeen.empty() || gStatusSeen.back() != StatusText()) gStatusSeen.push_back(StatusText());
  return gOpenTicks;
}

// Opening a long notebook says on the status line how far it has read, and afterwards says again
// what the status line said before. Escape pressed while it reads stops it: the user is told, and
// no window is left, the program answering keys as before.
TEST_F(BetweenCommands, ALongOpenSaysHowFarItHasReadAndEscapeStopsIt) {
  // Escape pressed an odd number of times before, as a person leaves an edit with it: the key's
  // state as of the last message handled then reads toggled.
  if ((win::GetKeyState(win::VK_ESCAPE) & 1) == 0) test::PressKey(Qt::Key_Escape);
  const std::string path = SaveLongNotebook();
  const std::string text = ReadAll(path);
  NotebookWidget* saved = FrontNotebookWidget();
  ChooseMenu(kFileMenuPosition, kMenuNewNotebook);
  ASSERT_NE(FrontNotebookWidget(), saved);
  saved->pane()->close();
  Pump();
  ASSERT_EQ(NotebookWindowCount(), 1);
  const std::string status = StatusText();

  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "read whole");
    messages_.clear();
    gStatusSeen.clear();
    gOpenTicks = win::GetTickCount();
    gEscapeWhileReading = escape;
    win::SetTickClock(OpenTicks);
    ChooseFile(path);
    ChooseMenu(kFileMenuPosition, kMenuOpenNotebook);
    win::SetTickClock(nullptr);
    if (escape) QTest::keyRelease(test::NotebookClient(), Qt::Key_Escape);
    Pump();
    std::vector<int> percents;
    for (const std::string& seen : gStatusSeen)
      if (seen.rfind("Opening: ", 0) == 0) percents.push_back(std::stoi(seen.substr(9)));
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(StatusText(), status);
    if (!escape) {
      EXPECT_TRUE(messages_.empty());
      EXPECT_GT(percents.back(), 90);
      ASSERT_NE(FindViewOfPath(path.c_str()), nullptr);
      EXPECT_EQ(NotebookWindowCount(), 2);
      ChooseMenu(kFileMenuPosition, kMenuCloseNotebook);
      ASSERT_EQ(NotebookWindowCount(), 1);
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0].find("Canceled by User Interrupt"), 0u) << messages_[0];
      EXPECT_LT(percents.back(), 100);
      EXPECT_EQ(FindViewOfPath(path.c_str()), nullptr);
      EXPECT_EQ(NotebookWindowCount(), 1);
      // The program answers keys as before.
      TypeText("a+b");
      EXPECT_EQ(StatementTexts(), (Statements{"a+b"}));
    }
  }
  EXPECT_EQ(ReadAll(path), text);
}

// A notebook named on the command line opens as every open does: Escape pressed while it reads
// stops it at start-up too. The user is told, nothing half-opened is left, and the program starts
// with a new notebook as when no file is named.
TEST_F(BetweenCommands, EscapeStopsTheOpenOfANotebookNamedOnTheCommandLine) {
  const std::string path = SaveLongNotebook();
  const std::string text = ReadAll(path);
  messages_.clear();
  CloseAllNotebooks(false);
  ShutdownApplication();
  gOpenTicks = win::GetTickCount();
  gEscapeWhileReading = true;
  win::SetTickClock(OpenTicks);
  ASSERT_TRUE(StartApplication({"/NoSplash", path}));
  win::SetTickClock(nullptr);
  QTest::keyRelease(KeyTarget(), Qt::Key_Escape);
  Pump();
  EXPECT_FALSE(gEscapeWhileReading);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].find("Canceled by User Interrupt"), 0u) << messages_[0];
  EXPECT_EQ(FindViewOfPath(path.c_str()), nullptr);
  ASSERT_EQ(NotebookWindowCount(), 1);
  EXPECT_TRUE(FrontNotebookWidget()->view()->untitled);
  EXPECT_FALSE(gCurDoc->modified);
  // The program answers keys as before.
  TypeText("a+b");
  EXPECT_EQ(StatementTexts(), (Statements{"a+b"}));
  EXPECT_EQ(ReadAll(path), text);
}

// Escape pressed just after a long open finished, as a person presses it a moment too late to
// stop the open, leaves the notebook as it was read: unchanged, its title without the mark of
// changes.
TEST_F(BetweenCommands, EscapeJustAfterALongOpenLeavesTheNotebookUnchanged) {
  const std::string path = SaveLongNotebook();
  NotebookWidget* saved = FrontNotebookWidget();
  ChooseMenu(kFileMenuPosition, kMenuNewNotebook);
  saved->pane()->close();
  Pump();
  messages_.clear();
  gOpenTicks = win::GetTickCount();
  win::SetTickClock(OpenTicks);
  ChooseFile(path);
  ChooseMenu(kFileMenuPosition, kMenuOpenNotebook);
  win::SetTickClock(nullptr);
  ASSERT_NE(FindViewOfPath(path.c_str()), nullptr);
  test::PressKey(Qt::Key_Escape);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(FrontNotebookWidget()->view(), FindViewOfPath(path.c_str()));
  EXPECT_FALSE(FrontNotebookWidget()->view()->doc->modified);
}

// A long open keeps the window answering. While it reads, the File menu clicked opens on the
// screen and the mouse wheel scrolls the other notebook's window; keys typed into the window being
// opened wait for its notebook and reach it, in order, once it is read. Escape stops the open:
// nothing of it is left, the keys typed for it go with it, and the other notebook is as it was.
// Read whole, the notebook opens unchanged unless keys were typed for it.
TEST_F(BetweenCommands, ALongOpenAnswersTheMenusAScrollAndKeysAndEscapeStopsIt) {
  const std::string rows = SaveWithRows("rows.zvn", 100);
  const std::string path = SaveLongNotebook();
  const std::string text = ReadAll(path);
  const std::string rowsText = ReadAll(rows);
  ChooseFile(rows);
  ChooseMenu(kFileMenuPosition, kMenuOpenNotebook);
  // Only rows.zvn stays open: long.zvn, saved last, is its window's notebook now.
  NotebookWidget* other = WidgetOfView(FindViewOfPath(rows.c_str()));
  ASSERT_NE(other, nullptr);
  if (NotebookView* saved = FindViewOfPath(path.c_str())) {
    WidgetOfView(saved)->pane()->close();
    Pump();
  }
  ASSERT_EQ(NotebookWindowCount(), 1);

  struct Case {
    bool escape;
    std::string keys;
  };
  size_t statementsRead = 0;
  for (const Case& c : {Case{true, "q"}, Case{false, ""}, Case{false, "q"}}) {
    SCOPED_TRACE((c.escape ? "Escape after " : "read whole after ") + c.keys);
    messages_.clear();
    gActs = ActsWhileOpening{true, c.escape, c.keys, path, rows};
    gOpenTicks = win::GetTickCount();
    win::SetTickClock(OpenTicks);
    ChooseFile(path);
    ChooseMenu(kFileMenuPosition, kMenuOpenNotebook);
    win::SetTickClock(nullptr);
    Pump();
    EXPECT_FALSE(gActs.armed);
    EXPECT_TRUE(gActs.menuShown);
    EXPECT_TRUE(gActs.scrolled);
    EXPECT_EQ(PopupMenuWindow(), nullptr);
    EXPECT_FALSE(other->view()->doc->modified);
    if (c.escape) {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0].find("Canceled by User Interrupt"), 0u) << messages_[0];
      EXPECT_EQ(FindViewOfPath(path.c_str()), nullptr);
      EXPECT_EQ(NotebookWindowCount(), 1);
      continue;
    }
    EXPECT_TRUE(messages_.empty());
    NotebookView* opened = FindViewOfPath(path.c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(FrontNotebookWidget()->view(), opened);
    const Statements statements = StatementTexts();
    if (c.keys.empty()) {
      statementsRead = statements.size();
      EXPECT_GE(statementsRead, 4000u);
      EXPECT_FALSE(opened->doc->modified);
      // Its window, left unpainted while it was read, shows it.
      test::ExpectNoStalePixels();
    } else {
      EXPECT_EQ(statements.size(), statementsRead + 1);
      EXPECT_EQ(statements.back(), c.keys);
      EXPECT_TRUE(opened->doc->modified);
    }
    // Closed without saving what was typed.
    answer_ = IDNO;
    WidgetOfView(opened)->pane()->close();
    Pump();
    answer_ = IDOK;
    ASSERT_EQ(NotebookWindowCount(), 1);
  }
  EXPECT_EQ(ReadAll(path), text);
  EXPECT_EQ(ReadAll(rows), rowsText);
}

// The same at start-up, for the second notebook named on the command line: the menu opens, the
// first notebook's window scrolls, and Escape stops the open, leaving the first notebook as it was.
TEST_F(BetweenCommands, ALongOpenAtStartUpAnswersTheMenusAndAScrollAndEscapeStopsIt) {
  const std::string rows = SaveWithRows("rows.zvn", 100);
  const std::string path = SaveLongNotebook();
  const std::string text = ReadAll(path);
  messages_.clear();
  CloseAllNotebooks(false);
  ShutdownApplication();
  gActs = ActsWhileOpening{true, true, "q", path, rows};
  gOpenTicks = win::GetTickCount();
  win::SetTickClock(OpenTicks);
  ASSERT_TRUE(StartApplication({"/NoSplash", rows, path}));
  win::SetTickClock(nullptr);
  Pump();
  EXPECT_TRUE(gActs.menuShown);
  EXPECT_TRUE(gActs.scrolled);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].find("Canceled by User Interrupt"), 0u) << messages_[0];
  EXPECT_EQ(FindViewOfPath(path.c_str()), nullptr);
  ASSERT_EQ(NotebookWindowCount(), 1);
  EXPECT_EQ(FrontNotebookWidget()->view(), FindViewOfPath(rows.c_str()));
  EXPECT_FALSE(FrontNotebookWidget()->view()->doc->modified);
  // The program answers keys as before, and the key typed for the open went with it.
  TypeText("a+b");
  const Statements statements = StatementTexts();
  EXPECT_EQ(statements.back(), "a+b");
  EXPECT_EQ(std::count(statements.begin(), statements.end(), "q"), 0);
  EXPECT_EQ(ReadAll(path), text);
}

TEST_F(BetweenCommands, TheEndOfTheSessionAsksAboutUnsavedChangesAndCancelKeepsIt) {
  TypeText("y=2*x");
  answer_ = IDCANCEL;
  EXPECT_EQ(win::EndSessionQuery(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(NotebookWindowCount(), 1);
  EXPECT_FALSE(QuitRequested());

  answer_ = IDNO;
  messages_.clear();
  EXPECT_EQ(win::EndSessionQuery(), 1);
  Pump();
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(NotebookWindowCount(), 0);
  EXPECT_TRUE(QuitRequested());
}

}  // namespace
}  // namespace zv
