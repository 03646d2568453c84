// The help pages in the running program, with real Qt events: F1 and Shift+F1 in a notebook open
// their web pages without typing into it, the Help and Examples menus open their pages, from the
// local help folder when the program has one. A script stands in for the user's browser.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sys/paths.h"
#include "platform/sys/url_opener.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/help_pages.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/app/web_page_dialogs.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/desktop_tool.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::StatementTexts;
using test::TypeText;

constexpr int kExamplesMenuPosition = 6;
constexpr int kHelpMenuPosition = 7;

class HelpPages : public test::DialogProgramTest {
 protected:
  void SetUp() override {
    SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return browser_;
    });
    DialogProgramTest::SetUp();
  }
  void TearDown() override {
    DialogProgramTest::TearDown();
    SetUrlOpener(nullptr);
    std::filesystem::remove_all(folder_);
  }

  std::vector<std::string> opened_;
  bool browser_ = true;  // whether a browser takes the addresses
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("zv_help_pages_" + std::to_string(::getpid()));
};

TEST_F(HelpPages, F1OpensTheQuestionsPageAndShiftF1TheDocumentationWithoutTypingAnything) {
  TypeText("y=2");
  QWidget* client = FrontNotebookWidget()->pane()->window()->widget->client();
  QTest::keyClick(client, Qt::Key_F1);
  Pump();
  EXPECT_EQ(opened_, std::vector<std::string>{"https://www.zorvanta.example/3.5/?type=faq&lang=gb"});
  opened_.clear();
  QTest::keyClick(client, Qt::Key_F1, Qt::ShiftModifier);
  Pump();
  EXPECT_EQ(opened_, std::vector<std::string>{"https://www.zorvanta.example/3.5/?type=userslib&lang=gb"});
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=2"});
  EXPECT_EQ(TheShellHost().beeps, 0);
}

TEST_F(HelpPages, TheMenusOpenTheirPagesWithTheVersion) {
  ChooseMenu(kHelpMenuPosition, kMenuHelpDocumentation);
  ChooseMenu(kExamplesMenuPosition, kMenuWebGallery);
  EXPECT_EQ(opened_, (std::vector<std::string>{
                         "https://www.zorvanta.example/3.5/?type=userslib&lang=gb&ver=3.5.8__U26__June_2005",
                         "https://www.zorvanta.example/3.5/?type=gallery&lang=gb&ver=3.5.8__U26__June_2005"}));
}

TEST_F(HelpPages, ALocalHelpFolderIsUsedInPlaceOfTheWebSiteAndAMissingPageOpensNothing) {
  std::filesystem::create_directories(folder_ / "askquorra" / "faq");
  std::ofstream(folder_ / "askquorra" / "faq" / "index.html") << "<html></html>\n";
  CurrentAppPaths().dataFolders.insert(CurrentAppPaths().dataFolders.begin(), folder_.string() + "/");
  ChooseMenu(kExamplesMenuPosition, kMenuWebFaq);
  ChooseMenu(kExamplesMenuPosition, kMenuWebBoard);
  const std::string page = (folder_ / "askquorra" / "faq" / "index.html").string();
  EXPECT_EQ(opened_, std::vector<std::string>{"file://" + page});
  CurrentAppPaths().dataFolders.erase(CurrentAppPaths().dataFolders.begin());
}

// The help pages the build makes beside the program: with the program's folder among the data
// folders, as it is for the program the build makes, F1, Shift+F1 and the menus open the local
// pages, each made from the user guide or the README, with no network.
TEST_F(HelpPages, TheShippedPagesAnswerF1AndTheHelpMenu) {
  const std::vector<std::string> dataFolders = CurrentAppPaths().dataFolders;
  CurrentAppPaths().dataFolders = {ZV_PROGRAM_DIR};
  TypeText("y=2");
  QWidget* client = FrontNotebookWidget()->pane()->window()->widget->client();
  QTest::keyClick(client, Qt::Key_F1);
  Pump();
  QTest::keyClick(client, Qt::Key_F1, Qt::ShiftModifier);
  Pump();
  ChooseMenu(kHelpMenuPosition, kMenuHelpDocumentation);
  ChooseMenu(kExamplesMenuPosition, kMenuWebQuickTour);
  const std::string folder = std::string(ZV_PROGRAM_DIR) + "askquorra/";
  const std::vector<std::string> keys = {"faq", "userslib", "userslib", "quicktour"};
  ASSERT_EQ(opened_.size(), keys.size()) << ::testing::PrintToString(opened_);
  // Each page exists and holds what its key promises.
  const std::vector<std::string> heading = {"Questions and answers", "Zorvanta user guide",
                                            "Zorvanta user guide", "Your first hour"};
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string page = folder + keys[i] + "/index.html";
    EXPECT_EQ(opened_[i], "file://" + page);
    std::ifstream in(page);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(heading[i]), std::string::npos) << page;
    EXPECT_NE(text.find("f(?x)"), std::string::npos) << page;  // defining a function
  }
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=2"});
  CurrentAppPaths().dataFolders = dataFolders;
}

