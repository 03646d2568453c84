// The Starter Library from the File menu of the running program, with real Qt events (a step's
// clicks reach the dialog once the step has returned): a folder
// of the first list fills the second, a notebook is started by a double click, the lists reopen
// where they were left, and Cancel starts nothing; the library the program ships is listed by its
// friendly names and its notebooks start as untitled copies.
#include "shell/app/starter_library.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/current_document.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/paths.h"
#include "platform/sys/url_opener.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ClickItem;

constexpr int kRowHeight = 18;

QPoint Row(int row) { return QPoint(30, row * kRowHeight + kRowHeight / 2); }

// What a window shows (its client area), once its pending painting is done.
QImage Shown(win::HWND window) {
  win::UpdateWindow(window);
  return window->widget->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the area holds a pixel of the banner's and the numbers' deep blue.
bool HasBlue(const QImage& shot, QRect area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = shot.pixel(x, y);
      if (qBlue(pixel) > qRed(pixel) + 60) return true;
    }
  return false;
}

// A button looks enabled when its caption is drawn black (a disabled one's is grey); its frames
// are black either way.
bool LooksEnabled(int id) {
  const QImage shot = Shown(test::DialogItem(id));
  for (int y = 3; y < shot.height() - 3; ++y)
    for (int x = 3; x < shot.width() - 3; ++x)
      if (qGray(shot.pixel(x, y)) < 60) return true;
  return false;
}

TEST(StarterNames, PrefixesExtensionsAndUnderscoresAreHidden) {
  EXPECT_EQ(StarterDisplayName("a) Algebra_Basics.zvn"), "Algebra Basics");
  EXPECT_EQ(StarterDisplayName("b) Graphs"), "Graphs");
  EXPECT_EQ(StarterDisplayName("Tour.HTML"), "Tour");
  EXPECT_EQ(StarterDisplayName("movie.mov.zvp"), "movie");
  EXPECT_EQ(StarterDisplayName("plain.txt"), "plain.txt");
}

class StarterLibraryTest : public test::DialogProgramTest {
 protected:
  void SetUp() override {
    test::DialogProgramTest::SetUp();
    folder_ = GetProgramFilePath("Starters");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "b) Graphs");
    std::filesystem::create_directories(folder_ / "a) Algebra");
    std::ofstream(folder_ / "b) Graphs/picture.png") << "not a picture";
    // A starter notebook, saved from the program.
    test::TypeText("x+1");
    const std::string path = (folder_ / "a) Algebra/a) First_Steps.zvn").string();
    ASSERT_TRUE(test::SaveAsThroughMenu(path));
    // The program starts again, with a new notebook of its own.
    CloseAllNotebooks(false);
    ShutdownApplication();
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    test::Pump();
    windows_ = NotebookWindowCount();
  }
  void TearDown() override {
    test::DialogProgramTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  int windows_ = 0;
};

TEST_F(StarterLibraryTest, ChoosesAndStartsANotebookAndReopensWhereItWasLeft) {
  const int beeps = TheShellHost().beeps;
  script_.Run({[] {
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 ClickItem(kStarterLists[0], Row(1));  // b) Graphs
                 ClickItem(kStarterLists[1], Row(0));  // its picture: cannot be started
               },
               [] {
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 ClickItem(kStarterLists[0], Row(0));  // a) Algebra
               },
               [] {
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 test::DoubleClickItem(kStarterLists[1], Row(0));
               }},
              [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
  EXPECT_EQ(TheShellHost().beeps, beeps + 1);
  EXPECT_EQ(NotebookWindowCount(), windows_ + 1);
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"x+1"});

  // The lists reopen at the notebook started; Cancel starts nothing.
  script_.Run({[] {
                 EXPECT_TRUE(test::ItemEnabled(win::IDOK));
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[1].list), 0);
                 ClickItem(kStarterLists[0], Row(1));  // another main area
               },
               [] {
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 ClickItem(win::IDCANCEL);
               }},
              [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
  EXPECT_EQ(NotebookWindowCount(), windows_ + 1);
  // The other main area stays chosen, also after Cancel, and the notebook chosen before is
  // forgotten: no topic is chosen and Start cannot be pressed.
  script_.Run({[] {
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[0].list), 1);
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[1].list), -1);
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 ClickItem(win::IDCANCEL);
               }},
              [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
  EXPECT_EQ(NotebookWindowCount(), windows_ + 1);
  EXPECT_EQ(TheShellHost().beeps, beeps + 1);
  EXPECT_TRUE(messages_.empty());
}

