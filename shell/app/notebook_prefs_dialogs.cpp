/*
 * Runs the dialogs for the notebook's math font and for its keystroke preferences, and carries the
 * answers into the current settings. Each Edit function copies the settings into a request, and
 * the matching Run function gives the dialog a working copy, which replaces the request only after
 * OK. The dialog procedures reach that copy through gFont and gKeys, whose request pointers are
 * set just while a dialog runs. In the font dialog, an edit of one size also recomputes the
 * smaller sizes after it.
 */
#include "shell/app/notebook_prefs_dialogs.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <span>

#include "base/dialog_list_box.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "ports/fonts.h"
#include "ports/port.h"
#include "shell/app/shell_commands.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

constexpr int kEnterMenu = 84;
// The size put in for an empty or unreadable entry, and the least that UpdateFontSizeFields acts
// on.
constexpr int kFallbackSize = 6;
constexpr int kLargestSize = 127;

// Registers both templates in one pass, so either Run function may come first. Each label takes
// the id just below that of its edit or combo box, so the id tables must leave that number free.
void BuildTemplates() {
  DialogBuilder font(kNotebookFontDialog, 460, 330);
  font.Button(win::IDOK, {236, 290, 336, 316}, true)
      .Button(win::IDCANCEL, {348, 290, 448, 316})
      .Text(6247, {12, 10, 448, 52})
      .Text(6248, {12, 60, 240, 78})
      .Add(win::kListBoxClass, kList | win::WS_GROUP, kFontFamilyList, {12, 80, 240, 278});
  for (int i = 0; i < 3; ++i) {
    const int top = 84 + 34 * i;
    font.Text(kFontSizeEdits[i] - 1, {260, top + 2, 350, top + 20})
        .Edit(kFontSizeEdits[i], {356, top, 420, top + 22});
  }
  font.Add(win::kButtonClass, win::BS_AUTOCHECKBOX | win::WS_GROUP, kUseItalicsCheck,
           {260, 190, 440, 208})
      .Register();

  DialogBuilder keys(kKeystrokePrefsDialog, 460, 300);
  keys.Button(win::IDCANCEL, {348, 258, 448, 284})
      .Button(win::IDOK, {236, 258, 336, 284}, true)
      .Add(win::kButtonClass, win::BS_GROUPBOX, 9575, {8, 8, 452, 246})
      .Text(9576, {20, 28, 440, 46});
  for (int i = 0; i < 4; ++i) {
    const int top = 56 + 30 * i;
    keys.Text(kKeyRoleCombos[i] - 1, {20, top + 2, 250, top + 20})
        .Add(win::kComboBoxClass, kCombo, kKeyRoleCombos[i], {256, top, 440, top + 22});
  }
  keys.Add(win::kButtonClass, win::BS_AUTOCHECKBOX | win::WS_GROUP, kHyphenSubtractsCheck,
           {20, 180, 440, 198})
      .Text(9586, {40, 202, 440, 220})
      .Register();
}

// Reads the leading number only: "12pt" gives 12. Empty text, a leading space or a number too
// large for int gives 0, while "-3" gives -3, so callers must handle values below 1.
int ParsedSize(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto parsed = std::from_chars(text.data(), end, value);
  return parsed.ec == std::errc() ? value : 0;
}

// ---- Notebook Font

struct FontState {
  NotebookFontRequest* request = nullptr;
  std::unique_ptr<DialogListBox> faces;
  // Stays false until WM_INITDIALOG has filled the fields, so that filling them does not count as
  // the user's typing.
  bool ready = false;
  // True while SizeEdited writes to the edits. Their EN_CHANGE notices would otherwise call it
  // again and recompute sizes from half-updated fields.
  bool busy = false;
  DialogPosition position;
};
FontState gFont;

// Recomputes the sizes after the user changes field edited (0 to 2). Typing 200 in the first field
// writes back 127 there, then 87 and 60 in the others. Fields before the edited one are never
// rewritten.
void SizeEdited(int edited) {
  int sizes[3];
  for (int i = 0; i < 3; ++i) sizes[i] = ParsedSize(GetDlgText(kFontSizeEdits[i]));
  const int typed = sizes[edited];
  // False means 1 to 5, perhaps the first digit of a longer number. Nothing is written, so the
  // user can go on from "1" to "12".
  if (!UpdateFontSizeFields(edited, sizes)) return;
  gFont.busy = true;
  if (sizes[edited] != typed) {
    // The typed size was corrected: it is written back with the caret after it.
    const std::string text = std::to_string(sizes[edited]);
    SetDlgText(kFontSizeEdits[edited], text);
    SelectDlgEditText(kFontSizeEdits[edited], static_cast<int>(text.size()),
                      static_cast<int>(text.size()));
  }
  for (int i = edited + 1; i < 3; ++i) SetDlgText(kFontSizeEdits[i], std::to_string(sizes[i]));
  gFont.busy = false;
}

