// "Big Expand?" and "Please Choose": the questions a long computation asks about the expression
// it holds (the engine's pending question), and the chooser between a transformation's results.
#include <memory>

#include "algebra/questions.h"
#include "algebra/rules.h"
#include "base/errors.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/notebook_doc.h"
#include "ports/colours.h"
#include "shell/app/engine_dialogs.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_toolkit.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

// One instance serves every run of the question. RunBigExpandDialog sets the two flags before each
// run, while the position is kept from one run to the next, so the dialog reopens where it was
// left. The view lives only while the dialog is open.
struct BigExpandState {
  bool allowNumeric = false;
  bool dontAskAgain = false;
  std::unique_ptr<DialogPicture> view;
  DialogPosition position;
};
BigExpandState gBigExpand;

// The expression the engine's question is about.
void DrawPendingQuestion(DialogPicture& picture) { DrawExprView(picture, PendingQuestionExpr()); }

// Ends with 1 for going ahead, 2 for working numerically and 0 for Cancel, the values
// RunBigExpandDialog passes on to its caller.
win::INT_PTR BigExpandProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                           win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gBigExpand.position);
      gBigExpand.view = NewDialogPicture(kBigExpandView, DrawPendingQuestion);
      SetDlgCheck(kDontAskAgainCheck, gBigExpand.dontAskAgain);
      EnableDlgItem(kNumericallyButton, gBigExpand.allowNumeric);
      return 1;
    case win::WM_DRAWITEM:
      return PaintDialogPictureItem(lParam);
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      // -1 stands for every other command, such as a click on the check box itself: it goes back
      // unhandled and the dialog stays open.
      int result = id == kGoAheadButton ? 1 : id == kNumericallyButton ? 2 : id == win::IDCANCEL ? 0 : -1;
      if (result < 0) return 0;
      // The tick has to be read while the dialog's controls still exist. Cancel skips this, so a
      // tick made before cancelling isn't recorded.
      if (result > 0) gBigExpand.dontAskAgain = GetDlgCheck(kDontAskAgainCheck);
      gBigExpand.view.reset();
      CloseDialog(dialog, result);
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gBigExpand.position);
      return 0;
    default:
      return 0;
  }
}

// Shared by the two-result and four-result choosers. dialogId must be set before the dialog runs,
// because the pane count, the first pane's id and the remembered position all follow from it. With
// two results only panes[0] and panes[1] are filled.
struct ChooserState {
  int dialogId = 0;
  std::unique_ptr<DialogPicture> preview;
  std::unique_ptr<DialogPicture> panes[4];
  DialogPosition position[2];
};
ChooserState gChooser;

int PaneCount() { return gChooser.dialogId == kChooseFourTemplate ? 4 : 2; }
int FirstPane() { return gChooser.dialogId == kChooseFourTemplate ? kChooseFourFirstPane : kChooseTwoFirstPane; }
DialogPosition& ChooserPosition() { return gChooser.position[gChooser.dialogId == kChooseFourTemplate ? 0 : 1]; }

// One drawing routine serves all panes: the control's id less the first pane's id gives the index
// of the result to draw.
void DrawChooserPane(DialogPicture& picture) {
  const int pane = win::GetDlgCtrlID(picture.window()) - FirstPane();
  DrawExprView(picture, RuleChooserItem(pane));
}

void EndChooser(win::HWND dialog, int result) {
  gChooser.preview.reset();
  for (auto& pane : gChooser.panes) pane.reset();
  CloseDialog(dialog, result);
}

// Ends with the chosen pane counted from 1, with 5 or 6 for More and Back, or with 0 for Cancel.
win::INT_PTR PleaseChooseProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                              win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG: {
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, ChooserPosition());
      const bool four = gChooser.dialogId == kChooseFourTemplate;
      gChooser.preview =
          NewDialogPicture(four ? kChooseFourPreview : kChooseTwoPreview, DrawPendingQuestion);
      for (int i = 0; i < PaneCount(); ++i)
        gChooser.panes[i] = NewDialogPicture(FirstPane() + i, DrawChooserPane);
      if (four) {
        const RuleChooserPaging paging = EnableRuleChooserPaging();
        EnableDlgItem(kMoreButton, paging.more);
        EnableDlgItem(kBackButton, paging.back);
      }
      return 1;
    }
    case win::WM_PAINT:
      PaintDialogPicture(dialog, kRuleDecoration, PictureMode::kWhiteTransparent,
                         gChooser.dialogId == kChooseFourTemplate ? win::POINT{28, 28} : win::POINT{28, 20});
      return 1;
    case win::WM_DRAWITEM:
      return PaintDialogPictureItem(lParam);
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      if (id == win::IDCANCEL) {
        EndChooser(dialog, 0);
        return 1;
      }
      // Paging closes the dialog instead of refilling its panes. 5 and 6 lie just above the
      // largest pane result, 4, so the caller can tell a page turn from a choice.
      if (gChooser.dialogId == kChooseFourTemplate && (id == kMoreButton || id == kBackButton)) {
        EndChooser(dialog, id == kMoreButton ? 5 : 6);
        return 1;
      }
      // Ids outside the panes give a negative or too large index and are rejected below. The
      // second pane's id gives 1, which ends the dialog with 2.
      const int pane = id - FirstPane();
      // A click on a pane chooses its result; an empty pane chooses nothing.
      if (pane >= 0 && pane < PaneCount() && RuleChooserHasItem(pane)) {
        EndChooser(dialog, pane + 1);
        return 1;
      }
      return 0;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, ChooserPosition());
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// The white background comes first, so a null expression leaves a blank picture. Without a current
// document the expression is drawn with null settings.
void DrawExprView(DialogPicture& picture, ObjHandle expr) {
  picture.paintZone(picture.bounds, kWhiteColour);
  if (!expr) return;
  RunGuarded([&] { DrawPreviewExpr(picture, expr, gCurDoc ? &gCurDoc->settings : nullptr); });
}

void DrawDialogPreview(DialogPicture& picture) { DrawExprView(picture, DialogPreviewExpr()); }

int RunBigExpandDialog(bool allowNumeric, bool& dontAskAgain) {
  RegisterEngineDialogTemplates();
  gBigExpand.allowNumeric = allowNumeric;
  gBigExpand.dontAskAgain = false;
  const intptr_t result = RunDialog(kBigExpandTemplate, BigExpandProc);
  gBigExpand.view.reset();  // also when the dialog ended without a button (a quit)
  // The caller's flag is always overwritten, and is true only when one of the two positive answers
  // came with the tick.
  dontAskAgain = result > 0 && gBigExpand.dontAskAgain;
  return result == 1 || result == 2 ? static_cast<int>(result) : 0;
}

// Any id other than the two-result template opens the four-result one.
int RunPleaseChooseDialog(int dialogId) {
  RegisterEngineDialogTemplates();
  gChooser.dialogId = dialogId == kChooseTwoTemplate ? kChooseTwoTemplate : kChooseFourTemplate;
  const intptr_t result = RunDialog(gChooser.dialogId, PleaseChooseProc);
  // EndChooser has already released these after a button; this covers a dialog that ended in
  // another way, so no picture outlives its window.
  gChooser.preview.reset();
  for (auto& pane : gChooser.panes) pane.reset();
  // Anything outside 1 to 6 counts as Cancel.
  return result >= 1 && result <= 6 ? static_cast<int>(result) : 0;
}

}  // namespace zv
