// The preference dialogs of graphs, comments, printing and numeric integration, and the two
// confirmations (Revert to Saved, Lock/Unlock Proposition), from the menus of the running
// program with real Qt events: each stays in front of the main window, Cancel and Escape change
// nothing, linked fields follow the one typed, and OK changes the notebook's settings.
#include "shell/app/preference_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTest>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "algebra/name_list.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "core/objects.h"
#include "core/owned_obj.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "shell/app/application.h"
#include "shell/app/confirm_dialogs.h"
#include "shell/app/menu_ids.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"
#include "tests/support/window_stacking.h"

namespace zv {
namespace {

using test::ClickItem;
using test::TypeOver;

constexpr int kFileMenuPosition = 1;
constexpr int kEditMenuPosition = 2;
constexpr int kNotebookMenuPosition = 3;
constexpr int kComputeMenuPosition = 4;
constexpr int kGraphMenuPosition = 5;

TEST(PreferenceFields, CommentWidthsConvertBetweenUnitsWithinTheirLimits) {
  struct Case {
    double width;
    int from, to;
    double converted;
  };
  const Case cases[] = {
      {8, kInches, kCentimetres, 20.32},  // 576 points, in steps of 0.01
      {1, kInches, kPoints, 72},         {50, kInches, kPoints, 2000},  // at most 2000 points
      {0.1, kInches, kPoints, 20},                                      // at least 20 points
      {0, kPicas, kPoints, 20},                                         // no width at all
      {468, kPoints, kInches, 6.5},      {10, kCentimetres, kPoints, 283.5},
      {39, kPicas, kCentimetres, 16.51},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ConvertCommentWidth(c.width, c.from, c.to), c.converted, 1e-9)
        << c.width << " in unit " << c.from << " to " << c.to;
}

TEST(PreferenceFields, TolerancesRoundToOneDigitAndAreUsableFrom1e13To05) {
  const double rounded[][2] = {{0.01, 0.01}, {0.0316, 0.03}, {0.316, 0.3},  {0.56, 0.6},
                               {1e-4, 1e-4}, {0.95, 1},      {7.5e-8, 8e-8}};
  for (const auto& [x, one] : rounded) EXPECT_NEAR(RoundToOneDigit(x), one, one * 1e-12) << x;
  const std::pair<double, bool> usable[] = {{1e-14, false}, {1e-13, true}, {1e-8, true},
                                            {0.5, true},    {0.6, false},  {0, false}};
  for (const auto& [value, ok] : usable) EXPECT_EQ(UsableTolerance(value), ok) << value;
}

class PreferenceDialogs : public test::DialogProgramTest {};

// Every preference dialog, a field changed in it, then Cancel or Escape: the settings are as
// they were and the notebook is not changed.
TEST_F(PreferenceDialogs, CancelOrEscapeChangesNothingInEveryDialog) {
  struct Case {
    const char* title;
    int menuPosition;
    int menuId;
    std::function<void()> change;
    bool escape;
  };
  const Case cases[] = {
      {"Graph Creation Preferences", kGraphMenuPosition, kMenuGraphCreationPrefs,
       [] {
         test::PressKey(kAxisColourCombo, Qt::Key_Up);
         ClickItem(kCentreAxesCheck);
       },
       false},
      {"Graph Saving Preferences", kGraphMenuPosition, kMenuGraphSavingPrefs,
       [] { test::PressKey(kGraphSavingCombo, Qt::Key_Down); }, true},
      {"Graph Preferences", kGraphMenuPosition, kMenuGraphDrawingPrefs,
       [] { ClickItem(kGraphPrefsChecks[0]); }, false},
      {"Comments", kNotebookMenuPosition, kMenuCommentPrefs,
       [] {
         ClickItem(kShowRulersCheck);
         ClickItem(kFirstUnitRadio + kPoints);
       },
       true},
      {"Arbitrary Names", kComputeMenuPosition, kMenuArbitraryConstants,
       [] {
         ClickItem(kBaseNameLists[1], QPoint(20, 4));
         TypeOver(kSerialNumberEdit, "5");
       },
       false},
      {"Notebook Printing Preferences", kFileMenuPosition, kMenuPrintingPrefs,
       [] { TypeOver(kPrintHeaderEdit, "?n"); }, false},
      {"Numeric Integration Settings", kComputeMenuPosition, kMenuNumericIntegration,
       [] {
         TypeOver(kToleranceEdits[0], "0.001");
         test::PressKey(kFinestCombo, Qt::Key_Up);
       },
       true},
  };
  test::TypeText("a+b");
  gCurDoc->modified = false;
  const NotebookSettings before = *gCurSettings;
  for (const Case& c : cases) {
    script_.Run({[&c] {
                   test::ExpectDialogInFrontOfFrame();
                   c.change();
                 },
                 [&c] {
                   if (c.escape)
                     test::PressDialogKey(Qt::Key_Escape);
                   else
                     ClickItem(win::IDCANCEL);
                 }},
                [&c] { test::ChooseMenu(c.menuPosition, c.menuId); });
    EXPECT_EQ(script_.Dialogs().back(), c.title);
    EXPECT_EQ(CurrentDialog(), nullptr) << c.title;
    EXPECT_EQ(std::memcmp(gCurSettings, &before, sizeof before), 0) << c.title;
    EXPECT_FALSE(gCurDoc->modified) << c.title;
  }
}

TEST_F(PreferenceDialogs, CommentWidthFollowsTheUnitChosenAndOkKeepsItInPoints) {
  gCurSettings->rulerUnits = kInches;
  script_.Run({[] {
                 EXPECT_EQ(GetDlgText(kCommentWidthEdit), "6.5");  // 468 points
                 EXPECT_TRUE(GetDlgCheck(kImageFormatChecks[0]));
                 TypeOver(kCommentWidthEdit, "8");
               },
               [] { ClickItem(kFirstUnitRadio + kCentimetres); },
               [] {
                 EXPECT_EQ(GetDlgText(kCommentWidthEdit), "20.32");
                 ClickItem(kFirstUnitRadio + kPoints);
               },
               [] {
                 EXPECT_EQ(GetDlgText(kCommentWidthEdit), "576");
                 EXPECT_EQ(GetDlgRadio(kFirstUnitRadio, kFirstUnitRadio + 3), kPoints);
                 ClickItem(kImageFormatChecks[0]);  // always saved: it stays checked
                 ClickItem(kShowRulersCheck);
               },
               [] {
                 EXPECT_TRUE(GetDlgCheck(kImageFormatChecks[0]));
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuCommentPrefs); });
  EXPECT_EQ(gCurSettings->commentWidth, 576);
  EXPECT_EQ(gCurSettings->rulerUnits, kPoints);
  EXPECT_EQ(gCurSettings->showRulers, 1);
  EXPECT_TRUE(gCurDoc->modified);
  // Opened again, the width is shown in the unit now chosen.
  script_.Run({[] {
                EXPECT_EQ(GetDlgText(kCommentWidthEdit), "576");
                ClickItem(win::IDCANCEL);
              }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuCommentPrefs); });
}

TEST_F(PreferenceDialogs, IntegrationTolerancesFollowTheOneTypedAndOkNeedsAUsableOne) {
  script_.Run({[] { TypeOver(kToleranceEdits[0], "0.0001"); },
               [] {
                 EXPECT_EQ(GetDlgText(kToleranceEdits[1]), "0.01");
                 EXPECT_EQ(GetDlgText(kToleranceEdits[2]), "0.1");
                 TypeOver(kToleranceEdits[0], "1e-14");
               },
               [] {
                 EXPECT_FALSE(test::ItemEnabled(win::IDOK));
                 ClickItem(win::IDOK);  // refused: the dialog stays up with the text kept
               },
               [] {
                 EXPECT_EQ(GetDlgText(kToleranceEdits[0]), "1e-14");
                 TypeOver(kToleranceEdits[0], "1e-6");
               },
               [] {
                 EXPECT_TRUE(test::ItemEnabled(win::IDOK));
                 EXPECT_EQ(GetDlgText(kToleranceEdits[1]), "0.001");
                 EXPECT_EQ(GetDlgText(kToleranceEdits[2]), "0.03");
                 TypeOver(kToleranceEdits[1], "0.0004");
               },
               [] {
                 EXPECT_EQ(GetDlgText(kToleranceEdits[2]), "0.02");
                 test::PressKey(kCoarsestCombo, Qt::Key_Down);
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(kComputeMenuPosition, kMenuNumericIntegration); });
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_DOUBLE_EQ(gCurSettings->yTolerance, 1e-6);
  EXPECT_DOUBLE_EQ(gCurSettings->doubleIntegralTolerance, 0.0004);
  EXPECT_DOUBLE_EQ(gCurSettings->tripleIntegralTolerance, 0.02);
  EXPECT_EQ(gCurSettings->coarsestResolution, 2);  // the choice after "4e-2"
}

TEST_F(PreferenceDialogs, GraphPreferencesFromTheGraphMenu) {
  NotebookSettings& s = *gCurSettings;
  // The axis colour: "Other..." ends the dialog and the colour chooser asks for a colour;
  // Escape there keeps the colour, and the centre-axes box clicked before it counts.
  ASSERT_EQ((s.graphColor[0] << 16) | (s.graphColor[1] << 8) | s.graphColor[2], 0x804080);
  s.centreAxes = 0;
  test::AnswerColourChooser(nullptr);
  script_.Run({[] {
                ClickItem(kCentreAxesCheck);
                test::PressKey(kAxisColourCombo, Qt::Key_Down);
              }},
              [] { test::ChooseMenu(kGraphMenuPosition, kMenuGraphCreationPrefs); });
  EXPECT_TRUE(test::ColourChooserAnswered());
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_EQ((s.graphColor[0] << 16) | (s.graphColor[1] << 8) | s.graphColor[2], 0x804080);
  EXPECT_EQ(s.centreAxes, 1);
  // A colour typed into the chooser becomes the axis colour.
  test::AnswerColourChooser("#3366cc");
  script_.Run({[] { test::PressKey(kAxisColourCombo, Qt::Key_Down); }},
              [] { test::ChooseMenu(kGraphMenuPosition, kMenuGraphCreationPrefs); });
  EXPECT_TRUE(test::ColourChooserAnswered());
  EXPECT_EQ((s.graphColor[0] << 16) | (s.graphColor[1] << 8) | s.graphColor[2], 0x3366CC);
  // A plot made from now on takes that colour.
  const OwnedObj plot(NewPlotRecord('L'));
  EXPECT_EQ(PlotOf(plot.get()).colour.value, 0x3366CC);
  s.graphColor[0] = 0x80, s.graphColor[1] = 0x40, s.graphColor[2] = 0x80;
  script_.Run({[] {
                test::PressKey(kAxisColourCombo, Qt::Key_Up);
                ClickItem(win::IDOK);
              }},
              [] { test::ChooseMenu(kGraphMenuPosition, kMenuGraphCreationPrefs); });
  EXPECT_EQ((s.graphColor[0] << 16) | (s.graphColor[1] << 8) | s.graphColor[2], 0x804000);

  s.graphCache = 0;
  script_.Run({[] {
                test::PressKey(kGraphSavingCombo, Qt::Key_Down);
                test::PressKey(kGraphSavingCombo, Qt::Key_Down);
                ClickItem(win::IDOK);
              }},
              [] { test::ChooseMenu(kGraphMenuPosition, kMenuGraphSavingPrefs); });
  EXPECT_EQ(s.graphCache, 3);  // "Always"

  const uint8_t shown[4] = {s.animationBorder, s.animationFrameNumber, s.animationParameterValue,
                            s.pixmapPictures};
  script_.Run({[] {
                for (int id : kGraphPrefsChecks) ClickItem(id);
                ClickItem(win::IDOK);
              }},
              [] { test::ChooseMenu(kGraphMenuPosition, kMenuGraphDrawingPrefs); });
  EXPECT_EQ(s.animationBorder, !shown[0]);
  EXPECT_EQ(s.animationFrameNumber, !shown[1]);
  EXPECT_EQ(s.animationParameterValue, !shown[2]);
  EXPECT_EQ(s.pixmapPictures, !shown[3]);
}

TEST_F(PreferenceDialogs, ArbitraryNamesAreChosenAmongTheDeclaredNames) {
  test::TypeText("y=a*x");
  std::string chosen;
  // A new notebook declares its bases: each list shows its own selected. A name chosen for the
  // variables, and a serial number that is no number, which leaves the number as it was.
  const int32_t serial = gCurSettings->serialNumber;
  script_.Run({[] {
                 const char* bases[3] = {"c", "n", "k"};
                 for (int i = 0; i < 3; ++i) {
                   const auto row = win::SendMessage(test::DialogItem(kBaseNameLists[i]),
                                                     win::LB_GETCURSEL, 0, 0);
                   ASSERT_GE(row, 0) << bases[i];
                   OwnedObj name(NameListItem(static_cast<int>(row)));
                   EXPECT_STREQ(NameText(name.get()), bases[i]);
                 }
                 // The list shows its selected row: Up to the first name.
                 for (int i = 0; i < 8; ++i) test::PressKey(kBaseNameLists[2], Qt::Key_Up);
                 TypeOver(kSerialNumberEdit, "abc");
               },
               [&chosen] {
                 OwnedObj first(NameListItem(0));
                 ASSERT_TRUE(first);
                 chosen = NameText(first.get());
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(kComputeMenuPosition, kMenuArbitraryConstants); });
  EXPECT_EQ(std::string(gCurSettings->variablePrefix), chosen);
  EXPECT_STREQ(gCurSettings->constantPrefix, "c");
  EXPECT_EQ(gCurSettings->serialNumber, serial);
  EXPECT_EQ(NameListCount(), -1);  // the list is freed
  // Opened again, the chosen name is selected; a serial number typed is kept.
  script_.Run({[] {
                 EXPECT_EQ(
                     win::SendMessage(test::DialogItem(kBaseNameLists[2]), win::LB_GETCURSEL, 0, 0),
                     0);
                 TypeOver(kSerialNumberEdit, "7");
               },
               [] { ClickItem(win::IDOK); }},
              [] { test::ChooseMenu(kComputeMenuPosition, kMenuArbitraryConstants); });
  EXPECT_EQ(gCurSettings->serialNumber, 7);
  EXPECT_EQ(std::string(gCurSettings->variablePrefix), chosen);
}

TEST_F(PreferenceDialogs, PrintHeaderTypedIsKeptUpToItsLimit) {
  struct Case {
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {{"?n, page ?p", "?n, page ?p"},
                        {std::string(120, 'h'), std::string(99, 'h')}};
  for (const Case& c : cases) {
    script_.Run({[&c] { TypeOver(kPrintHeaderEdit, c.typed.c_str()); },
                 [] { test::PressDialogKey(Qt::Key_Return); }},
                [] { test::ChooseMenu(kFileMenuPosition, kMenuPrintingPrefs); });
    EXPECT_EQ(std::string(gCurSettings->printHeader), c.kept);
  }
}

// ---- Pictures in comments

// The program started with its preferences file in a folder of the test's own.
class CommentPictureFormsTest : public PreferenceDialogs {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("zv_picture_forms_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    PreferenceDialogs::SetUp();
  }
  void TearDown() override {
    PreferenceDialogs::TearDown();
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(folder_);
  }

  // The picture records of the comment in the notebook saved as `name`: the kinds of the records
  // in order ("D1" for the bitmap's own record and the size).
  std::string SavedRecordKinds(const std::string& name) {
    const std::string path = (folder_ / name).string();
    TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    };
    test::ChooseMenu(kFileMenuPosition, kMenuSaveAs);
    TheShellHost().fileDialogScript = nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The lines of the records, each after a prefix pair: a record's head line (its letter and
    // counts), then its data lines: the size record's one line, or full lines of 60 characters
    // of base 85 up to a shorter last one.
    const std::string pair = "|\r\n  |";
    const size_t end = text.find(pair + "9", text.find("`g"));
    std::string kinds;
    bool head = true;
    for (size_t at = text.find(pair, text.find("`g")); at < end;) {
      const size_t from = at + pair.size();
      const size_t next = text.find(pair, from);
      const std::string line = text.substr(from, next - from);
      if (head) {
        kinds += line.empty() ? '?' : line[0];
        head = false;
      } else {
        head = kinds.back() == '1' || line.size() < 60;
      }
      at = next;
    }
    return kinds;
  }

  // Answers Comment Prefs with the web and metafile image boxes as given (each box inverts on a
  // click).
  void ChooseImageForms(bool web, bool metafile) {
    script_.Run({[web, metafile] {
                  EXPECT_TRUE(GetDlgCheck(kImageFormatChecks[0]));
                  if (GetDlgCheck(kImageFormatChecks[1]) != web) ClickItem(kImageFormatChecks[1]);
                  if (GetDlgCheck(kImageFormatChecks[2]) != metafile)
                    ClickItem(kImageFormatChecks[2]);
                },
                [] { ClickItem(win::IDOK); }},
               [] { test::ChooseMenu(kNotebookMenuPosition, kMenuCommentPrefs); });
  }

  std::filesystem::path folder_;
};

// A picture pasted as a comment is saved in the forms Comment Prefs chose: by default its own
// record and the PNG image; without the web image, its own record alone; with the web image
// alone, the PNG; with neither, its own record still, so that it reads back. The choice is the
// user's, kept for the next start of the program.
TEST_F(CommentPictureFormsTest, CommentPicturesAreSavedInTheFormsChosen) {
  test::PutBlackSquareOnClipboard(12);
  test::ChooseMenu(kEditMenuPosition, kMenuPaste);
  ASSERT_EQ(test::CommentRows().size(), 1u);
  EXPECT_EQ(SavedRecordKinds("default.zvn"), "D13");

  struct Case {
    bool web, metafile;
    const char* kinds;
  };
  const Case cases[] = {{false, true, "D1"}, {true, false, "13"}, {false, false, "1D"}};
  for (const Case& c : cases) {
    ChooseImageForms(c.web, c.metafile);
    EXPECT_EQ(SavedRecordKinds(std::string("forms") + c.kinds + ".zvn"), c.kinds)
        << c.web << c.metafile;
  }
  ChooseImageForms(true, false);
  CloseAllNotebooks(false);
  ShutdownApplication();
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  test::Pump();
  script_.Run({[] {
                EXPECT_TRUE(GetDlgCheck(kImageFormatChecks[1]));
                EXPECT_FALSE(GetDlgCheck(kImageFormatChecks[2]));
                ClickItem(win::IDCANCEL);
              }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuCommentPrefs); });
}

// ---- The confirmations

ObjHandle FirstAssumption() {
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'A') return ChildAt(root, i);
  return kNoObj;
}

TEST_F(PreferenceDialogs, RevertThrowsAwayTheChangesOnlyWhenConfirmed) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zv_confirm_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "revert.zvn").string();
  TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  test::TypeText("y=2*x");
  test::ChooseMenu(kFileMenuPosition, kMenuSaveAs);
  TheShellHost().fileDialogScript = nullptr;
  test::TypeText("+1");
  ASSERT_EQ(test::StatementTexts(), std::vector<std::string>{"y=2*x+1"});

  script_.Run({[] {
                test::ExpectDialogInFrontOfFrame();
                test::PressDialogKey(Qt::Key_Escape);
              }},
              [] { test::ChooseMenu(kFileMenuPosition, kMenuRevert); });
  EXPECT_EQ(script_.Dialogs().back(), "Confirm Revert");
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"y=2*x+1"});
  script_.Run({[] { ClickItem(win::IDOK); }},
              [] { test::ChooseMenu(kFileMenuPosition, kMenuRevert); });
  test::Pump();
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"y=2*x"});
  EXPECT_FALSE(gCurDoc->modified);
  std::filesystem::remove_all(folder);
}

