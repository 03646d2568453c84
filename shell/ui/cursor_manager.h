// The program's cursor: which cursor each hover kind shows, and the busy (wait) cursor of long
// work, which the cursor it replaced follows when the work ends.
#pragma once

namespace zv {

// Cursor kinds the hover answers: 0 (and above 8) the arrow, 1 the I-beam, 2 to 8 the program's
// cursor resources 7, 8, 6, 5, 4, 2 and 3.
constexpr int kArrowCursor = 0;
constexpr int kIBeamCursor = 1;

// Ends the busy state and shows the cursor of the kind; a kind whose cursor resource is missing
// leaves the cursor as it is.
void SetCursorKind(int kind);
void BeginBusyCursor();
void EndBusyCursor();
void ShowCurrentCursor();
bool IsBusyCursor();
// Start-up puts the wait cursor up, with the arrow to come back to; shutdown shows the arrow.
void InitCursorManager();
void FreeCursorManager();

}  // namespace zv
