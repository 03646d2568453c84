// Keys reach the notebook as internal key codes, never as window messages. The main loop hands
// every key message to PreTranslateKey, which builds one 11-bit code from the key, the character
// it types and the modifiers, and gives it to the pane with the key focus when the keystroke table
// gives it a meaning. The table (2,048 command numbers indexed by key code) is the whole of what a
// key does.
//
// Internal key code: bits 0-7 the character, or the special-key number of the virtual-key map;
// 0x100 a special key; 0x200 Alt; 0x400 Ctrl; 0x40 Shift, for Return and keypad Enter only (for
// other keys Shift is part of the character).
#pragma once

#include <array>
#include <cstdint>

#include "platform/win/win.h"

namespace zv {

constexpr int kKeySpecial = 0x100;
constexpr int kKeyAlt = 0x200;
constexpr int kKeyCtrl = 0x400;
constexpr int kKeyShiftReturn = 0x40;
constexpr int kKeyReturn = 0x10D;
constexpr int kKeyEnter = 0x103;

// Window messages of the keyboard and the key data bit of an extended key.
constexpr unsigned kWmKeyDown = 0x0100;
constexpr unsigned kWmKeyUp = 0x0101;
constexpr unsigned kWmChar = 0x0102;
constexpr unsigned kWmDeadChar = 0x0103;
constexpr unsigned kWmSysKeyDown = 0x0104;
constexpr unsigned kWmSysKeyUp = 0x0105;
constexpr unsigned kWmSysChar = 0x0106;
constexpr unsigned kWmSysDeadChar = 0x0107;
constexpr uint32_t kKeyDataExtended = 0x1000000;

constexpr unsigned kVkShift = 0x10;
constexpr unsigned kVkControl = 0x11;
constexpr unsigned kVkMenu = 0x12;  // Alt
constexpr unsigned kVkF1 = 0x70;

// Modifier-key state, each 0 or 1: the raw keys and the combinations the program reads.
struct ModifierKeys {
  bool shiftHeld = false, altHeld = false, ctrlHeld = false, capsLock = false;
  bool shiftKey = false;            // Shift
  bool optionKey = false;           // Alt
  bool commandKey = false;          // Ctrl
  bool controlKey = false;          // Ctrl
  bool forceOpen = false;           // Alt and Ctrl
  bool optionShift = false;         // Alt and Shift
  bool shiftOptionCommand = false;  // Shift, Alt and Ctrl
};
ModifierKeys& Modifiers();

// Modifier bits a key message carries: the keys held when the message was made.
constexpr unsigned kModShift = 1, kModCtrl = 2, kModAlt = 4, kModCapsLock = 8;

// One key message as the hook sees it: a key press or release with the modifiers held at the
// time, and, for a press, the character message the press produced (0 for none).
struct KeyInput {
  unsigned message = 0;  // kWmKeyDown, kWmSysKeyDown, kWmKeyUp or kWmSysKeyUp
  unsigned virtualKey = 0;
  uint32_t keyData = 0;
  unsigned modifiers = 0;
  unsigned charMessage = 0;  // kWmChar, kWmDeadChar, kWmSysChar, kWmSysDeadChar or 0
  unsigned character = 0;    // in the 8-bit character set
};

// The pane with the key focus. Each operation answers whether it handled the key.
class KeyFocus {
 public:
  virtual ~KeyFocus() = default;
  virtual bool Key(int code) = 0;
  // A dead key's spacing character: true keeps it pending, so that the next character typed
  // arrives without its accent; false leaves the composition to the system.
  virtual bool DeadKey(int character, int count) = 0;
};
// Installs the key focus (null: the active pane); returns the previous one.
KeyFocus* SetKeyFocus(KeyFocus* focus);

// The keystroke table, index = internal key code.
std::array<uint32_t, 2048>& KeyCommandTable();

// Makes Return, keypad Enter, Shift+Return and Shift+Enter mean the commands of a notebook's
// settings (in that order).
void ApplyKeyRoles(const int32_t (&roles)[4]);

// Start-up: the virtual-key map and the keystroke table from the resources.
void InitKeyboard();
// Fills the table from the shipped resource, or with the identity (entry i is i) without one.
void LoadKeystrokeTable(bool resourcePresent = true);

// The opener of the help web pages F1 asks for ("faq", "userslib"); none is installed until the
// help pages are.
using WebPageOpener = void (*)(const char* pageType);
void SetWebPageOpener(WebPageOpener opener);
// The help F1 asks for where no notebook takes the key (a menu or a dialog is open): with no
// modifier the questions page, with Shift alone the documentation, else nothing.
void OpenHelpForF1(bool shift, bool ctrl, bool alt);
// Keys the keystroke table gives no meaning that are still handed to the key focus when the
// predicate (null: none) accepts their code.
using UnmappedKeyFilter = bool (*)(int code);
void SetUnmappedKeyFilter(UnmappedKeyFilter accepts);

// Reads the modifier keys as of the last key message and derives the combinations.
void ReadModifierKeys();
// Records a press or release of Shift, Ctrl or Alt and re-derives the combinations.
void SetModifierKey(unsigned virtualKey, bool down);

// The internal key code of a key press (0 for Shift, Ctrl or Alt themselves).
int KeyDownToCode(const KeyInput& input);
// The main loop's hook: true when the message is consumed and must not be dispatched. For a key
// press it translates the message and takes the character message this makes off the queue.
bool PreTranslateKey(const win::MSG& message);
// The same for a key message whose character message is already known.
bool PreTranslateKey(const KeyInput& input);
// A character message that reached a pane window: true when the focus pane handled it.
bool CharMessageToFocus(unsigned character);
// A Windows-1252 letter without its accent (A for the accented capitals A, and so on).
unsigned char StripAccent(unsigned char character);

}  // namespace zv
