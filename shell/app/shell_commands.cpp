/*
 * Carries out menu commands on whatever notebook, selection and settings are current when they
 * run, so a handler that finds none returns quietly or says why in the status line. The clipboard
 * commands look first for a comment being edited and turn to the notebook's selection only without
 * one. The option and icon commands find their code in a table, change one field of gCurSettings
 * and then call ApplyDocumentSettings, which carries the settings to the globals, fonts and
 * layout. An option may ask for just the menu checks to be updated instead.
 */
#include "shell/app/shell_commands.h"

#include <cstdint>
#include <memory>
#include <string>

#include "base/alerts.h"
#include "base/app_text.h"
#include "base/host.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/lock_streams.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_settings.h"
#include "core/notebook_view.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "derive/recompute.h"
#include "graphs/graph_drawing.h"
#include "ole/clip_data.h"
#include "ole/paste.h"
#include "ole/selection_copy.h"
#include "ports/pictures/picture_object.h"
#include "shell/app/about_dialogs.h"
#include "shell/app/app_context.h"
#include "shell/app/comment_clipboard.h"
#include "shell/app/confirm_dialogs.h"
#include "shell/app/help_pages.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/palette_window.h"
#include "shell/ui/dialog_toolkit.h"
#include "view/edit/command_codes.h"
#include "view/edit/comment_editing.h"
#include "view/edit/router.h"
#include "view/layout/math_style.h"

