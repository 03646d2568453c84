// The guided lessons' step dialogs and the Examples menu's lesson items: each step explains what
// comes next with a text and pictures of the keys, palette buttons and menus involved, and waits
// for Continue or Cancel; the lesson then performs the step on the front notebook.
#pragma once

#include "resources/lesson_script.h"

namespace zv {

// A step dialog's title: the lesson's subject, " - Example ", its code, " - Step ", the step.
constexpr int kStrTitleExample = 1480;
constexpr int kStrTitleStep = 1483;
constexpr int kStrContinueWide = 1481;
constexpr int kStrContinueNarrow = 1482;
constexpr int kStrLessonSubjects = 1500;  // one per lesson, in menu order
// What the last step of every lesson adds: the lesson ends with it.
constexpr int kStrLessonOver = 1485;

// The step text's item of a step dialog (the dialog's first text unless its step says).
constexpr int StepTextItem(const LessonStep& step) { return (step.dialog - 4097) * 256 + step.textItem; }
// The expression view's item of step dialog `dialog`, in the dialog's own block of ids.
constexpr int StepViewItem(int dialog) { return (dialog - 4097) * 256 + 121; }

// Shows step dialog `step` (from 0) of the lesson: 1 for Continue (or Enter), 0 for Cancel (or
// Escape).
int OpenExampleStep(const LessonScript& lesson, int step);
// The lesson items of the Examples menu.
void RunExampleCommand(int code);
// Gives the lessons what they need of the shell (at start-up).
void InstallExampleSteps();

}  // namespace zv
