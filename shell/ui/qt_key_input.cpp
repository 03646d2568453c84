/*
 * Translates one Qt key event on its own, with no state kept between events. The modifier bits
 * come first, because they decide whether the messages are of the system kind. The virtual key is
 * then sought among dead keys, function keys, keypad keys, printable ASCII and the special-key
 * table, in that order, and the first group that fits wins. A release ends there, while a press
 * goes on to take its character message from the event's text.
 */
#include "shell/ui/qt_key_input.h"

#include <QKeyEvent>

#include "platform/sys/keyboard_layout.h"
#include "resources/cp1252.h"

namespace zv {
namespace {

// The byte of a character in the 8-bit set, or -1 when the set has no such character.
int Cp1252Byte(char32_t c) {
  // Outside 0x80 to 0x9F a code point is its own byte; the 32 bytes between come from the table,
  // where index 5 means 0x85.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return 0x80 + i;
  return -1;
}

struct DeadKey {
  int qtKey;
  unsigned vk;
  unsigned spacing;  // the character the dead key types on its own
};
// Grave and tilde share 0xC0, and acute and diaeresis share 0xDE, so only the spacing character
// tells such a pair apart.
constexpr DeadKey kDeadKeys[] = {
    {Qt::Key_Dead_Grave, 0xC0, '`'},      {Qt::Key_Dead_Acute, 0xDE, 0xB4},
    {Qt::Key_Dead_Circumflex, 0x36, '^'}, {Qt::Key_Dead_Tilde, 0xC0, '~'},
    {Qt::Key_Dead_Diaeresis, 0xDE, 0xA8},
};

struct SpecialKey {
  int qtKey;
  unsigned vk;
  bool extended;
};
constexpr SpecialKey kSpecialKeys[] = {
    {Qt::Key_Return, 0x0D, false},
    {Qt::Key_Enter, 0x0D, true},
    {Qt::Key_Backspace, 0x08, false},
    {Qt::Key_Tab, 0x09, false},
    {Qt::Key_Backtab, 0x09, false},
    {Qt::Key_Escape, 0x1B, false},
    {Qt::Key_Clear, 0x0C, true},
    {Qt::Key_Delete, 0x2E, true},
    {Qt::Key_Insert, 0x2D, true},
    {Qt::Key_Home, 0x24, true},
    {Qt::Key_End, 0x23, true},
    {Qt::Key_PageUp, 0x21, true},
    {Qt::Key_PageDown, 0x22, true},
    {Qt::Key_Left, 0x25, true},
    {Qt::Key_Up, 0x26, true},
    {Qt::Key_Right, 0x27, true},
    {Qt::Key_Down, 0x28, true},
    {Qt::Key_Shift, kVkShift, false},
    {Qt::Key_Control, kVkControl, false},
    {Qt::Key_Alt, kVkMenu, false},
    {Qt::Key_CapsLock, 0x14, false},
    {Qt::Key_Meta, 0x5B, true},
    {Qt::Key_Menu, 0x5D, true},
};

// The virtual key of a key on the keypad, 0 for none.
unsigned KeypadKey(int key) {
  // Key_7 gives 0x67.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x60 + static_cast<unsigned>(key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk:
      return 0x6A;
    case Qt::Key_Plus:
      return 0x6B;
    case Qt::Key_Minus:
      return 0x6D;
    case Qt::Key_Period:
      return 0x6E;
    case Qt::Key_Slash:
      return 0x6F;
  }
  return 0;
}

unsigned ModifierBits(const QKeyEvent& event) {
  Qt::KeyboardModifiers held = event.modifiers();
  unsigned bits = 0;
  if (held & Qt::ShiftModifier) bits |= kModShift;
  if (held & Qt::ControlModifier) bits |= kModCtrl;
  if (held & Qt::AltModifier) bits |= kModAlt;
  // A modifier key's own event shows the state after it.
  bool press = event.type() == QEvent::KeyPress;
  unsigned own = event.key() == Qt::Key_Shift     ? kModShift
                 : event.key() == Qt::Key_Control ? kModCtrl
                 : event.key() == Qt::Key_Alt     ? kModAlt
                                                  : 0;
  // Forcing the key's own bit gives the same answer whether or not Qt has counted it yet, so a
  // press of Alt alone is already a system key.
  return press ? (bits | own) : (bits & ~own);
}

}  // namespace

KeyInput KeyInputFromQt(const QKeyEvent& event) {
  KeyInput input;
  input.modifiers = ModifierBits(event);
  bool press = event.type() == QEvent::KeyPress;
  // Ctrl+Alt stays an ordinary key, as on Windows, where AltGr arrives as that pair.
  bool system = (input.modifiers & kModAlt) && !(input.modifiers & kModCtrl);
  input.message = press ? (system ? kWmSysKeyDown : kWmKeyDown) : (system ? kWmSysKeyUp : kWmKeyUp);

  int key = event.key();
  // Keypad and top-row digits share their Qt key codes, so this flag must be tested before the
  // printable range.
  bool keypad = event.modifiers() & Qt::KeypadModifier;
  const DeadKey* dead = nullptr;
  for (const DeadKey& d : kDeadKeys)
    if (d.qtKey == key) dead = &d;
  if (dead != nullptr) {
    input.virtualKey = dead->vk;
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    input.virtualKey = kVkF1 + static_cast<unsigned>(key - Qt::Key_F1);
  } else if (keypad && KeypadKey(key) != 0) {
    input.virtualKey = KeypadKey(key);
  } else if (key >= 0x20 && key <= 0x7E) {
    // The low byte is the virtual key; the high byte, the shift state, is dropped.
    int16_t scan = win::VkKeyScanA(static_cast<char>(key));
    input.virtualKey = scan == -1 ? 0 : static_cast<unsigned>(scan & 0xFF);
  } else {
    for (const SpecialKey& special : kSpecialKeys) {
      if (special.qtKey != key) continue;
      input.virtualKey = special.vk;
      // Home from the keypad has the same key code as Home from the separate block, and only the
      // latter is extended.
      if (special.extended && !keypad) input.keyData |= kKeyDataExtended;
      // Keypad Enter can carry the keypad flag, which would keep the bit off above.
      if (key == Qt::Key_Enter) input.keyData |= kKeyDataExtended;
    }
  }
  if (!press) return input;

  QString text = event.text();
  if (text.isEmpty()) {
    if (dead != nullptr) {
      input.charMessage = system ? kWmSysDeadChar : kWmDeadChar;
      input.character = dead->spacing;
    }
    return input;
  }
  int byte = Cp1252Byte(text.toUcs4().value(0));
  // Both 0 and -1 leave the press without a character message.
  if (byte > 0) {
    input.charMessage = system ? kWmSysChar : kWmChar;
    input.character = static_cast<unsigned>(byte);
  }
  return input;
}

}  // namespace zv
