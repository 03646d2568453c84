// Dialogs: templates by id, the modal loop, and the item functions.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/dialog_controls.h"
#include "platform/win/dialogs.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

constexpr const char* kDialogClass = "ZvDialog";

struct DialogRecord {
  DLGPROC procedure = nullptr;
  bool ended = false;
  bool modeless = false;
  INT_PTR result = 0;
};

std::map<int, DialogTemplate>& Templates() {
  static std::map<int, DialogTemplate> templates;
  return templates;
}

std::map<HWND, DialogRecord>& Dialogs() {
  static std::map<HWND, DialogRecord> dialogs;
  return dialogs;
}

// The dialog's window procedure: its dialog procedure first, the default for what it leaves.
LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = Dialogs().find(dialog);
  if (message == WM_DESTROY && found != Dialogs().end() && found->second.modeless) {
    // A modeless dialog's record goes with its window.
    const DLGPROC procedure = found->second.procedure;
    Dialogs().erase(found);
    if (procedure != nullptr) procedure(dialog, message, wParam, lParam);
    return DefWindowProc(dialog, message, wParam, lParam);
  }
  if (found != Dialogs().end() && found->second.procedure != nullptr &&
      found->second.procedure(dialog, message, wParam, lParam) != 0)
    return 1;
  if (message == WM_SETFOCUS) {
    // The desktop gave the dialog the keyboard (it was shown or clicked): it goes back to the
    // item that had it.
    const HWND previous = reinterpret_cast<HWND>(wParam);
    if (previous != nullptr && IsChild(dialog, previous)) SetFocus(previous);
    return 0;
  }
  if (message == WM_CLOSE) {
    // Closing the window is Cancel.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

void RegisterDialogClass() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterDialogControls();
  WNDCLASS dialogClass;
  dialogClass.lpfnWndProc = DialogWindowProc;
  dialogClass.lpszClassName = kDialogClass;
  dialogClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  RegisterClass(&dialogClass);
}

// A multi-line edit that takes Enter as a new line.
bool WantsReturn(HWND window) {
  const WindowHandle* handle = Live(window);
  constexpr DWORD kWanted = ES_MULTILINE | ES_WANTRETURN;
  return handle != nullptr && handle->windowClass != nullptr &&
         handle->windowClass->name == kEditClass && (handle->style & kWanted) == kWanted;
}

bool IsEdit(HWND window) {
  const WindowHandle* handle = Live(window);
  return handle != nullptr && handle->windowClass != nullptr && handle->windowClass->name == kEditClass;
}

