// Driving the running program as a person does, through real Qt events: keys typed into the
// front notebook window, items chosen from the menu bar with the mouse.
#pragma once

#include <QPoint>
#include <string>
#include <vector>

class QWidget;

namespace zv::test {

// Lets Qt and the program's own message queue run a few rounds.
void Pump();
// Types the characters of text into the front notebook window.
void TypeText(const char* text);
// Clicks the title of top-level menu `menuPosition` (from 1) and, once its pop-up is open, the
// item with command `id`; an item of a submenu is reached by resting the mouse on the submenu's
// item first.
void ChooseMenu(int menuPosition, int id);
// The expressions of the front notebook's assumptions and conclusions as linear text, without
// the marks of declared names.
std::vector<std::string> StatementTexts();

}  // namespace zv::test
