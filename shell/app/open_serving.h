// The windows while a long open runs. The open's poll lets them answer between its reads: paints,
// a menu opened from the menu bar, and the wheel and scroll bars of the other notebook windows
// are served at once. What belongs to the notebook being read waits, in order, until it is read:
// its window's paint, and the keys typed and clicks made meanwhile, which reach it as typed ahead
// once it stands (the window is in front, titled with its name, as the person asked for it); a
// command chosen from a menu meanwhile runs once the open ends, on the notebook then in front.
// Escape stops the open as always. Nothing served runs inside the reader's records.
#pragma once

#include "platform/win/win.h"

namespace zv {

class PaneWidget;

// An open begins: the keys typed from now on are typed for its notebook.
void NoteOpenBegins();
// The open was stopped (or failed): the keys typed for its notebook go.
void ForgetKeysTypedForTheOpen();
// Installs (on) or takes away the gate that holds back what waits for the open.
void HoldBackWhileOpening(bool on);
// The poll's turn to serve the windows (at most every kServeWindowsMs); nothing while no open
// runs or while already serving.
constexpr win::DWORD kServeWindowsMs = 50;
void ServeWindowsWhileOpening();
// A command chosen while an open runs waits for its end: true when it was kept for then.
bool DeferCommandWhileOpening(win::WPARAM command);
// Whether the pane shows the notebook being opened, which is painted once it is read.
bool PaintWaitsForTheOpen(const PaneWidget& pane);
// The open has ended: the window whose paint waited, if it stands, is painted whole.
void PaintWhatWaitedForTheOpen();
// Once no open runs (the main loop calls it): the commands chosen meanwhile are posted, in the
// order chosen.
void RunWhatWaitedForTheOpen();

}  // namespace zv
