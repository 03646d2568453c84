/*
 * Turns key messages into key codes and hands them to the installed key focus, or to the active
 * pane when none is installed. PreTranslateKey records the modifier bits of a message, KeyDown
 * settles dead keys and F1, and KeyFromKeyDown lets a code through only if the command table or
 * the installed filter knows it. All of this shares one KeyboardState, so messages must be handled
 * in the order they arrive. InitKeyboard loads the key map and the command table before keys can
 * have their meanings.
 */
#include "shell/ui/keyboard.h"

#include <vector>

#include "base/interrupt_poll.h"
#include "platform/sys/keyboard_layout.h"
#include "ports/pane_widget.h"
#include "resources/key_tables.h"
#include "shell/ui/hover_tips.h"

namespace zv {
namespace {

// A record of the map in memory: the virtual key and the code, with 0x8000 for an extended key.
struct VirtualKeyEntry {
  uint16_t virtualKey;
  uint16_t code;
};

// The map starts with its ending record, so a search stops even before InitKeyboard has loaded it.
// The command table is indexed by key code, and 0 there means that the key has no meaning.
struct KeyboardState {
  std::vector<VirtualKeyEntry> virtualKeyMap{{0, 0}};
  std::array<uint32_t, 2048> table{};
  KeyFocus* focus = nullptr;
  WebPageOpener openWebPage = nullptr;
  UnmappedKeyFilter acceptsUnmapped = nullptr;
  unsigned messageModifiers = 0;  // the modifier bits of the last key message
  bool deadKeyFlag = false;
  unsigned pendingDeadChar = 0;
  unsigned lastTableKey = 0;
  ModifierKeys modifiers;
};

KeyboardState& State() {
  static KeyboardState state;
  return state;
}

// The active pane as the key focus.
class ActivePaneFocus : public KeyFocus {
 public:
  bool Key(int code) override { return ActivePane() != nullptr && ActivePane()->key(code); }
  bool DeadKey(int character, int count) override {
    return ActivePane() != nullptr && ActivePane()->deadKey(character, count);
  }
};

// The installed focus, else the active pane; null when there is neither.
KeyFocus* Focus() {
  static ActivePaneFocus activePane;
  if (State().focus != nullptr) return State().focus;
  return ActivePane() != nullptr ? &activePane : nullptr;
}

// Call this after changing a held flag, as the combined flags are worked out here alone. Ctrl sets
// both commandKey and controlKey.
void DeriveModifierKeys() {
  ModifierKeys& m = State().modifiers;
  m.shiftKey = m.shiftHeld;
  m.optionKey = m.altHeld;
  m.commandKey = m.ctrlHeld;
  m.controlKey = m.ctrlHeld;
  m.forceOpen = m.altHeld && m.ctrlHeld;
  m.optionShift = m.altHeld && m.shiftHeld;
  m.shiftOptionCommand = m.shiftHeld && m.altHeld && m.ctrlHeld;
  // A cursor that depends on a modifier changes at once.
  UpdateCursorAtMouse();
}

void LoadVirtualKeyMap() {
  std::vector<VirtualKeyEntry>& map = State().virtualKeyMap;
  map.clear();
  for (const VirtualKeyRecord& record : VirtualKeyResource()) {
    if (record.code == 0) break;
    // The top bit marks an extended key: code 0x0D with flag 0x80 is stored as 0x800D, and
    // KeyCodeFromMessage takes the bit off again.
    uint16_t code = record.code | ((record.flags & 0x80) ? 0x8000 : 0);
    map.push_back({record.virtualKey, code});
  }
  // FindVirtualKey has no other bound than this record with code 0.
  map.push_back({0, 0});
}

// The index of the first map record of vk; the ending record's when there is none.
size_t FindVirtualKey(unsigned vk) {
  const std::vector<VirtualKeyEntry>& map = State().virtualKeyMap;
  size_t i = 0;
  while (map[i].code != 0 && map[i].virtualKey != vk) ++i;
  return i;
}

// The character typed by the same key as ch with Shift added, or with no shift state.
char ShiftedCharOf(char ch) {
  int16_t scan = win::VkKeyScanA(ch);
  if (scan == -1) return ch;
  // VkKeyScan gives the key in the low byte and the shift state above it. On a US layout 'a' is
  // 0x41, so the search is for 0x141, which 'A' has. Without a match among the printable ASCII
  // characters, the character stays as it is.
  for (int c = 32; c <= 126; ++c)
    if (win::VkKeyScanA(static_cast<char>(c)) == ((scan & 0xFF) | 0x100))
      return static_cast<char>(c);
  return ch;
}
char UnshiftedCharOf(char ch) {
  int16_t scan = win::VkKeyScanA(ch);
  if (scan == -1) return ch;
  for (int c = 32; c <= 126; ++c)
    if (win::VkKeyScanA(static_cast<char>(c)) == (scan & 0xFF)) return static_cast<char>(c);
  return ch;
}

// A code from the map goes before the typed character. The held modifiers must be up to date, as
// they choose the character under Ctrl and add their bits at the end.
int KeyCodeFromMessage(const KeyInput& input) {
  const ModifierKeys& m = State().modifiers;
  unsigned vk = input.virtualKey;
  unsigned c = input.charMessage != 0 ? input.character : (vk & 0xFF);
  if (m.ctrlHeld) {
    // The character message of a Ctrl key carries a control character: take the key's own.
    char key = static_cast<char>(win::MapVirtualKeyA(vk, win::MAPVK_VK_TO_CHAR));
    c = static_cast<unsigned char>(m.shiftHeld ? ShiftedCharOf(key) : UnshiftedCharOf(key));
  }
  const std::vector<VirtualKeyEntry>& map = State().virtualKeyMap;
  // The map's records for codes no key makes have virtual key 0, which no key press carries.
  size_t at = vk != 0 ? FindVirtualKey(vk) : map.size() - 1;
  int code = map[at].code != 0 ? map[at].code : static_cast<int>(c);
  code &= ~0x8000;
  // Returning here keeps a key without a code at 0; with the Alt or Ctrl bits added it would look
  // like a real one.
  if (code == 0) return 0;
  if ((vk & 0xFF) == 13) {
    // The extended key with virtual key 13 gets a code of its own: 13 becomes 3.
    if (input.keyData & kKeyDataExtended) code -= 10;
    if (m.shiftHeld) code |= kKeyShiftReturn;
  }
  if (m.altHeld) code += kKeyAlt;
  if (m.ctrlHeld) code += kKeyCtrl;
  return code;
}

bool IsModifierKey(unsigned vk) { return vk == kVkShift || vk == kVkControl || vk == kVkMenu; }

// F1 opens the questions page and Shift+F1 the documentation: true when the press did, and
// nothing else may act on it (a window that hands keys on to the notebook would open it twice).
bool OpenHelpForKey(const KeyInput& input) {
  // F1 with Ctrl or Alt is not handled here and goes on to KeyFromKeyDown.
  if (input.virtualKey != kVkF1) return false;
  ReadModifierKeys();
  const ModifierKeys& m = State().modifiers;
  if (m.ctrlHeld || m.altHeld) return false;
  OpenHelpForF1(m.shiftHeld, false, false);
  return true;
}

// The code of a key press that the table gives a meaning, else 0.
int KeyFromKeyDown(const KeyInput& input) {
  KeyboardState& state = State();
  unsigned vk = input.virtualKey;
  if (vk == kVkF1) {
    ReadModifierKeys();
    const ModifierKeys& m = state.modifiers;
    // Shift, Ctrl and Alt together ask for the keystroke quick reference, which prints nothing.
    if (m.shiftHeld && m.ctrlHeld && m.altHeld) return 0;
  }
  if (vk >= 0x5B && vk <= 0x5D && (input.keyData & kKeyDataExtended)) return 0;
  if (state.deadKeyFlag) return 0;
  int code = KeyDownToCode(input);
  const bool accepted = state.acceptsUnmapped != nullptr && state.acceptsUnmapped(code);
  if (code != 0 && (state.table[static_cast<size_t>(code)] != 0 || accepted)) {
    // Remembered so that PreTranslateKey can also take the release of this key.
    state.lastTableKey = vk;
    return code;
  }
  return 0;
}

// Needs a focus, which PreTranslateKey has checked. A false result leaves the press to the caller.
bool KeyDown(const KeyInput& input) {
  KeyboardState& state = State();
  unsigned charMessage = input.charMessage;
  if (charMessage == kWmDeadChar || charMessage == kWmSysDeadChar) {
    state.deadKeyFlag = true;
    // The accent is kept as pending only if the focus took it; otherwise the next character goes
    // through the normal path.
    if (Focus()->DeadKey(static_cast<int>(input.character), 1))
      state.pendingDeadChar = input.character;
    return true;
  }
  state.deadKeyFlag = false;
  int code = 0;
  // The focus already has the accent, so only the bare letter follows: after an acute accent, 0xE9
  // arrives and 'e' is sent, without a look at the command table. A press that types no character,
  // such as Shift, leaves the accent pending.
  if (state.pendingDeadChar != 0 && charMessage != 0) {
    unsigned dead = state.pendingDeadChar;
    state.pendingDeadChar = 0;
    if (input.character == dead) return true;  // the dead key twice: already typed once
    code = StripAccent(static_cast<unsigned char>(input.character));
  } else if (OpenHelpForKey(input)) {
    return true;
  } else {
    code = KeyFromKeyDown(input);
  }
  return code != 0 && Focus()->Key(code);
}

}  // namespace

ModifierKeys& Modifiers() { return State().modifiers; }

// Returns the earlier focus so that a caller can put it back; null gives the keys to the active
// pane again.
KeyFocus* SetKeyFocus(KeyFocus* focus) {
  KeyFocus* previous = State().focus;
  State().focus = focus;
  return previous;
}

std::array<uint32_t, 2048>& KeyCommandTable() { return State().table; }

void InitKeyboard() {
  LoadVirtualKeyMap();
  LoadKeystrokeTable();
  State().deadKeyFlag = false;
  State().pendingDeadChar = 0;
}

// Without the resource each code stands for itself. Otherwise a run from 10 to 12 with value 100
// sets 100, 101 and 102; a later run overwrites an earlier one, and codes beyond the table are
// dropped.
void LoadKeystrokeTable(bool resourcePresent) {
  std::array<uint32_t, 2048>& table = State().table;
  table.fill(0);
  if (!resourcePresent) {
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint32_t>(i);
    return;
  }
  for (const KeystrokeRun& run : KeystrokeResource())
    for (unsigned code = run.first; code <= run.last && code < table.size(); ++code)
      table[code] = run.value + (code - run.first);
}

// The roles are for Return, Enter, Shift+Return and Shift+Enter, in that order, and one of 0 or
// less keeps the present entry. Apply them after LoadKeystrokeTable, which clears the table.
void ApplyKeyRoles(const int32_t (&roles)[4]) {
  const int keys[4] = {kKeyReturn, kKeyEnter, kKeyReturn | kKeyShiftReturn,
                       kKeyEnter | kKeyShiftReturn};
  for (int i = 0; i < 4; ++i)
    if (roles[i] > 0)
      KeyCommandTable()[static_cast<size_t>(keys[i])] = static_cast<uint32_t>(roles[i]);
}

void SetWebPageOpener(WebPageOpener opener) { State().openWebPage = opener; }
// Does nothing with Ctrl or Alt, or while no opener is set.
void OpenHelpForF1(bool shift, bool ctrl, bool alt) {
  if (!ctrl && !alt && State().openWebPage != nullptr) State().openWebPage(shift ? "userslib" : "faq");
}

void SetUnmappedKeyFilter(UnmappedKeyFilter accepts) { State().acceptsUnmapped = accepts; }

// Reads the bits stored from the last key message and not the live keyboard, so PreTranslateKey
// has to store them first.
void ReadModifierKeys() {
  ModifierKeys& m = State().modifiers;
  unsigned bits = State().messageModifiers;
  m.shiftHeld = bits & kModShift;
  m.ctrlHeld = bits & kModCtrl;
  m.altHeld = bits & kModAlt;
  m.capsLock = bits & kModCapsLock;
  DeriveModifierKeys();
}

// The press or release of a modifier changes its own flag directly and leaves the others as they
// were.
void SetModifierKey(unsigned virtualKey, bool down) {
  ModifierKeys& m = State().modifiers;
  if (virtualKey == kVkShift) m.shiftHeld = down;
  if (virtualKey == kVkControl) m.ctrlHeld = down;
  if (virtualKey == kVkMenu) m.altHeld = down;
  DeriveModifierKeys();
}

int KeyDownToCode(const KeyInput& input) {
  if (IsModifierKey(input.virtualKey)) {
    SetModifierKey(input.virtualKey, true);
    return 0;
  }
  ReadModifierKeys();
  return KeyCodeFromMessage(input);
}

bool PreTranslateKey(const win::MSG& message) {
  if (Poll().currentDialog != 0 || Focus() == nullptr) return false;
  KeyInput input;
  input.message = message.message;
  input.virtualKey = static_cast<unsigned>(message.wParam);
  input.keyData = static_cast<uint32_t>(message.lParam);
  // A negative state means the key is down; for Caps Lock the lowest bit tells whether it is
  // switched on.
  if (win::GetKeyState(win::VK_SHIFT) < 0) input.modifiers |= kModShift;
  if (win::GetKeyState(win::VK_CONTROL) < 0) input.modifiers |= kModCtrl;
  if (win::GetKeyState(win::VK_MENU) < 0) input.modifiers |= kModAlt;
  if (win::GetKeyState(win::VK_CAPITAL) & 1) input.modifiers |= kModCapsLock;
  if (message.message == kWmKeyDown || message.message == kWmSysKeyDown) {
    // Translating posts the character message to the queue. It is taken out at once, so that press
    // and character are handled together and the character is not delivered a second time.
    win::TranslateMessage(&message);
    win::MSG typed;
    if (win::PeekMessage(&typed, message.hwnd, kWmChar, kWmDeadChar, win::PM_REMOVE) ||
        win::PeekMessage(&typed, message.hwnd, kWmSysChar, kWmSysDeadChar, win::PM_REMOVE)) {
      input.charMessage = typed.message;
      input.character = static_cast<unsigned>(typed.wParam) & 0xFF;
    }
  }
  return PreTranslateKey(input);
}

bool PreTranslateKey(const KeyInput& input) {
  KeyboardState& state = State();
  // A non-zero currentDialog, such as the placeholder RunFileDialog sets, leaves the keys to the
  // dialog.
  if (Poll().currentDialog != 0 || Focus() == nullptr) return false;
  switch (input.message) {
    case kWmKeyDown:
    case kWmSysKeyDown:
      HideTip(kTipDelayAfterInput);
      state.messageModifiers = input.modifiers;
      return KeyDown(input);
    case kWmKeyUp:
    case kWmSysKeyUp:
      state.messageModifiers = input.modifiers;
      if (IsModifierKey(input.virtualKey)) {
        SetModifierKey(input.virtualKey, false);
        return false;
      }
      ReadModifierKeys();
      // The release is taken only if it belongs to the last press that had a meaning.
      return input.virtualKey == state.lastTableKey;
    default:
      return false;
  }
}

// Sends the character straight to the focus, past the command table and the filter.
bool CharMessageToFocus(unsigned character) {
  KeyboardState& state = State();
  state.deadKeyFlag = false;
  if (Focus() == nullptr || character == 0) return false;
  return Focus()->Key(static_cast<int>(character));
}

// Keeps the letter's case, so 0xC9 gives 'E' and 0xE9 gives 'e'; a character outside these ranges
// comes back unchanged.
unsigned char StripAccent(unsigned char c) {
  if (c >= 0xC0 && c <= 0xC5) return 'A';
  if (c >= 0xE0 && c <= 0xE5) return 'a';
  if (c >= 0xC8 && c <= 0xCB) return 'E';
  if (c >= 0xE8 && c <= 0xEB) return 'e';
  if (c >= 0xCC && c <= 0xCF) return 'I';
  if (c >= 0xEC && c <= 0xEF) return 'i';
  if (c >= 0xD2 && c <= 0xD6) return 'O';
  if (c >= 0xF2 && c <= 0xF6) return 'o';
  if (c >= 0xD9 && c <= 0xDC) return 'U';
  if (c >= 0xF9 && c <= 0xFC) return 'u';
  if (c == 0xDD) return 'Y';
  return c;
}

}  // namespace zv
