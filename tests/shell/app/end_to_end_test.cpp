// The program end to end under the offscreen platform, driven by real Qt key and mouse events:
// the Welcome window at start ended by a key, an assumption typed into the first notebook, its
// right-hand side selected and simplified from the Compute menu, the notebook saved through a
// scripted file dialog, the program quit, started again with the saved path, and the same
// notebook found. ZV_SCREENSHOT_DIR names a folder to write the window's picture into
// (docs/notebook_window.png).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/file_save.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/step_nodes.h"
#include "exprtext/expr_text.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/sys/instance_channel.h"
#include "platform/sys/paths.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/menu_commands.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/app/splash.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/menu.h"
#include "shell/ui/menu_drawing.h"
#include "shell/ui/popup_tracking.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

QWidget* Client(win::HWND window) { return window->widget->client(); }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using test::ChooseMenu;
using test::Pump;
using test::TypeText;

using test::kComputeMenu;
using test::kEditMenu;
using test::kFileMenu;
using test::kNotebookMenu;

// The assumptions and conclusions of the front notebook (after its declarations section).
std::vector<ObjHandle> Statements() {
  std::vector<ObjHandle> statements;
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'A' || TypeOf(ChildAt(root, i)) == 'C') statements.push_back(ChildAt(root, i));
  return statements;
}

// A statement's expression as linear text, without the marks of declared names.
std::string Text(ObjHandle statement) {
  std::string text;
  for (char c : test::Print(ChildAt(statement, 0)))
    if (c != '\'') text += c;
  return text;
}

std::string PrintSel() {
  std::string text;
  for (char c : test::Print(gCurDoc->selection.entries[0].obj))
    if (c != '\'') text += c;
  return text;
}

using EndToEnd = test::ProgramFilesTest;

TEST_F(EndToEnd, TypeSimplifySaveQuitAndReopen) {
  // Started without /NoSplash: the Welcome window comes up in the middle of the screen with its
  // picture, beside the working program; the person's first key ends it and reaches the notebook.
  ASSERT_TRUE(StartApplication({}));
  const win::HWND splash = SplashWindow();
  ASSERT_NE(splash, nullptr);
  Pump();
  const QRect splashPlace = splash->widget->frameGeometry();
  const QImage shot = splash->widget->grab().toImage();
  bool splashPainted = false;
  for (int y = 0; y < shot.height() && !splashPainted; y += 4)
    for (int x = 0; x < shot.width() && !splashPainted; x += 4)
      splashPainted = (shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_TRUE(splashPainted);
  const QPoint offCentre = splashPlace.center() - QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 40) << splashPlace.x() << "," << splashPlace.y();
  ASSERT_NE(MainFrame(), nullptr);
  ASSERT_EQ(NotebookWindowCount(), 1);

  TypeText("y=x^2+2*x+x");
  EXPECT_EQ(SplashWindow(), nullptr);
  ASSERT_EQ(Statements().size(), 1u);
  EXPECT_EQ(Text(Statements()[0]), "y=x^2+2*x+x");

  // Select Out from the caret until the whole right-hand side is selected.
  for (int k = 0; k < 4 && PrintSel() != "x^2+2*x+x"; ++k)
    ChooseMenu(kEditMenu, kMenuSelectOut);
  ASSERT_EQ(PrintSel(), "x^2+2*x+x");
  const RangeKind kind = gCurDoc->selection.entries[0].range.kind;
  EXPECT_TRUE(kind == RangeKind::kWhole || kind == RangeKind::kWholeOut);

  ChooseMenu(kComputeMenu, kMenuSimplify);
  ASSERT_EQ(Statements().size(), 2u);
  ObjHandle assumption = Statements()[0];
  ObjHandle conclusion = Statements()[1];
  EXPECT_EQ(TypeOf(conclusion), 'C');
  EXPECT_EQ(Text(conclusion), "y=x^2+3*x");
  EXPECT_EQ(Hdr(conclusion).outlineLevel, Hdr(assumption).outlineLevel + 1);
  EXPECT_EQ(StepSummary(conclusion), " Simplify");
  Pump();
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    MainFrame()->widget->grab().save(QString::fromLocal8Bit(docs) + "/notebook_window.png");

  const std::string path = (folder_ / "squares.zvn").string();
  TheShellHost().fileDialogScript = [&](const FileDialogRequest& request, std::string& chosen) {
    EXPECT_TRUE(request.save);
    chosen = path;
    return true;
  };
  ChooseMenu(kFileMenu, kMenuSaveAs);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(gCurDoc->modified);

  ChooseMenu(kFileMenu, kMenuExit);
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(NotebookWindowCount(), 0);
  ShutdownApplication();

  ASSERT_TRUE(StartApplication({"/NoSplash", path}));
  Pump();
  ASSERT_EQ(NotebookWindowCount(), 1);
  ASSERT_EQ(Statements().size(), 2u);
  EXPECT_EQ(Text(Statements()[0]), "y=x^2+2*x+x");
  EXPECT_EQ(Text(Statements()[1]), "y=x^2+3*x");
  conclusion = Statements()[1];
  EXPECT_EQ(TypeOf(conclusion), 'C');
  EXPECT_EQ(StepSummary(conclusion), " Simplify");

  // A copy started later hands its files over: a notebook opens beside the first; a path that
  // is not a notebook file is not taken.
  const std::string copy = (folder_ / "copy.zvn").string();
  std::filesystem::copy_file(path, copy);
  ASSERT_TRUE(SendPathsToRunningInstance({copy, "/etc/passwd"}));
  Pump();
  EXPECT_EQ(NotebookWindowCount(), 2);
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();

  // Started with both notebooks' absolute paths and a switch: both open, the switch is no file.
  ASSERT_EQ(path.front(), '/');
  ASSERT_TRUE(StartApplication({path, "/NoSplash", copy}));
  Pump();
  EXPECT_EQ(NotebookWindowCount(), 2);
  EXPECT_EQ(Statements().size(), 2u);
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();
}

