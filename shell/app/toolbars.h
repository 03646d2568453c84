// The toolbars: a band under the menu bar holding rows of picture buttons taken from cells of
// the main palette. A button sends its cell's code through the command table like the palette
// does; a toolbar can be hidden and shown again (from the band's or the toolbar's pop-up menu)
// and dragged by its grip to another row or place in the band. The layout lasts while the
// program runs.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/win.h"

namespace zv {

class Menu;

// Ids of the toolbar pop-ups' items (also command codes, as menu-only commands).
constexpr int kMenuHideAllToolbars = 44801;
constexpr int kMenuShowAllToolbars = 44802;
constexpr int kMenuToggleToolbarFirst = 44805;  // + the toolbar's number
constexpr int kMaxToolbars = 64;

// A palette cell (row, column) a toolbar button is made from.
using PaletteCell = std::pair<int, int>;
// The default toolbar: the graph row and the surface row of the Full Palette, nine each.
std::vector<PaletteCell> DefaultToolbarCells();

// Adds a toolbar of the palette cells (of the Full Palette) in a row of its own, shown when the
// toolbars are arranged next; nothing without a cell that holds a button, or with 64 toolbars.
void AddToolbar(const std::vector<PaletteCell>& cells);

void RegisterToolbarClasses();
// Makes the band in the parent (the main frame) with the default toolbar, and lays the frame out.
void CreateToolbars(win::HWND parent);
void DestroyToolbars();
// The band's height (its toolbars' rows and its border).
int ToolbarBandHeight();
win::HWND ToolbarBandWindow();

void ToggleToolbar(int toolbar);
void HideAllToolbars();
void ShowAllToolbars();
// The toolbar's own pop-up: its name (greyed), Rename, Hide, and Customize with the list below.
constexpr int kToolbarPopupRename = 1;
constexpr int kToolbarPopupHide = 2;
std::unique_ptr<Menu> BuildToolbarPopupMenu(int toolbar);
// The pop-up listing every toolbar (checked when shown), then hide all or show all.
std::unique_ptr<Menu> BuildToolbarListMenu();
// The toolbar pop-ups' commands: hide all, show all, or show / hide one toolbar.
void ToolbarListCommand(int code);

// Every toolbar's buttons are painted again (a toggle they show changed).
void InvalidateToolbarButtons();

int ToolbarCount();
bool ToolbarShown(int toolbar);
win::HWND ToolbarWindow(int toolbar);
win::HWND ToolbarStripWindow(int toolbar);
// The toolbar's name: its own, or "Toolbar n" by its number.
std::string GetToolbarName(int toolbar);
// The band's rows: each toolbar's row and column.
std::pair<int, int> ToolbarRowColumn(int toolbar);

}  // namespace zv
