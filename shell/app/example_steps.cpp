#include "shell/app/example_steps.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "base/alerts.h"
#include "base/app_text.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/current_objects.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/view_services.h"
#include "examples/lesson_pictures.h"
#include "examples/lesson_runner.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_services.h"
#include "platform/gdi/gdi.h"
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
#include "view/select/highlight.h"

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
  // The port the pictures made of parts are drawn through while a step is up, the picture it
  // draws next, and the fonts they are drawn with.
  std::unique_ptr<DialogPicture> pictures;
  const LessonPicture* drawing = nullptr;
  LessonPictureLook look;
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

// A picture's size in pixels: a drawing's own, or its bitmap's.
win::SIZE PictureSize(unsigned id) {
  if (const LessonDrawing* drawing = FindLessonDrawing(id)) return {drawing->width, drawing->height};
  win::HBITMAP bitmap = win::LoadBitmap(id);
  if (bitmap == nullptr) return {0, 0};
  win::BITMAP info;
  win::GetObject(bitmap, sizeof info, &info);
  win::DeleteObject(bitmap);
  return {info.bmWidth, info.bmHeight};
}

// The step text keeps clear of the pictures that stand where it would (a text hides what lies
// under it): it starts below such a picture while two lines are left to it, else it ends left of
// the picture while half its width is left.
win::RECT TextClearOfPictures(const win::RECT& text, const LessonStep& step) {
  constexpr int kTwoLines = 28, kGap = 4;
  win::RECT clear = text;
  for (const LessonPicture& picture : step.pictures) {
    const win::SIZE size = PictureSize(picture.id);
    const int left = Px(picture.x), top = Px(picture.y);
    if (left + size.cx <= clear.left || left >= clear.right || top >= clear.bottom ||
        top + size.cy <= clear.top)
      continue;
    if (clear.bottom - (top + size.cy + kGap) >= kTwoLines)
      clear.top = top + size.cy + kGap;
    else if (left - kGap - clear.left >= (text.right - text.left) / 2)
      clear.right = left - kGap;
    else
      return text;
  }
  return clear;
}

// Whether another text of the step stands below `text`, across some of its width.
bool HasTextBelow(const LessonStep& step, const win::RECT& text) {
  return std::ranges::any_of(step.labels, [&text](const LessonLabel& label) {
    const win::RECT place = UnitRect(label.rect);
    return place.top >= text.bottom && place.left < text.right && place.right > text.left;
  });
}

void RegisterStep(const LessonScript& lesson, int step) {
  const LessonStep& shown = lesson.steps[static_cast<size_t>(step)];
  const int dialog = shown.dialog;
  if (gSteps.registered[dialog]) return;
  gSteps.registered[dialog] = true;
  Frame frame = StepFrame(lesson, shown);
  frame.text = TextClearOfPictures(frame.text, shown);
  DialogBuilder builder(dialog, Px(frame.width), Px(frame.height));
  builder.Title(StepTitle(lesson, step));
  if (step + 1 < static_cast<int>(lesson.steps.size()) || HasTextBelow(shown, frame.text)) {
    builder.Text(StepTextItem(shown), frame.text);
  } else {
    // The last step also says that the lesson ends with it, in a paragraph of its own that may
    // run on down to the buttons; a step whose texts fill its dialog below its own text goes
    // without it.
    win::RECT text = frame.text;
    text.bottom = std::max(text.bottom, std::min(frame.continueButton.top, frame.cancelButton.top) - Px(2));
    builder.Text(StepTextItem(shown), text);
    builder.Caption(DialogText(StepTextItem(shown)) + "\n\n" + AppText(kStrLessonOver));
  }
  for (const LessonLabel& label : shown.labels) builder.Text(label.id, UnitRect(label.rect));
  if (shown.view.width > 0) builder.View(StepViewItem(dialog), kView, UnitRect(shown.view));
  // The default button reads "OK" (its item's own text) where the step asks for it. Continue is
  // the first tab stop: it has the keyboard when the dialog comes up.
  builder.Add(win::kButtonClass, win::BS_DEFPUSHBUTTON | win::WS_TABSTOP, win::IDOK, frame.continueButton);
  if (!shown.okButton) builder.Caption(AppText(frame.continueCaption));
  builder.Add(win::kButtonClass, win::BS_PUSHBUTTON | win::WS_TABSTOP, win::IDCANCEL, frame.cancelButton);
  builder.Register();
}

