// Driving the running program as a person does, through real Qt events: keys typed into the
// front notebook window, items chosen from the menu bar with the mouse.
#pragma once

#include <gtest/gtest.h>

#include <QPixmap>
#include <QPoint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace zv {
class Menu;
}

namespace zv::test {

// Tests of the program that keep files: a fresh folder for them, made the program's runtime folder
// (its hand-off socket goes there, away from any other copy that runs), and a message box script
// that fails the test (no alert or question is expected: one would fail rather than wait for a
// person). The folder and the scripts are gone afterwards.
class ProgramFilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path folder_;
};

// Lets Qt and the program's own message queue run a few rounds.
void Pump();
// Types the characters of text into the front notebook window.
void TypeText(const char* text);
// Clicks the title of top-level menu `menuPosition` (from 1) and, once its pop-up is open, the
// item with command `id`; an item of a submenu is reached by resting the mouse on the submenu's
// item first.
void ChooseMenu(int menuPosition, int id);
// Widens the selection from the caret with Select Out until it is the whole statement.
void SelectStatement();
// Arms a script that, once the next pop-up menu is open, moves onto and clicks its item with
// command `id` (or, with id 0, presses Escape); `menu` is the menu that opens. `seen`, when
// given, runs first, with the menu open and drawn.
void ChooseWhenPopupOpens(const zv::Menu& menu, int id, std::function<void()> seen = nullptr);
// The main window with the open pop-up menu drawn over it where it stands on the screen.
QPixmap FrameWithPopup();
// The expressions of the front notebook's assumptions and conclusions as linear text, without
// the marks of declared names.
std::vector<std::string> StatementTexts();

}  // namespace zv::test