// A save killed while it wrote a notebook with a second name in place leaves the notebook's old
// content in a kept copy beside it. Opened with File > Open: a notebook that save finished (whole,
// with the save's new term) opens as it is and asks nothing, and its next save removes the copy;
// one the save cut short asks, and Yes opens the copy's content; a copy cut short itself is not
// offered, and the notebook cut short is reported as damaged, its copy left as it was.
TEST_F(EndToEnd, AKeptCopyIsOfferedOnlyForANotebookAKilledSaveLeftUnfinished) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  const std::string path = (folder_ / "linked.zvn").string();
  const std::string other = (folder_ / "other.zvn").string();
  const std::string kept = KeptCopyName(path, 0);
  TheShellHost().fileDialogScript = [&path](const FileDialogRequest&, std::string& file) {
    file = path;
    return true;
  };
  TypeText("a+b");
  ChooseMenu(kFileMenu, kMenuSaveAs);
  const std::string old = ReadBytes(path);
  TypeText("+c");
  ChooseMenu(kFileMenu, kMenuSave);
  const std::string finished = ReadBytes(path);
  ASSERT_NE(finished, old);
  ChooseMenu(kFileMenu, kMenuNewNotebook);
  ASSERT_EQ(NotebookWindowCount(), 2);
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  ASSERT_TRUE(FrontNotebookWidget()->view() != FindViewOfPath(path.c_str()));
  delete WidgetOfView(FindViewOfPath(path.c_str()))->pane();
  Pump();
  ASSERT_EQ(NotebookWindowCount(), 1);

  const std::string cut = finished.substr(0, finished.size() / 2);
  struct Case {
    const char* what;
    std::string notebook, copy;
    bool asked;
    std::vector<std::string> opened;  // empty when nothing opens
  } const cases[] = {
      {"the save finished", finished, old, false, {"a+b+c"}},
      {"the notebook cut short", cut, old, true, {"a+b"}},
      {"both cut short", cut, old.substr(0, old.size() - 8), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary) << c.notebook;
    std::ofstream(kept, std::ios::binary) << c.copy;
    std::filesystem::create_hard_link(path, other);
    std::vector<std::string> boxes;
    TheShellHost().messageBoxScript = [&boxes](const char* text, unsigned) {
      boxes.push_back(text);
      return static_cast<int>(IDYES);
    };
    ChooseMenu(kFileMenu, kMenuOpenNotebook);
    Pump();
    const bool asked = !boxes.empty() && boxes[0].find("did not finish") != std::string::npos;
    EXPECT_EQ(asked, c.asked);
    NotebookView* view = FindViewOfPath(path.c_str());
    ASSERT_EQ(view != nullptr, !c.opened.empty());
    if (view != nullptr) {
      EXPECT_EQ(boxes.size(), c.asked ? 1u : 0u);
      EXPECT_EQ(test::StatementTexts(), c.opened);
      ChooseMenu(kFileMenu, kMenuSave);
      EXPECT_EQ(ReadBytes(path), ReadBytes(other));
      EXPECT_FALSE(std::filesystem::exists(kept));
      TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
      delete WidgetOfView(view)->pane();
      Pump();
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find("data error"), std::string::npos) << boxes[0];
      EXPECT_EQ(ReadBytes(kept), c.copy);
    }
    for (const std::string& name : {path, other, kept}) std::filesystem::remove(name);
  }
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();
}

