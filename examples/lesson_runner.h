// The guided lessons of the Examples menu. A lesson alternates its step dialogs with the actions
// that follow each Continue: codes run as the user's keys and menu items, computation and graph
// commands called on the selection, pauses between them. Cancel ends it; whatever the finished
// steps put into the notebook stays there as ordinary content.
#pragma once

#include "resources/lesson_script.h"

namespace zv {

// What the lessons need of the program's shell, installed at start-up.
struct ExampleServices {
  // Shows step dialog `step` (from 0) of the lesson; 1 for Continue, 0 for Cancel, -1 when the
  // dialog cannot be made (which counts as Continue).
  int (*openStep)(const LessonScript& lesson, int step) = nullptr;
  // Runs a key or command code as the keyboard, palettes and menus do (failures shown there).
  void (*runCode)(int code) = nullptr;
  // The notebook's Clarify: declarations brought up to date, graphs and pictures redrawn, the
  // undo journal emptied.
  void (*refreshNotebookDisplay)() = nullptr;
  // Re-applies the current notebook's settings after one changed.
  void (*applyDocumentSettings)() = nullptr;
  // Shows now what the actions so far changed (laid out, graphs drawn, painted): the lesson
  // dispatches no messages between its dialogs, so without it a step's result would show only
  // once the lesson is over.
  void (*showChanges)() = nullptr;
};
void InstallExampleServices(const ExampleServices& services);
const ExampleServices& ExampleServicesInstalled();

// The lesson of a menu id, or null.
const LessonScript* FindLesson(int menuId);
// Whether this version can perform every action of the lesson's script.
bool LessonBuilt(const LessonScript& lesson);
// Runs the lesson to its end or its first Cancel; a failure of a command it calls directly
// (or Escape during a pause, 594) is raised to the caller with the settings put back.
void RunLesson(const LessonScript& lesson);

}  // namespace zv
