// Driving the running program the way a person does: keys typed into the front notebook's
// window, menus chosen by clicking their titles and items, the notebook read back as text.
#pragma once

#include <QPoint>
#include <string>
#include <vector>

#include "core/objects.h"

class QWidget;

namespace zv::test {

// Lets Qt deliver its events and our queue dispatch its messages.
void Pump();
// The client widget of the front notebook window.
QWidget* NotebookClient();
// Types each character of text into the front notebook window as a key press and release.
void TypeText(const char* text);
// Presses and releases one key (with modifiers) in the front notebook window.
void PressKey(int qtKey, int modifiers = 0);
// Clicks the title of top-level menu `menuPosition` (1 for File) and the item with command `id`,
// resting on a submenu's item first when the item is in a submenu.
void ChooseMenu(int menuPosition, int id);

// The front notebook's assumptions and conclusions as linear text, without name marks.
std::vector<std::string> StatementTexts();
// The front notebook written in the notebook text format.
std::string NotebookText();
// The point in the front notebook window's client of the middle of obj's box.
QPoint MiddleOf(ObjHandle obj);

constexpr int kFileMenu = 1, kEditMenu = 2, kNotebookMenu = 3, kComputeMenu = 4;

}  // namespace zv::test