// Without a browser the address is shown, all of it selected, for the person to copy; OK (here
// Return) closes it. F1, Shift+F1 and the menu item each show theirs.
TEST_F(HelpPages, WithoutABrowserTheAddressIsShownToCopy) {
  browser_ = false;
  TypeText("y=2");
  QWidget* client = FrontNotebookWidget()->pane()->window()->widget->client();
  std::vector<std::string> shown;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&shown] {
    const win::HWND dialog = CurrentDialog();
    if (dialog == nullptr || !win::IsWindowVisible(dialog)) return;
    // The keys pressed last time are handled first.
    win::MSG queued;
    if (win::PeekMessage(&queued, nullptr, 0, 0, win::PM_NOREMOVE)) return;
    EXPECT_EQ(dialog->title, "Try it Yourself");
    shown.push_back(GetDlgText(kTryItYourselfAddress));
    test::PressKey(kTryItYourselfAddress, Qt::Key_Return);
  });
  answer.start(0);
  QTest::keyClick(client, Qt::Key_F1);
  Pump();
  QTest::keyClick(client, Qt::Key_F1, Qt::ShiftModifier);
  Pump();
  ChooseMenu(kHelpMenuPosition, kMenuHelpDocumentation);
  Pump();
  answer.stop();
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "https://www.zorvanta.example/3.5/?type=faq&lang=gb",
                       "https://www.zorvanta.example/3.5/?type=userslib&lang=gb",
                       "https://www.zorvanta.example/3.5/?type=userslib&lang=gb&ver=3.5.8__U26__June_2005"}));
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=2"});
}

// A desktop without a browser: the opener starts but gives up with an error. The address is shown
// all the same, and its field edits and copies as every text field does: "abc" typed over the
// address, Home, "X", Ctrl+A and Ctrl+C put "Xabc" on the clipboard, which other programs read.
TEST_F(HelpPages, WhenTheOpenerFailsTheAddressIsShownAndItsFieldCopiesWhatIsTyped) {
  SetUrlOpener(nullptr);
  std::filesystem::create_directories(folder_);
  const std::filesystem::path asked = folder_ / "asked";
  {
    std::ofstream opener(folder_ / kDesktopOpener);
    opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << asked.string() << "'\nexit 1\n";
  }
  std::filesystem::permissions(folder_ / kDesktopOpener, std::filesystem::perms::owner_all);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(folder_.string()) + ":" + path);

  QWidget* client = FrontNotebookWidget()->pane()->window()->widget->client();
  const std::vector<std::string> before = StatementTexts();
  std::string address;
  std::string copied = "(nothing)";
  bool closed = false;
  script_.Run(
      {[&] {
         address = GetDlgText(kTryItYourselfAddress);
         test::TypeKeys(kTryItYourselfAddress, "abc");
         QWidget* field = test::DialogItem(kTryItYourselfAddress)->widget->client();
         QTest::keyClick(field, Qt::Key_Home);
         QTest::keyClicks(field, "X");
         QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
       },
       [&] {
         EXPECT_EQ(GetDlgText(kTryItYourselfAddress), "Xabc");
         copied = QGuiApplication::clipboard()->text().toStdString();
         if (test::OnX11()) {
           EXPECT_EQ(test::RunTool("xclip", {"-o", "-selection", "clipboard"}).toStdString(), "Xabc");
         }
         test::PressKey(kTryItYourselfAddress, Qt::Key_Return);
         closed = true;
       }},
      [&] {
        QTest::keyClick(client, Qt::Key_F1);
        for (int i = 0; i < 500 && !closed; ++i) {
          Pump();
          QTest::qWait(10);
        }
        Pump();
      });
  qputenv("PATH", path);
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"Try it Yourself"});
  EXPECT_EQ(address, "https://www.zorvanta.example/3.5/?type=faq&lang=gb");
  EXPECT_EQ(copied, "Xabc");
  std::ifstream told(asked);
  std::string line;
  ASSERT_TRUE(std::getline(told, line));
  EXPECT_EQ(line, address);
  EXPECT_FALSE(std::getline(told, line));  // asked once
  EXPECT_EQ(StatementTexts(), before);
}

// Surf the Web shows the caller's message and asks before a page is opened: "Let's Go Surf There"
// (a click) opens the page, "Not Now" opens nothing.
TEST_F(HelpPages, SurfTheWebOpensThePageOnlyWhenTheUserSaysToGo) {
  const std::string message = "See the questions people ask most often?";
  for (const bool go : {true, false}) {
    opened_.clear();
    std::vector<std::string> texts;
    script_.Run({[&] {
                  texts = {CurrentDialog()->title, GetDlgText(kSurfTheWebMessage), GetDlgText(win::IDOK),
                           GetDlgText(win::IDCANCEL)};
                  test::ClickItem(go ? win::IDOK : win::IDCANCEL);
                }},
                [&] { ConfirmAndOpenHelpPage(message, "faq"); });
    EXPECT_EQ(texts, (std::vector<std::string>{"Surf the Web", message, "Let's Go Surf There", "Not Now"}));
    const std::string page = "https://www.zorvanta.example/3.5/?type=faq&lang=gb&ver=3.5.8__U26__June_2005";
    EXPECT_EQ(opened_, go ? std::vector<std::string>{page} : std::vector<std::string>{});
  }
  SetSurfTheWebText("");
  script_.Run({[] { test::ClickItem(win::IDOK); }}, [] { EXPECT_EQ(RunSurfTheWebDialog(), 1); });
  script_.Run({[] { test::ClickItem(win::IDCANCEL); }}, [] { EXPECT_EQ(RunSurfTheWebDialog(), 0); });
}

}  // namespace
}  // namespace zv