// The lists reopen at what was chosen last only as far as it is still there, and what cannot be
// started is not offered: Start stays disabled, and a picture chosen last beeps again.
TEST_F(StarterLibraryTest, ReopensOnlyAtWhatIsStillThereAndStartableWithStartEnabled) {
  struct Case {
    const char* topic;
    const char* notebook;
    const char* removed;  // relative to the Starters folder, or null
    int selectedTopic;    // in the second list
    int beeps;
  };
  const Case cases[] = {
      {"a) Algebra", "a) First_Steps.zvn", nullptr, 0, 0},
      {"a) Algebra", "a) First_Steps.zvn", "a) Algebra/a) First_Steps.zvn", -1, 0},
      {"a) Algebra", "a) First_Steps.zvn", "a) Algebra", -1, 0},
      {"b) Graphs", "picture.png", nullptr, 0, 1},
  };
  const std::filesystem::path notebook = std::filesystem::temp_directory_path() /
                                         ("zv_starter_" + std::to_string(::getpid()) + ".zvn");
  std::filesystem::copy_file(folder_ / "a) Algebra/a) First_Steps.zvn", notebook,
                             std::filesystem::copy_options::overwrite_existing);
  int started = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.notebook) + (c.removed ? " without " + std::string(c.removed) : ""));
    std::filesystem::create_directories(folder_ / "a) Algebra");
    std::filesystem::copy_file(notebook, folder_ / "a) Algebra/a) First_Steps.zvn",
                               std::filesystem::copy_options::overwrite_existing);
    if (c.removed != nullptr) std::filesystem::remove_all(folder_ / c.removed);
    StarterLibrary().levels[0].remembered = c.topic;
    StarterLibrary().levels[1].remembered = c.notebook;
    StarterLibrary().levels[2].remembered.clear();
    const int beeps = TheShellHost().beeps;
    const bool startable = c.selectedTopic >= 0 && c.beeps == 0;
    std::vector<std::function<void()>> steps = {[&] {
      EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[1].list), c.selectedTopic);
      EXPECT_EQ(test::ItemEnabled(win::IDOK), startable);
      ClickItem(win::IDOK);
    }};
    // A disabled Start does nothing: the dialog stays up until it is cancelled.
    if (!startable) steps.push_back([] { ClickItem(win::IDCANCEL); });
    script_.Run(steps, [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
    started += startable;
    EXPECT_EQ(NotebookWindowCount(), windows_ + started);
    EXPECT_EQ(TheShellHost().beeps, beeps + c.beeps);
  }
  std::filesystem::remove(notebook);
  EXPECT_TRUE(messages_.empty());
}

// Whether the rows' area of a list shows the highlight's colour (a selected row).
bool ShowsSelectedRow(int list) {
  const win::COLORREF highlight = win::GetSysColor(win::COLOR_HIGHLIGHT);
  const QRgb wanted = qRgb(static_cast<int>(win::GetRValue(highlight)),
                           static_cast<int>(win::GetGValue(highlight)),
                           static_cast<int>(win::GetBValue(highlight)));
  const QImage shot = Shown(test::DialogItem(list));
  for (int y = 2; y < std::min(shot.height() - 2, 3 * kRowHeight); ++y)
    for (int x = 2; x < shot.width() - 20; ++x)
      if (shot.pixel(x, y) == wanted) return true;
  return false;
}

// Whether a list shows something written in its first row (an empty list shows none).
bool ShowsFirstRow(int list) {
  const QImage shot = Shown(test::DialogItem(list));
  for (int y = 2; y < kRowHeight; ++y)
    for (int x = 4; x < shot.width() - 20; ++x)
      if (qGray(shot.pixel(x, y)) < 100) return true;
  return false;
}

