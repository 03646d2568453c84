// Builds the program's dialog templates: their sizes and items in pixels, their titles and
// texts from the string table, where a template's title is entry kDialogTexts + its id and an
// item's text entry kDialogTexts + the item's id (OK and Cancel share the entries of ids 1 and 2).
#pragma once

#include <string>
#include <utility>

#include "platform/win/dialogs.h"
#include "resources/string_resources.h"

namespace zv {

constexpr int kDialogTexts = 100000;

// The dialog text of entry id (empty when there is none).
inline std::string DialogText(int id) {
  const char* text = FindStringResource(static_cast<unsigned>(kDialogTexts + id));
  return text ? text : "";
}

constexpr win::DWORD kView = win::SS_OWNERDRAW;
constexpr win::DWORD kChoiceView = win::SS_OWNERDRAW | win::SS_NOTIFY;
constexpr win::DWORD kList = win::LBS_OWNERDRAWFIXED | win::LBS_NOTIFY | win::WS_TABSTOP;
constexpr win::DWORD kCombo = win::CBS_DROPDOWNLIST | win::CBS_OWNERDRAWFIXED | win::WS_TABSTOP;

class DialogBuilder {
 public:
  DialogBuilder(int id, int width, int height) {
    t_.id = id;
    t_.title = DialogText(id);
    t_.width = width;
    t_.height = height;
  }
  DialogBuilder& Text(int id, win::RECT rect) { return Add(win::kStaticClass, 0, id, rect); }
  DialogBuilder& View(int id, win::DWORD style, win::RECT rect) {
    return Add(win::kStaticClass, style, id, rect);
  }
  DialogBuilder& Button(int id, win::RECT rect, bool isDefault = false) {
    return Add(win::kButtonClass,
               (isDefault ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON) | win::WS_TABSTOP, id,
               rect);
  }
  DialogBuilder& Edit(int id, win::RECT rect, win::DWORD style = 0) {
    return Add(win::kEditClass, win::WS_TABSTOP | style, id, rect);
  }
  // An item whose text is the string-table entry of its id (empty when there is none).
  DialogBuilder& Add(const char* cls, win::DWORD style, int id, win::RECT rect) {
    t_.items.push_back({cls, style, id, DialogText(id), rect});
    return *this;
  }
  // A title of the caller's making, in place of the template id's entry.
  DialogBuilder& Title(std::string title) {
    t_.title = std::move(title);
    return *this;
  }
  // The last item shows text.
  DialogBuilder& Caption(std::string text) {
    t_.items.back().text = std::move(text);
    return *this;
  }
  // The last item shows the entry of textId (for a button that shares its id but not its text).
  DialogBuilder& Labelled(int textId) {
    t_.items.back().text = DialogText(textId);
    return *this;
  }
  void Register() { win::RegisterDialogTemplate(std::move(t_)); }

 private:
  win::DialogTemplate t_;
};

// Runs Build, which registers a file's dialog templates, the first time one of its dialogs is
// asked for; later calls do nothing.
template <void (*Build)()>
void RegisterTemplatesOnce() {
  static const bool registered = (Build(), true);
  static_cast<void>(registered);
}

}  // namespace zv
