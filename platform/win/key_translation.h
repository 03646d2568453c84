// A Qt key event as the key messages of the program see it: the virtual key (keypad keys their
// own), whether it is an extended key (the separate navigation block, keypad Enter), and the
// character message the press makes: a character of the 8-bit set, a dead key's spacing
// character (the press of a dead key the desktop has not composed yet), or none.
#pragma once

#include <cstdint>

class QKeyEvent;

namespace win {

// MSG::character of a dead key: TranslateMessage makes WM_DEADCHAR (WM_SYSDEADCHAR with Alt) of
// its low byte instead of WM_CHAR.
constexpr uint32_t kDeadCharFlag = 0x10000;
// The extended-key bit of a key message's lParam.
constexpr intptr_t kExtendedKeyBit = intptr_t{1} << 24;

struct QtKeyTranslation {
  int virtualKey = 0;
  bool extended = false;
  uint32_t character = 0;  // for the press; kDeadCharFlag with the spacing character of a dead key
};
QtKeyTranslation TranslateQtKey(const QKeyEvent& event);
// The virtual key of a Qt key (0 when there is none).
int VirtualKeyForQtKey(int key);

// A character an input method committed, as its Unicode code point: posted for the characters
// that the 8-bit set has no byte for (the others come as WM_CHAR).
constexpr unsigned WM_IME_CHAR = 0x0286;

// The byte of a character in the 8-bit set, 0 when the set has no such character.
uint32_t CharacterSetByte(char32_t c);

// Whether the desktop runs an input method for the program (QT_IM_MODULE or QT_IM_MODULES names
// one); Qt's own compose table is none: with it, dead keys reach the keystroke table as they are.
bool InputMethodInUse();

// Drops the queued key messages of one virtual key (a key that has done its job elsewhere).
void ForgetKeyMessages(int virtualKey);
// Whether a press of the key waits anywhere in the queue, behind other keys too.
bool KeyPressQueued(int virtualKey);
// The number of the last input posted, and the dropping of every key message posted after the
// input of that number (keys typed for something that went).
uint64_t LastInputNumber();
void ForgetKeysPostedAfter(uint64_t number);

// The presses (key-downs and mouse-button downs) still queued that were posted after input
// number `since`, which then becomes the number of the last input posted: whether there is any,
// and whether Escape is among them. Input is numbered as it is posted; nothing is removed. Lets
// Qt deliver what it has first.
struct NewPresses {
  bool any = false;
  bool escape = false;
};
NewPresses TakeNewPresses(uint64_t& since);

}  // namespace win