DialogListBox* FaceListOf(int id) { return id == kFontFamilyList ? gFont.faces.get() : nullptr; }

// The sizes are taken as text, not numbers, so that EditNotebookFont can tell an entry without a
// number from a real size.
bool TakeFontFields() {
  NotebookFontRequest& request = *gFont.request;
  request.family = GetDialogListSelection(*gFont.faces);
  for (int i = 0; i < 3; ++i) request.sizes[i] = GetDlgText(kFontSizeEdits[i]);
  request.useItalics = GetDlgCheck(kUseItalicsCheck);
  return true;
}

win::INT_PTR FontDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam) {
  // The list's own messages are dealt with first. Until WM_INITDIALOG creates the list, FaceListOf
  // returns null for its id.
  if (DialogListItemMessage(message, lParam, FaceListOf)) return 1;
  switch (message) {
    case win::WM_INITDIALOG: {
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gFont.position);
      NotebookFontRequest& request = *gFont.request;
      gFont.faces = NewFontFaceList(kFontFamilyList, request.family);
      FillDialogList(*gFont.faces);
      SelectDialogListItem(*gFont.faces, request.family);
      for (int i = 0; i < 3; ++i) SetDlgText(kFontSizeEdits[i], request.sizes[i]);
      SetDlgCheck(kUseItalicsCheck, request.useItalics);
      gFont.ready = true;
      return 1;
    }
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      const int code = win::HIWORD(wParam);
      if (OkCancelCommand(dialog, id, TakeFontFields)) return 1;
      if (id == kFontFamilyList && DialogResult() < 0) {
        SetDialogListNotifyCode(code);
        // A double click on a face confirms the dialog, as OK does.
        const bool confirmed = DialogListNotify(*gFont.faces) && DoubleClick() && !gFont.busy;
        // The flag is shared, so it is cleared as soon as it has been read. Left set, it would let
        // a later single click confirm the dialog.
        DoubleClick() = false;
        if (confirmed) OkCancelCommand(dialog, win::IDOK, TakeFontFields);
        return 1;
      }
      for (int i = 0; i < 3; ++i)
        if (id == kFontSizeEdits[i] && code == win::EN_CHANGE && gFont.ready && !gFont.busy)
          SizeEdited(i);
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gFont.position);
      return 0;
    default:
      return 0;
  }
}

// ---- Keystroke Prefs

struct KeysState {
  KeystrokePrefsRequest* request = nullptr;
  DialogPosition position;
};
KeysState gKeys;

bool TakeKeystrokeFields() {
  for (int i = 0; i < 4; ++i)
    gKeys.request->keyRoles[i] = static_cast<int32_t>(GetComboMenuValue(
        kEnterMenu, kKeyRoleCombos[i], static_cast<uint32_t>(gKeys.request->keyRoles[i])));
  gKeys.request->hyphenSubtracts = GetDlgCheck(kHyphenSubtractsCheck);
  return true;
}

win::INT_PTR KeysDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam) {
  // The values of this popup menu serve as the choices in all four combo boxes, and WM_DRAWITEM
  // draws their entries from the same menu.
  const std::span<const uint32_t> roles = PopupValueTable(kEnterMenu);
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gKeys.position);
      for (int i = 0; i < 4; ++i)
        FillMenuCombo(kEnterMenu, kKeyRoleCombos[i], roles.data(),
                      static_cast<uint32_t>(gKeys.request->keyRoles[i]),
                      static_cast<int>(roles.size()));
      SetDlgCheck(kHyphenSubtractsCheck, gKeys.request->hyphenSubtracts);
      return 1;
    case win::WM_DRAWITEM:
      DrawMenuComboEntry(kEnterMenu, *reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam));
      return 1;
    case win::WM_COMMAND:
      return OkCancelCommand(dialog, win::LOWORD(wParam), TakeKeystrokeFields) ? 1 : 0;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gKeys.position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Corrects the edited size and derives the ones after it, in integer arithmetic. A first size of