// The expression view: the preview the lesson set for the step, framed in black.
void DrawStepView(DialogPicture& view) {
  DrawExprView(view, DialogPreviewExpr());
  view.frameZone(view.bounds, 1, kBlackColour, kSolidPattern, kCopyMode);
}

void DrawStepPicture(DialogPicture& port) {
  const LessonPicture* picture = gSteps.drawing;
  if (const LessonDrawing* drawing = picture != nullptr ? FindLessonDrawing(picture->id) : nullptr)
    DrawLessonDrawing(port, *drawing, {Px(picture->x), Px(picture->y)}, gSteps.look, picture->clear);
}

// The pictures in their order: those made of parts through the port, the others from their
// bitmaps.
void PaintStep(win::HWND dialog) {
  win::PAINTSTRUCT paint;
  win::HDC context = win::BeginPaint(dialog, &paint);
  for (const LessonPicture& picture : gSteps.shown->pictures) {
    if (FindLessonDrawing(picture.id) == nullptr) {
      DrawBitmapResource(context, picture.id, Px(picture.x), Px(picture.y),
                         picture.clear ? PictureMode::kWhiteTransparent : PictureMode::kFramed);
    } else if (gSteps.pictures != nullptr) {
      gSteps.drawing = &picture;
      gSteps.pictures->paint(context);
      gSteps.drawing = nullptr;
    }
  }
  win::EndPaint(dialog, &paint);
}

win::INT_PTR StepProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gSteps.positions[gSteps.shown->dialog]);
      gSteps.look = InitLessonPictureFonts();
      gSteps.pictures = std::make_unique<DialogPicture>(dialog, DrawStepPicture, false);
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

// The front notebook's graphs that wait to be drawn (a new graph, one a command or Clarify
// changed, each queued by the paint that showed it "stand by") are drawn now, as the idle pass
// would draw them once the lesson is over, and painted again.
void DrawWaitingGraphs(NotebookWidget& front) {
  const int failure = RunGuarded([&front] {
    NotebookDoc& doc = *front.view()->doc;
    View().UseViewPort(front.view());
    if (!GraphIdleStep(doc)) return;
    while (GraphIdle(doc)) {
    }
  });
  if (failure != 0) {
    ClearFailing();
    AlertById(failure);
  }
}

// What the lesson's actions changed, shown as the main loop shows what a command changed, and the
// graphs that painting found waiting drawn. The lesson dispatches no messages between its
// dialogs: its pauses and dialogs then show each step's result. Only a graph's drawing looks for
// Escape (a slow one then offers "Click to Redraw"); the rest always finishes, and Escape is left
// to the pause that follows, which ends the lesson.
void ShowLessonChanges() {
  ShowChangesNow();
  if (NotebookWidget* front = FrontNotebookWidget()) DrawWaitingGraphs(*front);
  const QuietPolls quiet;
  PaintWaitingWindows();
}

}  // namespace

int OpenExampleStep(const LessonScript& lesson, int step) {
  RegisterStep(lesson, step);
  gSteps.shown = &lesson.steps[static_cast<size_t>(step)];
  const intptr_t result = RunDialog(gSteps.shown->dialog, StepProc);
  gSteps.view.reset();  // also when the dialog ended without a button (a quit)
  gSteps.pictures.reset();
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
      {OpenExampleStep, App().runCommand, RefreshNotebookDisplay, ApplyDocumentSettings, ShowLessonChanges});
}

}  // namespace zv
