// The About box, the help pages and the tips from the menus of the running program, with real
// Qt events.
#include "shell/app/about_dialogs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "base/system_utils.h"
#include "platform/gdi/print_dialog_script.h"
#include "platform/sys/paths.h"
#include "platform/sys/url_opener.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "resources/dialog_pictures.h"
#include "shell/app/application.h"
#include "shell/app/command_table.h"
#include "shell/app/help_pages.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/main_menu.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ClickItem;

constexpr int kExamplesMenuPosition = 6;
constexpr int kHelpMenuPosition = 7;

class AboutBox : public test::DialogProgramTest {
 protected:
  // The About item, added at start-up as the last item of the last menu.
  static int AboutItem() {
    const Menu& help = *FrameMenuBar()->ItemAt(kHelpMenuPosition - 1)->submenu;
    return help.ItemAt(help.Count() - 1)->id;
  }
  // Whether the dialog that is up shows its picture: its middle is not the dialog's face.
  static bool ShowsPicture() {
    win::UpdateWindow(CurrentDialog());
    const QImage shot = CurrentDialog()->widget->grab().toImage();
    return shot.pixel(250, 100) != shot.pixel(shot.width() - 2, shot.height() - 2);
  }
};

TEST_F(AboutBox, ShowsTheVersionAndOpensTheAcknowledgementsOnlyWhenAsked) {
  test::TypeText("a+b");
  const std::string before = test::NotebookText();
  // Escape leaves the About box open; OK ends the command.
  script_.Run({[] {
                 EXPECT_EQ(GetDlgText(kAboutVersionText), AppText(kStrVersion));
                 EXPECT_TRUE(ShowsPicture());
                 test::PressDialogKey(Qt::Key_Escape);
               },
               [] {
                 ASSERT_NE(CurrentDialog(), nullptr);
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(kHelpMenuPosition, AboutItem()); });
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"About Zorvanta"});
  // "Acknowledgements" ends it and opens the acknowledgements, which Escape leaves open too.
  script_.Run({[] { ClickItem(kAcknowledgementsButton); },
               [] {
                 EXPECT_TRUE(ShowsPicture());
                 test::PressDialogKey(Qt::Key_Escape);
               },
               [] {
                 ASSERT_NE(CurrentDialog(), nullptr);
                 test::PressDialogKey(Qt::Key_Return);
               }},
              [] { test::ChooseMenu(kHelpMenuPosition, AboutItem()); });
  EXPECT_EQ(script_.Dialogs(), (std::vector<std::string>{"About Zorvanta", "Acknowledgements"}));
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_EQ(test::NotebookText(), before);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(AboutBox, HelpPagesOpenTheWebSiteOrTheLocalHelpFolder) {
  const std::string web = "https://www.zorvanta.example/3.5/?type=";
  struct Case {
    int menu, id;
    const char* address;
  };
  const Case cases[] = {
      {kExamplesMenuPosition, kMenuWebFaq, "faq&lang=gb&ver=3.5.8__U26__June_2005"},
      {kExamplesMenuPosition, kMenuWebDownload, "download&lang=gb&ver=3.5.8__U26__June_2005"},
      {kHelpMenuPosition, kMenuHelpDocumentation, "userslib&lang=gb&ver=3.5.8__U26__June_2005"},
  };
  for (const Case& c : cases) {
    test::OpenedAddresses().clear();
    test::ChooseMenu(c.menu, c.id);
    EXPECT_EQ(test::OpenedAddresses(), std::vector<std::string>{web + c.address});
  }
  EXPECT_EQ(HelpPageWebAddress("faq", false), web + "faq&lang=gb");
  EXPECT_EQ(HelpPageWebAddress("../x", false), "");

  // With a local help folder its pages are opened, and a page it lacks opens nothing.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("zv_help_" + std::to_string(::getpid()));
  std::filesystem::create_directories(data / "zorvanta/askquorra/faq");
  std::ofstream(data / "zorvanta/askquorra/faq/index.html") << "<p>FAQ</p>";
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string savedHome = saved ? saved : "";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  InitAppPaths();
  test::OpenedAddresses().clear();
  test::ChooseMenu(kExamplesMenuPosition, kMenuWebFaq);
  test::ChooseMenu(kExamplesMenuPosition, kMenuWebGallery);
  EXPECT_EQ(
      test::OpenedAddresses(),
      std::vector<std::string>{FileAddress((data / "zorvanta/askquorra/faq/index.html").string())});
  if (saved)
    setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  InitAppPaths();
  std::filesystem::remove_all(data);
}

