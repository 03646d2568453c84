// The multiple-document interface: a client window ("MDICLIENT") inside a frame holds the
// document windows as its children, keeps one of them active and maximises them together; the
// frame's and the children's default procedures pass the frame's work to it. The children's
// frames are drawn by the window layer (window_frame.h); their buttons send WM_SYSCOMMAND, which
// DefMDIChildProc carries out (SC_CLOSE as WM_CLOSE, so the program decides).
#pragma once

#include "platform/win/win.h"

namespace win {

constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;
inline constexpr const char* kMdiClientClass = "MDICLIENT";

// The create parameter of an MDI client.
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu = nullptr;
  UINT idFirstChild = 0;
};

// WM_MDICREATE's parameter: a child window of the client (CW_USEDEFAULT places it in cascade).
struct MDICREATESTRUCT {
  const char* szClass = nullptr;
  const char* szTitle = nullptr;
  HINSTANCE hOwner = nullptr;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int cx = CW_USEDEFAULT;
  int cy = CW_USEDEFAULT;
  DWORD style = 0;
  LPARAM lParam = 0;
};

// The client's messages: WM_MDICREATE (the new child, active), WM_MDIDESTROY (wParam: the
// child; the next one becomes active), WM_MDIACTIVATE (wParam: the child; both children hear
// WM_MDIACTIVATE with the one losing in wParam and the one gaining in lParam), WM_MDIGETACTIVE
// (lParam: a BOOL* told whether it is maximised), WM_MDIMAXIMIZE, WM_MDIRESTORE, WM_MDINEXT and
// WM_MDISETMENU (menus stay the frame's: the answer is 0). WM_MDINEXT activates the document
// after the active one in the order they were made, or before it when lParam is nonzero.
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The document windows' keys, for a key pressed in the frame or one of its windows while Control
// (without Alt) is down: F4 sends the active document window SC_CLOSE, F6 SC_NEXTWINDOW and
// Shift+F6 SC_PREVWINDOW; true when the key was used so.
BOOL TranslateMDISysAccel(HWND client, const MSG* message);
// Puts the client's minimised document windows in rows along its bottom, from the left; answers
// how many there are.
UINT ArrangeIconicWindows(HWND client);
// Registers the MDI client class (CreateWindowEx does it on first use).
void RegisterMdiClientClass();

// Shows the title the desktop gives a window: its own, except that a frame whose MDI client has
// a maximised active child reads "frame - [child]" (a child of an MDI client updates its frame's).
void ShowDesktopTitle(HWND window);

}  // namespace win
