#include "shell/app/example_steps.h"

#include <map>
#include <memory>
#include <string>

#include "base/app_text.h"
#include "core/current_objects.h"
#include "examples/lesson_runner.h"
#include "ports/colours.h"
#include "ports/pane_widget.h"
#include "shell/app/app_context.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_commands.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

// Step dialogs are laid out in dialog units of the system font, whose base units are 8 by 16
// pixels: a unit is two pixels either way.
constexpr int Px(int units) { return units * 2; }
win::RECT UnitRect(int x, int y, int width, int height) {
  return {Px(x), Px(y), Px(x + width), Px(y + height)};
}

struct Frame {
  int width, height;
  win::RECT text, continueButton, cancelButton;
  int continueCaption;
};
const Frame kWide = {289, 151, UnitRect(44, 90, 200, 38), UnitRect(238, 136, 42, 12),
                     UnitRect(52, 136, 168, 12), kStrContinueWide};
const Frame kNarrow = {179, 117, UnitRect(4, 44, 172, 54), UnitRect(134, 100, 42, 12),
                       UnitRect(4, 100, 124, 12), kStrContinueNarrow};

struct StepState {
  const LessonStep* shown = nullptr;
  std::unique_ptr<DialogPicture> view;  // the shown step's expression view, while it is up
  // Each step dialog reopens where the user left it, for the rest of the program's run.
  std::map<int, DialogPosition> positions;
  std::map<int, bool> registered;
};
StepState gSteps;

std::string StepTitle(const LessonScript& lesson, int step) {
  const int index = static_cast<int>(&lesson - LessonScripts().data());
  return AppText(kStrLessonSubjects + index) + AppText(kStrTitleExample) + lesson.code +
         AppText(kStrTitleStep) + std::to_string(step + 1);
}

win::RECT UnitRect(const LessonRect& r) { return UnitRect(r.x, r.y, r.width, r.height); }

// The lesson's frame, or the step's own where it has one.
Frame StepFrame(const LessonScript& lesson, const LessonStep& step) {
  Frame frame = lesson.frame == LessonFrame::kWide ? kWide : kNarrow;
  if (const LessonStepFrame& own = step.frame; own.width > 0) {
    frame.width = own.width;
    frame.height = own.height;
    frame.continueButton = UnitRect(own.continueX, own.continueY, 42, 12);
    frame.cancelButton = UnitRect(own.cancelX, own.cancelY, own.cancelWidth, 12);
  }
  if (step.text.width > 0) frame.text = UnitRect(step.text);
  return frame;
}

void RegisterStep(const LessonScript& lesson, int step) {
  const LessonStep& shown = lesson.steps[static_cast<size_t>(step)];
  const int dialog = shown.dialog;
  if (gSteps.registered[dialog]) return;
  gSteps.registered[dialog] = true;
  const Frame frame = StepFrame(lesson, shown);
  DialogBuilder builder(dialog, Px(frame.width), Px(frame.height));
  builder.Title(StepTitle(lesson, step));
  builder.Text(StepTextItem(dialog), frame.text);
  for (const LessonLabel& label : shown.labels) builder.Text(label.id, UnitRect(label.rect));
  if (shown.view.width > 0) builder.View(StepViewItem(dialog), kView, UnitRect(shown.view));
  // The default button reads "OK" (its item's own text) where the step asks for it.
  builder.Button(win::IDOK, frame.continueButton, true);
  if (!shown.okButton) builder.Caption(AppText(frame.continueCaption));
  builder.Button(win::IDCANCEL, frame.cancelButton);
  builder.Register();
}

// The expression view: the preview the lesson set for the step, framed in black.
void DrawStepView(DialogPicture& view) {
  DrawExprView(view, DialogPreviewExpr());
  view.frameZone(view.bounds, 1, kBlackColour, kSolidPattern, kCopyMode);
}

void PaintStep(win::HWND dialog) {
  win::PAINTSTRUCT paint;
  win::HDC context = win::BeginPaint(dialog, &paint);
  for (const LessonPicture& picture : gSteps.shown->pictures)
    DrawBitmapResource(context, picture.id, Px(picture.x), Px(picture.y), PictureMode::kFramed);
  win::EndPaint(dialog, &paint);
}

win::INT_PTR StepProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gSteps.positions[gSteps.shown->dialog]);
      if (gSteps.shown->view.width > 0)
        gSteps.view = NewDialogPicture(StepViewItem(gSteps.shown->dialog), DrawStepView);
      return 1;
    case win::WM_PAINT:
      PaintStep(dialog);
      return 1;
    case win::WM_DRAWITEM:
      return PaintDialogPictureItem(lParam);
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      if (id != win::IDOK && id != win::IDCANCEL) return 1;
      // Kept as the dialog closes: the next showing of this step opens where it was left.
      RememberDialogPosition(dialog, gSteps.positions[gSteps.shown->dialog]);
      CloseDialog(dialog, id == win::IDOK ? 1 : 0);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

int OpenExampleStep(const LessonScript& lesson, int step) {
  RegisterStep(lesson, step);
  gSteps.shown = &lesson.steps[static_cast<size_t>(step)];
  const intptr_t result = RunDialog(gSteps.shown->dialog, StepProc);
  gSteps.view.reset();  // also when the dialog ended without a button (a quit)
  gSteps.shown = nullptr;
  // The lesson dispatches no messages until its next dialog, so the notebook the dialog came
  // over is made the active pane again here: its keys and clicks then end the lesson's pauses.
  if (NotebookWidget* front = FrontNotebookWidget(); front != nullptr && ActivePane() == nullptr)
    front->pane()->becomeActive();
  return static_cast<int>(result);
}

void RunExampleCommand(int code) {
  if (const LessonScript* lesson = FindLesson(code - kMenuOnlyCommandBase)) RunLesson(*lesson);
}

void InstallExampleSteps() {
  InstallExampleServices(
      {OpenExampleStep, App().runCommand, RefreshNotebookDisplay, ApplyDocumentSettings});
}

}  // namespace zv