// Another main area leaves the topic list without a selection, so that a single click on its first
// row chooses that topic: the topic's notebooks are listed, and the one clicked is started.
TEST_F(StarterLibraryTest, AnotherMainAreaLeavesNoTopicSelectedAndOneClickChoosesATopic) {
  for (StarterLevel& level : StarterLibrary().levels) level.remembered.clear();
  std::filesystem::create_directories(folder_ / "b) Graphs/a) Curves");
  std::filesystem::copy_file(folder_ / "a) Algebra/a) First_Steps.zvn",
                             folder_ / "b) Graphs/a) Curves/a) Sine.zvn");
  script_.Run({[] {
                 ClickItem(kStarterLists[0], Row(0));  // a) Algebra
               },
               [] {
                 ClickItem(kStarterLists[1], Row(0));  // its notebook
               },
               [] {
                 EXPECT_TRUE(LooksEnabled(win::IDOK));
                 EXPECT_TRUE(ShowsSelectedRow(kStarterLists[1]));
                 ClickItem(kStarterLists[0], Row(1));  // b) Graphs: a) Curves, picture.png
               },
               [] {
                 EXPECT_FALSE(ShowsSelectedRow(kStarterLists[1]));
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[1].list), -1);
                 EXPECT_FALSE(LooksEnabled(win::IDOK));
                 ClickItem(kStarterLists[1], Row(0));  // a) Curves, with one click
               },
               [] {
                 EXPECT_TRUE(ShowsSelectedRow(kStarterLists[1]));
                 EXPECT_TRUE(ShowsFirstRow(kStarterLists[2]));
                 EXPECT_FALSE(ShowsSelectedRow(kStarterLists[2]));
                 ClickItem(kStarterLists[2], Row(0));  // a) Sine
               },
               [] {
                 EXPECT_TRUE(LooksEnabled(win::IDOK));
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
  EXPECT_EQ(NotebookWindowCount(), windows_ + 1);
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"x+1"});
  EXPECT_TRUE(messages_.empty());
}

// Where an item of the dialog that is up stands in the dialog's client area.
QRect ItemPlace(int id) {
  win::RECT rect;
  win::GetWindowRect(test::DialogItem(id), &rect);
  win::POINT topLeft{rect.left, rect.top};
  win::ScreenToClient(CurrentDialog(), &topLeft);
  return QRect(topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top);
}

constexpr int kStarterRemark = 54384;

