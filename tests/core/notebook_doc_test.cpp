/*
 * Checks the life of a notebook document and its views: default settings, creation, naming,
 * activation, marking as changed, and closing. A document can be shown by several views and lives
 * until the last of them is deleted, so tests add and delete views and watch the view count, the
 * document list and the current-document globals. Those globals follow activate and deactivate,
 * which is why tests that disturb them make the fixture's view current again before the teardown.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/errors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/view_services.h"
#include "tests/core/notebook_test_support.h"

namespace zv {
namespace {

using NotebookDocTest = test::NotebookTest;

TEST_F(NotebookDocTest, DefaultSettings) {
  ClearCurrentNotebook();
  NotebookSettings s;
  DefaultNotebookSettings(s);
  EXPECT_STREQ(s.mathFontName, "Times");
  // Integer division drops the half: 3 * 12 - 7 is 29, and 29 / 2 gives 14.
  EXPECT_EQ(s.mathFontSizes[0], 14);  // (3 * 12 - 7) / 2
  EXPECT_EQ(s.mathFontSizes[1], 12);
  EXPECT_EQ(s.mathFontSizes[2], 10);  // 2 * 12 / 3 + 2
  // Settings of different integer types are widened to long so that one table can hold them all.
  // The label is printed when a row fails, since the line number of the loop would not tell which
  // setting differs.
  struct Case {
    const char* what;
    long value, expected;
  } cases[] = {
      {"useItalics", s.useItalics, 0},        {"showIcons", s.showIcons, 3},
      {"palette", s.palette, 1},              {"optionB", s.optionB, 1},
      {"autoSimplify", s.autoSimplify, 1},    {"autoCasing", s.autoCasing, 1},
      {"optionA", s.optionA, 1},              {"fortranish", s.fortranish, 1},
      {"commentWidth", s.commentWidth, 468},  {"displayDigits", s.displayDigits, 15},
      {"autoCollapse", s.autoCollapse, 0},    {"serialNumber", s.serialNumber, 100},
      {"pixmap", s.pixmapPictures, 0},        {"alwaysRedrawOff", s.alwaysRedrawOff, 0},
      {"coarsest", s.coarsestResolution, 1},  {"finest", s.finestResolution, 43},
      {"steps", s.showStepDescriptions, 1},   {"alwaysRecompute", s.alwaysRecompute, 1},
      {"key0", s.keyRoles[0], 26177},         {"key1", s.keyRoles[1], 26178},
      {"key2", s.keyRoles[2], 26115},         {"key3", s.keyRoles[3], 26178},
      {"border", s.animationBorder, 1},       {"frame", s.animationFrameNumber, 1},
      {"parameter", s.animationParameterValue, 1}, {"rulers", s.showRulers, 0},
      {"rulerUnits", s.rulerUnits, 0},        {"red", s.graphColor[0], 128},
      {"green", s.graphColor[1], 64},         {"blue", s.graphColor[2], 128},
      {"macroNameCounter", s.macroNameCounter, -1}, {"autosave", s.autosave, 0},
      {"centreAxes", s.centreAxes, 0},        {"blankSlots", s.blankSlots, 0},
      {"optionH", s.optionH, -1},             {"optionL", s.optionL, -1},
      {"guess", s.guessWorkingStatements, 1}, {"ripple", s.rippleChanges, 1},
      {"graphCache", s.graphCache, 0},        {"keystrokeBits", s.keystrokeBits, 0},
      {"optionM", s.optionM, 2},              {"rounded", s.roundedCopies, 1},
      {"symbolFont", s.symbolFontChoice, 1},  {"commentSize", s.commentFontSize, 0},
      {"postScript", s.postScriptOptions[1], 0}, {"optionO", s.optionO, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
  EXPECT_STREQ(s.constantPrefix, "c");
  EXPECT_STREQ(s.integerPrefix, "n");
  EXPECT_STREQ(s.variablePrefix, "k");
  EXPECT_STREQ(s.printHeader, "?n             page ?p?a");
  EXPECT_STREQ(s.commentFontName, "");
  EXPECT_DOUBLE_EQ(s.yTolerance, 1e-8);
  EXPECT_DOUBLE_EQ(s.doubleIntegralTolerance, 1e-4);
  EXPECT_DOUBLE_EQ(s.tripleIntegralTolerance, 1e-2);
}

TEST_F(NotebookDocTest, NewDocumentsCopyTheCurrentSettings) {
  // Changes the fixture's current notebook first: the new document takes its settings from there,
  // so 7 shows up instead of the default 15.
  view->doc->settings.displayDigits = 7;
  NotebookView* second = NewNotebookDocAndView("/tmp/a.zvn", false);
  EXPECT_EQ(second->doc->settings.displayDigits, 7);
  EXPECT_STREQ(second->path, "/tmp/a.zvn");
  EXPECT_STREQ(second->openingPath, "/tmp/a.zvn");
  EXPECT_EQ(second->untitled, 0);
  EXPECT_EQ(DocOfObj(second->doc->root), second->doc);
  // A new document goes to the head of the list, and deleting its only view takes it out again,
  // leaving the fixture's document at the head.
  EXPECT_EQ(DocList(), second->doc);
  delete second;
  EXPECT_EQ(DocList(), view->doc);
}

// A view whose layout unit is 12 and that lays the root out 30 by 40.
class RootLayout : public ViewServices {
 public:
  int LayoutUnit() override { return 12; }
  void UseViewPort(NotebookView* view) override { portOf = view; }
  // Lays the root out at the origin. PrepareViewForDoc then shifts the box by half the layout
  // unit, 12 / 2 = 6, in both directions, so (0, 0, 30, 40) becomes (6, 6, 36, 46) with its size
  // unchanged.
  void SizeObj(ObjHandle obj) override { Hdr(obj).box = Zone{0, 0, 30, 40, 0, 0}; }
  NotebookView* portOf = nullptr;
};

TEST_F(NotebookDocTest, PreparingAViewPlacesTheRootHalfAUnitIn) {
  RootLayout layout;
  ViewServices* previous = InstallViewServices(&layout);
  PrepareViewForDoc(view, view->doc);
  InstallViewServices(previous);
  EXPECT_EQ(layout.portOf, view);
  EXPECT_EQ(Hdr(view->doc->root).box, (Zone{6, 6, 36, 46, 0, 0}));
}

TEST_F(NotebookDocTest, UntitledNamesCountUp) {
  char first[64], second[64];
  NextUntitledName(first, sizeof first);
  NextUntitledName(second, sizeof second);
  // Reads the number after the prefix, with atoi stopping at the dot of the extension. The count
  // runs on across notebooks, so the test takes whatever number comes first and expects the next
  // one from the second call.
  int n = std::atoi(first + std::strlen("Untitled "));
  EXPECT_EQ(std::strncmp(first, "Untitled ", 9), 0);
  EXPECT_EQ(std::string(second), "Untitled " + std::to_string(n + 1) + ".zvn");
  EXPECT_EQ(std::strncmp(view->path, "Untitled ", 9), 0);
  EXPECT_EQ(view->untitled, 1);
}

// The fixture's view and three more reach the limit of four. Creating a fifth fails inside the
// constructor, so the delete around it is not reached, and the count must still be 4 afterwards.
TEST_F(NotebookDocTest, AFifthViewIsRefusedWith817) {
  NotebookDoc* doc = view->doc;
  NotebookView* more[3];
  for (NotebookView*& extra : more) extra = new NotebookView(doc);
  EXPECT_EQ(doc->viewCount, 4);
  EXPECT_EQ(RunGuarded([&] { delete new NotebookView(doc); }), kErrTooManyViews);
  EXPECT_EQ(doc->viewCount, 4);
  for (NotebookView* extra : more) delete extra;
  EXPECT_EQ(doc->viewCount, 1);
  // The surviving view must be in slot 0, whatever order the others were removed in.
  EXPECT_EQ(doc->views[0], view);
}

TEST_F(NotebookDocTest, ClosingTheLastViewFreesTheDocumentAndItsObjects) {
  // Counted while the fixture's notebook is already open, so the same number must come back
  // exactly once the second document and everything in it are gone.
  uint32_t live = GetObjPoolStats().liveHandles;
  NotebookView* other = NewNotebookDocAndView(nullptr, true);
  NotebookView* twin = new NotebookView(other->doc);
  other->activate();
  AppendProp(test::Assume("x"), other->doc->root);
  EXPECT_GT(GetObjPoolStats().liveHandles, live);
  // Deletes the active view while its twin still shows the document. The document stays alive and
  // current, and it goes only with the twin, which also clears the current document and root.
  delete other;
  EXPECT_EQ(twin->doc->viewCount, 1);
  EXPECT_EQ(gCurDoc, twin->doc);
  delete twin;
  EXPECT_EQ(GetObjPoolStats().liveHandles, live);
  EXPECT_EQ(gCurDoc, nullptr);
  EXPECT_EQ(CurrentRoot(), kNoObj);
  // Nothing is current after the last deletion, so this restores the state SetUp had made before
  // the teardown runs.
  view->activate();
}

TEST_F(NotebookDocTest, ActivationSetsTheCurrentDocumentAndMarkingCountsEdits) {
  view->deactivate();
  EXPECT_EQ(gCurDoc, nullptr);
  EXPECT_EQ(gFrontView, nullptr);
  // Changed while no document is current, so the 0 seen in gAutoCasingOn after activation proves
  // that activate copies the flags from the document's settings into the globals.
  view->doc->settings.autoCasing = 0;
  view->activate();
  EXPECT_EQ(gCurDoc, view->doc);
  EXPECT_EQ(gCurView, view);
  EXPECT_EQ(gFrontView, view);
  EXPECT_EQ(CurrentRoot(), view->doc->root);
  EXPECT_EQ(CurrentSelection(), &view->doc->selection);
  EXPECT_EQ(gCurSettings, &view->doc->settings);
  EXPECT_EQ(gAutoCasingOn, 0);
  EXPECT_EQ(gAutoSimplifyOn, 1);

  gNotebookChanged = false;
  // Marking resets the idle count, here from 40 to 0. Two marks raise editCount to 2, while
  // modified is a flag and stays 1.
  view->doc->idleTicks = 40;
  MarkNotebookChanged();
  MarkNotebookChanged();
  EXPECT_TRUE(gNotebookChanged);
  EXPECT_EQ(view->doc->modified, 1);
  EXPECT_EQ(view->doc->editCount, 2u);
  EXPECT_EQ(view->doc->idleTicks, 0u);
}

TEST_F(NotebookDocTest, RecoveryClosingMovesAnOnlyViewToTheRecName) {
  std::strcpy(view->path, "/home/u/my.notes.zvn");
  // With a second view open, the recovery close leaves the path alone. Once the twin is gone, only
  // a close with the argument true renames, and it appends .rec to the full name, so the dots and
  // the extension in my.notes.zvn are kept.
  NotebookView* twin = new NotebookView(view->doc);
  EXPECT_TRUE(view->canCloseView(true));
  EXPECT_STREQ(view->path, "/home/u/my.notes.zvn");  // two views: kept
  delete twin;
  EXPECT_TRUE(view->canCloseView(false));
  EXPECT_STREQ(view->path, "/home/u/my.notes.zvn");
  EXPECT_TRUE(view->canCloseView(true));
  EXPECT_STREQ(view->path, "/home/u/my.notes.zvn.rec");
}

// Autosave and recovery closing write to the recovery path: it must never be the notebook's own
// file, and two notebooks must never share one.
TEST_F(NotebookDocTest, RecoveryPathsNeverNameTheNotebookAndNeverCollide) {
  // The prefix has 8 characters, so the path has kViewPathSize - 4: it fits the view's buffer
  // itself, but adding the four characters of .rec would leave no room for the terminating null.
  const std::string longNoDot = "/home/u/" + std::string(kViewPathSize - 12, 'n');
  for (const std::string& path : {std::string("/home/u/paper.v1.zvn"), std::string("/home/u/x.rec"),
                                  std::string("/home/u/plain"), longNoDot})
    EXPECT_NE(RecoveryPathOf(path.c_str()), path);
  // These pairs differ only in a middle part or in the extension, so a recovery name that dropped
  // whatever follows a dot would make them collide.
  EXPECT_NE(RecoveryPathOf("/home/u/paper.v1.zvn"), RecoveryPathOf("/home/u/paper.v2.zvn"));
  EXPECT_NE(RecoveryPathOf("/home/u/a.zvn"), RecoveryPathOf("/home/u/a.zvt"));
  // A recovery path the view cannot keep leaves the view untitled instead of on its own file.
  std::strcpy(view->path, longNoDot.c_str());
  EXPECT_TRUE(view->canCloseView(true));
  EXPECT_EQ(std::string(view->path), longNoDot);
  EXPECT_EQ(view->untitled, 1);
}

TEST_F(NotebookDocTest, DivorcingAStrangerStops) {
  // This view belongs to a document of its own, so it is not among the views of the fixture's
  // document and divorce stops on its assertion.
  NotebookView* other = NewNotebookDocAndView(nullptr, true);
  EXPECT_THROW(divorce(view->doc, other), test::ProcessExit);
  EXPECT_EQ(LastAssertion(), "divorce");
  // Clears the failure state left by the assertion before the other view is closed in the ordinary
  // way.
  ClearFailing();
  delete other;
}

}  // namespace
}  // namespace zv