TEST_F(PreferenceDialogs, ALockedPropositionHidesItsRowsForGood) {
  test::TypeText("y=x^2+2*x+x");
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(FirstAssumption(), 0), 1), kRangeWhole);
  test::ChooseMenu(kComputeMenuPosition, kMenuSimplify);
  ASSERT_EQ(test::StatementTexts().size(), 2u);
  const ObjHandle assumption = FirstAssumption();
  ClearSelection();
  Select_Nowin(assumption, kRangeWhole);
  gCurDoc->modified = false;

  script_.Run({[] {
                test::ExpectDialogInFrontOfFrame();
                test::PressDialogKey(Qt::Key_Escape);
              }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuLockProposition); });
  EXPECT_EQ(script_.Dialogs().back(), "Confirm Lock Proposition");
  EXPECT_EQ(Hdr(assumption).flags & (kObjLocked | kObjCollapsed), 0);
  EXPECT_FALSE(gCurDoc->modified);

  script_.Run({[] { test::PressDialogKey(Qt::Key_Return); }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuLockProposition); });
  EXPECT_EQ(Hdr(assumption).flags & (kObjLocked | kObjCollapsed), kObjLocked | kObjCollapsed);
  EXPECT_TRUE(gCurDoc->modified);
  // Expose All leaves it folded; locking it again is refused with a message and no dialog.
  test::ChooseMenu(kNotebookMenuPosition, kMenuExposeAll);
  EXPECT_NE(Hdr(assumption).flags & kObjCollapsed, 0);
  ClearSelection();
  Select_Nowin(assumption, kRangeWhole);
  const size_t dialogs = script_.Dialogs().size();
  test::ChooseMenu(kNotebookMenuPosition, kMenuLockProposition);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(script_.Dialogs().size(), dialogs);
}

}  // namespace
}  // namespace zv