bool IsPushButton(HWND window) {
  const WindowHandle* handle = Live(window);
  if (handle == nullptr || !handle->enabled || handle->windowClass == nullptr ||
      handle->windowClass->name != kButtonClass)
    return false;
  const DWORD type = handle->style & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The dialog's way into an item: the focus, and an edit's whole text selected, so that what is
// typed replaces a proposed text (a click in the edit places the caret instead).
void FocusItem(HWND item) {
  SetFocus(item);
  if (IsEdit(item)) SendMessage(item, EM_SETSEL, 0, -1);
}

// The tab stop after (or before) `from` among the dialog's visible and enabled items, round the
// end; null when it has none.
HWND NextTabStop(HWND dialog, HWND from, bool backwards) {
  std::vector<HWND> stops;
  for (HWND child : Live(dialog)->children) {
    const WindowHandle* handle = Live(child);
    if (handle != nullptr && handle->enabled && (handle->style & WS_TABSTOP) != 0 && IsWindowVisible(child))
      stops.push_back(child);
  }
  if (stops.empty()) return nullptr;
  const auto at = std::find(stops.begin(), stops.end(), from);
  const ptrdiff_t count = static_cast<ptrdiff_t>(stops.size());
  ptrdiff_t index = at == stops.end() ? (backwards ? 0 : -1) : at - stops.begin();
  index = (index + (backwards ? count - 1 : 1)) % count;
  return stops[static_cast<size_t>(index)];
}

// Tab and Shift+Tab go from item to item; true when the key was used so.
bool TabKey(HWND dialog, const MSG& message) {
  if (message.wParam != static_cast<WPARAM>(VK_TAB) || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
    return false;
  const HWND next = NextTabStop(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0);
  if (next != nullptr) FocusItem(next);
  return true;
}

// Tab moves the focus; F1 asks for help; Enter presses the push button that has the keyboard,
// else the dialog's enabled default button (unless a multi-line edit takes it), and Escape its
// Cancel button, when it has them; true when the key was used so.
bool DialogKey(HWND dialog, const MSG& message) {
  if (message.message != WM_KEYDOWN || (message.hwnd != dialog && !IsChild(dialog, message.hwnd)))
    return false;
  if (TabKey(dialog, message)) return true;
  if (message.wParam == static_cast<WPARAM>(VK_F1)) {
    SendMessage(message.hwnd, WM_HELP, 0, 0);
    return true;
  }
  int id = 0;
  if (message.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
    id = GetDlgItem(dialog, IDCANCEL) != nullptr ? IDCANCEL : 0;
  } else if (message.wParam == static_cast<WPARAM>(VK_RETURN) && IsPushButton(message.hwnd)) {
    // The push button that has the keyboard stands in for the default button.
    id = GetDlgCtrlID(message.hwnd);
  } else if (message.wParam == static_cast<WPARAM>(VK_RETURN) && !WantsReturn(message.hwnd)) {
    for (HWND child : Live(dialog)->children) {
      const WindowHandle* handle = Live(child);
      if (handle == nullptr || !handle->enabled || handle->windowClass == nullptr) continue;
      if (handle->windowClass->name == kButtonClass &&
          (handle->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        id = GetDlgCtrlID(child);
    }
  }
  if (id == 0) return false;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  return true;
}

}  // namespace

void RegisterDialogTemplate(DialogTemplate dialogTemplate) {
  int id = dialogTemplate.id;
  Templates()[id] = std::move(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(int id) {
  auto found = Templates().find(id);
  return found == Templates().end() ? nullptr : &found->second;
}

namespace {

// The dialog's window with its items, initialised by its procedure; null without the template.
HWND MakeDialog(int templateId, HWND owner, DLGPROC procedure, LPARAM param, bool modeless) {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
  if (dialogTemplate == nullptr) return nullptr;
  RegisterDialogClass();
  RECT work;
  GetWorkArea(&work);
  HWND dialog = CreateWindowEx(0, kDialogClass, dialogTemplate->title.c_str(),
                               WS_POPUP | WS_CAPTION, work.left, work.top, dialogTemplate->width,
                               dialogTemplate->height, owner, nullptr, nullptr, nullptr);
  if (dialog == nullptr) return nullptr;
  Dialogs()[dialog].procedure = procedure;
  Dialogs()[dialog].modeless = modeless;
  int group = 0;
  HWND firstTab = nullptr;
  HWND firstButton = nullptr;
  bool defaultButton = false;  // firstButton is the default button
  for (const DialogItemTemplate& item : dialogTemplate->items) {
    if (item.style & WS_GROUP) ++group;
    HWND control =
        CreateWindowEx(0, item.className.c_str(), item.text.c_str(),
                       WS_CHILD | WS_VISIBLE | item.style, item.rect.left, item.rect.top,
                       item.rect.right - item.rect.left, item.rect.bottom - item.rect.top, dialog,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), nullptr, nullptr);
    if (control == nullptr) continue;
    SetControlGroup(control, group);
    if ((item.style & WS_TABSTOP) == 0) continue;
    const bool isDefault = (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (!IsPushButton(control)) {
      if (firstTab == nullptr) firstTab = control;
    } else if (firstButton == nullptr || (isDefault && !defaultButton)) {
      firstButton = control;
      defaultButton = isDefault;
    }
  }
  // The keyboard starts in the first field that takes it; a dialog of buttons alone starts on its
  // default button (else its first).
  if (firstTab == nullptr) firstTab = firstButton;
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param) != 0 &&
      firstTab != nullptr)
    FocusItem(firstTab);
  return dialog;
}

}  // namespace

HWND CreateDialogParam(HINSTANCE, int templateId, HWND owner, DLGPROC procedure, LPARAM param) {
  HWND dialog = MakeDialog(templateId, owner, procedure, param, true);
  // A dialog its procedure showed already (without activation, say) stays as it was shown.
  if (dialog != nullptr && IsWindow(dialog) && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : nullptr;
}

INT_PTR DialogBoxParam(HINSTANCE, int templateId, HWND owner, DLGPROC procedure, LPARAM param) {
  bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, 0);
  HWND dialog = MakeDialog(templateId, owner, procedure, param, false);
  if (dialog == nullptr) {
    if (ownerWasEnabled) EnableWindow(owner, 1);
    return -1;
  }
  DialogRecord* record = &Dialogs()[dialog];
  // Modal for the window system too: the window manager keeps it above its owner.
  if (owner != nullptr && dialog->widget) dialog->widget->setWindowModality(Qt::WindowModal);
  if (!record->ended) ShowWindow(dialog, SW_SHOW);
  // The item given the keyboard before the dialog showed has it in the window system too: the
  // desktop's activation brings the keys to it.
  if (HWND focus = GetFocus(); focus != nullptr && IsChild(dialog, focus) && focus->widget)
    focus->widget->client()->setFocus(Qt::OtherFocusReason);

  // Our own modal loop, until EndDialog; a quit message ends it too and is kept for the main loop.
  bool quit = false;
  int quitCode = 0;
  while (!Dialogs()[dialog].ended && IsWindow(dialog)) {
    MSG message;
    if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (message.message == WM_QUIT) {
      quit = true;
      quitCode = static_cast<int>(message.wParam);
      break;
    }
    if (DialogKey(dialog, message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  INT_PTR result = Dialogs()[dialog].result;
  Dialogs().erase(dialog);
  if (ownerWasEnabled) EnableWindow(owner, 1);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (quit) PostQuitMessage(quitCode);
  return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto found = Dialogs().find(dialog);
  if (found == Dialogs().end()) return 0;
  found->second.ended = true;
  found->second.result = result;
  ShowWindow(dialog, SW_HIDE);
  return 1;
}

HWND GetDlgItem(HWND dialog, int id) {
  WindowHandle* handle = Live(dialog);
  if (handle == nullptr) return nullptr;
  for (HWND child : handle->children)
    if (Live(child) != nullptr && GetWindowLong(child, GWL_ID) == id) return child;
  return nullptr;
}

int GetDlgCtrlID(HWND control) {
  return control != nullptr ? static_cast<int>(GetWindowLong(control, GWL_ID)) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? 1 : 0, 0);
  return 1;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  return GetDlgItem(dialog, id) != nullptr &&
         (SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0), true);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr && SetWindowText(item, text);
}

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = 0;
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? static_cast<UINT>(GetWindowText(item, buffer, size)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char buffer[64];
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  const char* at = buffer;
  while (*at == ' ') ++at;
  bool negative = isSigned && *at == '-';
  if (negative) ++at;
  long long value = 0;
  bool digits = false;
  while (*at >= '0' && *at <= '9' && value < 0x100000000LL) {
    value = value * 10 + (*at++ - '0');
    digits = true;
  }
  while (*at == ' ') ++at;
  bool ok =
      digits && *at == 0 && value <= (isSigned ? 0x7FFFFFFFLL + (negative ? 1 : 0) : 0xFFFFFFFFLL);
  if (translated != nullptr) *translated = ok ? 1 : 0;
  if (!ok) return 0;
  return static_cast<UINT>(negative ? -value : value);
}

}  // namespace win
