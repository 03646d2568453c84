/*
 * Turns a Qt key press into the virtual key, extended flag and character that window messages
 * carry. TranslateQtKey picks the virtual key from the dead key table first, then the keypad
 * mapping, then the general one, and works out the character separately from the modifiers and the
 * event's text. Characters leave as single bytes of code page 1252, or as a dead key's spacing
 * character with a flag. Nothing here keeps state between calls; InputMethodInUse reads only the
 * environment.
 */
#include "platform/win/key_translation.h"

#include <QKeyEvent>

#include "platform/win/win.h"
#include "resources/cp1252.h"

namespace win {
namespace {

struct DeadKey {
  int qtKey;
  int virtualKey;
  uint32_t spacing;  // the character the dead key types on its own
};
// Where the US-International layout has them.
constexpr DeadKey kDeadKeys[] = {
    {Qt::Key_Dead_Grave, VK_OEM_3, '`'},      {Qt::Key_Dead_Acute, VK_OEM_7, 0xB4},
    {Qt::Key_Dead_Circumflex, '6', '^'},      {Qt::Key_Dead_Tilde, VK_OEM_3, '~'},
    {Qt::Key_Dead_Diaeresis, VK_OEM_7, 0xA8},
};

// The virtual key of a keypad key, 0 for none.
int KeypadKey(int key) {
  // Qt numbers the digit keys in sequence, so keypad 7 gives VK_NUMPAD0 + 7.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk:
      return VK_MULTIPLY;
    case Qt::Key_Plus:
      return VK_ADD;
    case Qt::Key_Minus:
      return VK_SUBTRACT;
    case Qt::Key_Period:
      return VK_DECIMAL;
    case Qt::Key_Slash:
      return VK_DIVIDE;
    default:
      return 0;
  }
}

// The keys that exist both in the keypad and in a block of their own; the extended flag tells the
// two apart.
bool NavigationKey(int virtualKey) {
  switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
      return true;
    default:
      return false;
  }
}

}  // namespace

int VirtualKeyForQtKey(int key) {
  // Qt's codes for letters and digits equal the virtual keys, both being the ASCII values of '0'
  // to '9' and 'A' to 'Z'.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // The main keyboard's asterisk is Shift with 8, as on the US layout; the keypad's has a key
    // of its own (KeypadKey).
    case Qt::Key_Asterisk: return '8';
    // Qt names the sign typed, a virtual key the key itself, so both signs of a key share a case:
    // ';' and ':' give VK_OEM_1.
    case Qt::Key_Plus:
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    default: return 0;
  }
}

// Latin-1 code points keep their value, but 0x80 to 0x9F are looked up in the table instead, where
// the euro sign U+20AC gives 0x80. 0 means the set has no such character.
uint32_t CharacterSetByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (uint32_t i = 0; i < 32; ++i)
    if (zv::kCp1252High[i] == c) return 0x80 + i;
  return 0;
}

bool InputMethodInUse() {
  // The first variable that is not empty decides alone, by the first entry of its list:
  // "compose;ibus" gives false.
  for (const char* variable : {"QT_IM_MODULES", "QT_IM_MODULE"}) {
    const QString modules = qEnvironmentVariable(variable);
    if (modules.isEmpty()) continue;
    const QString first = modules.section(';', 0, 0).trimmed();
    return !first.isEmpty() && first != "compose" && first != "none";
  }
  return false;
}

QtKeyTranslation TranslateQtKey(const QKeyEvent& event) {
  QtKeyTranslation key;
  const int qtKey = event.key();
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  const DeadKey* dead = nullptr;
  for (const DeadKey& d : kDeadKeys)
    if (d.qtKey == qtKey) dead = &d;
  if (dead != nullptr)
    key.virtualKey = dead->virtualKey;
  else if (keypad && KeypadKey(qtKey) != 0)
    key.virtualKey = KeypadKey(qtKey);
  else
    key.virtualKey = VirtualKeyForQtKey(qtKey);
  // Return and keypad Enter share VK_RETURN, and only this flag separates them. With Num Lock off,
  // keypad 7 arrives as Home with the keypad modifier and stays unextended.
  key.extended = qtKey == Qt::Key_Enter || (!keypad && NavigationKey(key.virtualKey));

  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const QString text = event.text();
  // Control with Alt is left out because AltGr can arrive as that pair, and its text must still be
  // typed. Ctrl+C gives 'C' - 'A' + 1 = 3.
  if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
    // Control with a letter types its control code.
    if (key.virtualKey >= 'A' && key.virtualKey <= 'Z')
      key.character = static_cast<uint32_t>(key.virtualKey - 'A' + 1);
  } else if (dead != nullptr && text.isEmpty()) {
    // A dead key that comes with text falls to the next branch and types that text.
    key.character = kDeadCharFlag | dead->spacing;
  } else if (!text.isEmpty() && key.virtualKey != VK_DELETE) {
    // (Delete types nothing, though the desktop gives its press the DEL character.)
    key.character = CharacterSetByte(text.toUcs4().value(0));
  }
  return key;
}

}  // namespace win