// 12 gives 12 * 2 / 3 + 3 = 11 and 12 * 4 / 9 + 4 = 9; a second size of 11 gives a third of 9. A
// size of 1 to 5 returns false with the array untouched, and zero or less counts as 6.
bool UpdateFontSizeFields(int edited, int sizes[3]) {
  int& size = sizes[edited];
  if (size >= 1 && size < kFallbackSize) return false;
  if (size <= 0) size = kFallbackSize;
  if (edited == 0) {
    size = std::min(size, kLargestSize);
    // The cap matters at the smallest size: 6 would give 4 + 3 = 7, larger than the first size
    // itself.
    sizes[1] = std::min(size * 2 / 3 + 3, size);
    sizes[2] = size * 4 / 9 + 4;
  } else if (edited == 1) {
    size = std::min(size, sizes[0]);
    sizes[2] = size * 2 / 3 + 2;
  } else {
    // The last size has none after it to derive, so it is only held to the second.
    size = std::min(size, sizes[1]);
  }
  return true;
}

int RunNotebookFontDialog(NotebookFontRequest& request) {
  RegisterTemplatesOnce<BuildTemplates>();
  // The dialog writes into this copy, so after Cancel the caller's request is as it was.
  NotebookFontRequest working = request;
  gFont.request = &working;
  const intptr_t result = RunDialog(kNotebookFontDialog, FontDialogProc);
  gFont.request = nullptr;
  gFont.faces.reset();
  // Reset for the next run, whose fields are filled before its own WM_INITDIALOG sets it again.
  gFont.ready = false;
  if (result != 1) return 0;
  request = working;
  return 1;
}

int RunKeystrokePrefsDialog(KeystrokePrefsRequest& request) {
  RegisterTemplatesOnce<BuildTemplates>();
  KeystrokePrefsRequest working = request;
  gKeys.request = &working;
  const intptr_t result = RunDialog(kKeystrokePrefsDialog, KeysDialogProc);
  gKeys.request = nullptr;
  if (result != 1) return 0;
  request = working;
  return 1;
}

void EditNotebookFont(int) {
  if (gCurDoc == nullptr || gCurSettings == nullptr) return;
  NotebookSettings& settings = *gCurSettings;
  NotebookFontRequest request;
  request.family = FontNumberOfName(settings.mathFontName);
  for (int i = 0; i < 3; ++i) request.sizes[i] = std::to_string(settings.mathFontSizes[i]);
  request.useItalics = settings.useItalics != 0;
  if (RunNotebookFontDialog(request) != 1) return;
  for (int i = 0; i < 3; ++i) {
    // A size still being typed (1 to 5) is kept as typed; no number keeps the size it had.
    const int size = ParsedSize(request.sizes[i]);
    if (size > 0) settings.mathFontSizes[i] = std::min(size, kLargestSize);
  }
  settings.useItalics = request.useItalics ? 1 : 0;
  // With no face chosen the notebook keeps its face.
  if (request.family >= 0) {
    char name[32];
    GetFontFaceName(request.family, name);
    // strncpy writes no terminating zero when the name fills the space it is given, so the next
    // line sets one.
    std::strncpy(settings.mathFontName, name, sizeof settings.mathFontName - 1);
    settings.mathFontName[sizeof settings.mathFontName - 1] = '\0';
  }
  // Reached only after OK, once sizes, italics and face are all stored, so the settings are
  // applied as one change.
  ApplyDocumentSettings();
}

void EditKeystrokePrefs(int) {
  if (gCurDoc == nullptr || gCurSettings == nullptr) return;
  NotebookSettings& settings = *gCurSettings;
  KeystrokePrefsRequest request;
  std::copy(settings.keyRoles, settings.keyRoles + 4, request.keyRoles);
  // Only the lowest bit holds the hyphen choice.
  request.hyphenSubtracts = (settings.keystrokeBits & 1) != 0;
  if (RunKeystrokePrefsDialog(request) != 1) return;
  std::copy(request.keyRoles, request.keyRoles + 4, settings.keyRoles);
  settings.keystrokeBits = request.hyphenSubtracts ? 1 : 0;
  ApplyDocumentSettings();
}

}  // namespace zv
