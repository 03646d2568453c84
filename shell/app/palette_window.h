// The palette: a floating tool window of picture buttons that stays with the main window. A
// button's code runs through the command table like a key or a menu item; a group button opens
// its sub-palette under the pointer while the button is held. The notebook's settings keep which
// palette it shows (Notebook > Palettes); the window's place is kept while the program runs.
#pragma once

#include "base/zone.h"
#include "core/objects.h"
#include "platform/win/win.h"
#include "view/palette/palette_drawing.h"
#include "view/palette/palette_grid.h"

namespace zv {

// The class of the palette's windows (the main palette and the sub-palette over it).
void RegisterToolPaneClass();

// The window the palette stays with (the main frame): above it, and minimised and closed with it;
// the frame's area of notebook windows, which the palette first opens beside; and the function
// that applies the current notebook's settings, which a choice of palette runs.
void SetPaletteOwner(win::HWND frame, win::HWND notebookArea, void (*applySettings)());
// Notebook > Palettes > Full Palette / Small Palette: the palette chosen again is put away.
void PaletteChoiceCommand(int code);
// Records the choice in the current notebook's settings (the kind shown already: none), then
// applies the settings (through the function the owner gave).
void SetPaletteChoice(PaletteKind kind);
// Shows, changes or hides the palette to match the current notebook's choice; the settings
// call it whenever they are applied.
void ApplyPaletteSettings();
// While the palette is shown: its name pages are built again from the declarations of root (the
// front notebook's main theory) and it is redrawn.
void RebuildNamePalette(ObjHandle root);
// The same when the pages show another notebook's names (a notebook came to the front).
void FollowNotebookNames(ObjHandle root);
// Puts the palette window away (at shutdown), keeping its place.
void ClosePaletteWindow();
// The buttons of the palette and its sub-palette are drawn again (a readout they show changed).
void InvalidatePaletteButtons();
// Copies the front notebook's switches (rulers, auto-simplify, auto-casing) into the toggle
// buttons' table; when one changed, the palette and the toolbars are drawn again. Called after
// every message.
void RedrawPalette();
// A comment style's button: the style's sample letter in the style as the natural text style
// refines it (installed as the palette's style button source at start-up).
StyleButtonFace CommentStyleButtonFace(int style);

// What the program shows now, for tests and the docs picture.
PaletteKind PaletteKindShown();
win::HWND PaletteWindowHandle();
win::HWND SubPaletteWindowHandle();
// Where the palette's buttons lie on the screen when it opens next (all zeros: where it first
// opens, beside the main window).
Zone SavedPalettePlace();
// The size setting the buttons are drawn at.
PaletteUnit PaletteUnitShown();

}  // namespace zv
