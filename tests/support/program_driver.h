// Driving the running program the way a person does: keys typed into the front notebook's
// window, menus chosen by clicking their titles and items, the notebook read back as text.
#pragma once

#include <gtest/gtest.h>

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/objects.h"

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

// The addresses the program opened with the desktop's opener, in order (tests never start the
// desktop's opener).
std::vector<std::string>& OpenedAddresses();

// Lets Qt and the program's own message queue run a few rounds.
void Pump();
// Idle passes, and nothing else, until the graph has its image in the picture cache (then one
// more pass, so that the window shows it); false when none came in five seconds.
bool WaitForGraphImage(ObjHandle graph);
// The client widget of the front notebook window.
QWidget* NotebookClient();
// One notch of the mouse wheel (delta 120 up, -120 down) over the front notebook window.
void WheelNotch(int delta);
// Types each character of text into the front notebook window as a key press and release.
void TypeText(const char* text);
// Presses the left button at `from` in the widget, moves with it held through the points and
// releases it at the last, the modifiers held throughout: the moves and the release come from a
// timer while the program's drag loop runs.
void DragThrough(QWidget* widget, QPoint from, const std::vector<QPoint>& through,
                 Qt::KeyboardModifiers modifiers = {});
// Presses and releases one key (with modifiers) in the front notebook window.
void PressKey(int qtKey, int modifiers = 0);
// How long ChooseMenu waits for what it did to show (the menu opening, the submenu opening under
// the pointer, the menu closing once the item is chosen) before it fails the test.
std::chrono::milliseconds& MenuPatience();
// Clicks the title of top-level menu `menuPosition` (1 for File) and the item with command `id`,
// resting on a submenu's item first when the item is in a submenu. An item found greyed once its
// menu is open (the program updates the items as the menu opens) is not clicked: the menu is
// closed with Escape and the answer is false. A wait that runs out of patience fails the test,
// leaves the open menus with Escape and answers false.
bool ChooseMenu(int menuPosition, int id);
// File > Save As through ChooseMenu, the file dialog answering `path`; whether the item was
// chosen. The dialog's script is cleared again afterwards.
bool SaveAsThroughMenu(const std::string& path);
// Opens top-level menu `menuPosition` with a click on its title, rests the mouse on its item with
// command `id`, runs `seen` with the menu still open until it answers true (or a second has
// gone), and closes the menu with Escape.
void RestOnMenuItem(int menuPosition, int id, std::function<bool()> seen);
// Widens the selection from the caret with Select Out until it is the whole statement.
void SelectStatement();
// Arms a script that, once the next pop-up menu is open, moves onto and clicks its item with
// command `id` (or, with id 0, presses Escape); `menu` is the menu that opens. `seen`, when
// given, runs first, with the menu open and drawn.
void ChooseWhenPopupOpens(const zv::Menu& menu, int id, std::function<void()> seen = nullptr);
// The main window with the open pop-up menu drawn over it where it stands on the screen (the
// picture grows to hold the whole menu where it reaches past the window).
QPixmap FrameWithPopup();
// Presses the palette's button that sends the code and releases it there, opening its group's
// sub-palette first when the Full Palette holds it in one.
void PressPaletteButton(int code);
// Puts a black square of `side` pixels on the clipboard as another program's PNG picture.
void PutBlackSquareOnClipboard(int side);
// The expressions of the front notebook's assumptions and conclusions as linear text, without
// the marks of declared names.
std::vector<std::string> StatementTexts();
// The front notebook written in the notebook text format.
std::string NotebookText();
// The comments of the front notebook's top level that a person made (the folded declarations
// comment of a new notebook is not one of them).
std::vector<ObjHandle> CommentRows();
// Expects what the front notebook window shows to equal what a fresh layout and paint of its
// notebook gives (every paragraph drawn directly, not copied from its image): nothing an edit
// changed was left unpainted, nothing stands where it stood.
void ExpectNoStalePixels();
// The point in the front notebook window's client of the middle of obj's box.
QPoint MiddleOf(ObjHandle obj);
// obj's box in the front notebook window's client.
QRect ClientBoxOf(ObjHandle obj);

constexpr int kFileMenu = 1, kEditMenu = 2, kNotebookMenu = 3, kComputeMenu = 4;

}  // namespace zv::test
