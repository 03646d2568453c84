// Closing every notebook: at Exit, when the desktop session ends, and when memory runs out.
#pragma once

namespace zv {

constexpr int kErrOutOfMemoryQuit = 620;

// Asks every notebook to close (emergency: without asking); true when all closed, which ends
// the program. A notebook that refuses stays open with the ones after it.
bool CloseAllNotebooks(bool emergency);
// Asks every notebook whether it may close (saving or dropping its changes as the user answers),
// closing none; false as soon as one refuses. The desktop session ends only when all agree.
bool QueryCloseAllNotebooks();
// Memory ran out: says so (620), writes the recovery copies, closes every notebook without asking
// and ends the program.
void QuitOutOfMemory();

}  // namespace zv