// The point between two terms of a sum, in the front window's client coordinates.
QPoint GapAfterTerm(ObjHandle sum, int term) {
  GetAbsBox(ChildAt(sum, term));
  const Zone left = Layout().drawBox;
  GetAbsBox(ChildAt(sum, term + 1));
  const Zone right = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QPoint((left.right + right.left) / 2 + widget->originX, (left.top + left.bottom) / 2 + widget->originY);
}

TEST_F(EndToEnd, TypeSelectByClickingAndSimplify) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("y=x^2+2*x+x");
  ASSERT_EQ(Statements().size(), 1u);
  const ObjHandle sum = ChildAt(ChildAt(Statements()[0], 0), 1);
  ASSERT_EQ(TypeOf(sum), '+');

  // A click between two terms puts the caret there; a double click there takes the whole sum.
  QWidget* client = Client(FrontNotebookWidget()->pane()->window());
  const QPoint gap = GapAfterTerm(sum, 0);
  QTest::mouseClick(client, Qt::LeftButton, {}, gap);
  Pump();
  ASSERT_EQ(gCurDoc->selection.entries[0].obj, sum);
  EXPECT_EQ(gCurDoc->selection.entries[0].range, RunRange(1, 1));
  test::SecondClickOfDouble(client, gap);
  Pump();
  ASSERT_EQ(PrintSel(), "x^2+2*x+x");
  EXPECT_EQ(gCurDoc->selection.entries[0].range.kind, RangeKind::kWhole);

  ChooseMenu(kComputeMenu, kMenuSimplify);
  ASSERT_EQ(Statements().size(), 2u);
  EXPECT_EQ(Text(Statements()[1]), "y=x^2+3*x");
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();
}

TEST_F(EndToEnd, CancelKeepsAnUnsavedNotebookOpenAndDigitsAreChecked) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("a+b");
  ASSERT_TRUE(gCurDoc->modified);

  int asked = 0;
  TheShellHost().messageBoxScript = [&asked](const char*, unsigned) {
    ++asked;
    return static_cast<int>(IDCANCEL);
  };
  ChooseMenu(kFileMenu, kMenuExit);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(QuitRequested());
  EXPECT_EQ(NotebookWindowCount(), 1);

  // "7 digits" sets the notebook's precision and carries the check mark alone.
  EXPECT_TRUE(DoMenuCommand(2567));
  EXPECT_EQ(gCurSettings->displayDigits, 7);
  for (int id = 2561; id <= 2570; ++id)
    EXPECT_EQ((FrameMenuBar()->FindCommand(id)->flags & kMenuChecked) != 0, id == 2567) << id;

  // No: the notebook closes without saving, and the last window closing ends the program.
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  ChooseMenu(kFileMenu, kMenuExit);
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(NotebookWindowCount(), 0);
  EXPECT_EQ(RunMainLoop(), 0);
  ShutdownApplication();
}

// Compute > Substitute on an equation and a target selected together.
TEST_F(EndToEnd, SubstituteFromTheComputeMenu) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ObjHandle equation = NewAssumption(test::Parse("x=2"));
  AppendProp(equation, gCurDoc->root);
  ObjHandle target = NewAssumption(test::Parse("z=x*y"));
  AppendProp(target, gCurDoc->root);
  ClearSelection();
  Select_Nowin(ChildAt(equation, 0), kRangeWhole);
  Select_Nowin(ChildAt(ChildAt(target, 0), 1), kRangeWhole);
  const size_t before = Statements().size();
  ChooseMenu(kComputeMenu, kMenuSubstitute);
  ASSERT_EQ(Statements().size(), before + 1);
  ObjHandle conclusion = Statements().back();
  EXPECT_EQ(TypeOf(conclusion), 'C');
  EXPECT_EQ(Text(conclusion), "z=2*y");
  EXPECT_EQ(StepSummary(conclusion), " Substitute");

  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  ChooseMenu(kFileMenu, kMenuExit);
  EXPECT_EQ(RunMainLoop(), 0);
  ShutdownApplication();
}