// Each Did You Know? tip from the Examples menu: Escape cancels the one with Cancel and leaves the
// others open; Enter closes them; nothing in the notebook changes.
TEST_F(AboutBox, TipsFromTheExamplesMenu) {
  test::TypeText("a+b");
  const std::string before = test::NotebookText();
  struct Case {
    int menuId;
    const char* title;
    bool escapeCancels;
    QPoint picture;  // a point inside one of its pictures; none for (-1, -1)
  };
  const Case cases[] = {{kMenuTipNewNotebook, "Customizing New Notebook", true, {60, 24}},
                        {kMenuTipStarterLibrary, "Customizing Starter Library", false, {300, 10}},
                        {kMenuTipSecretKeystrokes, "Secret Keystrokes", false, {18, 60}},
                        {kMenuTipFunctionNames, "Typing Function Names", false, {270, 52}},
                        {kMenuTipContextualMenus, "Contextual Menus", false, {-1, -1}}};
  for (const Case& c : cases) {
    std::vector<std::function<void()>> steps = {[&c] {
      win::UpdateWindow(CurrentDialog());
      const QImage shot = CurrentDialog()->widget->grab().toImage();
      const QRgb background = shot.pixel(shot.width() - 2, shot.height() - 2);
      if (c.picture.x() >= 0) {
        EXPECT_NE(shot.pixel(c.picture), background) << c.title;
      }
      test::PressDialogKey(Qt::Key_Escape);
    }};
    if (!c.escapeCancels)
      steps.push_back([] {
        ASSERT_NE(CurrentDialog(), nullptr);
        test::PressDialogKey(Qt::Key_Return);
      });
    script_.Run(steps, [&c] { test::ChooseMenu(kExamplesMenuPosition, c.menuId); });
    EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{c.title});
    EXPECT_EQ(CurrentDialog(), nullptr) << c.title;
  }
  EXPECT_EQ(test::NotebookText(), before);
}

// Each note of the Help menu: its pictures show, Escape cancels it, OK ends it ("Continue ..." in
// the QuickReference note, after which the status line says no sheet is printed); nothing in the
// notebook changes and no page opens.
TEST_F(AboutBox, NotesFromTheHelpMenu) {
  test::OpenedAddresses().clear();
  test::TypeText("a+b");
  const std::string before = test::NotebookText();
  struct Case {
    int menuId;
    const char* title;
    QPoint picture;  // a point inside one of its pictures; none for (-1, -1)
  };
  const Case cases[] = {
      {kMenuPrintQuickReference, "Printing Keystroke/Palette QuickReference...", {100, 40}},
      {kMenuHelpCdrom, "CD-ROM Based Help and Documentation", {-1, -1}},
      {kMenuAboutWebPlugIn, "About Zorvanta Plug-In", {80, 200}},
      {kMenuAboutExprcodeEditor, "About Brisko Expression Editor", {150, 90}},
      {kMenuHowToMakeWebPages, "How to Make a Zorvanta Webpage", {90, 64}},
  };
  int printDialogs = 0;
  win::SetPrintDialogScript([&printDialogs](QPrinter&, bool) {
    ++printDialogs;
    return false;
  });
  for (const Case& c : cases) {
    for (const bool cancel : {true, false}) {
      script_.Run({[&c, cancel] {
                    win::UpdateWindow(CurrentDialog());
                    const QImage shot = CurrentDialog()->widget->grab().toImage();
                    const QRgb background = shot.pixel(shot.width() - 2, shot.height() - 2);
                    if (c.picture.x() >= 0) {
                      EXPECT_NE(shot.pixel(c.picture), background) << c.title;
                    }
                    if (cancel)
                      test::PressDialogKey(Qt::Key_Escape);
                    else
                      ClickItem(win::IDOK);
                  }},
                  [&c] { test::ChooseMenu(kHelpMenuPosition, c.menuId); });
      EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{c.title});
      EXPECT_EQ(CurrentDialog(), nullptr) << c.title;
      // Continuing from the quick reference's note asks where to print the sheets.
      const bool printing = c.menuId == kMenuPrintQuickReference && !cancel;
      EXPECT_EQ(printDialogs, printing ? 1 : 0) << c.title;
      printDialogs = 0;
      EXPECT_NE(StatusText(), AppText(kStrCommandNotBuilt)) << c.title;
    }
  }
  win::SetPrintDialogScript(nullptr);
  EXPECT_EQ(test::NotebookText(), before);
  EXPECT_TRUE(test::OpenedAddresses().empty());
}