// The dialog as it shows: the banner across the top, the numbers 1, 2 and 3 left of the three
// list captions, and Start drawn enabled exactly while a notebook is chosen.
TEST_F(StarterLibraryTest, ShowsItsBannerAndNumbersAndStartLooksAsItWorks) {
  for (StarterLevel& level : StarterLibrary().levels) level.remembered.clear();
  script_.Run({[] {
                 const QImage shot = Shown(CurrentDialog());
                 EXPECT_TRUE(HasBlue(shot, QRect(0, 0, 12, 60)));     // the banner's left end
                 EXPECT_TRUE(HasBlue(shot, QRect(560, 0, 100, 60)));  // and its right part
                 EXPECT_TRUE(HasBlue(shot, QRect(28, 264, 15, 26)));   // 1
                 EXPECT_TRUE(HasBlue(shot, QRect(256, 264, 22, 27)));  // 2
                 EXPECT_TRUE(HasBlue(shot, QRect(472, 264, 23, 28)));  // 3
                 // Nothing blue between the banner and the captions.
                 EXPECT_FALSE(HasBlue(shot, QRect(0, 72, 400, 180)));
                 // The closing remark stands under the first two lists, left of the buttons.
                 EXPECT_EQ(ItemPlace(kStarterRemark), QRect(20, 404, 364, 64));
                 EXPECT_EQ(ItemPlace(kStarterLists[0]).bottom() + 1, 404);
                 EXPECT_FALSE(LooksEnabled(win::IDOK));
                 EXPECT_TRUE(LooksEnabled(win::IDCANCEL));
                 ClickItem(kStarterLists[0], Row(0));  // a) Algebra
               },
               [] {
                 EXPECT_FALSE(LooksEnabled(win::IDOK));
                 ClickItem(kStarterLists[1], Row(0));  // its notebook
               },
               [] {
                 EXPECT_TRUE(test::ItemEnabled(win::IDOK));
                 EXPECT_TRUE(LooksEnabled(win::IDOK));
                 ClickItem(kStarterLists[0], Row(1));  // b) Graphs
               },
               [] {
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 EXPECT_FALSE(LooksEnabled(win::IDOK));
                 ClickItem(win::IDCANCEL);
               }},
              [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
  EXPECT_EQ(NotebookWindowCount(), windows_);
}

// Whether a list's own surface, as last painted (no painting that waits is done first), shows
// something written in its first row.
bool FirstRowPainted(int list) {
  const QImage shot =
      test::DialogItem(list)->widget->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 2; y < kRowHeight; ++y)
    for (int x = 4; x < shot.width() - 20; ++x)
      if (qGray(shot.pixel(x, y)) < 100) return true;
  return false;
}

// The click's own messages handled as the dialog's loop handles them, but no painting that waits.
void HandleInputOnly() {
  win::MSG message;
  while (win::PeekMessage(&message, nullptr, 0, win::WM_PAINT - 1, win::PM_REMOVE) ||
         win::PeekMessage(&message, nullptr, win::WM_PAINT + 1, 0xFFFF, win::PM_REMOVE)) {
    win::TranslateMessage(&message);
    win::DispatchMessage(&message);
  }
}

// A main area chosen shows its topics in the second list at once: the list is painted while the
// choice is handled, not later when the dialog gets round to painting.
TEST_F(StarterLibraryTest, AMainAreaChosenShowsItsTopicsAtOnce) {
  for (StarterLevel& level : StarterLibrary().levels) level.remembered.clear();
  script_.Run({[] {
                 EXPECT_FALSE(ShowsFirstRow(kStarterLists[1]));
                 ClickItem(kStarterLists[0], Row(0));  // a) Algebra
                 HandleInputOnly();
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[0].list), 0);
                 EXPECT_TRUE(FirstRowPainted(kStarterLists[1]));
               },
               [] { ClickItem(win::IDCANCEL); }},
              [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
  EXPECT_EQ(NotebookWindowCount(), windows_);
}

// Edit > Edit Starter Library opens the Starters folder with the desktop's file manager; without
// the folder it says that the folder is missing and opens nothing.
TEST_F(StarterLibraryTest, EditStarterLibraryOpensTheFolderOrSaysItIsMissing) {
  test::OpenedAddresses().clear();
  test::ChooseMenu(test::kEditMenu, kMenuEditStarterLibrary);
  ASSERT_EQ(test::OpenedAddresses().size(), 1u);
  EXPECT_EQ(test::OpenedAddresses()[0], FileAddress(folder_.string()));
  EXPECT_TRUE(messages_.empty());

  std::filesystem::remove_all(folder_);
  test::ChooseMenu(test::kEditMenu, kMenuEditStarterLibrary);
  EXPECT_EQ(test::OpenedAddresses().size(), 1u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("'Starters' folder"), std::string::npos) << messages_[0];
}

// The shipped library as a person meets it: copied beside this program (the folder its program
// finds), File > Starter Library... from the menu, the lists clicked.
class ShippedLibraryChooser : public test::DialogProgramTest {
 protected:
  void SetUp() override {
    // The program, started first, knows its folder.
    test::DialogProgramTest::SetUp();
    folder_ = GetProgramFilePath("Starters");
    std::filesystem::remove_all(folder_);
    std::filesystem::copy(ZV_SHIPPED_STARTERS, folder_, std::filesystem::copy_options::recursive);
    // The lists open at the top, whatever an earlier test of this run chose.
    for (StarterLevel& level : StarterLibrary().levels) level.remembered.clear();
  }
  void TearDown() override {
    test::DialogProgramTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

// The names a level's list shows.
std::vector<std::string> Shown(int level) {
  std::vector<std::string> names;
  for (const std::string& entry : StarterLibrary().levels[level].entries)
    names.push_back(StarterDisplayName(GetFileNamePart(entry)));
  return names;
}

TEST_F(ShippedLibraryChooser, ListsTheLibraryByItsFriendlyNamesAndStartsAnUntitledCopy) {
  const std::filesystem::path chosen = folder_ / "c) Solving" / "a) Quadratic_by_Factoring.zvn";
  const auto shippedTime = std::filesystem::last_write_time(chosen);
  const int windows = NotebookWindowCount();
  script_.Run({[] {
                 EXPECT_EQ(Shown(0),
                           (std::vector<std::string>{"Getting Started", "Algebra", "Solving",
                                                     "Calculus", "Graphs", "Matrices", "Tables"}));
                 EXPECT_TRUE(test::ShowsSomething(kStarterLists[0]));
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 ClickItem(kStarterLists[0], Row(2));  // Solving
               },
               [] {
                 EXPECT_EQ(Shown(1),
                           (std::vector<std::string>{"Quadratic by Factoring", "Linear Equation"}));
                 EXPECT_TRUE(test::ShowsSomething(kStarterLists[1]));
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 ClickItem(kStarterLists[1], Row(0));
               },
               [] {
                 EXPECT_TRUE(test::ItemEnabled(win::IDOK));
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
  test::Pump();
  ASSERT_EQ(NotebookWindowCount(), windows + 1);
  const NotebookView* view = FrontNotebookWidget()->view();
  EXPECT_TRUE(view->untitled);
  EXPECT_EQ(std::string(view->path).find("Quadratic"), std::string::npos) << view->path;
  const std::vector<std::string> statements = test::StatementTexts();
  EXPECT_EQ(statements.front(), "x^2-5*x+6=0");
  EXPECT_NE(std::find(statements.begin(), statements.end(), "x=2"), statements.end());
  EXPECT_NE(std::find(statements.begin(), statements.end(), "x=3"), statements.end());
  // The copy is the user's to change; the library's notebook stays as it was.
  test::TypeText("7");
  test::Pump();
  EXPECT_EQ(std::filesystem::last_write_time(chosen), shippedTime);

  // Edit Starter Library opens the library's folder with the desktop's file manager.
  test::OpenedAddresses().clear();
  test::ChooseMenu(test::kEditMenu, kMenuEditStarterLibrary);
  ASSERT_EQ(test::OpenedAddresses().size(), 1u);
  EXPECT_EQ(test::OpenedAddresses()[0], FileAddress(folder_.string()));
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The list's scroll bar, shown while the list has more rows than it shows.
QScrollBar* ShownScrollBar(int list) {
  for (QScrollBar* bar : test::DialogItem(list)->widget->findChildren<QScrollBar*>())
    if (bar->isVisible() && bar->orientation() == Qt::Vertical) return bar;
  return nullptr;
}

// The seven main areas do not fit in the first list: its scroll bar's arrow, clicked, brings the
// last one into view, where a click chooses it and its notebook is started by a double click. The
// shorter lists show no scroll bar.
TEST_F(ShippedLibraryChooser, TheMainAreasBelowTheListAreReachedWithItsScrollBar) {
  const int windows = NotebookWindowCount();
  script_.Run({[] {
                 ASSERT_EQ(StarterLibrary().levels[0].entries.size(), 7u);
                 QScrollBar* bar = ShownScrollBar(kStarterLists[0]);
                 ASSERT_NE(bar, nullptr);
                 EXPECT_EQ(ShownScrollBar(kStarterLists[1]), nullptr);
                 // Its arrow at the bottom.
                 QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
               },
               [] {
                 const int lastShown = 5;
                 ClickItem(kStarterLists[0], Row(lastShown));
               },
               [] {
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[0].list), 6);
                 EXPECT_EQ(Shown(1), std::vector<std::string>{"Table of Squares"});
                 test::DoubleClickItem(kStarterLists[1], Row(0));
               }},
              [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
  test::Pump();
  EXPECT_EQ(NotebookWindowCount(), windows + 1);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The lists from the keyboard: End, Home and Page Down choose in the first list, Tab goes on to
// the second, Down chooses its first notebook and Enter starts it.
TEST_F(ShippedLibraryChooser, TheListsAreWorkedFromTheKeyboard) {
  const int windows = NotebookWindowCount();
  script_.Run({[] { ClickItem(kStarterLists[0], Row(0)); },
               [] { test::TypeKey(kStarterLists[0], Qt::Key_End); },
               [] {
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[0].list), 6);
                 EXPECT_EQ(Shown(1), std::vector<std::string>{"Table of Squares"});
                 QScrollBar* bar = ShownScrollBar(kStarterLists[0]);
                 ASSERT_NE(bar, nullptr);
                 EXPECT_EQ(bar->value(), bar->maximum());  // the last row in view
                 test::TypeKey(kStarterLists[0], Qt::Key_Home);
               },
               [] {
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[0].list), 0);
                 EXPECT_EQ(ShownScrollBar(kStarterLists[0])->value(), 0);
                 test::TypeKey(kStarterLists[0], Qt::Key_PageDown);
               },
               [] {
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[0].list), 5);
                 EXPECT_EQ(Shown(1), (std::vector<std::string>{"Matrix Inverse", "Row Reduce"}));
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 test::TypeKey(kStarterLists[0], Qt::Key_Tab);
               },
               [] {
                 EXPECT_EQ(win::GetFocus(), test::DialogItem(kStarterLists[1]));
                 test::TypeKey(kStarterLists[1], Qt::Key_Down);
               },
               [] {
                 EXPECT_EQ(GetDialogListSelection(*StarterLibrary().levels[1].list), 0);
                 EXPECT_TRUE(test::ItemEnabled(win::IDOK));
                 test::TypeKey(kStarterLists[1], Qt::Key_Return);
               }},
              [] { test::ChooseMenu(test::kFileMenu, kMenuStarterLibrary); });
  test::Pump();
  EXPECT_EQ(NotebookWindowCount(), windows + 1);
  EXPECT_TRUE(FrontNotebookWidget()->view()->untitled);
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace zv