namespace zv {
namespace {

constexpr int kStrNothingToCopy = 1392;
constexpr int kStrClipboardMissing = 1393;
constexpr int kStrNeverSaved = 1396;
constexpr int kStrNothingToPaste = 1397;

// Copies the selection; on failure says why in the status line.
bool CopySelection() {
  const Selection* selection = CurrentSelection();
  // The entries end at the first kNoObj, so a selection whose first entry is kNoObj is empty and
  // counts the same as no selection.
  if (selection == nullptr || selection->entries[0].obj == kNoObj) {
    SetStatusText(AppText(kStrNothingToCopy).c_str());
    return false;
  }
  if (!CopySelectionAsText()) {
    SetStatusText(AppText(kStrClipboardMissing).c_str());
    return false;
  }
  return true;
}

// The option each toggle item flips, and whether the whole settings are applied again after.
struct OptionToggle {
  int menuId;
  // A pointer to member lets one loop flip any of the options; an option added to the table has to
  // be a uint8_t field of NotebookSettings.
  uint8_t NotebookSettings::*option;
  bool applySettings;
};

// Autosave alone is entered with false: flipping it updates the menu checks without a resize and
// without ApplyDocumentSettings marking the notebook changed.
constexpr OptionToggle kToggles[] = {
    {kMenuAutoSave, &NotebookSettings::autosave, false},
    {kMenuFortranish, &NotebookSettings::fortranish, true},
    {kMenuRippleChanges, &NotebookSettings::rippleChanges, true},
    {kMenuCopyRounded, &NotebookSettings::roundedCopies, true},
    {kMenuSymbolFont, &NotebookSettings::symbolFontChoice, true},
    {kMenuAlwaysReCompute, &NotebookSettings::alwaysRecompute, true},
    {kMenuGuessWorkingStmts, &NotebookSettings::guessWorkingStatements, true},
    {kMenuAutoCollapsar, &NotebookSettings::autoCollapse, true},
    {kMenuBlankSlots2D, &NotebookSettings::blankSlots, true},
    {kMenuAlwaysRedraw, &NotebookSettings::alwaysRedrawOff, true},
    {kMenuShowStepDescriptions, &NotebookSettings::showStepDescriptions, true},
};

// Unlike a toggle, an icon item sets its mode outright, so choosing the same item twice leaves the
// same value.
struct IconChoice {
  int menuId;
  int32_t mode;
};
constexpr IconChoice kIconChoices[] = {{kMenuIconsAlways, 3},
                                       {kMenuIconsGraphsOnly, 4},
                                       {kMenuIconsUnlessPrinting, 2},
                                       {kMenuIconsNever, 0}};

}  // namespace

void NewNotebookCommand(int) { NewNotebook(); }
void OpenNotebookCommand(int) { OpenNotebookDialog(); }

void CloseNotebookCommand(int) {
  if (NotebookWidget* widget = FrontNotebookWidget()) widget->pane()->close();
}

void SaveNotebookCommand(int) { SaveFrontNotebook(); }
void SaveAsCommand(int) { SaveFrontNotebookAs(); }

void RevertCommand(int) {
  NotebookWidget* widget = FrontNotebookWidget();
  if (widget == nullptr) return;
  NotebookView* view = widget->view();
  if (view->untitled) {
    SetStatusText(AppText(kStrNeverSaved).c_str());
    return;
  }
  // Copied by value, because the reopening below must not depend on the view once its window has
  // closed.
  const std::string path = view->path;
  if (view->doc->modified) {
    if (RunConfirmRevertDialog() != 1) return;
    // The changes are given up: closing asks nothing more.
    view->doc->modified = false;
  }
  // When the pane does not close, the command ends here, so the file is not opened a second time
  // beside a notebook that is still up.
  if (!widget->pane()->close()) return;
  OpenNotebookByPath(path.c_str(), false);
}

// While a comment's text is edited the clipboard commands act on its selection; Cut deletes
// only what the clipboard took.
void CopyCommand(int) {
  if (CommentTextEdited()) {
    CopyCommentToClipboard(false, CommentCopyKind::kRichAndPlain);
    return;
  }
  CopySelection();
}

void CutCommand(int) {
  const bool copied = CommentTextEdited()
                          ? CopyCommentToClipboard(false, CommentCopyKind::kRichAndPlain)
                          : CopySelection();
  // The same command code serves both cases, the edited comment and the notebook's selection; a
  // failed copy never gets here, so nothing is lost.
  if (copied) DoCommand(kCmdCut);
}

namespace {

// The graph selected alone, whole, or none.
ObjHandle SelectedGraphAlone() {
  const Selection* selection = CurrentSelection();
  // A second entry means more than one object is selected: a graph with a formula beside it gives
  // kNoObj, and CopyAsPictureCommand falls back to copying the whole selection as a picture.
  if (selection == nullptr || selection->entries[1].obj != kNoObj) return kNoObj;
  const SelEntry& entry = selection->entries[0];
  return entry.obj != kNoObj && IsLiveEntry(entry) && IsGraph(entry.obj) ? entry.obj : kNoObj;
}

}  // namespace

void CopyAsPictureCommand(int) {
  if (CommentTextEdited()) {
    CopyCommentToClipboard(true, CommentCopyKind::kPlainOnly);
    return;
  }
  // A graph is copied as it is drawn, plots and axes, without the buttons of its frame.
  if (ObjHandle graph = SelectedGraphAlone()) {
    RefuseIfLocked(nullptr);
    // The picture is finished before the clipboard is begun, so an exception while drawing cannot
    // leave clipboard data begun without its EndClipboardData.
    std::unique_ptr<PictureObject> picture = GraphPict(graph);
    if (!BeginClipboardData()) return;
    OfferClipboardPicture(*picture);
    EndClipboardData();
    return;
  }
  CopySelectionAsPicture();
}

void CopyAsExprcodeCommand(int) {
  if (CommentTextEdited()) {
    CopyCommentToClipboard(false, CommentCopyKind::kPlainOnly);
    return;
  }
  CopySelectionAsExprcode();
}

void PasteCommand(int) {
  // A true result means the comment took the paste; going on would paste the same data into the
  // notebook as well.
  if (PasteIntoComment()) return;
  if (!PasteClipboard()) SetStatusText(AppText(kStrNothingToPaste).c_str());
}

void ToggleOptionCommand(int code) {
  if (gCurSettings == nullptr) return;
  for (const OptionToggle& toggle : kToggles) {
    // The table holds menu ids while the handler is given a command code, so each id is converted
    // before the two are compared.
    if (MenuOnlyCommand(toggle.menuId) != code) continue;
    uint8_t& option = gCurSettings->*toggle.option;
    // Any nonzero value counts as on: 0 becomes 1, and 1 or 2 becomes 0.
    option = option == 0 ? 1 : 0;
    // Only switching the option on queues work: going from 0 to 1 queues the dirty conclusions
    // before the settings are applied, going from 1 to 0 queues nothing.
    if (toggle.option == &NotebookSettings::alwaysRecompute && option != 0) QueueDirtyConclusions();
    if (toggle.applySettings)
      ApplyDocumentSettings();
    else
      UpdateMenuChecks();
    return;
  }
}

void ShowIconsCommand(int code) {
  if (gCurSettings == nullptr) return;
  for (const IconChoice& choice : kIconChoices) {
    if (MenuOnlyCommand(choice.menuId) != code) continue;
    gCurSettings->showIcons = choice.mode;
    ApplyDocumentSettings();
    return;
  }
}

void AboutCommand(int) { ShowAboutBox(); }

void HelpPageCommand(int code) {
  static constexpr struct {
    int menuId;
    const char* key;
  } kPages[] = {{kMenuWebSupport, "support"},        {kMenuWebDocumentation, "userslib"},
                {kMenuWebTraining, "training"},      {kMenuWebFaq, "faq"},
                {kMenuWebPluginTest, "plugintest"},  {kMenuWebTeacher, "teacher"},
                {kMenuWebStudents, "students"},      {kMenuWebGallery, "gallery"},
                {kMenuWebQuickTour, "quicktour"},    {kMenuWebDownload, "download"},
                {kMenuWebBoard, "zvboard"},          {kMenuWebStorage, "zvstorage"},
                {kMenuHelpDocumentation, "userslib"}};
  // The two documentation items share the key "userslib" but have separate menu ids, since each is
  // matched by its own command code.
  for (const auto& page : kPages)
    if (MenuOnlyCommand(page.menuId) == code) OpenHelpPage(page.key);
}

void GetCommentColorCommand(int) {
  uint32_t rgb = Comments().SelectionColour();
  int error = 0;
  if (!CurrentHost().ChooseColour(rgb, error)) {
    // Cancel comes this way too, with error still 0 from ShellHost::ChooseColour; the comment's
    // colour is then left alone.
    ReportCommonDialogError(error);
    return;
  }
  // The colour is packed as 0xRRGGBB and taken apart a byte at a time: 0x336699 gives red 51,
  // green 102 and blue 153.
  App().runCommand(CommentColourCommand(static_cast<int>(rgb >> 16 & 0xFF),
                                        static_cast<int>(rgb >> 8 & 0xFF),
                                        static_cast<int>(rgb & 0xFF)));
}

// The globals, fonts and math style are set before ResizeAll, because layout reads them; resizing
// earlier would measure with the old settings. Each call marks the notebook changed, even when no
// value differs, so call it only after a real change.
void ApplyDocumentSettings() {
  if (gCurDoc == nullptr || gCurSettings == nullptr) return;
  gAutoSimplifyOn = gCurSettings->autoSimplify;
  gAutoCasingOn = gCurSettings->autoCasing;
  SetupNotebookFonts(*gCurSettings);
  SetMathStyle(gCurSettings);
  View().ResizeAll(gCurDoc);
  View().ShowSelection();
  MarkNotebookChanged();
  ApplyPaletteSettings();
  UpdateMenuChecks();
}

void RefreshNotebookDisplay() {
  if (gCurDoc == nullptr) return;
  RedrawAllGraphs(CurrentRoot());
  ReEncodeAll(CurrentRoot());
  View().InvalAllPanes(gCurDoc);
  View().ShowSelection();
  // The journal is emptied after the rebuild, so Undo cannot step back past this command.
  UndoReset();
}

}  // namespace zv