// The Notebooks menu lists each open notebook by its file name, the front one checked; choosing
// one brings its window to the front, where the keys then go. A file dialog starts in the folder
// of the file chosen last, the first one of a program started from the desktop in the user's
// documents folder.
TEST_F(EndToEnd, TheNotebooksMenuSwitchesBetweenOpenNotebooks) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("a+b");
  NotebookView* first = gFrontView;
  ChooseMenu(kFileMenu, kMenuNewNotebook);
  ASSERT_EQ(NotebookWindowCount(), 2);
  NotebookView* second = gFrontView;
  ASSERT_NE(first, second);
  // The window list: an item per notebook, in the order they opened.
  const Menu* list = FindMenuByNumber(kWindowMenu, false).frame;
  ASSERT_NE(list, nullptr);
  std::vector<const MenuItem*> items;
  for (int i = 0; i < list->Count(); ++i)
    if (list->ItemAt(i)->id != 0 && !(list->ItemAt(i)->flags & kMenuSeparator)) items.push_back(list->ItemAt(i));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->text, first->path);
  EXPECT_EQ(items[1]->text, second->path);
  EXPECT_FALSE(items[0]->flags & kMenuChecked);
  EXPECT_TRUE(items[1]->flags & kMenuChecked);

  ChooseMenu(kNotebookMenu, items[0]->id);
  EXPECT_EQ(gFrontView, first);
  EXPECT_TRUE(items[0]->flags & kMenuChecked);
  EXPECT_FALSE(items[1]->flags & kMenuChecked);
  TypeText("+c");
  EXPECT_EQ(Text(Statements()[0]), "a+b+c");

  // Started from the desktop (in the home folder), the first file dialog starts in the user's
  // documents folder.
  {
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const std::filesystem::path folderBefore = std::filesystem::current_path();
    std::filesystem::create_directories(folder_ / "Documents");
    setenv("HOME", folder_.c_str(), 1);
    std::filesystem::current_path(folder_);
    CurrentAppPaths().lastDialogFolder.clear();
    std::string startedIn;
    TheShellHost().fileDialogScript = [&](const FileDialogRequest& request, std::string&) {
      startedIn = request.initialFolder;
      return false;
    };
    ChooseMenu(kFileMenu, kMenuOpenNotebook);
    EXPECT_EQ(startedIn, (folder_ / "Documents").string() + "/");
    std::filesystem::current_path(folderBefore);
    setenv("HOME", home.c_str(), 1);
  }

  // A notebook saved under a new name is listed under it; a closed one leaves the list.
  const std::string path = (folder_ / "renamed.zvn").string();
  TheShellHost().fileDialogScript = [&](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  ChooseMenu(kFileMenu, kMenuSaveAs);
  const std::vector<std::string> expected{second->path, "renamed.zvn"};
  std::vector<std::string> texts;
  for (int i = 0; i < list->Count(); ++i)
    if (list->ItemAt(i)->id != 0 && !(list->ItemAt(i)->flags & kMenuSeparator)) texts.push_back(list->ItemAt(i)->text);
  EXPECT_EQ(texts, expected);
  // The next file dialog starts in the folder the notebook was saved in.
  std::string startedIn;
  TheShellHost().fileDialogScript = [&](const FileDialogRequest& request, std::string&) {
    startedIn = request.initialFolder;
    return false;
  };
  ChooseMenu(kFileMenu, kMenuOpenNotebook);
  EXPECT_EQ(startedIn, folder_.string() + "/");
  ChooseMenu(kFileMenu, kMenuCloseNotebook);
  EXPECT_EQ(NotebookWindowCount(), 1);
  EXPECT_EQ(list->Count(), 1);
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();
}

