// Answering the program's dialogs as a person does: a script of steps, each run while a dialog is
// up and shown and the message queue is empty, with real Qt mouse clicks and key presses on the
// dialog's items.
#pragma once

#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace zv::test {

// The item id of the dialog that is up.
win::HWND DialogItem(int id);
// A left click on the item at `at` (its client coordinates).
void ClickItem(int id, QPoint at = QPoint(6, 6));
// A left double click on the item at `at`.
void DoubleClickItem(int id, QPoint at = QPoint(6, 6));
// Replaces the text of an edit by clicking it, selecting all of it with Ctrl+A and typing text.
void TypeOver(int id, const char* text);
// Types text on the item, its caret where it stands.
void TypeKeys(int id, const char* text);
// Presses a key on the item (after clicking it to give it the focus).
void PressKey(int id, Qt::Key key);
// Presses a key on the item, its caret where it stands (no click first).
void TypeKey(int id, Qt::Key key);
// Presses a key in the dialog itself, as on its surface.
void PressDialogKey(Qt::Key key);
// Moves the dialog that is up by `by`, as the window manager moves a dragged window.
void MoveDialogBy(QPoint by);
bool ItemEnabled(int id);
// Whether the item's picture on screen has anything but white in it.
bool ShowsSomething(int id);
// Whether the dialog that is up shows bitmap resource `picture` on its face with its top-left
// corner at `at` (client pixels), white transparent: every black pixel of the picture black on the
// screen, every white one the colour of the dialog's face.
bool ShowsPictureOnFace(unsigned picture, QPoint at);

// Answers the next colour chooser as a person does, once it is up in front: types `colour`
// ("#rrggbb") into its colour field and presses Return, or presses Escape when colour is null.
// ColourChooserAnswered tells when the chooser has had its answer, and ColourChooserShown what
// its colour field showed ("#rrggbb") when it came up.
void AnswerColourChooser(const char* colour);
bool ColourChooserAnswered();
QString ColourChooserShown();

class DialogScript {
 public:
  // Runs body while the steps run one at a time; every step must have run when body returns.
  void Run(std::vector<std::function<void()>> steps, const std::function<void()>& body);
  void Stop() { timer_.stop(); }
  // The titles of the dialogs the steps ran in, in order (one entry per run of steps in the same
  // dialog).
  const std::vector<std::string>& Dialogs() const { return dialogs_; }

 private:
  QTimer timer_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  std::vector<std::string> dialogs_;
};

}  // namespace zv::test
