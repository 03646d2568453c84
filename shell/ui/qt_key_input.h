// The edge between Qt's key events and the key messages of the program: the virtual key of the
// key (US layout), whether it belongs to the separate navigation block or is keypad Enter (an
// extended key), the modifiers held, and the character message the press makes: a character in
// the 8-bit set, a dead key's spacing character, or none.
#pragma once

#include "shell/ui/keyboard.h"

class QKeyEvent;

namespace zv {

KeyInput KeyInputFromQt(const QKeyEvent& event);

}  // namespace zv
