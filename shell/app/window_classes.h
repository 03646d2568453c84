// Registering the shell's window classes: double clicks on, one extra word, the background a
// system colour.
#pragma once

#include "platform/win/win.h"

namespace zv {

void RegisterShellWindowClass(const char* name, win::WNDPROC procedure, int background);

}  // namespace zv