// The plug-in note's download page opens from its button and from its link picture, whose
// edges are exact; the note stays up until OK.
TEST_F(AboutBox, ThePlugInNoteOpensTheDownloadPage) {
  const std::string download =
      "https://www.zorvanta.example/3.5/?type=download&lang=gb&ver=3.5.8__U26__June_2005";
  const auto clickAt = [](QPoint at) {
    QTest::mouseClick(CurrentDialog()->widget->client(), Qt::LeftButton, {}, at);
  };
  test::OpenedAddresses().clear();
  script_.Run({[] { ClickItem(52845); },  // "Go To Download Page"
               [&] {
                 EXPECT_EQ(test::OpenedAddresses(), std::vector<std::string>{download});
                 for (const QPoint outside :
                      {QPoint(364, 30), QPoint(388, 30), QPoint(375, 24), QPoint(375, 36)})
                   clickAt(outside);
               },
               [&] {
                 EXPECT_EQ(test::OpenedAddresses().size(), 1u);
                 clickAt(QPoint(365, 25));
               },
               [&] { clickAt(QPoint(387, 35)); },
               [&] {
                 EXPECT_EQ(test::OpenedAddresses(), std::vector<std::string>(3, download));
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(kHelpMenuPosition, kMenuAboutWebPlugIn); });
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"About Zorvanta Plug-In"});
  EXPECT_EQ(CurrentDialog(), nullptr);
}

// The key caps of the tips and the lessons share one series of picture ids: each id shows its
// own key (the tips' Escape key once took the backslash key's id, so a lesson showed Esc).
TEST(KeyCapPictures, EachIdShowsItsOwnKey) {
  const std::pair<unsigned, const char*> cases[] = {{20080, ">\\</text>"}, {24352, ">Esc</text>"},
                                                    {19568, ">(</text>"},   {20144, "Shift"}};
  for (const auto& [id, label] : cases) {
    const char* svg = DialogPictureSvg(id);
    ASSERT_NE(svg, nullptr) << id;
    EXPECT_NE(std::string(svg).find(label), std::string::npos) << id;
  }
}

TEST(UrlOpener, OpensOnlyWebAndFileAddresses) {
  struct Case {
    const char* address;
    bool openable;
  };
  const Case cases[] = {
      {"https://www.zorvanta.example/3.5/?type=faq", true},
      {"http://host/page", true},
      {"file:///usr/share/zorvanta/askquorra/faq/index.html", true},
      {"https://", false},
      {"https:///path", false},
      {"file://host/path", false},
      {"javascript:alert(1)", false},
      {"ftp://host/file", false},
      {"/usr/bin/xterm", false},
      {"https://host/a b", false},
      {"https://host/a\nb", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenableAddress(c.address), c.openable) << c.address;
  EXPECT_EQ(FileAddress("/tmp/a b/index.html"), "file:///tmp/a%20b/index.html");
}

}  // namespace
}  // namespace zv