// Close Notebook on a changed notebook that was never saved: Yes to "Save the file ...?" opens
// the Save dialog (Cancel there keeps the window and writes nothing); the notebook goes where the
// user chose, never into the program's current folder.
TEST_F(EndToEnd, ClosingANeverSavedNotebookSavesThroughTheSaveDialog) {
  const std::filesystem::path folderBefore = std::filesystem::current_path();
  const std::filesystem::path current = folder_ / "current";
  std::filesystem::create_directories(current);
  std::filesystem::current_path(current);
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("a+b");
  std::vector<std::string> questions;
  TheShellHost().messageBoxScript = [&](const char* text, unsigned) {
    questions.push_back(text);
    return static_cast<int>(IDYES);
  };
  int dialogs = 0;
  const std::string chosen = (folder_ / "chosen.zvn").string();
  bool choose = false;
  TheShellHost().fileDialogScript = [&](const FileDialogRequest& request, std::string& path) {
    ++dialogs;
    EXPECT_TRUE(request.save);
    path = chosen;
    return choose;
  };
  ChooseMenu(kFileMenu, kMenuCloseNotebook);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].starts_with("Save the file Untitled ")) << questions[0];
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(NotebookWindowCount(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(current));
  EXPECT_FALSE(std::filesystem::exists(chosen));

  choose = true;
  ChooseMenu(kFileMenu, kMenuCloseNotebook);
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(NotebookWindowCount(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(current));
  ASSERT_TRUE(std::filesystem::exists(chosen));
  std::filesystem::current_path(folderBefore);
  ShutdownApplication();
}

// Under a file-size limit smaller than the notebook (ulimit -f), Save fails like a full disk:
// the alert says why, the file on disk is the one saved before, and the program and both its
// notebooks live on.
TEST_F(EndToEnd, ASaveOverTheFileSizeLimitIsReportedAndNothingCloses) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("a+b");
  ChooseMenu(kFileMenu, kMenuNewNotebook);
  TypeText("c+d");
  const std::string path = (folder_ / "limited.zvn").string();
  TheShellHost().fileDialogScript = [&](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  ChooseMenu(kFileMenu, kMenuSaveAs);
  const std::string saved = ReadBytes(path);
  ASSERT_GT(saved.size(), 200u);
  TypeText("+e");
  std::vector<std::string> alerts;
  TheShellHost().messageBoxScript = [&](const char* text, unsigned) {
    alerts.push_back(text);
    return static_cast<int>(IDOK);
  };
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = saved.size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  ChooseMenu(kFileMenu, kMenuSave);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_TRUE(alerts[0].starts_with("Could not save the file \"" + path +
                                    "\": File too large.  The file on disk is unchanged."))
      << alerts[0];
  EXPECT_EQ(ReadBytes(path), saved);
  EXPECT_EQ(NotebookWindowCount(), 2);
  EXPECT_TRUE(gCurDoc->modified);
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_FALSE(entry.path().filename().string().starts_with("limited.zvn.")) << entry.path();
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();
}

// Alt with a menu title's access key opens that menu, from the notebook's keys.
TEST_F(EndToEnd, AltAndATitlesAccessKeyOpenItsMenu) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("y=2*x+3*x");
  for (int k = 0; k < 4 && PrintSel() != "2*x+3*x"; ++k) ChooseMenu(kEditMenu, kMenuSelectOut);
  ASSERT_EQ(PrintSel(), "2*x+3*x");
  const Menu* compute = FrameMenuBar()->ItemAt(kComputeMenu - 1)->submenu.get();
  ASSERT_NE(compute, nullptr);
  test::ChooseWhenPopupOpens(*compute, kMenuSimplify);
  QTest::keyClick(Client(FrontNotebookWidget()->pane()->window()), Qt::Key_C, Qt::AltModifier);
  Pump();
  ASSERT_EQ(Statements().size(), 2u);
  EXPECT_EQ(Text(Statements()[1]), "y=5*x");
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();
}

// The desktop ending the session asks about each changed notebook: Cancel keeps the session and
// the notebook; No lets the session end with the notebooks closed unsaved.
TEST_F(EndToEnd, EndOfSessionAsksAboutAChangedNotebook) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("a+b");
  int asked = 0;
  TheShellHost().messageBoxScript = [&](const char*, unsigned) {
    ++asked;
    return static_cast<int>(IDCANCEL);
  };
  EXPECT_EQ(win::EndSessionQuery(), 0);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(NotebookWindowCount(), 1);
  EXPECT_EQ(Text(Statements()[0]), "a+b");

  TheShellHost().messageBoxScript = [&](const char*, unsigned) {
    ++asked;
    return static_cast<int>(IDNO);
  };
  EXPECT_EQ(win::EndSessionQuery(), 1);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(NotebookWindowCount(), 0);
  ShutdownApplication();
}

}  // namespace
}  // namespace zv
