// The mouse cursor: the system's arrow, I-beam and wait cursors and the program's own cursor
// resources, one current cursor for the whole program as the desktop shows it over our windows.
#pragma once

#include "platform/win/win.h"

namespace win {

// System cursor ids (LoadCursor with a null instance).
constexpr unsigned IDC_ARROW = 32512;
constexpr unsigned IDC_IBEAM = 32513;
constexpr unsigned IDC_WAIT = 32514;

// A system cursor, or one of the program's cursor resources; null when there is none. Cursors
// live until the end of the program.
HCURSOR LoadCursor(HINSTANCE instance, unsigned id);
// Makes the cursor current and shows it; answers the previous one. Null hides the cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The id the cursor was loaded by (for tests and traces); 0 for null.
unsigned CursorId(HCURSOR cursor);

}  // namespace win
